// Session-script steps for the two find-and-change dialogs: open one, load a
// list file through the file dialog, choose the mode and the scope, press OK,
// or all of it in one step.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/find/detail/FindSession.h"
#include "host/ui/detail/UIDriver.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Both dialogs use the same widget IDs for their buttons, so this choice is the only place where
// the steps tell one dialog from the other. Without a "dialog" key it picks the batch one.
RsrcID DialogOf(Step& step) {
    const std::string name = step.Text("dialog", "batch");
    if (name == "batch") return kBrindlemaxFindChangeDialogRsrcID;
    if (name == "ordered") return kBrindlemaxOneFindChangeDialogRsrcID;
    throw StepError("\"dialog\" must be \"batch\" or \"ordered\", not \"" + name + "\"");
}

// For the steps that work on a dialog an earlier findchange-open left open; it never opens one
// itself.
IDialog* OpenOne(Step& step) {
    IDialog* d = uidriver::FindOpenDialog(DialogOf(step));
    if (!d) throw StepError("the find-and-change dialog is not open");
    return d;
}

// The driver reports a failed click or press in its result and does not throw, so each driver
// action goes through here; a result that is dropped would let the script run on after a failure.
void Check(const uidriver::Result& result) {
    if (!result) throw StepError(result.Problem());
}

WidgetID ModeButton(const std::string& mode) {
    if (mode == "text") return kBrindlemaxFindChangeTextRadioWidgetID;
    if (mode == "grep") return kBrindlemaxFindChangeGrepRadioWidgetID;
    throw StepError("\"mode\" must be \"text\" or \"grep\", not \"" + mode + "\"");
}

WidgetID ScopeButton(const std::string& scope) {
    if (scope == "documents") return kBrindlemaxScopeDocumentsRadioWidgetID;
    if (scope == "story") return kBrindlemaxScopeStoryRadioWidgetID;
    if (scope == "selection") return kBrindlemaxScopeSelectionRadioWidgetID;
    throw StepError("\"scope\" must be \"documents\", \"story\" or \"selection\", not \"" + scope + "\"");
}

// The list a step names, taken from the output folder when relative, as every file a step names.
std::string ListFile(Step& step) { return OutputFile(step.Text("list"), "list").string(); }

void LoadList(IDialog* d, const std::string& file) {
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    if (!answers) throw StepError("the host has no file dialogs");
    // The answer has to be queued before the click, because the import button brings up the file
    // dialog, which takes its answer from this queue.
    answers->Queue({false, {file}, 0});
    Check(uidriver::Click(d, kBrindlemaxListImportButtonWidgetID));
}

void PressOK(IDialog* d, std::ostream& out) {
    // The alert log keeps the alerts of earlier steps too. The count taken before the press marks
    // where the new ones begin: with 2 logged before and 3 after, only index 2 is printed.
    const size_t before = AlertLog::Alerts().size();
    Check(uidriver::PressOK(d));
    // Read again after the press, since the alerts of interest are logged while OK is being
    // handled.
    const auto alerts = AlertLog::Alerts();
    for (size_t i = before; i < alerts.size(); ++i)
        out << "alert " << alerts[i].kind << ": " << alerts[i].message.GetUTF8String() << "\n";
}

IDialog* Open(Step& step) {
    std::string problem;
    IDialog* d =
        uidriver::OpenDialog(kBrindlemaxPluginID, DialogOf(step), IDialog::kMovableModal, kDefaultWidgetId, &problem);
    if (!d) throw StepError(problem);
    return d;
}

void FindChange(Step& step) {
    // The list name, mode and scope are all worked out before the dialog opens, so a misspelt word
    // ends the step without leaving a dialog open behind it.
    const std::string list = ListFile(step);
    const WidgetID mode = ModeButton(step.Text("mode", "text"));
    const WidgetID scope = ScopeButton(step.Text("scope", "documents"));
    IDialog* d = Open(step);
    // The order is that of a user: the list, the mode and the scope must all be in place before
    // OK, which starts the work with whatever the dialog then holds.
    LoadList(d, list);
    Check(uidriver::Click(d, mode));
    Check(uidriver::Click(d, scope));
    PressOK(d, step.out);
}
HOSTRUN_STEP("findchange", FindChange, R"("dialog": "batch", "list": "pairs.txt", "mode": "grep", "scope": "selection"
opens the dialog ("batch" 5800, the default, or "ordered" 5900), loads the list (a relative path
is taken from the output folder), sets the mode ("text", "grep") and the scope ("documents",
"story", "selection"), presses OK and prints the alerts)");

// The returned dialog is not kept. Later steps find it again through OpenOne by its "dialog"
// value, so they must name the same one.
void FindChangeOpen(Step& step) { Open(step); }
HOSTRUN_STEP("findchange-open", FindChangeOpen, R"("dialog": "batch"
opens a find-and-change dialog)");

void FindChangeList(Step& step) {
    const std::string list = ListFile(step);
    LoadList(OpenOne(step), list);
}
HOSTRUN_STEP("findchange-list", FindChangeList, R"("dialog": "batch", "list": "pairs.txt"
loads a list file into the open dialog through its file dialog (a relative path is taken from
the output folder))");

void FindChangeMode(Step& step) {
    // Converting the word first means that a wrong mode is reported as such even when no dialog is
    // open.
    const WidgetID mode = ModeButton(step.Text("mode"));
    Check(uidriver::Click(OpenOne(step), mode));
}
HOSTRUN_STEP("findchange-mode", FindChangeMode, R"("dialog": "batch", "mode": "grep"
clicks the mode's radio button)");

void FindChangeScope(Step& step) {
    const WidgetID scope = ScopeButton(step.Text("scope"));
    Check(uidriver::Click(OpenOne(step), scope));
}
HOSTRUN_STEP("findchange-scope", FindChangeScope, R"("dialog": "batch", "scope": "story"
clicks the scope's radio button)");

void FindChangeOk(Step& step) { PressOK(OpenOne(step), step.out); }
HOSTRUN_STEP("findchange-ok", FindChangeOk, R"("dialog": "batch"
presses OK and prints the alerts it raised)");

// The lowest value taken is 1. In ICU's own regular-expression time limit, 0 means no limit at
// all.
void FindTimeLimit(Step& step) { SetFindTimeLimit(step.Int("steps", 1, INT32_MAX)); }
HOSTRUN_STEP("find-time-limit", FindTimeLimit, R"("steps": 100
how long one find may run (ICU steps))");

}  // namespace

}  // namespace hostrun
