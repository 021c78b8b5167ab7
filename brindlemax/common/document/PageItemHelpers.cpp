/*
 * Reads item bounds and runs host commands on page items. A changing function either creates a
 * command, fills in its data or item list and processes it, or hands the whole job to a host
 * utility; SetItemShortData and the menu functions write directly. Copy carries the command steps
 * for both duplicating under a parent and copying to a given database. Sorting rests on
 * GetItemBoundsPoint, which in turn uses the pasteboard bounds.
 */
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"

#include <algorithm>
#include <cmath>

#include "host/actions/IActionManager.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/commands/IObjectStyleUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IGeometry.h"
#include "host/document/IKeyedData.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"

namespace {

ErrorCode Copy(ClassID cls, const UIDRef& item, const UIDRef& parent, UIDRef* newItem) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
    InterfacePtr<ICopyCmdData> data(cmd.get(), IID_ICOPYCMDDATA);
    if (!cmd || !data) return kFailure;
    data->Set(cmd, UIDList(item), parent, 0);
    // The new item is read after processing, from the command's own item list. A run that makes no
    // item counts as failure, and newItem is written only on success.
    if (CmdUtils::ProcessCommand(cmd) != kSuccess || cmd->GetItemList().IsEmpty()) return kFailure;
    if (newItem) *newItem = cmd->GetItemList().GetRef(0);
    return kSuccess;
}

}  // namespace

PMRect GetItemBounds(const UIDRef& item, int16_t space) {
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    if (!g) return {};
    // An item 100 wide and 50 high in its own space, turned by 90 degrees in its parent, gives 100
    // by 50 for space 1 and 50 by 100 for space 2.
    switch (space) {
    case 1: return g->GetBoundingBox();
    case 2: return g->GetBoundingBox(InnerToParentMatrix(item));
    case 3: return g->GetBoundingBox(InnerToSpreadMatrix(item));
    default: return g->GetBoundingBox(InnerToPasteboardMatrix(item));
    }
}

PMPoint GetItemBoundsPoint(const UIDRef& item, int32_t index) {
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    // An item without geometry yields (0, 0), so the sort below places it as if it lay at the
    // origin.
    return g ? GetItemBounds(item, 0).GetPoint(index) : PMPoint(0, 0);
}

void SortItemsByBoundsPoint(UIDList& items, bool16 byX, int32_t index, bool16 descending) {
    std::vector<std::pair<double, UID>> keyed;
    for (UID u : items) {
        PMPoint p = GetItemBoundsPoint({items.GetDataBase(), u}, index);
        keyed.push_back({byX ? p.X() : p.Y(), u});
    }
    // Keys within the tolerance of each other keep their order in the list.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        // Descending swaps the comparison rather than turning the finished list round, which would
        // also turn round items of equal key.
        return descending ? b.first < a.first - kGeometryTolerance : a.first < b.first - kGeometryTolerance;
    });
    // The database is saved first because the assignment below replaces the list that holds it.
    IDataBase* db = items.GetDataBase();
    items = UIDList(db);
    for (const auto& k : keyed) items.Append(k.second);
}

ErrorCode DeleteItems(const UIDList& items) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDeleteCmdBoss)};
    if (!cmd) return kFailure;
    cmd->SetItemList(items);
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode DuplicateItemInto(const UIDRef& item, const UIDRef& parent, UIDRef* newItem) {
    if (!item.ExistsInDB()) return kFailure;
    return Copy(kDuplicateCmdBoss, item, parent, newItem);
}

ErrorCode CopyItemToDataBase(const UIDRef& item, IDataBase* target, UIDRef* newItem) {
    if (item == kInvalidUIDRef || !target) return kFailure;
    return Copy(kCopyToDataBaseCmdBoss, item, {target, kInvalidUID}, newItem);
}

ErrorCode CreateTextFrame(const UIDRef& parent, UIDRef* newFrame, const PMRect& bounds, bool16 f1, bool16 f2, bool16 f3,
                          bool16 f4) {
    Utils<IPageItemCreationUtils> utils;
    if (!utils) return kFailure;
    return utils->CreateFrame(kTextFrameBoss, parent, bounds, f1, f2, f3, f4, newFrame);
}

ErrorCode FitFrameToContent(const UIDRef& frame, bool16 twice) {
    Utils<IFrameFittingUtils> utils;
    if (!utils) return kFailure;
    UIDList list(frame);
    // A failed first pass stops before the second, and comes out as kFailure whatever its own code
    // was.
    if (twice && utils->FitFrameToContent(list) != kSuccess) return kFailure;
    return utils->FitFrameToContent(list);
}

ErrorCode ApplyObjectStyle(const UIDList& items, UID style) {
    IDocument* document = GetFrontDocument();
    if (!document) return kFailure;
    InterfacePtr<IWorkspaceStyles> styles{Instantiate<IWorkspaceStyles>(document->GetDocWorkspace())};
    // The style is looked up in the front document, so its UID has to come from there; the same
    // number from another document could name a different object.
    InterfacePtr<IObjectStyleAttributes> attributes{
        Instantiate<IObjectStyleAttributes>({GetFrontDocumentDataBase(document), style})};
    Utils<IObjectStyleUtils> utils;
    if (!styles || !attributes || !utils) return kFailure;
    K2Vector<ClassID> list = attributes->GetAttributeClasses();
    return utils->ApplyObjectStyle(items, styles, style, list, 0);
}

void SetItemShortData(const UIDRef& item, PersistKey key, int16_t value) {
    InterfacePtr<IKeyedData> data{Instantiate<IKeyedData>(item)};
    if (data) data->SetData(key, &value, sizeof value);
}

void AddContextMenuEntry(ActionID action, const PMString& path, double position, bool16 f1, bool16 f2) {
    IMenuManager* menus = GetMenuManager();
    if (!menus) return;
    // Removing first keeps a repeated call from adding a second entry for the same action and
    // path.
    menus->RemoveMenuItem(action, path);
    menus->AddMenuItem(action, path, position, f1, f2, 0, 0);
}

void RemoveContextMenuEntry(ActionID action, const PMString& path) {
    if (IMenuManager* menus = GetMenuManager()) menus->RemoveMenuItem(action, path);
}
