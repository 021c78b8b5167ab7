/*
 * Places buttons in two columns and keeps their panel in step with a scroll bar. LayoutButtonGrid
 * sets the frames, the bar's range and the remembered value; after that a wheel event only changes
 * the bar, and the observer told of it calls ScrollButtonGrid to move the panel. The caller owns
 * the remembered value and must pass the same variable to both functions.
 */
#include "brindlemax/shell/palette/PaletteLayout.h"

#include <cmath>

#include "host/core/InterfacePtr.h"
#include "host/ui/IEventHandler.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IWidgetData.h"

namespace {

constexpr double kColumn = 105, kRow = 30, kWidth = 100, kHeight = 25;

InterfacePtr<ICounterControlData> Counter(IPanelControlData* panel, WidgetID id) {
    IControlView* view = panel ? panel->FindWidget(id, IPanelControlData::kWholeTree) : nullptr;
    return InterfacePtr<ICounterControlData>(view, IID_ICOUNTERCONTROLDATA);
}

}  // namespace

// Rounds up: 2 buttons take 1 row and 3 take 2. Zero buttons still give 1, because -1 / 2 is 0.
int32_t GridRows(int32_t buttons) { return (buttons - 1) / 2 + 1; }

// The bottom meets the last button's lower edge: 3 rows end at 90, a height of 85, which is two
// row steps of 30 plus a button of 25.
ViewFrame ButtonPanelFrame(int32_t rows) { return {5, 5, 210, rows * kRow}; }

// Relative to the button panel. Index 3 is the right column of the second row: left 105, top 30,
// right 205, bottom 55.
ViewFrame ButtonFrame(int32_t i) {
    const double left = (i % 2) * kColumn, top = (i / 2) * kRow;
    return {left, top, left + kWidth, top + kHeight};
}

int32_t ScrollMaximum(int32_t rows, double viewportHeight) { return int32_t(std::trunc(rows * kRow - viewportHeight)); }

int32_t WheelScrollValue(int32_t value, double wheelY, bool modifier, int32_t minimum, int32_t maximum) {
    const double step = modifier ? 10 : 5;
    // From 20, a wheel amount of 1.5 gives -7.5, cut to -7, so 13; with the modifier it gives -15,
    // so 5.
    int32_t v = value + int32_t(std::trunc(-wheelY * step));
    if (v < minimum) v = minimum;
    if (v >= maximum) v = maximum;
    return v;
}

void LayoutButtonGrid(IPanelControlData* panel, const ButtonGrid& grid, int32_t& remembered) {
    remembered = 0;
    IControlView* buttonView = panel ? panel->FindWidget(grid.buttonPanel, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<IPanelControlData> buttons(buttonView, IID_IPANELCONTROLDATA);
    if (!buttons) return;
    const int32_t rows = GridRows(buttons->Length());
    buttonView->SetFrame(ButtonPanelFrame(rows), 1);
    for (int32_t i = 0; i < buttons->Length(); ++i)
        if (IControlView* b = buttons->GetWidget(i)) b->SetFrame(ButtonFrame(i), 1);
    InterfacePtr<ICounterControlData> scroll = Counter(panel, grid.scrollBar);
    IControlView* viewport = panel->FindWidget(grid.viewport, IPanelControlData::kWholeTree);
    if (!scroll || !viewport) return;
    const ViewFrame v = viewport->GetFrame();
    scroll->SetMaximum(ScrollMaximum(rows, v.bottom - v.top), 1, 0);
    scroll->SetMinimum(kScrollMinimum, 1, 0);
    scroll->SetValue(kScrollMinimum, 1, 0);
}

void ScrollButtonGrid(IPanelControlData* panel, const ButtonGrid& grid, int32_t& remembered) {
    InterfacePtr<ICounterControlData> scroll = Counter(panel, grid.scrollBar);
    if (!scroll) return;
    const int32_t v = scroll->GetValue();
    if (v == remembered) return;
    if (IControlView* buttons = panel->FindWidget(grid.buttonPanel, IPanelControlData::kWholeTree)) {
        ViewFrame f = buttons->GetFrame();
        // Scrolling down makes this negative: from 0 to 15 the panel moves up by 15. Top and
        // bottom shift together to keep the height.
        const double move = remembered - v;
        f.top += move;
        f.bottom += move;
        buttons->SetFrame(f, 1);
    }
    remembered = v;
}

bool16 WheelScroll(IPMUnknown* handlerBoss, IEvent* event, WidgetID scrollBar) {
    InterfacePtr<IPanelControlData> panel(handlerBoss, IID_IPANELCONTROLDATA);
    if (!panel || !event) return 1;
    InterfacePtr<ICounterControlData> scroll = Counter(panel, scrollBar);
    if (!scroll) return 1;
    const int32_t v = WheelScrollValue(scroll->GetValue(), event->GetMouseWheelAmount().Y(), event->IsModifierKeyHeld(),
                                       scroll->GetMinimum(), scroll->GetMaximum());
    scroll->SetValue(v, 1, 1);
    return 1;
}
