#include "tools/hostrun/StyleSteps.h"
#include "tools/hostrun/StepArgs.h"

#include <boost/json.hpp>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "host/core/InterfacePtr.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemName.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"

namespace json = boost::json;
using namespace steps;

const char* const kStyleStepsHelp = R"(style steps ("kind": "paragraph" or "character"; groups and styles by name or path "G:S"):
  {"step": "create-style-group", "kind": "paragraph", "name": "G", "group": "parent group"}
  {"step": "create-style", "kind": "character", "name": "S", "group": "G", "based-on": "B",
   "attributes": {"0xF4A100": 14}}                    attribute class IDs to values (number, true/false, text)
  {"step": "apply-style", "item": "a", "kind": "paragraph", "style": "S", "start": 0, "end": 3}
  {"step": "print-styles", "kind": "paragraph"}      prints the tree, one node a line
  {"step": "print-attribute", "item": "a", "attribute": "0xF4A100", "index": 0}
)";

namespace {

// Paths are written with ':' in scripts.
WideString Path(const std::string& text) {
    std::u16string s = WideString(text).str();
    for (char16_t& c : s)
        if (c == u':') c = kStylePathSeparator;
    return WideString(s);
}

// A group by name or path; kInvalidUID (the root) for an empty name.
bool FindGroup(IDataBase* db, PMIID kind, const std::string& name, UID* group) {
    *group = kInvalidUID;
    if (name.empty()) return true;
    InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(db, kind));
    for (UID u : mgr ? TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()) : std::vector<UID>()) {
        InterfacePtr<IStyleHierarchy> n{Instantiate<IStyleHierarchy>({db, u})};
        if (n && n->GetKind() == IStyleHierarchy::kGroup && (n->GetName() == Path(name) || n->GetFullPath() == Path(name))) {
            *group = u;
            return true;
        }
    }
    return false;
}

std::optional<ClassID> ClassOf(const std::string& text) {
    try {
        size_t used = 0;
        unsigned long v = std::stoul(text, &used, 0);
        if (used == text.size()) return ClassID(uint32_t(v));
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The value as the class's registered kind when it has one.
std::optional<TextAttrValue> ValueOf(ClassID cls, const json::value& v) {
    auto def = TextAttributes::Default(cls);
    if (v.is_bool()) return TextAttrValue(v.as_bool());
    if (v.is_string()) return TextAttrValue(WideString(std::string(v.as_string())));
    if (!v.is_number()) return std::nullopt;
    if (def && std::holds_alternative<int32_t>(*def)) return TextAttrValue(v.to_number<int32_t>());
    if (def && std::holds_alternative<UID>(*def)) return TextAttrValue(UID(v.to_number<uint32_t>()));
    return TextAttrValue(v.to_number<double>());
}

std::string Show(const TextAttrValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, WideString>) return "\"" + x.ToUTF8() + "\"";
            else if constexpr (std::is_same_v<T, UID>) return "uid " + std::to_string(x);
            else {
                std::ostringstream s;
                s << x;
                return s.str();
            }
        },
        v);
}

InterfacePtr<ITextModel> FrameModel(IDataBase* db, const std::string& name) {
    for (UID u : db->GetUIDs()) {
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({db, u})};
        if (!n || n->GetName() != WideString(name)) continue;
        InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID({db, u})})};
        if (frame) return InterfacePtr<ITextModel>(frame->QueryTextModel());
    }
    return InterfacePtr<ITextModel>();
}

}  // namespace

