/*
 * Implements the runner's document steps: making, opening, drawing, styling, copying, undoing,
 * saving and printing. A step function reads its arguments from the Step, as a rule works on the
 * front document through the host's interfaces, and throws StepError when it cannot go on; the
 * registration line under it ties it to its name and help text. Scripts refer to page items by
 * name, and the helpers look these up afresh for each step. What this code itself keeps between
 * steps is the output folder and the number of alerts already printed.
 */
#include "tools/hostrun/DocumentSteps.h"

#include <algorithm>
#include <map>

#include "host/actions/IActionManager.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/ICommandData.h"
#include "host/commands/IObjectStyleUtils.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFileCap.h"
#include "host/document/detail/ResponderSignals.h"
#include "host/render/detail/SvgWriter.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextFrame.h"
#include "tools/hostrun/Step.h"

namespace {

// A relative path, so it is taken from the working directory until SetOutputFolder replaces it.
std::filesystem::path gOutput = "hostrun-out";

}  // namespace

// Only stores the path. OutputFile creates the folder when a step first needs a file, so this must
// be called before such a step to have an effect on it.
void SetOutputFolder(const std::filesystem::path& folder) { gOutput = folder; }

namespace hostrun {

// Throws instead of returning null, whether the list is missing or just has no front document, so
// callers use the result without a test of their own.
IDataBase* FrontDataBase() {
    IDocumentList* list = GetDocumentList();
    IDocument* doc = list ? list->GetFrontDocument() : nullptr;
    if (!doc) throw StepError("no document is open");
    return GetDataBase(doc);
}

// Walks through the UIDs of the database, so objects that are not page items turn up too; they
// have no name interface and are passed over. If two items share a name, the first in GetUIDs
// order is taken. An empty name finds nothing, because unnamed items are ruled out before the
// comparison.
UIDRef NamedItem(const std::string& name) {
    IDataBase* db = FrontDataBase();
    for (UID u : db->GetUIDs()) {
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({db, u})};
        if (n && !n->GetName().IsEmpty() && n->GetName() == WideString(name)) return {db, u};
    }
    throw StepError("no page item is named \"" + name + "\"");
}

// A page item that is no text frame and a frame without a story end in the same error. The story
// argument may be null; if given, it is set only on success and refers to the same database as the
// frame.
InterfacePtr<ITextModel> NamedStory(const std::string& frameName, UIDRef* story) {
    const UIDRef item = NamedItem(frameName);
    InterfacePtr<ITextFrameColumn> frame{
        Instantiate<ITextFrameColumn>({item.GetDataBase(), TextFrames::GetTextFrameUID(item)})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) throw StepError("\"" + frameName + "\" is not a text frame with a story");
    if (story) *story = UIDRef(item.GetDataBase(), frame->GetStoryUID());
    return model;
}

// Never returns: it only picks the message to throw. Meant for an index that an edit has turned
// down. The surrogate test comes first because it names the exact cause; a character above 0xFFFF
// at index 3 also takes up index 4, so an edit at 4 would cut it in two. Any other cause gets the
// caller's own message.
void RefusedAt(const ITextModel* model, int32_t index, const std::string& otherwise) {
    if (SplitsSurrogatePair(model, index))
        throw StepError("index " + std::to_string(index) +
                        " falls between the two halves of a surrogate pair: no edit may cut a character");
    throw StepError(otherwise);
}

// The key serves only to name the argument in the error. Saving, drawing and opening all go
// through here, so a script finds a file again under the name it was saved with.
std::filesystem::path OutputFile(const std::string& name, const char* key) {
    if (name.empty()) throw StepError("\"" + std::string(key) + "\" must not be empty");
    std::error_code ec;
    // A folder that exists already is no error. With ec given, a failure to create it does not
    // throw.
    std::filesystem::create_directories(gOutput, ec);
    return gOutput / name;
}

