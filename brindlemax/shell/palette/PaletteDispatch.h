#pragma once
// Which palette button does what: the table of tools (PaletteTools.def) and
// the modifier rules.
// Dispatch answers the action of a click; RunPaletteAction carries it out.
#include <string>

#include "brindlemax/common/document/CommandSequence.h"
#include "host/base/IDs.h"

struct PaletteKeys {
    bool alt = false, ctrl = false, shift = false, chineseUI = false;
};

struct PaletteAction {
    enum Kind {
        kNothing,
        kSequence,       // name, op: in a command sequence of that name, rolled back on failure
        kRun,            // op, outside any sequence (its status is the operation's business)
        kDialog,         // rsrc
        kPanel,          // rsrc, panel
        kSelectable,     // openID, boss, switcher, panel (clearSelection first for clear overrides)
        kWebPage,        // page: a settings key
        kAnchorObjects,  // rsrc when exactly one page item is selected, else an alert
        kStrokes,        // the stroke-order fonts, then rsrc
    };
    Kind kind = kNothing;
    std::string name;  // the sequence's name, or the web page's settings key
    Operation op;
    RsrcID rsrc{0};
    WidgetID panel{0}, switcher{0};
    ServiceID openID{0};
    ClassID boss{0};
    bool clearSelection = false;
    // Readable form for tests and the runner: "sequence Clear Space",
    // "dialog 5400", "panel 6900", "selectable 0x...", "page shop_page", "nothing", ...
    std::string Describe() const;
};

PaletteAction Dispatch(WidgetID button, const PaletteKeys& keys);
// Whether the widget is one of the palette's buttons (the ones the observer attaches to).
bool IsPaletteButton(WidgetID widget);
// Every button of the table, in the order of their IDs.
const std::vector<WidgetID>& PaletteButtons();
void RunPaletteAction(const PaletteAction& action);
