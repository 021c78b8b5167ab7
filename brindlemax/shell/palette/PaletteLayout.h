#pragma once
// The button grid of the palette and of the help panel: two columns of
// 100 x 25 buttons, 105 points apart, rows 30 points apart, seen through a
// viewport and scrolled by a scroll bar and the mouse wheel.
#include <cstdint>

#include "host/base/IDs.h"
#include "host/ui/UITypes.h"

class IEvent;
class IPanelControlData;
class IPMUnknown;

constexpr int32_t kScrollMinimum = 5;

// Pure arithmetic.
int32_t GridRows(int32_t buttons);
ViewFrame ButtonPanelFrame(int32_t rows);
ViewFrame ButtonFrame(int32_t index);
// The scroll bar's maximum: the grid's height less the viewport's, truncated.
int32_t ScrollMaximum(int32_t rows, double viewportHeight);
// A wheel step from the value: the amount's vertical part times 5 (10 with
// the modifier), truncated toward zero and taken off, then clamped.
int32_t WheelScrollValue(int32_t value, double wheelY, bool modifier, int32_t minimum, int32_t maximum);

// The widgets of a grid below a dialog or panel.
struct ButtonGrid {
    WidgetID buttonPanel, viewport, scrollBar;
};
// Lays the buttons out and sets up the scroll bar; the remembered scroll value becomes 0.
void LayoutButtonGrid(IPanelControlData* panel, const ButtonGrid& grid, int32_t& remembered);
// Moves the button panel by the scroll bar's change since the remembered value.
void ScrollButtonGrid(IPanelControlData* panel, const ButtonGrid& grid, int32_t& remembered);
// Turns the wheel event into a value of the scroll bar below the handler's
// boss (told to its observers); always handled.
bool16 WheelScroll(IPMUnknown* handlerBoss, IEvent* event, WidgetID scrollBar);