int PlayStyleStep(const json::object& step, std::ostream& out) {
    std::string kindName = Text(step, "step");
    if (kindName != "create-style-group" && kindName != "create-style" && kindName != "apply-style" &&
        kindName != "print-styles" && kindName != "print-attribute")
        return -1;
    IDataBase* db = FrontDataBase();
    if (!db) return Fail(kindName + ": no document is open");
    PMIID kind = Text(step, "kind") == "character" ? IID_ICHARSTYLEGROUPMANAGER : IID_IPARASTYLEGROUPMANAGER;
    if (kindName != "print-attribute" && Text(step, "kind") != "character" && Text(step, "kind") != "paragraph")
        return Fail(kindName + ": \"kind\" must be \"paragraph\" or \"character\"");

    if (kindName == "create-style-group" || kindName == "create-style") {
        UID group;
        if (!FindGroup(db, kind, Text(step, "group"), &group)) return Fail("no style group \"" + Text(step, "group") + "\"");
        WideString name(Text(step, "name"));
        if (kindName == "create-style-group") {
            if (TextStyles::CreateGroup(db, kind, name, group) == kInvalidUID)
                return Fail("cannot make the style group \"" + Text(step, "name") + "\"");
            return 0;
        }
        UID basedOn = kInvalidUID;
        if (!Text(step, "based-on").empty() &&
            (basedOn = TextStyles::FindStyle(db, kind, Path(Text(step, "based-on")))) == kInvalidUID)
            return Fail("no style \"" + Text(step, "based-on") + "\"");
        // Check the attributes before anything is made, so a bad step changes nothing.
        TextAttrMap attributes;
        if (const json::value* a = step.if_contains("attributes")) {
            if (!a->is_object()) return Fail("\"attributes\" must be an object");
            for (const auto& [key, value] : a->as_object()) {
                auto cls = ClassOf(std::string(key));
                auto v = cls ? ValueOf(*cls, value) : std::nullopt;
                if (!v) return Fail("bad attribute \"" + std::string(key) + "\"");
                attributes[*cls] = *v;
            }
        }
        UID style = TextStyles::CreateStyle(db, kind, name, group, basedOn);
        if (style == kInvalidUID) return Fail("cannot make the style \"" + Text(step, "name") + "\"");
        InterfacePtr<ITextAttributeList> list{Instantiate<ITextAttributeList>({db, style})};
        for (const auto& [cls, v] : attributes) list->ApplyAttribute(cls, v);
        return 0;
    }
    if (kindName == "print-styles") {
        InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(db, kind));
        for (UID u : mgr ? TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()) : std::vector<UID>()) {
            InterfacePtr<IStyleHierarchy> n{Instantiate<IStyleHierarchy>({db, u})};
            int depth = 0;
            for (UID p = n->GetParentUID(); p != mgr->GetRootHierarchyUID() && p != kInvalidUID && depth < 64; ++depth)
                p = InterfacePtr<IStyleHierarchy>{Instantiate<IStyleHierarchy>({db, p})}->GetParentUID();
            out << std::string(size_t(2 * depth), ' ') << (n->GetKind() == IStyleHierarchy::kGroup ? "group " : "")
                << n->GetName().ToUTF8();
            InterfacePtr<ITextAttributeList> list{Instantiate<ITextAttributeList>({db, u})};
            for (int32_t i = 0; list && i < list->CountAttributes(); ++i) {
                ClassID cls = list->GetClassOfNth(i);
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%X", cls.Get());
                out << (i ? ", " : " {") << hex << ": " << Show(*list->GetValue(cls)) << (i + 1 == list->CountAttributes() ? "}" : "");
            }
            out << "\n";
        }
        return 0;
    }
    InterfacePtr<ITextModel> model = FrameModel(db, Text(step, "item"));
    if (!model) return Fail("no text frame named \"" + Text(step, "item") + "\"");
    if (kindName == "apply-style") {
        UID style = TextStyles::FindStyle(db, kind, Path(Text(step, "style")));
        if (style == kInvalidUID) return Fail("no style \"" + Text(step, "style") + "\"");
        RangeData range(int32_t(Number(step, "start")), int32_t(Number(step, "end")));
        if (model->ApplyAttributes(range, {}, style, kind == IID_IPARASTYLEGROUPMANAGER) != kSuccess)
            return Fail("cannot apply the style \"" + Text(step, "style") + "\"");
        return 0;
    }
    auto cls = ClassOf(Text(step, "attribute"));
    if (!cls) return Fail("bad attribute \"" + Text(step, "attribute") + "\"");
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    auto v = scanner ? scanner->GetAttributeAt(*cls, int32_t(Number(step, "index"))) : std::nullopt;
    out << Text(step, "attribute") << " at " << int32_t(Number(step, "index")) << ": " << (v ? Show(*v) : "none") << "\n";
    return 0;
}
