// The palette's tips, its and the help panel's event handlers, and the help
// panel's observer.
#include <cstring>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/shell/palette/PaletteLayout.h"
#include "brindlemax/shell/palette/PaletteTips.h"
#include "host/commands/ICommandData.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/ui/CObserver.h"
#include "host/ui/IEventHandler.h"
#include "host/ui/IWidgetData.h"

namespace {

// The phrase is a borrowed pointer and may be null for a widget without a tip; PaletteTipText
// tests for that.
struct Tip {
    WidgetID widget;
    const char* phrase;
};

// Each row of the tool table becomes one entry from its widget and tip columns, and the opener and
// video columns are dropped here. A tool added to the table gets its tip without a change in this
// code.
const Tip kTips[] = {
#define PALETTE_TOOL(widget, opener, tip, video) {widget, tip},
#include "brindlemax/shell/palette/PaletteTools.def"
#undef PALETTE_TOOL
};

class mytips : public AbstractTip {
public:
    using AbstractTip::AbstractTip;
    // The mouse position is ignored, so a widget has one tip for its whole area. Without a view
    // the tip is empty.
    PMString GetTipText(const PMPoint&) override {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        PMString tip(view ? PaletteTipText(view->GetWidgetID()).c_str() : "");
        // The text is put together from a phrase and a fixed ending, so it is shown as it stands
        // and not used as a translation key.
        tip.SetTranslatable(false);
        return tip;
    }
};

class mainWindowEventHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 MouseWheel(IEvent* event) override { return WheelScroll(fBoss, event, kBrindlemaxPaletteScrollBarWidgetID); }
    // Keeps only the latest virtual key, in the integer data on the same boss, where other code
    // can read it. Returns 0 when there is no event or no place to store the key.
    bool16 KeyDown(IEvent* event) override {
        InterfacePtr<IIntData> key(this, IID_IINTDATA);
        if (!key || !event) return 0;
        key->Set(event->GetVirtualKey());
        return 1;
    }
};

class HelpEventHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 MouseWheel(IEvent* event) override { return WheelScroll(fBoss, event, kBrindlemaxHelpScrollBarWidgetID); }
};

// Shared by the first layout and by later scrolling, so both work on the same panel, viewport and
// scroll bar.
constexpr ButtonGrid kHelpGrid{kBrindlemaxHelpButtonPanelWidgetID, kBrindlemaxHelpViewportWidgetID,
                               kBrindlemaxHelpScrollBarWidgetID};

// Relies on the 16 button IDs being consecutive: the last is the first plus 15. AutoAttach and
// AutoDetach both use this list, which keeps their subscriptions matched.
std::vector<WidgetID> HelpButtons() {
    std::vector<WidgetID> out;
    for (uint32_t i = 0; i < 16; ++i) out.push_back(WidgetID(kBrindlemaxHelpButton1WidgetID.Get() + i));
    return out;
}

class HELPPanelObserver : public ActiveSelectionObserver {
public:
    explicit HELPPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}
    void AutoAttach() override {
        ActiveSelectionObserver::AutoAttach();
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        if (!panel || !application) return;
        AttachObserver(this, application, IID_IDOCUMENTLIST);
        // The grid is laid out before the scroll bar is observed, so a change that the layout
        // makes to the bar doesn't come back through Update.
        LayoutButtonGrid(panel, kHelpGrid, fScroll);
        AttachWidgetObserver(panel, this, kBrindlemaxHelpScrollBarWidgetID, IID_ICOUNTERCONTROLDATA);
        for (WidgetID b : HelpButtons()) AttachWidgetObserver(panel, this, b, IID_IBOOLEANCONTROLDATA);
    }
    void AutoDetach() override {
        ActiveSelectionObserver::AutoDetach();
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        if (!application) return;
        // Dropped before the panel is looked up, so the application's subject doesn't keep this
        // observer when the panel data is missing.
        DetachObserver(this, application, IID_IDOCUMENTLIST);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        if (!panel) return;
        DetachWidgetObserver(panel, this, kBrindlemaxHelpScrollBarWidgetID, IID_ICOUNTERCONTROLDATA);
        for (WidgetID b : HelpButtons()) DetachWidgetObserver(panel, this, b, IID_IBOOLEANCONTROLDATA);
    }
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
        // With two documents open, closing one leaves a front document and the panel stays;
        // closing the last one closes the panel, and nothing more is done with it.
        if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss) && !GetFrontDocument()) {
            ClosePanelIfNoDocument(this);
            return;
        }
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        // The subject may be something other than a widget, such as the application, so the view
        // is tested before its ID is compared.
        if (view && panel && view->GetWidgetID() == kBrindlemaxHelpScrollBarWidgetID)
            ScrollButtonGrid(panel, kHelpGrid, fScroll);
    }

private:
    // Belongs to this panel's observer and starts at 0; layout and scrolling are both given it.
    int32_t fScroll = 0;
};

HOST_IMPLEMENTATION(mytips, kBrindlemaxMytipsImpl);
HOST_IMPLEMENTATION(mainWindowEventHandler, kBrindlemaxMainWindowEventHandlerImpl);
HOST_IMPLEMENTATION(HelpEventHandler, kBrindlemaxHelpEventHandlerImpl);
HOST_IMPLEMENTATION(HELPPanelObserver, kBrindlemaxHELPPanelObserverImpl);

}  // namespace

// The donate button is answered before the table because its Alt-click text differs from the
// help-video ending. A widget without a phrase gives an empty string, so the ending never appears
// alone.
std::string PaletteTipText(WidgetID widget) {
    if (widget == kBrindlemaxPaletteDonateButtonWidgetID)
        return "Donate (Hold down the Alt key and click the button to fellow me on Twitter.)";
    for (const Tip& t : kTips)
        if (t.widget == widget && t.phrase)
            return std::string(t.phrase) + " (Hold down the Alt key and click the button to view the help video.)";
    return {};
}
