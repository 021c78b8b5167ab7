/*
 * Describes the context menus in one table and installs or removes them by walking it. Both
 * directions read the same table, so an entry added there is also taken out again. The two
 * operations are registered as actions themselves, which makes them reachable through the action
 * table.
 */
#include "brindlemax/shell/actions/ContextMenus.h"

#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"

namespace {

// Greater than every entry position in the table, the highest being 0.05, so the separator sorts
// after the entries.
constexpr double kSeparatorPosition = 0.1;

// For "RtMouseText" this gives "RtMouseText:-".
PMString SeparatorPath(const char* path) { return PMString((std::string(path) + ":-").c_str()); }

}  // namespace

const std::vector<ContextMenu>& ContextMenus() {
    static const std::vector<ContextMenu> menus = {
        {"RtMouseText", {{kBrindlemaxClearSpaceActionID, 0}}},
        {"RtMouseLayout",
         {{kBrindlemaxClearSpaceActionID, 0},
          {kBrindlemaxFitTextFrameWidthActionID, 0.01},
          {kBrindlemaxLinkTextFramesActionID, 0.02},
          {kBrindlemaxSplitTextFramesActionID, 0.03},
          {kBrindlemaxBreakTextFramesActionID, 0.04},
          {kBrindlemaxRemoveEmptyFramesActionID, 0.05}}},
        {"RtMouseDefault",
         {{kBrindlemaxClearSpaceActionID, 0},
          {kBrindlemaxFitOverflowActionID, 0.01},
          {kBrindlemaxRemoveEmptyRowsColumnsActionID, 0.02},
          {kBrindlemaxSplitTextAndTableActionID, 0.03}}},
        {"RtMenuPagesPanel", {{kBrindlemaxSinglePageActionID, 0}}},
        {"RtMouseTable", {{kBrindlemaxSplitTableRowsActionID, 0}, {kBrindlemaxSplitTableColumnsActionID, 0.01}}},
    };
    return menus;
}

int32_t InstallContextMenus() {
    for (const ContextMenu& menu : ContextMenus()) {
        for (const ContextMenuEntry& e : menu.entries)
            AddContextMenuEntry(e.action, PMString(menu.path), e.position, 0, 0);
        // The separators of all menus share one action ID; only the path tells them apart.
        AddContextMenuEntry(kBrindlemaxContextMenuSeparatorActionID, SeparatorPath(menu.path), kSeparatorPosition, 0,
                            0);
    }
    return 0;
}

int32_t RemoveContextMenus() {
    for (const ContextMenu& menu : ContextMenus()) {
        // The path is needed because an action can sit in several menus: the clear-space action is
        // in three of them.
        for (const ContextMenuEntry& e : menu.entries) RemoveContextMenuEntry(e.action, PMString(menu.path));
        RemoveContextMenuEntry(kBrindlemaxContextMenuSeparatorActionID, SeparatorPath(menu.path));
    }
    return 0;
}

// A null name makes the action component call the function directly, outside any command sequence.
BM_ACTION_ROW(kBrindlemaxAddContextMenusActionID, nullptr, InstallContextMenus, ActionRunner::kDirect);
BM_ACTION_ROW(kBrindlemaxRemoveContextMenusActionID, nullptr, RemoveContextMenus, ActionRunner::kDirect);
