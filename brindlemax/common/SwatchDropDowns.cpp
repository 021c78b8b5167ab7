// The swatch drop-downs: the front document's swatches.
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/ISwatchList.h"
#include "host/ui/ISwatchDropDown.h"

namespace {

// A null panel or a widget without the interface gives an empty pointer, which each caller tests.
InterfacePtr<ISwatchDropDown> SwatchDropDown(IPanelControlData* panel, WidgetID widget) {
    return InterfacePtr<ISwatchDropDown>(panel ? panel->FindWidget(widget, IPanelControlData::kWholeTree) : nullptr,
                                         IID_ISWATCHDROPDOWN);
}

}  // namespace

void SetupSwatchDropDown(IPanelControlData* panel, WidgetID widget, bool16 noNone) {
    InterfacePtr<ISwatchDropDown> swatches = SwatchDropDown(panel, widget);
    IDocument* document = GetFrontDocument();
    // Both are needed before anything is bound; without a front document the widget keeps its
    // present state.
    if (!swatches || !document) return;
    const UIDRef workspace = document->GetDocWorkspace();
    InterfacePtr<ISwatchList> list{Instantiate<ISwatchList>(workspace)};
    if (!list) return;
    // The flag is inverted on the way: noNone = 1 passes 0, which leaves the [None] entry out, and
    // noNone = 0 passes 1.
    swatches->BindSwatchList(workspace, list->GetDefaultSwatchUID(), !noNone);
}

UID GetChosenSwatch(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<ISwatchDropDown> swatches = SwatchDropDown(panel, widget);
    return swatches ? swatches->GetSelectedSwatch() : kInvalidUID;
}

// Does not check that the swatch belongs to the bound list; the UID goes to the control as given.
void SetChosenSwatch(IPanelControlData* panel, WidgetID widget, UID swatch, bool16 notify) {
    InterfacePtr<ISwatchDropDown> swatches = SwatchDropDown(panel, widget);
    if (swatches) swatches->SelectSwatch(swatch, 1, notify);
}
