#pragma once
// The transform dialog (5700): rotates the selected items to one angle, places
// them in steps from the key item, arranges them on a circle or distributes
// them, then moves them all, with a live preview in one sequence.
#include "brindlemax/texttools/itemtools/PreviewSequence.h"
#include "host/document/UIDList.h"
#include "host/geometry/PMRect.h"
#include "host/ui/CObserver.h"

class TransformDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class TransformDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    // Modes, grids and boxes as they stand when the dialog opens.
    void InitFields();

private:
    // Rolls the preview back and applies the fields again (preview on only).
    void Refresh(IPanelControlData* panel);

    bool16 fPreview = 0;
    PreviewSequence fSequence{"transform Items"};
    int32_t fLastStatus = 1;
};

// The whole application; 0 for success (also for an empty selection).
int32_t TransformItems(TransformDialogObserver* observer, IPanelControlData* panel);
// The four modes over the ordered items; 0 for success, 1 at the first failure.
int32_t RotateItemsTo(IPanelControlData* panel, const UIDList& items);
int32_t PlaceItemsInSteps(IPanelControlData* panel, const UIDList& items, const UIDRef& key);
int32_t ArrangeItemsOnCircle(IPanelControlData* panel, const UIDList& items, const UIDRef& key);
int32_t DistributeItems(IPanelControlData* panel, const UIDList& items);
// Stable sorts: items with equal keys keep their order in the list.
void SortItemsByCorner(UIDList& items, bool16 byX, bool16 reverse);
void SortItemsByUID(UIDList& items, bool16 reverse);
// One translation of the item; the host's error code.
ErrorCode MoveItemBy(const UIDRef& item, PMReal dx, PMReal dy, const PMPoint& reference);
// A click in one of the three point grids selects that point alone.
void SelectGridPoint(IPanelControlData* panel, WidgetID changed);