namespace {

// In points, and the limit for the width and the height alike.
constexpr double kLargestPage = 100000;

// Indexes start at 0, so with two spreads index 2 throws. Only the upper end is tested here:
// callers must pass no negative index, which they do through the bounds they give step.Int or with
// a plain 0.
UIDRef NthSpread(IDataBase* db, int32_t index) {
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    if (!spreads || index >= spreads->GetSpreadCount())
        throw StepError("the document has no spread " + std::to_string(index));
    return {db, spreads->GetNthSpreadUID(index)};
}

// The same contract as NthSpread, over the separate list of master spreads.
UIDRef NthMasterSpread(IDataBase* db, int32_t index) {
    InterfacePtr<IMasterSpreadList> masters{Instantiate<IMasterSpreadList>(GetDocumentRef(db))};
    if (!masters || index >= masters->GetMasterSpreadCount())
        throw StepError("the document has no master spread " + std::to_string(index));
    return {db, masters->GetNthMasterSpreadUID(index)};
}

// Turns an unknown name into an error, so a misspelt swatch stops the step and no item is given an
// invalid UID.
UID Swatch(IDataBase* db, const std::string& name) {
    const UID swatch = FindSwatch(db, WideString(name));
    if (swatch == kInvalidUID) throw StepError("no swatch is named \"" + name + "\"");
    return swatch;
}

// Appends the items in the order the script names them. One unknown name throws and no list is
// returned, so a step that calls this before it changes anything either has all its items or
// leaves the document alone.
UIDList NamedItems(Step& step) {
    IDataBase* db = FrontDataBase();
    UIDList items(db);
    for (const std::string& name : step.Texts("items")) items.Append(NamedItem(name).GetUID());
    return items;
}

// An argument left out takes its default. Width and height must lie between 1 and kLargestPage.
void NewDocument(Step& step) {
    GetDocumentList()->NewDocument(WideString(step.Text("name", "Untitled")),
                                   step.Number("width", kDefaultPageWidth, 1, kLargestPage),
                                   step.Number("height", kDefaultPageHeight, 1, kLargestPage));
}
HOSTRUN_STEP("new-document", NewDocument, R"("name": "Demo", "width": 595, "height": 842
makes a document of one page of that size (points) and puts it in front)");

void OpenDocument(Step& step) {
    std::string error;
    // The host puts its reason into error, and that text becomes the step's error. The name is
    // looked up in the output folder.
    if (!GetDocumentList()->OpenDocument(OutputFile(step.Text("file")), &error)) throw StepError(error);
}
HOSTRUN_STEP("open-document", OpenDocument, R"("file": "demo.json"
opens a saved document and puts it in front)");

void AddSpreadStep(Step& step) {
    IDataBase* db = FrontDataBase();
    // A failed AddSpread shows as a reference that is not in the database, so that is what is
    // tested.
    if (!AddSpread(GetDocumentRef(db), step.Int("pages", 1, 1, 100)).ExistsInDB())
        throw StepError("the document takes no spread");
}
HOSTRUN_EDIT_STEP("add-spread", AddSpreadStep, R"("pages": 2
adds a spread of that many pages at the end)");

void AddPageStep(Step& step) {
    // Without "spread" the page goes to the first spread. The bound of 9999 only limits the
    // argument; NthSpread checks it against the real count.
    if (!AddPage(NthSpread(FrontDataBase(), step.Int("spread", 0, 0, 9999))).ExistsInDB())
        throw StepError("the spread takes no page");
}
HOSTRUN_EDIT_STEP("add-page", AddPageStep, R"("spread": 0
adds a page to a spread (numbered from 0))");

// The arguments, the swatches and the target layer are all settled before CreatePageItem, so a
// wrong name or index throws while the document is still unchanged.
void AddItem(Step& step) {
    IDataBase* db = FrontDataBase();
    // Left, top, right and bottom, in this order; they become the two corner points of the
    // rectangle below.
    const std::vector<double> b = step.Numbers("bounds", 4);
    const std::string kind = step.Text("kind", "rectangle");
    if (kind != "rectangle" && kind != "oval" && kind != "text-frame" && kind != "guide")
        throw StepError("\"kind\" must be \"rectangle\", \"oval\", \"text-frame\" or \"guide\", not \"" + kind + "\"");
    // An oval has no class of its own. It is a spline item like the rectangle, and only the path
    // handed to CreatePageItem tells the two apart.
    const ClassID cls = kind == "text-frame" ? kTextFrameBoss : kind == "guide" ? kGuideItemBoss : kSplineItemBoss;
    const std::string name = step.Text("name", "");
    const UID fill = Swatch(db, step.Text("fill", "None"));
    // A text frame has no stroke unless the script asks for one; the other kinds start with Black.
    const UID stroke = Swatch(db, step.Text("stroke", kind == "text-frame" ? "None" : "Black"));
    const double weight = step.Number("stroke-weight", 1, 0, 1000);
    // Without this test the choice below would quietly take the master spread and ignore "spread".
    if (step.Has("spread") && step.Has("master")) throw StepError("give \"spread\" or \"master\", not both");
    // The presence of "master" decides the branch, so it has no default there, while "spread"
    // falls back to 0.
    const UIDRef layer = GetContentLayer(step.Has("master") ? NthMasterSpread(db, step.Int("master", 0, 9999))
                                                            : NthSpread(db, step.Int("spread", 0, 0, 9999)));
    const PMRect r(PMPoint(b[0], b[1]), PMPoint(b[2], b[3]));
    const UIDRef item = CreatePageItem(layer, cls, {kind == "oval" ? OvalPath(r) : RectanglePath(r)});
    if (InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>(item)}) n->SetName(WideString(name));
    // An item without this interface is still created and named; its swatches and weight are then
    // passed over.
    if (InterfacePtr<IGraphicStyle> s{Instantiate<IGraphicStyle>(item)}) {
        s->SetFillSwatch(fill);
        s->SetStrokeSwatch(stroke);
        s->SetStrokeWeight(weight);
    }
    // Responders hear of the new item as of one a drawing tool made.
    const std::pair<DataBase*, UID> made{static_cast<DataBase*>(db), item.GetUID()};
    // Comes last, so that responders see the item with its name, swatches and stroke weight
    // already set.
    SignalPageItems({&made, 1});
}
HOSTRUN_EDIT_STEP(
    "add-item", AddItem,
    R"("kind": "rectangle|oval|text-frame|guide", "bounds": [l, t, r, b], "spread": 0, "name": "a", "fill": "Red", "stroke": "Black", "stroke-weight": 1
adds a page item to a spread's first layer ("master": 0 for a master spread's); swatches by name)");

