// Session-script steps on the front document's paragraph and character styles
// and on text attributes: applied and cleared through a story's text-model
// commands, read by the scanner, listed run by run.
#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/tables/ITableStyles.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextAttributes.h"
#include "host/text/detail/StyleTrees.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"
#include "tools/hostrun/TableSteps.h"

namespace json = boost::json;

namespace hostrun {

namespace {

// "paragraph", "character", "table" or "cell": the style tree a step works in.
PMIID Kind(Step& step) {
    const std::string kind = step.Text("kind");
    if (kind == "paragraph") return IID_IPARASTYLEGROUPMANAGER;
    if (kind == "character") return IID_ICHARSTYLEGROUPMANAGER;
    if (kind == "table") return IID_ITABLESTYLEGROUPMANAGER;
    if (kind == "cell") return IID_ICELLSTYLEGROUPMANAGER;
    throw StepError("\"kind\" must be \"paragraph\", \"character\", \"table\" or \"cell\", not \"" + kind + "\"");
}
// Decides between the two families of helpers: the table and cell kinds go to TableStyles, the
// paragraph and character kinds to TextStyles.
bool IsTableKind(PMIID kind) { return kind == IID_ITABLESTYLEGROUPMANAGER || kind == IID_ICELLSTYLEGROUPMANAGER; }
IStyleGroupManager* QueryManager(IDataBase* db, PMIID kind) {
    return IsTableKind(kind) ? TableStyles::QueryGroupManager(db, kind) : TextStyles::QueryGroupManager(db, kind);
}

// Paths are written with ':' in scripts.
WideString Path(const std::string& text) {
    // Every colon becomes the separator, so "G:H" means H inside G. Only names to be looked up
    // come through here; the name of a style or group about to be made is passed on as written.
    std::u16string s = WideString(text).str();
    for (char16_t& c : s)
        if (c == u':') c = kStylePathSeparator;
    return WideString(s);
}

// A group by name or path; kInvalidUID (the root) for an empty name.
UID FindGroup(IDataBase* db, PMIID kind, const std::string& name) {
    if (name.empty()) return kInvalidUID;
    InterfacePtr<IStyleGroupManager> mgr(QueryManager(db, kind));
    // The first match in WalkTree's order wins. With groups G:H and K:H, "H" gives whichever is
    // listed first, while "K:H" matches by full path only. Styles of the same name are passed
    // over, and without a manager the list is empty, so the name is refused.
    for (UID u : mgr ? TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()) : std::vector<UID>()) {
        InterfacePtr<IStyleHierarchy> n{Instantiate<IStyleHierarchy>({db, u})};
        if (n && n->GetKind() == IStyleHierarchy::kGroup &&
            (n->GetName() == Path(name) || n->GetFullPath() == Path(name)))
            return u;
    }
    throw StepError("no style group is named \"" + name + "\"");
}

UID FindStyle(IDataBase* db, PMIID kind, const std::string& name) {
    const UID style =
        IsTableKind(kind) ? TableStyles::FindStyle(db, kind, Path(name)) : TextStyles::FindStyle(db, kind, Path(name));
    // Callers can rely on getting a valid UID, as a name that is not found ends the step here.
    if (style == kInvalidUID) throw StepError("no style is named \"" + name + "\"");
    return style;
}

// The value as the class's registered kind, or as the JSON type gives it for
// a class that is not registered.
TextAttrValue ValueOf(ClassID cls, const std::string& key, const json::value& v) {
    // The type of the class's default value decides how the JSON value is read. The number 14
    // becomes an int32_t for a class whose default is an int32_t, and a double for a class whose
    // default is a double or that has no default.
    const auto def = TextAttributes::Default(cls);
    // A value that is no number becomes NaN, so the finite and whole-number tests below refuse it
    // without a separate type test.
    const double d = v.is_number() ? v.to_number<double>() : NAN;
    const bool whole = std::isfinite(d) && d == std::floor(d);
    // Builds the error and returns it; the throw stays with the caller.
    auto wrong = [&](const char* want) {
        return StepError("attribute \"" + key + "\" must be " + want + ", not " + json::serialize(v));
    };
    if (def && std::holds_alternative<bool>(*def)) {
        if (!v.is_bool()) throw wrong("true or false");
        return v.as_bool();
    }
    if (def && std::holds_alternative<WideString>(*def)) {
        if (!v.is_string()) throw wrong("a text");
        return WideString(std::string(v.as_string()));
    }
    if (def && std::holds_alternative<int32_t>(*def)) {
        // The range is tested before the cast, because converting a double that does not fit an
        // int32_t is undefined.
        if (!whole || d < INT32_MIN || d > INT32_MAX) throw wrong("a whole number");
        return int32_t(d);
    }
    if (def && std::holds_alternative<UID>(*def)) {
        // A swatch may be named (a fill colour).
        if (v.is_string()) {
            // A text is looked up among the front document's swatches, and one that names none is
            // refused rather than passed on as kInvalidUID.
            const UID swatch = FindSwatch(FrontDataBase(), WideString(std::string(v.as_string())));
            if (swatch == kInvalidUID) throw wrong("a UID or the name of a swatch");
            return swatch;
        }
        if (!whole || d < 0 || d > UINT32_MAX) throw wrong("a UID");
        return UID(uint32_t(d));
    }
    // The branches above have taken bool, text, int32_t and UID, so any other default is read as a
    // double.
    if (def) {
        if (!std::isfinite(d)) throw wrong("a number");
        return d;
    }
    // With no default to go by, the JSON type alone decides, and every number becomes a double,
    // even a whole one. Null, lists and objects leave d as NaN and are refused.
    if (v.is_bool()) return v.as_bool();
    if (v.is_string()) return WideString(std::string(v.as_string()));
    if (!std::isfinite(d)) throw wrong("a number, true, false or a text");
    return d;
}

std::string Show(const TextAttrValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, WideString>)
                return "\"" + x.ToUTF8() + "\"";
            else if constexpr (std::is_same_v<T, UID>)
                return "uid " + std::to_string(x);
            else {
                // Whole numbers print in full, but a double gets the stream's six significant
                // digits: 0.1234567 prints as 0.123457.
                std::ostringstream s;
                s << x;
                return s.str();
            }
        },
        v);
}

