#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/StepArgs.h"

#include <boost/json.hpp>

#include <iostream>
#include <map>

#include "host/actions/IActionManager.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/IObjectStyleUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentBuilder.h"
#include "host/document/DataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/document/SvgWriter.h"
#include "host/selection/ISelection.h"

namespace json = boost::json;
using namespace steps;

const char* const kDocumentStepsHelp = R"(document steps (files are relative to --out):
  {"step": "new-document", "name": "Demo", "width": 595, "height": 842}
  {"step": "open-document", "file": "demo.json"}
  {"step": "add-spread", "pages": 2}
  {"step": "add-page", "spread": 0}
  {"step": "add-item", "kind": "rectangle|oval|text-frame|guide", "bounds": [l, t, r, b],
     "spread": 0, "name": "a", "fill": "Red", "stroke": "Black", "stroke-weight": 1}
  {"step": "group", "items": ["a", "b"], "name": "g"}
  {"step": "select", "items": ["a", "b"]}
  {"step": "object-style", "name": "Box", "fill": "Red", "stroke": "Black", "stroke-weight": 2}
                                          makes the style or changes the attributes given
  {"step": "apply-object-style", "style": "Box", "items": ["a", "b"]}
  {"step": "action", "name": "kBrindlemaxAddContextMenusActionID"}
  {"step": "menus"}                       prints the context-menu entries
  {"step": "cancel-progress", "title": "chuli", "position": 3}
  {"step": "answer-alert", "button": 2}
  {"step": "alerts"}                      prints the alerts shown so far
  {"step": "undo"}
  {"step": "save", "file": "demo.json"}
  {"step": "svg", "file": "demo"}         writes demo-1.svg, demo-2.svg, ...
)";

namespace {

std::filesystem::path gOutput = "hostrun-out";

UIDRef NthSpread(IDataBase* db, int32_t index) {
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    if (!spreads || index < 0 || index >= spreads->GetSpreadCount()) return kInvalidUIDRef;
    return {db, spreads->GetNthSpreadUID(index)};
}

// Every page item of the front document by name (the first of each name wins).
std::map<std::string, UID> ItemsByName(IDataBase* db) {
    std::map<std::string, UID> names;
    for (UID u : db->GetUIDs()) {
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({db, u})};
        if (n && !n->GetName().IsEmpty()) names.emplace(n->GetName().ToUTF8(), u);
    }
    return names;
}

bool NamedItems(const json::object& step, IDataBase* db, UIDList& out) {
    const json::value* items = step.if_contains("items");
    if (!items || !items->is_array()) return Fail("the step needs an \"items\" array of names"), false;
    auto names = ItemsByName(db);
    for (const json::value& v : items->as_array()) {
        auto it = v.is_string() ? names.find(std::string(v.as_string())) : names.end();
        if (it == names.end()) return Fail("no page item named " + json::serialize(v)), false;
        out.Append(it->second);
    }
    return true;
}

int AddItem(const json::object& step, IDataBase* db) {
    const json::value* b = step.if_contains("bounds");
    if (!b || !b->is_array() || b->as_array().size() != 4) return Fail("\"bounds\" must be [left, top, right, bottom]");
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!b->as_array()[size_t(i)].is_number()) return Fail("\"bounds\" must hold numbers");
        v[i] = b->as_array()[size_t(i)].to_number<double>();
    }
    PMRect r(PMPoint(v[0], v[1]), PMPoint(v[2], v[3]));
    std::string kind = Text(step, "kind", "rectangle");
    ClassID cls = kind == "text-frame" ? kTextFrameBoss : kind == "guide" ? kGuideItemBoss : kSplineItemBoss;
    if (kind != "rectangle" && kind != "oval" && kind != "text-frame" && kind != "guide")
        return Fail("unknown item kind \"" + kind + "\"");
    UIDRef layer = GetContentLayer(NthSpread(db, int32_t(Number(step, "spread", 0))));
    if (!layer.ExistsInDB()) return Fail("no such spread");
    UIDRef item = CreatePageItem(layer, cls, {kind == "oval" ? OvalPath(r) : RectanglePath(r)});
    if (InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>(item)}) n->SetName(WideString(Text(step, "name")));
    if (InterfacePtr<IGraphicStyle> s{Instantiate<IGraphicStyle>(item)}) {
        s->SetFillSwatch(FindSwatch(db, WideString(Text(step, "fill", "None"))));
        s->SetStrokeSwatch(FindSwatch(db, WideString(Text(step, "stroke", kind == "text-frame" ? "None" : "Black"))));
        s->SetStrokeWeight(Number(step, "stroke-weight", 1));
    }
    return 0;
}

int DefineObjectStyle(const json::object& step, IDataBase* db) {
    WideString name(Text(step, "name"));
    if (name.IsEmpty()) return Fail("an object style needs a \"name\"");
    UIDRef style(db, FindObjectStyle(db, name));
    if (style.GetUID() == kInvalidUID) style = CreateObjectStyle(db, name);
    InterfacePtr<IObjectStyleAttributes> a{Instantiate<IObjectStyleAttributes>(style)};
    if (!a) return Fail("the document keeps no object styles");
    for (const char* key : {"fill", "stroke"}) {
        if (!step.contains(key)) continue;
        UID swatch = FindSwatch(db, WideString(Text(step, key)));
        if (swatch == kInvalidUID) return Fail(std::string("no swatch named by \"") + key + "\"");
        key == std::string("fill") ? a->SetFillSwatch(swatch) : a->SetStrokeSwatch(swatch);
    }
    if (step.contains("stroke-weight")) a->SetStrokeWeight(Number(step, "stroke-weight", 1));
    return 0;
}

