#pragma once
// The action table: one row per action ID. The file of each operation adds its
// row with BM_ACTION_ROW, so the table grows with the operations that exist.
#include "brindlemax/common/document/CommandSequence.h"
#include "host/base/IDs.h"

enum class ActionRunner { kDirect, kSequence, kSequenceAfterTransform };

struct ActionRow {
    ActionID id;
    const char* sequenceName;  // null for a direct call
    Operation operation;
    ActionRunner runner;
};

// Adds a row, replacing any row of the same action.
void AddActionRow(ActionRow row);
void RemoveActionRow(ActionID id);
// Null when the action has no row.
const ActionRow* FindActionRow(ActionID id);

struct ActionRowRecord {
    explicit ActionRowRecord(ActionRow row) { AddActionRow(std::move(row)); }
};

#define BM_ACTION_CONCAT_INNER(a, b) a##b
#define BM_ACTION_CONCAT(a, b) BM_ACTION_CONCAT_INNER(a, b)
// BM_ACTION_ROW(kBrindlemaxLinkTextFramesActionID, "Link TextFrames", LinkTextFrames, ActionRunner::kSequence);
#define BM_ACTION_ROW(id, name, operation, runner) \
    static ActionRowRecord BM_ACTION_CONCAT(gActionRow_, __LINE__)(ActionRow{id, name, operation, runner})
