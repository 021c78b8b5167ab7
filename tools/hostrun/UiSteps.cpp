#include "tools/hostrun/UiSteps.h"

#include <boost/json.hpp>

#include <algorithm>
#include <iostream>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/Host.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/ResourceDefinitions.h"
#include "host/files/IFileDialogs.h"
#include "host/fonts/IFontMgr.h"
#include "host/scripting/IScriptUtils.h"
#include "host/scripting/LocaleSetting.h"
#include "host/ui/UIDriver.h"

namespace json = boost::json;

const char* const kUiStepsHelp = R"(dialog and panel steps ("widget" and "plugin" take ID names;
"plugin" defaults to kBrindlemaxPluginID):
  {"step":"open-dialog","resource":5600,"type":1}    {"step":"open-panel","resource":9400}
  {"step":"click","widget":"kBrindlemaxListImportButtonWidgetID"}   {"step":"set-text","widget":W,"text":"..."}
  {"step":"set-value","widget":W,"value":2.5}   {"step":"set-checked","widget":W,"checked":true}
  {"step":"select","widget":W,"index":1}   {"step":"pick-row","widget":W,"row":2}
  {"step":"read","widget":W}   {"step":"ok"} / {"step":"cancel"} (the newest open dialog, or "resource")
  {"step":"keys","alt":true,"ctrl":false,"shift":false}
  {"step":"file-answer","files":["/a.txt"]} / {"folder":"/out"} / {"cancel":true}; "filter":0 for save dialogs
  {"step":"fonts","installed":[{"family":"tracefont_serif_1","style":"Regular","full":"tracefontserif1-Regular"}]}
  {"step":"language","id":33}
)";

namespace {

struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

uint32_t IDOf(const json::object& step, const char* key, uint32_t fallback, bool required = true) {
    const json::value* v = step.if_contains(key);
    if (!v) {
        if (required) throw StepError(std::string("needs \"") + key + "\"");
        return fallback;
    }
    try {
        if (v->is_int64() && v->as_int64() >= 0 && v->as_int64() <= 0xFFFFFFFF) return uint32_t(v->as_int64());
        if (v->is_string()) return IDResolver(Host::Current()->PluginSymbols())(*v);
    } catch (const std::exception&) {
    }
    throw StepError(std::string("\"") + key + "\" is not an ID");
}

const json::value& Member(const json::object& step, const char* key) {
    const json::value* v = step.if_contains(key);
    if (!v) throw StepError(std::string("needs \"") + key + "\"");
    return *v;
}

double NumberOf(const json::object& step, const char* key) {
    const json::value& v = Member(step, key);
    if (v.is_int64()) return double(v.as_int64());
    if (v.is_double()) return v.as_double();
    throw StepError(std::string("\"") + key + "\" is not a number");
}

bool BoolOf(const json::object& step, const char* key, bool fallback) {
    const json::value* v = step.if_contains(key);
    if (!v) return fallback;
    if (!v->is_bool()) throw StepError(std::string("\"") + key + "\" is not true or false");
    return v->as_bool();
}

std::string StringOf(const json::value& v, const char* what) {
    if (!v.is_string()) throw StepError(std::string(what) + " is not a text");
    return std::string(v.as_string());
}

void Require(bool done, const std::string& what) {
    if (!done) throw StepError(what);
}

IDialog* TargetDialog(const json::object& step) {
    if (step.if_contains("resource")) {
        IDialog* d = uidriver::FindOpenDialog(RsrcID(IDOf(step, "resource", 0)));
        Require(d, "no open dialog of that resource");
        return d;
    }
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextApplication(), IID_IDIALOGMGR);
    Require(mgr && mgr->CountOpenDialogs() > 0, "no dialog is open");
    return mgr->GetNthOpenDialog(mgr->CountOpenDialogs() - 1);
}

