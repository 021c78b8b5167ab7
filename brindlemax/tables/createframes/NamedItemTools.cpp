/*
 * Gathers the page items that carry the panel's name into one UID list and then resizes, backs or
 * moves them through the page item and placement helpers. The three tools that change items across
 * all pages share one gate, which turns the empty name away before the document is read. Rotation
 * takes another path: it starts from the selection and works on the one page under it. A failing
 * step returns 1 at once and leaves the items already handled as they are, so the undoing rests
 * with the caller.
 */
#include "brindlemax/tables/createframes/NamedItemTools.h"

#include <set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/tables/createframes/ItemPlacement.h"
#include "host/commands/IPageItemNameUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IObjectStyles.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISpread.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"

PMString GetItemName(IPanelControlData* panel) { return GetWidgetText(panel, kBrindlemaxCreatFramesNameTextWidgetID); }

UIDList CollectNamedItemsInOrder(const PMString& name) {
    UIDList items(GetFrontDocumentDataBase());
    for (const UIDList& page : CollectNamedItemsByPage(name))
        for (UID u : page) items.Append(u);
    return items;
}

namespace {

// The named items of a tool that changes them; none for the empty name,
// which every unnamed item answers to.
bool NamedItemsToChange(IPanelControlData* panel, UIDList& items) {
    const PMString name = GetItemName(panel);
    if (name.IsEmpty()) return false;
    items = CollectNamedItemsInOrder(name);
    return true;
}

}  // namespace

int32_t FitNamedItems(IPanelControlData* panel) {
    UIDList items;
    if (!NamedItemsToChange(panel, items)) return 1;
    for (int32_t i = 0; i < items.Length(); ++i)
        if (FitFrameToContent(items.GetRef(i), 1) != kSuccess) return 1;
    return 0;
}

int32_t SetNamedItemsWidth(IPanelControlData* panel) {
    UIDList items;
    if (!NamedItemsToChange(panel, items)) return 1;
    const double width = GetWidgetTextValue(panel, kBrindlemaxCreatFramesWidthTextWidgetID);
    for (int32_t i = 0; i < items.Length(); ++i) {
        // The bounds are read before the resize, as they supply both the height to keep and the
        // point that stays fixed.
        const PMRect bounds = GetItemBounds(items.GetRef(i), 0);
        if (ResizeItem(items.GetRef(i), width, bounds.Height(), bounds.GetPoint(4)) != kSuccess) return 1;
    }
    return 0;
}

int32_t CreateNamedItemBackgrounds(IPanelControlData* panel) {
    UIDList items;
    if (!NamedItemsToChange(panel, items)) return 1;
    const bool ellipse = GetWidgetBool(panel, kBrindlemaxCreatFramesEllipseRadioWidgetID);
    const double mx = GetWidgetTextValue(panel, kBrindlemaxCreatFramesMarginXTextWidgetID);
    const double my = GetWidgetTextValue(panel, kBrindlemaxCreatFramesMarginYTextWidgetID);
    const UID style = GetChosenStyleUID(panel, kBrindlemaxCreatFramesObjectStyleListWidgetID);
    for (int32_t i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<IHierarchy> hierarchy{Instantiate<IHierarchy>(item)};
        // The new shape is created in the item's own parent, so an item without a parent cannot be
        // given a background.
        if (!hierarchy || hierarchy->GetParentUID() == kInvalidUID) return 1;
        const UIDRef parent(item.GetDataBase(), hierarchy->GetParentUID());
        UIDRef shape;
        const ErrorCode made = ellipse ? CreateEllipseAround(shape, item, mx, my, parent)
                                       : CreateRectangleAround(shape, item, mx, my, parent);
        // The shape has to be a sibling of the item before it can be placed behind it, which
        // creating it in the same parent ensures.
        if (made != kSuccess || PlaceItemBehind(shape, item) != kSuccess ||
            ApplyObjectStyle(UIDList(shape), style) != kSuccess)
            return 1;
    }
    return 0;
}

int32_t RotateNamedItemsOnPage(IPanelControlData* panel) {
    const PMString name = GetItemName(panel);
    const UIDList selected = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (name.IsEmpty() || selected.IsEmpty()) return 1;
    const UIDRef first = selected.GetRef(0);
    Utils<IPasteboardUtils> pasteboard;
    if (!pasteboard) return 1;
    // The centre of the selected item decides the spread and the page, so an item lying across two
    // pages counts for the one under its centre.
    const PMPoint centre = GetItemBoundsPoint(first, 8);
    InterfacePtr<IPMUnknown> spreadObject(pasteboard->QuerySpreadAtPoint(GetFrontDocument(), centre));
    int32_t page = -1;
    if (!spreadObject || pasteboard->GetPageAtPoint(spreadObject.get(), centre, &page) == kInvalidUID) return 1;
    InterfacePtr<ISpread> spread(spreadObject.get(), IID_ISPREAD);
    const UIDList onPage = CollectNamedItemsOnPage(spread.get(), page, name);
    // Negative when the selected item does not carry the name in the box, even if other items on
    // the page do.
    const int32_t from = onPage.Location(first.GetUID());
    if (from < 0) return 1;
    const UIDRef last = onPage.GetRef(onPage.Length() - 1);
    // Each swap parks the last item in the place just vacated. With A, B, C and A selected,
    // swapping A and C and then B and C leaves A in C's old place, B in A's and C in B's. When the
    // selected item is itself the last, nothing moves and the result is 0.
    for (int32_t i = from; i + 1 < onPage.Length(); ++i)
        if (SwapItems(onPage.GetRef(i), last) != kSuccess) return 1;
    return 0;
}
