// Session-script steps on dialogs, panels and widgets as a user works them,
// and on what the user answers the host: modifier keys, file dialogs,
// installed fonts, the user-interface language.
#include <boost/json.hpp>

#include "host/architecture/IPlainData.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/scripting/IScriptUtils.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace json = boost::json;

namespace hostrun {

namespace {

// Turns a failed result of the UI driver into a StepError, which PlaySteps in main.cpp catches to
// end the script and report the step's number. A step that dropped the result instead would let
// the script go on as if the user's action had worked.
void Check(const uidriver::Result& result) {
    if (!result) throw StepError(result.Problem());
}

// Dialogs and panels belong to Brindlemax unless the step names a plug-in.
PluginID PlugIn(Step& step) {
    // The default is looked up by name through the same ID space as the script's own IDs, so it
    // holds no number of its own.
    return step.Id<PluginID>("plugin",
                             PluginID(IdFromText("kBrindlemaxPluginID", kIDSpaceName<PluginID>, "the plug-in")));
}

// Picks the dialog that "ok" and "cancel" press. A step that names a resource gets that dialog or
// an error; it does not fall back to another open dialog, which could press OK in the wrong one.
IDialog* TargetDialog(Step& step) {
    if (step.Has("resource")) {
        const RsrcID rsrc = step.Id<RsrcID>("resource");
        IDialog* d = uidriver::FindOpenDialog(rsrc);
        if (!d) throw StepError("no dialog " + std::to_string(rsrc.Get()) + " is open");
        return d;
    }
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextApplication(), IID_IDIALOGMGR);
    // The count is tested before it is used as an index: with no dialog open, the line below would
    // ask for dialog -1. With three open it asks for index 2, the last one, which the steps treat
    // as the newest.
    if (!mgr || mgr->CountOpenDialogs() == 0) throw StepError("no dialog is open");
    return mgr->GetNthOpenDialog(mgr->CountOpenDialogs() - 1);
}

void OpenDialog(Step& step) {
    const PluginID plugin = PlugIn(step);
    const RsrcID rsrc = step.Id<RsrcID>("resource");
    // The arguments after the name are the default, the least and the greatest value, so a step
    // without "type" opens a movable modal dialog.
    const int32_t type = step.Int("type", IDialog::kMovableModal, IDialog::kMovableModal, IDialog::kModeless);
    const WidgetID panel = step.Id<WidgetID>("panel", kDefaultWidgetId);
    std::string problem;
    // The driver explains a refusal through the problem string, and that text becomes the step's
    // error unchanged.
    if (!uidriver::OpenDialog(plugin, rsrc, type, panel, &problem)) throw StepError(problem);
}
HOSTRUN_STEP("open-dialog", OpenDialog,
             R"("resource": "kBrindlemaxFindChangeDialogRsrcID", "type": 1, "panel": W, "plugin": P
opens a dialog by its resource as its menu or button does; a selectable dialog through its
creator, on the panel W (its first without); type 1 movable modal, 2 modeless)");

void OpenPanel(Step& step) {
    const PluginID plugin = PlugIn(step);
    std::string problem;
    if (!uidriver::OpenPanel(plugin, step.Id<RsrcID>("resource"), &problem)) throw StepError(problem);
}
HOSTRUN_STEP("open-panel", OpenPanel, R"("resource": R, "plugin": P
shows the panel of the resource, making it first when it does not exist)");

// The null first argument names no view to search under, so the widget is looked for among what is
// open. The same holds for the widget steps below; ChooseRowStyle shows the other case, a search
// inside one row.
void Click(Step& step) { Check(uidriver::Click(nullptr, step.Id<WidgetID>("widget"))); }
HOSTRUN_STEP("click", Click, R"("widget": "kBrindlemaxListImportButtonWidgetID"
clicks a button, check box or radio button of an open dialog or shown panel)");

void TypeText(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    Check(uidriver::SetText(nullptr, widget, step.Text("text")));
}
HOSTRUN_STEP("type-text", TypeText, R"("widget": W, "text": "..."
types a text into a text widget)");

void SetValue(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    Check(uidriver::SetValue(nullptr, widget, step.Number("value")));
}
HOSTRUN_STEP("set-value", SetValue, R"("widget": W, "value": 2.5
enters a number into a number field or counter)");

void SetChecked(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    // A step that leaves out "checked" switches the widget on; switching it off needs an explicit
    // false.
    Check(uidriver::SetChecked(nullptr, widget, step.Bool("checked", true)));
}
HOSTRUN_STEP("set-checked", SetChecked, R"("widget": W, "checked": true
switches a check box or radio button on or off)");

void Choose(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    Check(uidriver::SelectDropDown(nullptr, widget, step.Int("index", 0, INT32_MAX)));
}
HOSTRUN_STEP("choose", Choose, R"("widget": W, "index": 1
chooses the entry of a drop-down (numbered from 0))");

void PickRow(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    Check(uidriver::PickTreeRow(nullptr, widget, step.Int("row", 0, INT32_MAX)));
}
HOSTRUN_STEP("pick-row", PickRow, R"("widget": W, "row": 2
clicks a row of a tree view (numbered from 0))");

// Works from the outside in: the tree view, the widget of the row, the drop-down inside that row,
// then the entry whose style has the name. The scan only finds the entry's index; the choice
// itself goes through the driver, like the other user actions here.
void ChooseRowStyle(Step& step) {
    const WidgetID tree = step.Id<WidgetID>("widget"), dropDown = step.Id<WidgetID>("drop-down");
    const int32_t row = step.Int("row", 0, INT32_MAX);
    const std::string name = step.Text("style");
    // A widget that is not open and one that is no tree view both leave this pointer empty and end
    // in the same message.
    InterfacePtr<ITreeViewMgr> mgr(uidriver::FindWidget(nullptr, tree), IID_ITREEVIEWMGR);
    if (!mgr) throw StepError("no tree view " + NameOfID(tree.Get(), kIDSpaceName<WidgetID>) + " is open");
    InterfacePtr<IControlView> rowWidget(mgr->QueryWidgetFromNode(mgr->GetNthNode(row)));
    if (!rowWidget) throw StepError("the tree view has no row " + std::to_string(row));
    // The search starts at the row's own widget, because the rows of a tree can repeat the same
    // widget IDs. A search from the top could find the drop-down of another row.
    IControlView* list = uidriver::FindWidget(rowWidget.get(), dropDown);
    // Two interfaces of the same list are needed: the panel data gives the entries and what they
    // carry, the controller tells which can be chosen. Both are asked with the same index i.
    InterfacePtr<IPanelControlData> entries(list, IID_IPANELCONTROLDATA);
    InterfacePtr<IDropDownListController> choice(list, IID_IDROPDOWNLISTCONTROLLER);
    if (!entries || !choice) throw StepError("row " + std::to_string(row) + " has no style drop-down");
    // The first entry the user can choose that carries a style of the name;
    // a style group's entry cannot be chosen and is passed over.
    for (int32_t i = 0; i < entries->Length(); ++i) {
        // An entry that carries no UID, and so no style, leaves the style pointer empty and is
        // passed over like a group.
        InterfacePtr<IUIDData> entry(entries->GetWidget(i), IID_IUIDDATA);
        InterfacePtr<IStyleHierarchy> style{
            entry && choice->IsItemEnabled(i) ? Instantiate<IStyleHierarchy>(entry->GetRef()) : nullptr};
        // The first match wins: if entries 3 and 7 both carry a style named "Red", entry 3 is
        // chosen. The return on the next line keeps a successful choice from running on into the
        // error after the loop.
        if (style && style->GetName() == WideString(name))
            return Check(uidriver::SelectRowDropDown(nullptr, tree, row, dropDown, i));
    }
    throw StepError("the style drop-down of row " + std::to_string(row) + " has no style \"" + name + "\"");
}
HOSTRUN_STEP("choose-row-style", ChooseRowStyle, R"("widget": TREE, "row": 0, "drop-down": W, "style": "Red"
chooses the style of that name in the style drop-down of a row of a tree view)");

void ExtendRow(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    Check(uidriver::ExtendTreeSelection(nullptr, widget, step.Int("row", 0, INT32_MAX)));
}
HOSTRUN_STEP("extend-row", ExtendRow, R"("widget": W, "row": 3
adds a row of a tree view to its selection, as a click with the modifier key)");

void Read(Step& step) {
    const WidgetID widget = step.Id<WidgetID>("widget");
    const std::string state = uidriver::DescribeWidget(nullptr, widget);
    // The driver describes a widget it cannot find as the text "null". Printed as it is, that
    // would pass for a state, so it becomes an error.
    if (state == "null") throw StepError("no widget " + NameOfID(widget.Get(), kIDSpaceName<WidgetID>) + " is open");
    step.out << state << "\n";
}
HOSTRUN_STEP("read", Read, R"("widget": W
prints the widget's state as JSON)");

void Ok(Step& step) { Check(uidriver::PressOK(TargetDialog(step))); }
HOSTRUN_STEP("ok", Ok, R"("resource": R
presses OK in the newest open dialog, or in the open dialog of the resource)");

void Cancel(Step& step) { Check(uidriver::PressCancel(TargetDialog(step))); }
HOSTRUN_STEP("cancel", Cancel, R"("resource": R
presses Cancel in the newest open dialog, or in the open dialog of the resource)");

void Keys(Step& step) {
    InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    if (!scripts) throw StepError("the host has no script utility");
    // All three keys are read before the first is set, so an argument of the wrong kind stops the
    // step with the key states as they were.
    const bool alt = step.Bool("alt", false), ctrl = step.Bool("ctrl", false), shift = step.Bool("shift", false);
    // Each key is set on every call, also when it is up. A "keys" step without arguments therefore
    // releases whatever an earlier one held.
    scripts->SetKeyState(IScriptUtils::kAltKey, alt);
    scripts->SetKeyState(IScriptUtils::kCtrlKey, ctrl);
    scripts->SetKeyState(IScriptUtils::kShiftKey, shift);
}
HOSTRUN_STEP("keys", Keys, R"("alt": true, "ctrl": false, "shift": false
holds the modifier keys down (those not given are up))");

// Queues an answer ahead of the dialog it is for, so in a script this step comes before the step
// that makes the plug-in ask for a file.
void FileAnswer(Step& step) {
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    if (!answers) throw StepError("the host has no file dialogs");
    IFileDialogAnswers::Answer a;
    a.cancel = step.Bool("cancel", false);
    if (step.Has("files")) a.paths = step.Texts("files");
    // A folder goes into the same list as files, so the check below and the path handling treat
    // both alike.
    if (step.Has("folder")) a.paths.push_back(step.Text("folder"));
    // Like the files of other steps, a relative path is taken from the output folder.
    for (std::string& path : a.paths)
        if (!path.empty() && std::filesystem::path(path).is_relative()) path = OutputFile(path).string();
    // Without "filter" the answer keeps the index that a new Answer starts with.
    a.filterIndex = step.Int("filter", a.filterIndex, 0, 1000);
    // Exactly one of the two must hold. Neither given compares false with false and cancel
    // together with a path compares true with true, so both are refused. An empty "files" list
    // counts as no path.
    if (a.cancel == !a.paths.empty()) throw StepError("give either \"cancel\" or the chosen \"files\" or \"folder\"");
    // Queued last, so a step that is refused leaves no answer behind for a later dialog.
    answers->Queue(a);
}
HOSTRUN_STEP("file-answer", FileAnswer, R"("files": ["/a.txt"] or "folder": "/out" or "cancel": true, "filter": 0
answers the next file dialog; "filter" is the chosen file type of a save dialog;
a relative path is taken from the output folder)");

// Full names from a list; "all" stands for every font of the fixture,
// "stroke-order" for its six stroke-order fonts.
std::vector<std::string> FontNames(Step& step, const char* key) {
    const json::value& v = step.Value(key);
    std::vector<std::string> names;
    // Only these two strings are shorthands. Any other value, a different string included, is left
    // to the list reading below.
    if (v.is_string() && (v.as_string() == "all" || v.as_string() == "stroke-order")) {
        const bool strokeOrder = v.as_string() == "stroke-order";
        // Searching backwards from position 0 can match only at the start, so the test below asks
        // whether the family name begins with the prefix.
        for (const FixtureFont& f : FontFixture::Fonts())
            if (!strokeOrder || f.family.rfind("tracefont_", 0) == 0) names.push_back(f.fullName);
        return names;
    }
    names = step.Texts(key);
    return names;
}

// Works in a fixed order whatever the order in the script: the list is set, then fonts are
// removed, then fonts are installed. One step can thus start from a known list and adjust it.
void Fonts(Step& step) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    InterfacePtr<IFontInstaller> installer(GetExecutionContextSession(), IID_IFONTINSTALLER);
    if (!fonts || !installer) throw StepError("the host has no font manager");
    // A step with none of the three keys is refused, since it would otherwise do nothing and still
    // count as played.
    if (!step.Has("installed") && !step.Has("install") && !step.Has("remove"))
        throw StepError("give \"install\", \"remove\" or \"installed\"");
    if (step.Has("installed")) {
        const json::value& list = step.Value("installed");
        if (!list.is_array()) throw StepError("\"installed\" must be a list of fonts");
        std::vector<IFontInstaller::InstalledFont> installed;
        for (const json::value& f : list.as_array()) {
            const json::object* o = f.if_object();
            // Reads one field of a font. A missing field is an error only when required; a field
            // that is there but no string is an error either way. When the entry is no object, o
            // is null, so the first required field raises the error.
            auto text = [&](const char* key, bool required) -> std::string {
                const json::value* v = o ? o->if_contains(key) : nullptr;
                if (v && v->is_string()) return std::string(v->as_string());
                if (!v && !required) return "";
                throw StepError(
                    "\"installed\": a font is {\"family\": \"...\", \"style\": \"...\", \"full\": \"...\"}");
            };
            // Keys outside the four known ones are refused, so that a misspelt optional key such
            // as "ful" is reported and not silently dropped.
            if (o)
                for (const auto& [key, value] : *o)
                    if (key != "family" && key != "style" && key != "full" && key != "files")
                        throw StepError("\"installed\": a font has no \"" + std::string(key) + "\"");
            std::vector<std::string> files;
            if (const json::value* f = o ? o->if_contains("files") : nullptr) {
                if (!f->is_array()) throw StepError("\"installed\": \"files\" is a list of paths");
                for (const json::value& path : f->as_array()) {
                    if (!path.is_string()) throw StepError("\"installed\": \"files\" is a list of paths");
                    // Font files go through OutputFile like the files of other steps, which lets a
                    // script name them relative to the output folder.
                    files.push_back(OutputFile(std::string(path.as_string())).string());
                }
            }
            // The family is read first, and this is where an entry that is not an object fails.
            installed.push_back({text("family", true), text("style", true), text("full", false), files});
        }
        // The list is handed over only after every entry has been read, so a malformed entry
        // leaves the installed fonts unchanged.
        installer->SetInstalledFonts(installed);
    }
    // Fonts go one at a time: when a name is not installed, the names before it in the list have
    // already been removed.
    if (step.Has("remove"))
        for (const std::string& name : FontNames(step, "remove"))
            if (!installer->RemoveFont(PMString(name.c_str())))
                throw StepError("no installed font is named \"" + name + "\"");
    if (step.Has("install"))
        for (const std::string& name : FontNames(step, "install")) {
            // The fixture is asked before the font manager, so a name unknown to the fixture is an
            // error even if a font of that name was put in through "installed".
            if (!FontFixture::Find(name)) throw StepError("the fonts fixture has no font \"" + name + "\"");
            InterfacePtr<IPMFont> installed(fonts->QueryFontByName(PMString(name.c_str())));
            // A font that is already there is skipped, so repeating "install" with "all" adds only
            // what is lacking.
            if (!installed) installer->InstallFont(PMString(name.c_str()));
        }
}
HOSTRUN_STEP(
    "fonts", Fonts,
    R"("install": ["BrindleSans-Regular"] or "all" or "stroke-order", "remove": [...] (or the same shorthands), "installed": [{"family": "F", "style": "Regular", "full": "F-Regular", "files": ["fonts/a.otf"]}]
installs fonts of the fonts fixture by full name, removes installed ones, or sets the installed list outright (fonts the fixture lacks map no glyphs; "files": the font's files, in the output folder))");

// Any 16-bit number is accepted here, not just the two languages that the help names.
void Language(Step& step) { WLocaleSetting::SetUserInterfaceLanguage(step.Int("id", 0, 0xFFFF)); }
HOSTRUN_STEP("language", Language, R"("id": 33
sets the user-interface language (1 English, 33 Chinese))");

}  // namespace

}  // namespace hostrun