ClassID AttributeClass(const std::string& name) {
    return ClassID(IdFromText(name, kIDSpaceName<ClassID>, "attribute \"" + name + "\""));
}

// A text attribute of the class holding the value; refused for a class that
// no attribute has, or a value of another kind.
InterfacePtr<ITextAttribute> MakeAttribute(ClassID cls, const std::string& key, const json::value& value) {
    // There are two ways to fail: ValueOf throws when the JSON value does not fit the class's
    // kind, and a null attribute means that no attribute could be made from the class and the
    // value.
    InterfacePtr<ITextAttribute> attribute(CreateTextAttribute(cls, ValueOf(cls, key, value)));
    if (!attribute) throw StepError("attribute \"" + key + "\" is no attribute class of that kind");
    return attribute;
}

// Says why a style or group of that name cannot be made in the group, before anything is made.
void RefuseStyleNode(IDataBase* db, PMIID kind, UID group, const std::string& name, const char* what) {
    InterfacePtr<IStyleGroupManager> mgr(QueryManager(db, kind));
    const UID parent = mgr ? StyleGroupOf(db, mgr.get(), group) : kInvalidUID;
    // StyleNodeProblem answers with a reason in words, and an empty text means the name can be
    // used. CreateStyleGroup and CreateStyle call this before they make the node, so the script
    // gets that reason instead of the general message they give for an invalid UID.
    if (const std::string problem = StyleNodeProblem(db, parent, WideString(name)); !problem.empty())
        throw StepError("cannot make the " + std::string(what) + " \"" + name + "\": " + problem);
}

void CreateStyleGroup(Step& step) {
    IDataBase* db = FrontDataBase();
    const PMIID kind = Kind(step);
    // Without "group" the name is empty, and FindGroup gives kInvalidUID, which stands for the
    // root.
    const UID group = FindGroup(db, kind, step.Text("group", ""));
    const std::string name = step.Text("name");
    RefuseStyleNode(db, kind, group, name, "style group");
    const UID made = IsTableKind(kind) ? TableStyles::CreateGroup(db, kind, WideString(name), group)
                                       : TextStyles::CreateGroup(db, kind, WideString(name), group);
    if (made == kInvalidUID) throw StepError("cannot make the style group \"" + name + "\"");
}
HOSTRUN_EDIT_STEP("create-style-group", CreateStyleGroup, R"("kind": "paragraph", "name": "G", "group": "parent group"
makes a style group ("kind" is "paragraph", "character", "table" or "cell"; groups by name or path "G:H"))");