int PrintMenus(std::ostream& out) {
    IMenuManager* menus = GetMenuManager();
    if (!menus) return Fail("no menu manager");
    std::map<std::string, std::string> names;
    for (const ActionDefinition& a : GetActionManager()->GetActions()) names[std::to_string(a.id.Get())] = a.title;
    auto all = menus->GetAllEntries();
    out << "Context-menu entries: " << all.size() << "\n";
    for (const MenuEntry& e : all)
        out << "  " << e.path.GetUTF8String() << " @" << e.position << "  " << names[std::to_string(e.action.Get())] << "\n";
    return 0;
}

}  // namespace

void SetOutputFolder(const std::filesystem::path& folder) { gOutput = folder; }

int PlayDocumentStep(const json::object& step, std::ostream& out) {
    std::string kind = Text(step, "step");
    IDocumentList* list = GetDocumentList();
    if (kind == "new-document") {
        list->NewDocument(WideString(Text(step, "name", "Untitled")), Number(step, "width", kDefaultPageWidth),
                          Number(step, "height", kDefaultPageHeight));
        return 0;
    }
    if (kind == "open-document") {
        std::string error;
        return list->OpenDocument(gOutput / Text(step, "file"), &error) ? 0 : Fail(error);
    }
    static const char* const kNeedDocument[] = {"add-spread", "add-page",     "add-item", "group",
                                                "select",     "object-style", "undo",     "save",
                                                "svg",        "apply-object-style"};
    bool needs = std::find(std::begin(kNeedDocument), std::end(kNeedDocument), kind) != std::end(kNeedDocument);
    IDataBase* db = FrontDataBase();
    if (needs && !db) return Fail("step \"" + kind + "\" needs an open document");
    if (kind == "add-spread") return AddSpread(GetDocumentRef(db), int32_t(Number(step, "pages", 1))).ExistsInDB() ? 0 : 1;
    if (kind == "add-page") return AddPage(NthSpread(db, int32_t(Number(step, "spread", 0)))).ExistsInDB() ? 0 : Fail("no such spread");
    if (kind == "add-item") return AddItem(step, db);
    if (kind == "object-style") return DefineObjectStyle(step, db);
    if (kind == "group" || kind == "select" || kind == "apply-object-style") {
        UIDList items(db);
        if (!NamedItems(step, db, items)) return 1;
        if (kind == "select") {
            GetSelectionState()->SelectItems(items);
            return 0;
        }
        if (kind == "apply-object-style") {
            UID style = FindObjectStyle(db, WideString(Text(step, "style")));
            InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
            InterfacePtr<IWorkspaceStyles> styles{Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace())};
            InterfacePtr<IObjectStyleAttributes> a{Instantiate<IObjectStyleAttributes>({db, style})};
            if (!a) return Fail("no object style named \"" + Text(step, "style") + "\"");
            ErrorCode e = Utils<IObjectStyleUtils>()->ApplyObjectStyle(items, styles, style, a->GetAttributeClasses(), 0);
            return e == kSuccess ? 0 : Fail("applying the object style failed with code " + std::to_string(e));
        }
        UIDRef group = GroupItems(items);
        if (!group.ExistsInDB()) return Fail("the items of a group must share a parent");
        InterfacePtr<IPageItemName>{Instantiate<IPageItemName>(group)}->SetName(WideString(Text(step, "name")));
        return 0;
    }
    if (kind == "action") {
        ActionDefinition action;
        if (!GetActionManager()->FindAction(Text(step, "name"), &action))
            return Fail("no action named \"" + Text(step, "name") + "\"");
        GetActionManager()->PerformAction(action.id);
        out << "Action " << action.title << " done; undo steps: " << UndoHistory::StepCount() << "\n";
        return 0;
    }
    if (kind == "menus") return PrintMenus(out);
    if (kind == "cancel-progress") {
        ProgressBars::CancelAt(PMString(Text(step, "title").c_str()), int32_t(Number(step, "position", 0)));
        return 0;
    }
    if (kind == "answer-alert") {
        AlertLog::QueueAnswer(int16_t(Number(step, "button", 1)));
        return 0;
    }
    if (kind == "alerts") {
        for (const AlertRecord& a : AlertLog::Alerts()) out << "Alert (" << a.kind << "): " << a.message.GetUTF8String() << "\n";
        return 0;
    }
    if (kind == "undo") return UndoHistory::Undo() ? 0 : Fail("nothing to undo");
    if (kind == "save" || kind == "svg") {
        std::error_code ec;
        std::filesystem::create_directories(gOutput, ec);
        std::filesystem::path file = gOutput / Text(step, "file", "document");
        std::string error;
        bool ok = kind == "save" ? list->SaveDocument(list->GetFrontDocument(), file, &error)
                                 : WriteDocumentSvg(db, file, &error);
        if (!ok) return Fail(error);
        out << (kind == "save" ? "Saved " : "Drew ") << file.string() << (kind == "svg" ? "-*.svg" : "") << "\n";
        return 0;
    }
    return -1;
}
