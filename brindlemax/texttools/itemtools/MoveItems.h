#pragma once
// The move-items dialog (5200): moves every page item of the even-position and
// of the odd-position pages of a range by an offset each, with a live preview
// in one sequence "Move Items" that stays open while the dialog is.
#include "brindlemax/texttools/itemtools/PreviewSequence.h"
#include "host/document/UIDList.h"
#include "host/ui/CObserver.h"

class MoveItemsDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class MoveItemsDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    // The move as the fields say; 0 for success, 1 at the first failure.
    int32_t MoveItemsInPages();

private:
    void Refresh();

    bool16 fPreview = 0;
    PreviewSequence fSequence{"Move Items"};
    int32_t fLastStatus = 1;
};

// All items in one translation; the host's error code.
ErrorCode MoveItemListBy(const UIDList& items, PMReal dx, PMReal dy);
// Items whose lock test answers true go to `locked`, the rest to `others`.
void SplitLockedItems(const UIDList& items, UIDList& locked, UIDList& others);
// Flag 0 unlocks, 1 locks; the host's error code, 1 without the command.
ErrorCode SetItemsLocked(const UIDList& items, int32_t flag);
// Page lists: the front document's page names in order, index 0 chosen.
void FillPageList(IPanelControlData* panel, WidgetID list);
// The chosen index; 0 when the list is missing or has none chosen.
int32_t GetDropDownSelection(IPanelControlData* panel, WidgetID list);
// A range stays ordered: a new first page raises the last page to it...
void KeepRangeTo(IPanelControlData* panel, WidgetID first, WidgetID last);
// ...and a new last page lowers the first page to it.
void KeepRangeFrom(IPanelControlData* panel, WidgetID first, WidgetID last);