void CreateStyle(Step& step) {
    IDataBase* db = FrontDataBase();
    const PMIID kind = Kind(step);
    const UID group = FindGroup(db, kind, step.Text("group", ""));
    const std::string name = step.Text("name");
    const std::string basedOnName = step.Text("based-on", "");
    // An absent or empty "based-on" gives kInvalidUID without a lookup; any other name must belong
    // to an existing style of the same kind.
    const UID basedOn = basedOnName.empty() ? kInvalidUID : FindStyle(db, kind, basedOnName);
    RefuseStyleNode(db, kind, group, name, "style");
    // The attributes are checked before anything is made, so a bad step
    // changes nothing; a class no attribute has is refused at once.
    TextAttrMap attributes;
    if (step.Has("attributes")) {
        const json::value& a = step.Value("attributes");
        if (!a.is_object()) throw StepError("\"attributes\" must be an object of attribute classes and values");
        for (const auto& [key, value] : a.as_object()) {
            const ClassID cls = AttributeClass(std::string(key));
            // Table and cell classes are checked against a fixed list and only their value is
            // kept. For text styles a real attribute is made, which has the class and the value
            // checked, and the value read back from it goes into the map.
            if (IsTableKind(kind)) {
                if (std::find(std::begin(kTableAttributeClasses), std::end(kTableAttributeClasses), cls) ==
                    std::end(kTableAttributeClasses))
                    throw StepError("attribute \"" + std::string(key) + "\" is no attribute class of tables and cells");
                attributes[cls] = ValueOf(cls, std::string(key), value);
            } else {
                attributes[cls] = MakeAttribute(cls, std::string(key), value)->GetValue().value();
            }
        }
    }
    if (IsTableKind(kind)) {
        // Table and cell attributes are numbers.
        TableAttrMap values;
        for (const auto& [cls, v] : attributes) {
            // ValueOf can return other types than a double: true for a class with no default comes
            // back as a bool. Such a value is refused here, while the style has not been made yet.
            if (!std::holds_alternative<double>(v)) throw StepError("table and cell attributes are numbers");
            values[cls] = std::get<double>(v);
        }
        const UID style = TableStyles::CreateStyle(db, kind, WideString(name), group);
        if (style == kInvalidUID) throw StepError("cannot make the style \"" + name + "\"");
        // The attribute list is reached through the new style's UID, so the style has to exist
        // before its attributes can be set.
        InterfacePtr<ITableStyleAttributes> list{Instantiate<ITableStyleAttributes>({db, style})};
        for (const auto& [cls, v] : values) list->SetAttribute(cls, v);
        return;
    }
    const UID style = TextStyles::CreateStyle(db, kind, WideString(name), group, basedOn);
    if (style == kInvalidUID) throw StepError("cannot make the style \"" + name + "\"");
    InterfacePtr<ITextAttributeList> list{Instantiate<ITextAttributeList>({db, style})};
    // The values were checked while the map was filled, so nothing in the script's attributes is
    // left to be refused after the style is made.
    for (const auto& [cls, v] : attributes) list->ApplyAttribute(cls, v);
}
HOSTRUN_EDIT_STEP("create-style", CreateStyle,
                  R"("kind": "character", "name": "S", "group": "G", "based-on": "B", "attributes": {"0xF4A100": 14}
makes a style; attributes by class ID (of an attribute of that kind of style), values a number, true/false or a text)");