void Play(const std::string& kind, const json::object& step, std::ostream& out) {
    const uint32_t kBrindlemax = kBrindlemaxPluginID.Get();
    if (kind == "open-dialog") {
        auto type = step.if_contains("type") ? int32_t(NumberOf(step, "type")) : IDialog::kMovableModal;
        Require(uidriver::OpenDialog(IDOf(step, "plugin", kBrindlemax, false), IDOf(step, "resource", 0), type),
                "the dialog cannot be made from that resource");
    } else if (kind == "open-panel") {
        Require(uidriver::OpenPanel(IDOf(step, "plugin", kBrindlemax, false), IDOf(step, "resource", 0)),
                "the panel cannot be made from that resource");
    } else if (kind == "click") {
        Require(uidriver::Click(nullptr, IDOf(step, "widget", 0)), "no such button, check box or radio button");
    } else if (kind == "set-text") {
        Require(uidriver::SetText(nullptr, IDOf(step, "widget", 0), StringOf(Member(step, "text"), "\"text\"")),
                "no such text widget");
    } else if (kind == "set-value") {
        Require(uidriver::SetValue(nullptr, IDOf(step, "widget", 0), NumberOf(step, "value")), "no such number widget");
    } else if (kind == "set-checked") {
        Require(uidriver::SetChecked(nullptr, IDOf(step, "widget", 0), BoolOf(step, "checked", true)),
                "no such check box or radio button");
    } else if (kind == "select") {
        Require(uidriver::SelectDropDown(nullptr, IDOf(step, "widget", 0), int32_t(NumberOf(step, "index"))),
                "no such drop-down, or no such entry");
    } else if (kind == "pick-row") {
        Require(uidriver::PickTreeRow(nullptr, IDOf(step, "widget", 0), int32_t(NumberOf(step, "row"))),
                "no such tree view, or no such row");
    } else if (kind == "read") {
        out << uidriver::DescribeWidget(nullptr, IDOf(step, "widget", 0)) << "\n";
    } else if (kind == "ok") {
        Require(uidriver::PressOK(TargetDialog(step)), "the dialog has no OK button");
    } else if (kind == "cancel") {
        Require(uidriver::PressCancel(TargetDialog(step)), "the dialog has no Cancel button");
    } else if (kind == "keys") {
        InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
        Require(scripts, "the host has no script utility");
        scripts->SetKeyState(IScriptUtils::kAltKey, BoolOf(step, "alt", false));
        scripts->SetKeyState(IScriptUtils::kCtrlKey, BoolOf(step, "ctrl", false));
        scripts->SetKeyState(IScriptUtils::kShiftKey, BoolOf(step, "shift", false));
    } else if (kind == "file-answer") {
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        Require(answers, "the host has no file dialogs");
        IFileDialogAnswers::Answer a;
        a.cancel = BoolOf(step, "cancel", false);
        if (const json::value* files = step.if_contains("files")) {
            if (!files->is_array()) throw StepError("\"files\" is not a list");
            for (const json::value& f : files->as_array()) a.paths.push_back(StringOf(f, "a file"));
        }
        if (const json::value* folder = step.if_contains("folder")) a.paths.push_back(StringOf(*folder, "\"folder\""));
        if (step.if_contains("filter")) a.filterIndex = int32_t(NumberOf(step, "filter"));
        Require(a.cancel != !a.paths.empty(), "give either \"cancel\" or the chosen \"files\" or \"folder\"");
        answers->Queue(a);
    } else if (kind == "fonts") {
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        Require(fonts, "the host has no font manager");
        const json::value& list = Member(step, "installed");
        if (!list.is_array()) throw StepError("\"installed\" is not a list");
        std::vector<IFontMgr::InstalledFont> installed;
        for (const json::value& f : list.as_array()) {
            if (!f.is_object()) throw StepError("a font is {\"family\", \"style\", \"full\"}");
            const json::object& o = f.as_object();
            installed.push_back({StringOf(Member(o, "family"), "\"family\""), StringOf(Member(o, "style"), "\"style\""),
                                 o.if_contains("full") ? StringOf(o.at("full"), "\"full\"") : ""});
        }
        fonts->SetInstalledFonts(installed);
    } else if (kind == "language") {
        WLocaleSetting::SetUserInterfaceLanguage(int32_t(NumberOf(step, "id")));
    }
}

}  // namespace

int PlayUiStep(const json::object& step, std::ostream& out) {
    static const char* const kSteps[] = {"open-dialog", "open-panel", "click",  "set-text", "set-value",
                                         "set-checked", "select",     "pick-row", "read",   "ok",
                                         "cancel",      "keys",       "file-answer", "fonts", "language"};
    const json::value* k = step.if_contains("step");
    std::string kind = k && k->is_string() ? std::string(k->as_string()) : "";
    if (std::find(std::begin(kSteps), std::end(kSteps), kind) == std::end(kSteps)) return -1;
    try {
        Play(kind, step, out);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hostrun: step \"" << kind << "\": " << e.what() << "\n";
        return 1;
    }
}
