/*
 * Finds the tables that a dialog operation works on and appends them to a UID list.
 * CollectScopeTables chooses the route from the scope boxes; the selection route tries a table
 * selection first, then the table around the start of the text selection, then tables anchored in
 * the selected text. A UIDList belongs to one database, so the collectors here compare databases
 * before appending. Two small helpers redraw the front document and limit a number box.
 */
#include "brindlemax/tables/dialog/TableTargets.h"

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/ui/IWidgetData.h"

void CollectStoryTables(UIDList& tables, const UIDRef& story) {
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    if (!list || tables.GetDataBase() != story.GetDataBase()) return;
    for (int32_t n = 0; n < list->GetModelCount(); ++n) tables.Append(list->GetNthModelUID(n));
}

// The area is cleared first, so an empty area on return means no table selection was found; the
// table is then not written.
void GetTableSelectionArea(GridArea& area, UIDRef* table) {
    area = GridArea();
    Utils<ISelectionUtils> utils;
    InterfacePtr<IPMUnknown> selection(utils ? utils->QueryActiveTableSelection() : nullptr);
    InterfacePtr<IIntegratorTarget> targets(selection, IID_IINTEGRATORTARGET);
    if (!targets) return;
    for (IPMUnknown* found : targets->GetTargets(IID_ITABLETARGET)) {
        InterfacePtr<ITableTarget> target(found, IID_ITABLETARGET);
        // Released at once, before any `continue`, because `target` holds its own reference. The
        // loop also runs on after a hit, so that the remaining targets are released too; the area
        // test keeps the first non-empty area.
        found->Release();
        if (!target || !target->GetTable().GetDataBase() || area != GridArea()) continue;
        if (table) *table = target->GetTable();
        area = target->GetGridArea();
    }
}

void CollectTargetTables(UIDList& tables) {
    GridArea area;
    UIDRef table;
    GetTableSelectionArea(area, &table);
    // Without a table selection `table` keeps its default value, and the UID test keeps that out
    // of the list even if the databases compare equal.
    if (table.GetDataBase() == tables.GetDataBase() && table.GetUID() != kInvalidUID) {
        tables.Append(table.GetUID());
        return;
    }
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model || story.GetDataBase() != tables.GetDataBase()) return;
    UID owner = kInvalidUID;
    // Only the start of the range is looked up. If the owner of its thread is a table model, the
    // text lies in a cell and that table is the sole target; otherwise the search goes on to
    // anchored objects.
    if (model->GetStoryThread(range.start, nullptr, nullptr, &owner) >= 0) {
        InterfacePtr<ITableModel> cellOf{Instantiate<ITableModel>(UIDRef(story.GetDataBase(), owner))};
        if (cellOf) {
            tables.Append(owner);
            return;
        }
    }
    // Inline frames, footnotes and other objects anchored in the text are
    // passed over; only the tables count.
    Utils<ITextUtils> utils;
    if (!utils) return;
    OwnedItemList anchored;
    // The host wants a length: a range from 40 to 55 asks for 15 characters.
    utils->GetOwnedItems(model.get(), range.start, range.end - range.start, anchored, 0);
    for (const OwnedItemRecord& item : anchored) {
        if (item.classID != kTableModelBoss) continue;
        InterfacePtr<ITableFrame> frame{Instantiate<ITableFrame>(UIDRef(story.GetDataBase(), item.uid))};
        if (!frame || !frame->GetModelRef().GetDataBase()) return;
        // The anchored item is reached as a table frame, so the UID appended is that of the model
        // it refers to, not the item's own.
        tables.Append(frame->GetModelRef().GetUID());
    }
}

UIDList CollectScopeTables(IPanelControlData* panel, WidgetID documentBox, WidgetID storyBox, WidgetID selectionBox) {
    UIDList tables(GetFrontDocumentDataBase());
    IDocument* document = GetFrontDocument();
    if (!document) return tables;
    // The first box that is on decides; with none on, the list stays empty.
    if (GetWidgetBool(panel, documentBox)) {
        CollectDocumentTables(tables, GetUIDRef(document));
    } else if (GetWidgetBool(panel, storyBox)) {
        RangeData range;
        UIDRef story;
        GetTextSelectionRange(range, &story);
        if (story.GetDataBase()) CollectStoryTables(tables, story);
    } else if (GetWidgetBool(panel, selectionBox)) {
        CollectTargetTables(tables);
    }
    return tables;
}

void RefreshFrontDocument() {
    Utils<IFrontDocumentUtils> front;
    if (front) front->InvalidateViews(front->GetFrontLayoutDocument());
}

// Does nothing when the panel, the widget or its range interface is missing. Both limits are in
// place before checking is switched on.
void SetNumberBoxRange(IPanelControlData* panel, WidgetID widget, PMReal lowest, PMReal highest) {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    InterfacePtr<ITextValueRange> range(view, IID_ITEXTVALUERANGE);
    if (!range) return;
    range->SetMinimum(lowest);
    range->SetMaximum(highest);
    // SetRangeChecking takes a pointer, hence the named variable.
    const int32_t on = 1;
    range->SetRangeChecking(&on);
}