void ApplyStyle(Step& step) {
    IDataBase* db = FrontDataBase();
    const PMIID kind = Kind(step);
    if (IsTableKind(kind)) {
        // The whole step is handed on, so ApplyTableStyle can read the arguments that say which
        // table or cells are meant. Returning here leaves "item", "start" and "end" unread by this
        // function.
        ApplyTableStyle(step, kind, FindStyle(db, kind, step.Text("style")));
        return;
    }
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    const std::string name = step.Text("style");
    const UID style = FindStyle(db, kind, name);
    // The two numbers are bounds, not a fallback, so "start" is required.
    const int32_t start = step.Int("start", 0, INT32_MAX);
    // The lower bound for "end" is start, so the range cannot run backwards; an equal "end" gives
    // an empty range. Neither is compared with the story's length here.
    const RangeData range(start, step.Int("end", start, INT32_MAX));
    // The empty braces pass no attributes, so the call carries the style alone. Table kinds have
    // returned above, which leaves the last argument true for paragraph styles and false for
    // character styles.
    if (model->ApplyAttributes(range, {}, style, kind == IID_IPARASTYLEGROUPMANAGER) != kSuccess)
        throw StepError("cannot apply the style \"" + name + "\" to [" + std::to_string(range.start) + ", " +
                        std::to_string(range.end) + ")");
}
HOSTRUN_EDIT_STEP("apply-style", ApplyStyle, R"("item": "a", "kind": "paragraph", "style": "S", "start": 0, "end": 3
applies a style to [start, end) of the frame's story; "kind": "table" or "cell" with "table": n (and "row", "col"
or "area" for cells) styles the n-th table of the story or its cells)");

void PrintStyles(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<IStyleGroupManager> mgr(QueryManager(db, Kind(step)));
    for (UID u : mgr ? TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()) : std::vector<UID>()) {
        InterfacePtr<IStyleHierarchy> n{Instantiate<IStyleHierarchy>({db, u})};
        int depth = 0;
        // Climbs from the node's parent to the root and counts the steps. For a style in H inside
        // G, p goes from H to G to the root, which gives depth 2 and an indent of four spaces. The
        // limit of 64 ends the climb even if the parents form a loop.
        for (UID p = n->GetParentUID(); p != mgr->GetRootHierarchyUID() && p != kInvalidUID && depth < 64; ++depth)
            p = InterfacePtr<IStyleHierarchy> { Instantiate<IStyleHierarchy>({db, p}) } -> GetParentUID();
        step.out << std::string(size_t(2 * depth), ' ') << (n->GetKind() == IStyleHierarchy::kGroup ? "group " : "")
                 << n->GetName().ToUTF8();
        InterfacePtr<ITextAttributeList> list{Instantiate<ITextAttributeList>({db, u})};
        // A node without a list, or with an empty one, prints its name only. The opening brace
        // goes before the first attribute and the closing one after the last, so a single
        // attribute gets both in one pass.
        for (int32_t i = 0; list && i < list->CountAttributes(); ++i) {
            const ClassID cls = list->GetClassOfNth(i);
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", cls.Get());
            step.out << (i ? ", " : " {") << hex << ": " << Show(*list->GetValue(cls))
                     << (i + 1 == list->CountAttributes() ? "}" : "");
        }
        step.out << "\n";
    }
}
HOSTRUN_STEP("print-styles", PrintStyles, R"("kind": "paragraph"
prints the style tree, one node a line)");

void PrintAttribute(Step& step) {
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    const std::string name = step.Text("attribute");
    const ClassID cls(IdFromText(name, kIDSpaceName<ClassID>, "\"attribute\""));
    const int32_t index = step.Int("index", 0, INT32_MAX);
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    // "none" is printed both when the story gives no scanner and when the scanner has no value of
    // that class at the index.
    const auto v = scanner ? scanner->GetAttributeAt(cls, index) : std::nullopt;
    step.out << name << " at " << index << ": " << (v ? Show(*v) : "none") << "\n";
}
HOSTRUN_STEP("print-attribute", PrintAttribute, R"("item": "a", "attribute": "0xF4A100", "index": 0
prints the value of an attribute class at a text index)");

// "character" or "paragraph": the strand a step works on.
ClassID Strand(Step& step) {
    // An absent "strand" means the character strand, so an attribute meant for paragraphs needs
    // "strand" written out.
    const std::string strand = step.Text("strand", "character");
    if (strand == "character") return kCharAttrStrandBoss;
    if (strand == "paragraph") return kParaAttrStrandBoss;
    throw StepError("\"strand\" must be \"character\" or \"paragraph\", not \"" + strand + "\"");
}

