#include "tools/hostrun/FindChangeSteps.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/files/IFileDialogs.h"
#include "host/find/FindSession.h"
#include "host/ui/UIDriver.h"

namespace json = boost::json;

const char* const kFindChangeStepsHelp = R"(find-and-change steps ("dialog": "batch" (5800, the default) or "ordered" (5900)):
  {"step":"findchange","dialog":"batch","list":"/pairs.txt","mode":"grep","scope":"selection"}
      opens the dialog, loads the list, sets mode ("text", "grep") and scope
      ("documents", "story", "selection"), presses OK and prints the alerts it raised
  {"step":"findchange-open"}   {"step":"findchange-list","list":"/pairs.txt"}
  {"step":"findchange-mode","mode":"grep"}   {"step":"findchange-scope","scope":"story"}   {"step":"findchange-ok"}
  {"step":"find-time-limit","steps":100}   how long one find may run (ICU steps)
)";

namespace {


struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Text(const json::object& step, const char* key, const char* fallback = nullptr) {
    const json::value* v = step.if_contains(key);
    if (v && v->is_string()) return std::string(v->as_string());
    if (!v && fallback) return fallback;
    throw StepError(std::string("needs \"") + key + "\" as a text");
}

RsrcID DialogOf(const json::object& step) {
    const std::string name = Text(step, "dialog", "batch");
    if (name == "batch") return kBrindlemaxFindChangeDialogRsrcID;
    if (name == "ordered") return kBrindlemaxOneFindChangeDialogRsrcID;
    throw StepError("\"dialog\" is \"batch\" or \"ordered\"");
}

IDialog* OpenOne(const json::object& step) {
    IDialog* d = uidriver::FindOpenDialog(DialogOf(step));
    if (!d) throw StepError("the find-and-change dialog is not open");
    return d;
}

void Click(IDialog* d, WidgetID widget, const char* what) {
    if (!uidriver::Click(d, widget)) throw StepError(std::string("the dialog has no ") + what);
}

void LoadList(IDialog* d, const std::string& file) {
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    if (!answers) throw StepError("the host has no file dialogs");
    answers->Queue({false, {file}, 0});
    Click(d, kBrindlemaxListImportButtonWidgetID, "list button");
}

void SetMode(IDialog* d, const std::string& mode) {
    if (mode != "text" && mode != "grep") throw StepError("\"mode\" is \"text\" or \"grep\"");
    Click(d, mode == "grep" ? kBrindlemaxFindChangeGrepRadioWidgetID : kBrindlemaxFindChangeTextRadioWidgetID, "mode buttons");
}

void SetScope(IDialog* d, const std::string& scope) {
    const WidgetID widget = scope == "documents" ? kBrindlemaxScopeDocumentsRadioWidgetID
                            : scope == "story"   ? kBrindlemaxScopeStoryRadioWidgetID
                            : scope == "selection" ? kBrindlemaxScopeSelectionRadioWidgetID
                                                   : WidgetID(0);
    if (widget == WidgetID(0)) throw StepError("\"scope\" is \"documents\", \"story\" or \"selection\"");
    Click(d, widget, "scope buttons");
}

void PressOK(IDialog* d, std::ostream& out) {
    const size_t before = AlertLog::Alerts().size();
    if (!uidriver::PressOK(d)) throw StepError("the dialog has no OK button");
    const auto alerts = AlertLog::Alerts();
    for (size_t i = before; i < alerts.size(); ++i)
        out << "alert " << alerts[i].kind << ": " << alerts[i].message.GetUTF8String() << "\n";
}

void Play(const std::string& kind, const json::object& step, std::ostream& out) {
    if (kind == "findchange") {
        IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, DialogOf(step));
        if (!d) throw StepError("the dialog cannot be made");
        LoadList(d, Text(step, "list"));
        SetMode(d, Text(step, "mode", "text"));
        SetScope(d, Text(step, "scope", "documents"));
        PressOK(d, out);
    } else if (kind == "findchange-open") {
        if (!uidriver::OpenDialog(kBrindlemaxPluginID, DialogOf(step))) throw StepError("the dialog cannot be made");
    } else if (kind == "findchange-list") {
        LoadList(OpenOne(step), Text(step, "list"));
    } else if (kind == "findchange-mode") {
        SetMode(OpenOne(step), Text(step, "mode"));
    } else if (kind == "findchange-scope") {
        SetScope(OpenOne(step), Text(step, "scope"));
    } else if (kind == "findchange-ok") {
        PressOK(OpenOne(step), out);
    } else if (kind == "find-time-limit") {
        const json::value* v = step.if_contains("steps");
        if (!v || !v->is_int64() || v->as_int64() <= 0 || v->as_int64() > INT32_MAX)
            throw StepError("\"steps\" is a positive number");
        SetFindTimeLimit(int32_t(v->as_int64()));
    } else {
        throw std::logic_error("not a find-and-change step");
    }
}

}  // namespace

int PlayFindChangeStep(const json::object& step, std::ostream& out) {
    const std::string kind(step.at("step").as_string());
    if (kind != "findchange" && kind.rfind("findchange-", 0) != 0 && kind != "find-time-limit") return -1;
    try {
        Play(kind, step, out);
        return 0;
    } catch (const StepError& e) {
        std::cerr << "hostrun: " << kind << ": " << e.what() << "\n";
        return 1;
    }
}
