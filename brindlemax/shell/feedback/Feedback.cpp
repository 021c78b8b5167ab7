/*
 * Turns a typed message into comma-separated numbers and posts it from the feedback dialog. The
 * observer moves the text from the input to the history first, then encodes and sends it, and puts
 * both fields back if sending fails. The earlier history is therefore kept until the result is
 * known.
 */
#include "brindlemax/shell/feedback/Feedback.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/shell/startup/ShellSettings.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IWidgetData.h"

std::string EncodeFeedback(const WideString& message, int32_t offset) {
    std::string out;
    const std::u16string_view text = message.view();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A surrogate pair counts as one character: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, and the index steps over the second half. A surrogate without its partner is
        // encoded by its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (!out.empty()) out += ',';
        // Unsigned arithmetic wraps instead of going negative: "A" (65) with an offset of 70 gives
        // 4294967291.
        out += std::to_string(uint32_t(c - uint32_t(offset)));
    }
    return out;
}

std::string SendFeedback(const std::string& encoded) { return PostFeedbackComment(encoded); }

namespace {

class FeedbackDialogController : public ForwardingDialogController {
public:
    using ForwardingDialogController::ForwardingDialogController;
};

class FeedbackDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        AttachToWidget(kBrindlemaxFeedbackSendButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }
    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        DetachFromWidget(kBrindlemaxFeedbackSendButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        CDialogObserver::Update(change, subject, protocol, changedBy);
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        IPanelControlData* panel = GetPanelControlData();
        // The base class has already seen the message; beyond this point only a press of the send
        // button counts.
        if (change != kTrueStateMessage || !view || !panel ||
            view->GetWidgetID() != kBrindlemaxFeedbackSendButtonWidgetID)
            return;
        const PMString message = GetWidgetText(panel, kBrindlemaxFeedbackInputWidgetID);
        if (message.IsEmpty()) return;
        const PMString history = GetWidgetText(panel, kBrindlemaxFeedbackHistoryWidgetID);
        WideString shown = history.GetWideString();
        // A blank line separates messages; the first one gets none before it.
        if (!history.IsEmpty()) shown.Append(WideString(std::u16string(u"\r\r")));
        shown.Append(message.GetWideString());
        SetWidgetText(panel, kBrindlemaxFeedbackHistoryWidgetID, PMString(shown));
        SetWidgetText(panel, kBrindlemaxFeedbackInputWidgetID, PMString());
        // An empty result means success, so the fields stay as they are now: message in the
        // history, input cleared.
        if (SendFeedback(EncodeFeedback(message.GetWideString(), BrindlemaxSettings().feedbackOffset)).empty()) return;
        // Nothing was sent: the user gets the message back to try again.
        SetWidgetText(panel, kBrindlemaxFeedbackHistoryWidgetID, history);
        SetWidgetText(panel, kBrindlemaxFeedbackInputWidgetID, message);
        CAlert::InformationAlert(PMString("The message could not be sent. Nothing was sent."));
    }
};

HOST_IMPLEMENTATION(FeedbackDialogController, kBrindlemaxFeedbackDialogControllerImpl);
HOST_IMPLEMENTATION(FeedbackDialogObserver, kBrindlemaxFeedbackDialogObserverImpl);

}  // namespace