// Builds the command of the story's text-model commands over [start, end) and processes it.
void RunAttributeCommand(Step& step, const std::shared_ptr<AttributeBossList>& list, bool clear) {
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    const int32_t start = step.Int("start", 0, INT32_MAX);
    const int32_t end = step.Int("end", start, INT32_MAX);
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    const ClassID strand = Strand(step);
    // Scripts give an end, but the commands take a length: [2, 5) is passed as start 2 and length
    // 3. Both kinds of command take the same list and strand, so applying and clearing share this
    // code.
    InterfacePtr<ICommand> cmd(clear ? cmds->QueryClearOverridesCommand(start, end - start, list, strand)
                                     : cmds->QueryApplyCommand(start, end - start, list, strand));
    // A command that could not be built and one that fails in processing end in the same error,
    // which names the range.
    if (!cmd || CmdUtils::ProcessCommand(cmd) != kSuccess)
        throw StepError(std::string("cannot ") + (clear ? "clear" : "apply") + " the attributes on [" +
                        std::to_string(start) + ", " + std::to_string(end) + ")");
}

void ApplyAttributes(Step& step) {
    const json::value& a = step.Value("attributes");
    // An empty object is refused as well, since there would be nothing to apply.
    if (!a.is_object() || a.as_object().empty())
        throw StepError("\"attributes\" must be an object of attribute classes and values");
    auto list = std::make_shared<AttributeBossList>();
    // All attributes are made before the command is built, so a bad class or value in a later
    // entry stops the step while the story is still untouched.
    for (const auto& [key, value] : a.as_object())
        list->ApplyAttribute(MakeAttribute(AttributeClass(std::string(key)), std::string(key), value));
    RunAttributeCommand(step, list, false);
}
HOSTRUN_EDIT_STEP(
    "apply-attributes", ApplyAttributes,
    R"("item": "a", "start": 0, "end": 2, "strand": "character", "attributes": {"kTextAttrRubyFlagBoss": true}
gives [start, end) of the frame's story the attributes as local overrides, through the story's text-model commands)");

void ClearAttributes(Step& step) {
    const json::value& a = step.Value("attributes");
    if (!a.is_array() || a.as_array().empty()) throw StepError("\"attributes\" must be a list of attribute classes");
    auto list = std::make_shared<AttributeBossList>();
    for (const json::value& v : a.as_array()) {
        if (!v.is_string()) throw StepError("\"attributes\" must be a list of attribute classes");
        const std::string name(v.as_string());
        // The attribute is created without setting a value, because clearing goes by class; the
        // script therefore gives a list of names rather than an object with values.
        InterfacePtr<ITextAttribute> attribute(CreateObject<ITextAttribute>(AttributeClass(name)));
        if (!attribute) throw StepError("attribute \"" + name + "\" is no attribute class");
        // ApplyAttribute only collects the attribute in the list here; the story changes when
        // RunAttributeCommand processes the clearing command.
        list->ApplyAttribute(attribute);
    }
    RunAttributeCommand(step, list, true);
}
HOSTRUN_EDIT_STEP("clear-attributes", ClearAttributes,
                  R"("item": "a", "start": 0, "end": 2, "strand": "character", "attributes": ["kTextAttrRubyFlagBoss"]
takes the overrides of those classes, and only those, off [start, end) of the frame's story)");

void PrintRuns(Step& step) {
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    const ClassID strand = Strand(step);
    InterfacePtr<IAttributeStrand> runs(
        static_cast<IAttributeStrand*>(model->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
    IDataBase* db = FrontDataBase();
    runs->VisitRuns(0, model->TotalLength(), [&](int32_t start, const AttributeRun& run) {
        step.out << "[" << start << ", " << start + run.length << ")";
        // A run with no style of its own prints its range and overrides only.
        if (run.style != kInvalidUID) {
            InterfacePtr<ITextStyle> style{Instantiate<ITextStyle>({db, run.style})};
            // A style UID that yields no ITextStyle is printed as a number, so the run still shows
            // that it refers to one.
            step.out << " " << (style ? style->GetName().ToUTF8() : "uid " + std::to_string(run.style));
        }
        for (const auto& [cls, value] : run.overrides) {
            // Classes are printed by IDName here, whereas print-styles prints them as hexadecimal
            // numbers.
            step.out << " " << IDName(cls.Get(), kIDSpaceName<ClassID>) << "=" << Show(value);
        }
        step.out << "\n";
        return true;
    });
}
HOSTRUN_STEP("print-runs", PrintRuns, R"("item": "a", "strand": "character"
prints the runs of a strand of the frame's story: range, style and local overrides)");

}  // namespace

}  // namespace hostrun
