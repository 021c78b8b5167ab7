/*
 * Turns a palette button and its modifier keys into a PaletteAction value, then carries such a
 * value out. The table is expanded from PaletteTools.def, and each row holds its opener as a
 * function that is evaluated when the button is dispatched. Dispatch looks up the row and builds
 * the value with the small builder functions; RunPaletteAction switches on the kind and calls the
 * host. A kind fixes which fields count, so a new kind needs a case in both Describe and
 * RunPaletteAction.
 */
#include "brindlemax/shell/palette/PaletteDispatch.h"

#include <algorithm>
#include <array>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/HostScripts.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/frames/FrameCleanUp.h"
#include "brindlemax/shell/frames/FrameCreation.h"
#include "brindlemax/shell/frames/PdfExport.h"
#include "brindlemax/shell/frames/StoryCleanUp.h"
#include "brindlemax/shell/frames/ThreadFrames.h"
#include "brindlemax/shell/palette/PaletteOperations.h"
#include "brindlemax/shell/startup/ShellSettings.h"
#include "host/alerts/CAlert.h"
#include "host/selection/ISelection.h"
#include "host/ui/IDialog.h"

namespace {

using A = PaletteAction;

// Every selected page item's width fitted to its lines; the first failure ends it.
int32_t FitSelectedFramesToLines() {
    // Items before the failing one have already been fitted when the status is returned; undoing
    // them is left to the caller. An empty selection skips the loop and counts as success.
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    for (UID u : items)
        if (const int32_t status = FitFrameWidthToLines(UIDRef(items.GetDataBase(), u)); status != 0) return status;
    return 0;
}

int32_t ExportPdfOp() {
    ExportPdf();
    return 0;
}

// An Operation must return a status, and ExportDocumentFonts has none to give, so a cancelled
// folder choice also ends as 0.
int32_t ExportFontsOp() {
    ExportDocumentFonts();
    return 0;
}

A Sequence(const char* name, Operation op, bool afterTransform = false) {
    A a;
    a.kind = A::kSequence;
    a.name = name;
    // With afterTransform the transform runs inside the same operation, ahead of op. If it fails,
    // its error code becomes the status and op is not called, so the sequence sees one failure for
    // both steps.
    a.op = afterTransform ? Operation([op] {
        const ErrorCode transformed = ApplyIdentityTransform();
        return transformed != kSuccess ? int32_t(transformed) : op();
    })
                          : std::move(op);
    return a;
}
A Run(Operation op) {
    A a;
    a.kind = A::kRun;
    a.op = std::move(op);
    return a;
}
// The kind can be replaced because several kinds need no more than a resource: Panel passes
// kPanel, and kAnchorObjects and kStrokes read the same field.
A Dialog(RsrcID rsrc, A::Kind kind = A::kDialog) {
    A a;
    a.kind = kind;
    a.rsrc = rsrc;
    return a;
}
A Panel(RsrcID rsrc, WidgetID panel) {
    A a = Dialog(rsrc, A::kPanel);
    a.panel = panel;
    return a;
}
A Selectable(ServiceID open, ClassID boss, WidgetID switcher, WidgetID panel, bool clear = false) {
    A a;
    a.kind = A::kSelectable;
    a.openID = open;
    a.boss = boss;
    a.switcher = switcher;
    a.panel = panel;
    a.clearSelection = clear;
    return a;
}
// The key travels in name, the field a sequence uses for its title, so name can only be read
// together with kind.
A Page(std::string key) {
    A a;
    a.kind = A::kWebPage;
    a.name = std::move(key);
    return a;
}

A Nothing() { return A(); }

// One button: its plain click and its help video's tool key (null: no video).
struct Row {
    WidgetID id;
    const char* video;
    A (*click)(const PaletteKeys& keys);
};

// Each opener becomes the body of a captureless lambda, which converts to the plain function
// pointer in Row. The parameter must stay named keys, since an opener may refer to it; tip is
// dropped in this expansion.
const Row kRows[] = {
#define PALETTE_TOOL(widget, opener, tip, video) \
    {widget, video, []([[maybe_unused]] const PaletteKeys& keys) -> A { return opener; }},
#include "brindlemax/shell/palette/PaletteTools.def"
#undef PALETTE_TOOL
};

const Row* FindRow(WidgetID id) {
    for (const Row& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

// Buttons whose Alt-click is the plain click.
bool AltActsPlain(WidgetID id) {
    return id == kBrindlemaxPaletteHideLinksButtonWidgetID || id == kBrindlemaxPaletteUpdateButtonWidgetID ||
           id == kBrindlemaxPaletteFeedbackButtonWidgetID;
}

}  // namespace

std::string PaletteAction::Describe() const {
    auto hex = [](uint32_t v) {
        // The longest result is "0x", eight digits and the terminator, 11 characters, so 16 are
        // enough.
        char b[16];
        std::snprintf(b, sizeof b, "0x%X", v);
        return std::string(b);
    };
    switch (kind) {
    case kNothing: return "nothing";
    case kSequence: return "sequence " + name;
    case kRun: return "run";
    case kDialog: return "dialog " + std::to_string(rsrc.Get());
    case kPanel: return "panel " + std::to_string(rsrc.Get());
    case kSelectable:
        return std::string(clearSelection ? "deselect, " : "") + "selectable " + hex(openID.Get()) + " " +
               hex(boss.Get()) + " " + hex(switcher.Get()) + " " + hex(panel.Get());
    case kWebPage: return "page " + name;
    case kAnchorObjects: return "one item: dialog " + std::to_string(rsrc.Get());
    case kStrokes: return "fonts: dialog " + std::to_string(rsrc.Get());
    }
    return "nothing";
}

PaletteAction Dispatch(WidgetID button, const PaletteKeys& keys) {
    const Row* row = FindRow(button);
    if (!row) return A();
    // Ctrl and Shift alone change nothing here; the rules below apply only with Alt held.
    if (!keys.alt || AltActsPlain(button)) return row->click(keys);
    if (button == kBrindlemaxPaletteDonateButtonWidgetID)
        return Page(keys.chineseUI ? "social_page_cn" : "social_page_en");
    // Must come before the video rule: Alt with Ctrl and Shift links the frames, while Alt alone
    // falls through to this button's video.
    if (button == kBrindlemaxPaletteLinkTextFramesButtonWidgetID && keys.ctrl && keys.shift)
        return Sequence("Link TextFrames", LinkNamedFrames);
    if (!row->video) return A();
    // A video key "abc" gives "video_abc_cn" in the Chinese interface and "video_abc_en"
    // otherwise.
    return Page(std::string("video_") + row->video + (keys.chineseUI ? "_cn" : "_en"));
}

bool IsPaletteButton(WidgetID widget) { return FindRow(widget) != nullptr; }

const std::vector<WidgetID>& PaletteButtons() {
    // Built from the table on the first call and kept, so the returned reference stays valid for
    // later callers.
    static const std::vector<WidgetID> ids = [] {
        std::vector<WidgetID> out;
        for (const Row& r : kRows) out.push_back(r.id);
        return out;
    }();
    return ids;
}

namespace {

const char* const kStrokeFonts[] = {"tracefont_serif_1", "tracefont_serif_2", "tracefont_serif_3",
                                    "tracefont_brush_1", "tracefont_brush_2", "tracefont_brush_3"};

// The first stroke-order font that is not installed gets its alert; false then.
bool StrokeFontsInstalled() {
    for (const char* family : kStrokeFonts)
        if (!IsFontInstalled(WideString(family), WideString("Regular"))) {
            PMString message(WideString(std::string("所需缺少字体文件: ") + family));
            message.SetTranslatable(false);
            CAlert::InformationAlert(message);
            return false;
        }
    return true;
}

}  // namespace

void RunPaletteAction(const PaletteAction& a) {
    switch (a.kind) {
    case A::kNothing: return;
    case A::kSequence: RunInCommandSequence(a.op, PMString(a.name.c_str())); return;
    // The status is dropped here, whereas kSequence hands the operation to RunInCommandSequence,
    // which can act on it.
    case A::kRun: a.op(); return;
    case A::kDialog: OpenDialogByResource(a.rsrc, IDialog::kMovableModal); return;
    case A::kPanel: OpenPanelByResource(kBrindlemaxPluginID, a.rsrc, a.panel); return;
    case A::kSelectable:
        // Deselecting has to precede the opening, so that the dialog starts without a selection.
        if (a.clearSelection) ClearActiveSelection();
        OpenSelectableDialog(a.openID, a.boss, a.switcher, a.panel);
        return;
    case A::kWebPage: OpenWebPage(a.name); return;
    case A::kAnchorObjects:
        if (GetSelectedItems(IID_ILAYOUTTARGET.Get()).Length() == 1)
            OpenDialogByResource(a.rsrc, IDialog::kMovableModal);
        else
            CAlert::InformationAlert(PMString("Select an object and try"));
        return;
    case A::kStrokes:
        if (StrokeFontsInstalled()) OpenDialogByResource(a.rsrc, IDialog::kMovableModal);
        return;
    }
}