void Group(Step& step) {
    const UIDList items = NamedItems(step);
    const std::string name = step.Text("name", "");
    // Asked first because it gives the exact reason, with an empty string for none. The test after
    // GroupItems catches what remains and can only say that it failed.
    if (const std::string problem = GroupProblem(items); !problem.empty()) throw StepError(problem);
    const UIDRef group = GroupItems(items);
    if (!group.ExistsInDB()) throw StepError("the items could not be grouped");
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(group) } -> SetName(WideString(name));
}
HOSTRUN_EDIT_STEP("group", Group, R"("items": ["a", "b"], "name": "g"
groups the named items)");

void Select(Step& step) {
    // Without "key" the selection gets kInvalidUID, which stands for no key item.
    const UID key = step.Has("key") ? NamedItem(step.Text("key")).GetUID() : kInvalidUID;
    GetSelectionState()->SelectItems(NamedItems(step), key);
}
HOSTRUN_STEP("select", Select, R"("items": ["a", "b"], "key": "b"
selects the named page items (the layout selection), with an optional key item)");

// As a user copies items and pastes them into another document: the host's
// copy command (duplicate into the target's layer), the target in front.
void CopyInto(Step& step) {
    // The names are looked up in the document that is in front now, so this must come before the
    // target is brought forward.
    const UIDList items = NamedItems(step);
    if (items.IsEmpty()) throw StepError("\"items\" names no page item to copy");
    // Needs no null test: NamedItems has already thrown if there was no list or no front document.
    IDocumentList* list = GetDocumentList();
    // The largest index allowed is the number of open documents less one, so with two documents 0
    // and 1 are valid.
    IDocument* target = list->GetNthDoc(step.Int("document", 0, list->GetDocCount() - 1));
    IDataBase* into = GetDataBase(target);
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData> data(copy.get(), IID_ICOPYCMDDATA);
    if (!copy || !data) throw StepError("the host cannot copy items");
    // The target is the content layer of the first spread, and NthSpread throws before anything is
    // copied if that document has none.
    data->Set(copy.get(), items, GetContentLayer(NthSpread(into, 0)), 0);
    if (CmdUtils::ProcessCommand(copy) != kSuccess) throw StepError("the items could not be copied");
    // Done only once the command has succeeded, so a failed copy leaves the same document in
    // front.
    list->SetFrontDocument(target);
}
HOSTRUN_EDIT_STEP("copy-into", CopyInto, R"("items": ["a", "b"], "document": 1
copies the named page items of the front document into the open document of that index (from 0, in opening order), on its first spread's first layer where they stood, and brings it to front (one undo step there))");

// One command serves both ways, with the flag at 1 to lock and 0 to unlock; without "locked" it
// locks. An unknown item name throws while the list is being set, before the command is processed.
void Lock(Step& step) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetLockPositionCmdBoss)};
    InterfacePtr<IIntData> flag(cmd.get(), IID_IINTDATA);
    if (!cmd || !flag) throw StepError("the host cannot lock items");
    flag->Set(step.Bool("locked", true) ? 1 : 0);
    cmd->SetItemList(NamedItems(step));
    if (CmdUtils::ProcessCommand(cmd) != kSuccess) throw StepError("the items could not be locked");
}
HOSTRUN_EDIT_STEP("lock", Lock, R"("items": ["a", "b"], "locked": true
locks the named page items in place (or unlocks them))");

