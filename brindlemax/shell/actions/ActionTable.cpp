/*
 * Holds the action rows in one map, made on first use so that rows registered during static
 * initialisation find it ready.
 */
#include "brindlemax/shell/actions/ActionTable.h"

#include <map>

namespace {

std::map<ActionID, ActionRow>& Rows() {
    static std::map<ActionID, ActionRow> rows;
    return rows;
}

}  // namespace

void AddActionRow(ActionRow row) { Rows()[row.id] = std::move(row); }

void RemoveActionRow(ActionID id) { Rows().erase(id); }

const ActionRow* FindActionRow(ActionID id) {
    auto it = Rows().find(id);
    return it == Rows().end() ? nullptr : &it->second;
}