void DefineObjectStyle(Step& step) {
    IDataBase* db = FrontDataBase();
    const WideString name(step.Text("name"));
    if (name.IsEmpty()) throw StepError("\"name\" must not be empty");
    // Every argument is checked before anything changes.
    const UID fill = step.Has("fill") ? Swatch(db, step.Text("fill")) : kInvalidUID;
    const UID stroke = step.Has("stroke") ? Swatch(db, step.Text("stroke")) : kInvalidUID;
    // 0 is a valid stroke weight, so a separate flag has to record whether one was given. For the
    // swatches kInvalidUID can play that part.
    const bool weighted = step.Has("stroke-weight");
    const double weight = weighted ? step.Number("stroke-weight", 0, 1000) : 0;
    UIDRef style(db, FindObjectStyle(db, name));
    // A style that exists is changed in place and keeps the attributes this step does not give;
    // only an unknown name makes a new one.
    if (style.GetUID() == kInvalidUID) style = CreateObjectStyle(db, name);
    InterfacePtr<IObjectStyleAttributes> a{Instantiate<IObjectStyleAttributes>(style)};
    if (!a) throw StepError("the document keeps no object styles");
    if (fill != kInvalidUID) a->SetFillSwatch(fill);
    if (stroke != kInvalidUID) a->SetStrokeSwatch(stroke);
    if (weighted) a->SetStrokeWeight(weight);
}
HOSTRUN_EDIT_STEP("object-style", DefineObjectStyle,
                  R"("name": "Box", "fill": "Red", "stroke": "Black", "stroke-weight": 2
makes the object style or changes the attributes given)");

void ApplyObjectStyle(Step& step) {
    IDataBase* db = FrontDataBase();
    const std::string name = step.Text("style");
    const UIDList items = NamedItems(step);
    // An unknown name is not caught here. It gives kInvalidUID, and the test of the attributes
    // pointer below then reports it.
    const UID style = FindObjectStyle(db, WideString(name));
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    InterfacePtr<IWorkspaceStyles> styles{Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace())};
    InterfacePtr<IObjectStyleAttributes> a{Instantiate<IObjectStyleAttributes>({db, style})};
    if (!a) throw StepError("no object style is named \"" + name + "\"");
    // Hands over the attribute classes that the style itself lists, so the set applied follows
    // what the style defines.
    const ErrorCode e = Utils<IObjectStyleUtils>()->ApplyObjectStyle(items, styles, style, a->GetAttributeClasses(), 0);
    if (e != kSuccess) throw StepError("applying the object style failed with code " + std::to_string(e));
}
HOSTRUN_EDIT_STEP("apply-object-style", ApplyObjectStyle, R"("style": "Box", "items": ["a", "b"]
applies an object style to the named items)");

void ItemLook(Step& step) {
    IDataBase* db = FrontDataBase();
    const UIDList items = NamedItems(step);
    // A missing "fill" stays kInvalidUID and leaves each item's fill as it is. The stroke's swatch
    // cannot be changed by this step, only its weight.
    const UID fill = step.Has("fill") ? Swatch(db, step.Text("fill")) : kInvalidUID;
    const bool weighted = step.Has("stroke-weight");
    const double weight = weighted ? step.Number("stroke-weight", 0, 1000) : 0;
    for (int32_t i = 0; i < items.Length(); ++i) {
        InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(items.GetRef(i))};
        if (!look) throw StepError("an item has no fill and stroke");
        if (fill != kInvalidUID) look->SetFillSwatch(fill);
        if (weighted) look->SetStrokeWeight(weight);
    }
}
HOSTRUN_EDIT_STEP("item-look", ItemLook, R"("items": ["a"], "fill": "Green", "stroke-weight": 6
gives the items a fill or stroke weight of their own (an override of their object style))");

void PrintLook(Step& step) {
    const UIDList items = NamedItems(step);
    // The list holds only UIDs, so the names are read again for printing; names[i] fits item i
    // because NamedItems goes through the same names in the same order.
    const std::vector<std::string> names = step.Texts("items");
    for (int32_t i = 0; i < items.Length(); ++i) {
        InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(items.GetRef(i))};
        // An item without a fill and stroke is left out of the output, where the "item-look" step
        // would stop with an error.
        if (look)
            step.out << names[size_t(i)] << ": fill uid " << look->GetFillSwatch() << ", stroke weight "
                     << look->GetStrokeWeight() << "\n";
    }
}
HOSTRUN_STEP("print-look", PrintLook, R"("items": ["a"]
prints each item's fill swatch and stroke weight)");

// Fails in two distinct ways: no action has that name, or the action was found but nothing is
// there to carry it out.
void Action(Step& step) {
    const std::string name = step.Text("name");
    ActionDefinition action;
    if (!GetActionManager()->FindAction(name, &action)) throw StepError("no action is named \"" + name + "\"");
    if (!GetActionManager()->PerformAction(action.id)) throw StepError("the action has no component to run it");
    // The count is read after the action, so a script can compare it between steps and see whether
    // the action added an undo step.
    step.out << "Action " << action.title << " done; undo steps: " << UndoHistory::StepCount() << "\n";
}
HOSTRUN_STEP("action", Action, R"("name": "kBrindlemaxAddContextMenusActionID"
runs a menu action as its menu entry would)");

void Menus(Step& step) {
    IMenuManager* menus = GetMenuManager();
    if (!menus) throw StepError("the host has no menu manager");
    // A menu entry holds only the ID of its action, so the titles are gathered first. Looking up
    // an ID that no action has gives an empty title, and the entry is still printed.
    std::map<ActionID, std::string> titles;
    for (const ActionDefinition& a : GetActionManager()->GetActions()) titles[a.id] = a.title;
    const auto all = menus->GetAllEntries();
    step.out << "Context-menu entries: " << all.size() << "\n";
    for (const MenuEntry& e : all)
        step.out << "  " << e.path.GetUTF8String() << " @" << e.position << "  " << titles[e.action] << "\n";
}
HOSTRUN_STEP("menus", Menus, R"(
prints the context-menu entries)");

void CancelProgress(Step& step) {
    // Only arranges the cancel, so it must stand before the step that shows the bar. The position
    // defaults to 0.
    ProgressBars::CancelAt(PMString(step.Text("title").c_str()), step.Int("position", 0, 0, INT32_MAX));
}
HOSTRUN_STEP("cancel-progress", CancelProgress, R"("title": "chuli", "position": 3
the user cancels the progress bar of that title when it reaches the position)");

// Queues the answer for later, so it belongs before the step that raises the alert. Without
// "button" the answer is 1.
void AnswerAlert(Step& step) { AlertLog::QueueAnswer(int16_t(step.Int("button", 1, 1, 4))); }
HOSTRUN_STEP("answer-alert", AnswerAlert, R"("button": 2
the next alert is answered with that button (1 to 3; 1 to 4 for an alert with
a "do not show again" box, where 2 and 4 tick it))");

// How many alerts an "alerts" step has printed up to.
size_t gAlertsPrinted = 0;

void Alerts(Step& step) {
    const auto alerts = AlertLog::Alerts();
    // With "new", printing starts where the last "alerts" step stopped: after 5 printed and 7
    // shown, indexes 5 and 6 come out. The min covers a log that has become shorter than the
    // count, in which case nothing is printed. Without "new" it starts at 0.
    const size_t from = step.Bool("new", false) ? std::min(gAlertsPrinted, alerts.size()) : 0;
    for (size_t i = from; i < alerts.size(); ++i)
        step.out << "Alert (" << alerts[i].kind << "): " << alerts[i].message.GetUTF8String() << "\n";
    // Updated with or without "new", so a full listing also counts as having printed everything so
    // far.
    gAlertsPrinted = alerts.size();
}
HOSTRUN_STEP("alerts", Alerts, R"("new": true
prints every alert shown since the script began; with "new", only those shown since the last
"alerts" step)");

void Undo(Step&) {
    // With no step left the script stops with an error, so a surplus "undo" does not go unnoticed.
    if (!UndoHistory::Undo()) throw StepError("nothing to undo");
}
HOSTRUN_STEP("undo", Undo, R"(
undoes the front document's last step (its changes of that document alone))");

void PrintUndo(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    // The step names go in brackets after the count: two steps give 2 (A, B), and none gives just
    // 0 with no brackets.
    step.out << "Undo steps of \"" << doc->GetName().ToUTF8() << "\": " << UndoHistory::StepCount();
    for (int32_t i = 0; i < UndoHistory::StepCount(); ++i)
        step.out << (i ? ", " : " (") << UndoHistory::StepName(i).GetUTF8String();
    step.out << (UndoHistory::StepCount() ? ")\n" : "\n");
}
HOSTRUN_STEP("print-undo", PrintUndo, R"(
prints the front document's undo steps, oldest first)");

void Save(Step& step) {
    IDocumentList* list = GetDocumentList();
    // Called only for its throw when no document is open; the result is dropped. Standing before
    // OutputFile, it also keeps such a failed save from creating the output folder.
    FrontDataBase();
    const std::filesystem::path file = OutputFile(step.Text("file", "document"));
    std::string error;
    // The name may be left out and is then "document", as in the "svg" step.
    if (!list->SaveDocument(list->GetFrontDocument(), file, &error)) throw StepError(error);
    step.out << "Saved " << file.string() << "\n";
}
HOSTRUN_STEP("save", Save, R"("file": "demo.json"
saves the front document as JSON)");

void DocumentFileLimit(Step& step) {
    // "bytes" has no default and must be at least 1. The upper limit, 268435456, is 2 to the power
    // 28, so it fits int32_t without loss.
    DocumentFileCap::Set(size_t(step.Int("bytes", 1, int32_t(kMaxDocumentFileSize))));
}
HOSTRUN_STEP("document-file-limit", DocumentFileLimit, R"("bytes": 4096
sets the largest document file that saving writes and opening reads, for the rest of the script
(at most 268435456, the default): a document whose file would be larger is not saved)");

void Svg(Step& step) {
    IDataBase* db = FrontDataBase();
    // The name is only the stem of the files: the writer adds the spread's number and .svg, which
    // is why the message below prints a star.
    const std::filesystem::path file = OutputFile(step.Text("file", "document"));
    std::string error;
    if (!WriteDocumentSvg(db, file, &error)) throw StepError(error);
    step.out << "Drew " << file.string() << "-*.svg\n";
}
HOSTRUN_STEP("svg", Svg, R"("file": "demo"
draws each spread of the front document: demo-1.svg, demo-2.svg, ...)");

}  // namespace

}  // namespace hostrun
