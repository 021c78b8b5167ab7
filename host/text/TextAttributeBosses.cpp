// Text attributes as objects: the value interfaces of the four kinds, the
// attribute interface (0x232), the host's attribute classes, the attribute
// list, and the attribute classes that plug-ins declare in their
// "text-attributes" resource section.
#include <boost/json.hpp>

#include <cmath>

#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/text/ITextAttribute.h"

namespace json = boost::json;

namespace {

// Registered at load: the host's own attributes.
struct HostAttributes {
    // Each default must be the variant alternative that the class's value interface stores, since
    // TextAttrValueOf passes over a default of another kind. 12.0 is a double and suits
    // TextAttrReal; a plain 12 would be held as int32_t, and a new point size would start at 0.0.
    HostAttributes() {
        TextAttributes::Register(kTextAttrPointSizeBoss, 12.0, TextAttributes::Scope::kCharacter);
        TextAttributes::Register(kTextAttrFillColorBoss, UID(kInvalidUID), TextAttributes::Scope::kCharacter);
        TextAttributes::Register(kTextAttrRubyFlagBoss, false, TextAttributes::Scope::kCharacter);
        TextAttributes::Register(kTextAttrRubyStringBoss, WideString(), TextAttributes::Scope::kCharacter);
        TextAttributes::Register(kTextAttrFontUIDBoss, UID(kInvalidUID), TextAttributes::Scope::kCharacter);
        TextAttributes::Register(kTextAttrFontStyleBoss, WideString(), TextAttributes::Scope::kCharacter);
    }
} gHostAttributes;

// Counts every change of an attribute's value, so that an attribute list
// knows whether the values it read are still current.
uint64_t gValueChanges = 1;

// The value of one kind, held as the attribute values hold it. A new one
// holds the registered default of the boss's class when that is of the
// kind, else the kind's initial value.
template <class Interface, class Stored>
class TextAttrValueOf : public CPMUnknown<Interface> {
public:
    using InterfaceType = Interface;
    using Value = decltype(std::declval<const Interface&>().Get());
    // The lookup goes by the class of the boss being made, so one implementation serves many
    // classes: a point size starts at 12.0, while kTextAttrRealBoss, for which the host registers
    // no default, starts at 0.0.
    explicit TextAttrValueOf(IPMUnknown* boss) : CPMUnknown<Interface>(boss) {
        const auto def = TextAttributes::Default(GetClass(boss));
        if (def && std::holds_alternative<Stored>(*def)) fValue = std::get<Stored>(*def);
    }
    // Reading has an effect: from the first Get on, each Set counts as a change, because a list
    // may have copied the value.
    Value Get() const override {
        fRead = true;
        return Value(fValue);
    }
    // Counts even when the new value equals the old one, so lists then read their values again for
    // nothing. For a boolean, the conversion stores a nonzero flag as true.
    void Set(const Value& value) override {
        fValue = Stored(value);
        // A value never read (one being made) is in no list's values yet.
        if (fRead) ++gValueChanges;
    }

private:
    Stored fValue{};
    mutable bool fRead = false;
};
using TextAttrBoolean = TextAttrValueOf<ITextAttrBoolean, bool>;
using TextAttrReal = TextAttrValueOf<ITextAttrReal, double>;
using TextAttrUID = TextAttrValueOf<ITextAttrUID, UID>;
using TextAttrWideString = TextAttrValueOf<ITextAttrWideString, WideString>;

// Both name methods go through Get and Set, so reading and changing the name is tracked like any
// other value; a change that bypassed Set would leave lists with stale values.
class TextAttrFont : public TextAttrValueOf<ITextAttrFont, WideString> {
public:
    using TextAttrValueOf::TextAttrValueOf;
    PMString GetFontName() const override { return PMString(Get()); }
    void SetFontName(const PMString& name, bool16) override { Set(name.GetWideString()); }
};

// Holds no value of its own: it reaches the value interface on the same boss by query and keeps
// only which kind answered.
class TextAttribute : public CPMUnknown<ITextAttribute> {
public:
    using InterfaceType = ITextAttribute;
    using CPMUnknown::CPMUnknown;
    ClassID GetAttributeClass() const override { return GetClass(this); }
    // The first call finds the kind by trial: the loop sets fKind and calls GetValue again, which
    // now enters that kind's case, so the recursion is one level deep. For a real attribute the
    // boolean try gives none, the real try gives the value, and fKind stays kReal, so later calls
    // make a single query.
    std::optional<TextAttrValue> GetValue() const override {
        // A boss's kind never changes: the interface found first is asked straight after.
        switch (fKind) {
        case Kind::kUnknown: break;
        case Kind::kBoolean: return Read<ITextAttrBoolean>(IID_ITEXTATTRBOOLEAN, [](bool16 v) { return v != 0; });
        case Kind::kReal: return Read<ITextAttrReal>(IID_ITEXTATTRREAL, [](PMReal v) { return double(v); });
        case Kind::kUID: return Read<ITextAttrUID>(IID_ITEXTATTRUID, [](UID v) { return v; });
        case Kind::kWideString:
            return Read<ITextAttrWideString>(IID_ITEXTATTRWIDESTRING, [](WideString v) { return v; });
        case Kind::kFont: return Read<ITextAttrFont>(IID_ITEXTATTRFONT, [](WideString v) { return v; });
        case Kind::kNone: return std::nullopt;
        }
        for (Kind k : {Kind::kBoolean, Kind::kReal, Kind::kUID, Kind::kWideString, Kind::kFont}) {
            fKind = k;
            if (auto value = GetValue()) return value;
        }
        fKind = Kind::kNone;
        return std::nullopt;
    }
    // At most one interface is set, because || stops at the first success. A WideString is offered
    // to the wide string interface, then to the font interface. Nothing here takes int32_t, so an
    // integer value gives false.
    bool16 SetValue(const TextAttrValue& value) override {
        return Put<ITextAttrBoolean, bool>(value, IID_ITEXTATTRBOOLEAN) ||
               Put<ITextAttrReal, double>(value, IID_ITEXTATTRREAL) ||
               Put<ITextAttrUID, UID>(value, IID_ITEXTATTRUID) ||
               Put<ITextAttrWideString, WideString>(value, IID_ITEXTATTRWIDESTRING) ||
               Put<ITextAttrFont, WideString>(value, IID_ITEXTATTRFONT);
    }

private:
    // kUnknown means not asked yet, kNone means asked and nothing found. Were they one, a boss
    // without a value would be searched again on every GetValue.
    enum class Kind : uint8_t { kUnknown, kBoolean, kReal, kUID, kWideString, kFont, kNone };
    template <class Interface, class Convert>
    std::optional<TextAttrValue> Read(PMIID iid, Convert convert) const {
        InterfacePtr<Interface> v(this, iid);
        return v ? std::optional<TextAttrValue>(TextAttrValue(convert(v->Get()))) : std::nullopt;
    }
    mutable Kind fKind = Kind::kUnknown;

    // Sets the value through the kind's interface when the value is of that kind and the boss has it.
    template <class Interface, class T>
    bool Put(const TextAttrValue& value, PMIID iid) {
        // A null v must not reach *v: the query then gets a null object instead of this, and the
        // empty pointer ends the call.
        const T* v = std::get_if<T>(&value);
        InterfacePtr<Interface> kind(v ? this : nullptr, iid);
        if (!kind) return false;
        kind->Set(*v);
        return true;
    }
};

HOST_IMPLEMENTATION(TextAttribute, kTextAttributeImpl);
HOST_IMPLEMENTATION(TextAttrBoolean, kTextAttrBooleanImpl);
HOST_IMPLEMENTATION(TextAttrReal, kTextAttrRealImpl);
HOST_IMPLEMENTATION(TextAttrUID, kTextAttrUIDImpl);
HOST_IMPLEMENTATION(TextAttrWideString, kTextAttrWideStringImpl);
HOST_IMPLEMENTATION(TextAttrFont, kTextAttrFontImpl);

// The value interfaces of the kinds, their implementations and how a default is written.
struct Kind {
    PMIID iid;
    ImplementationID implementation;
    const char* what;
};
// The boss definitions below index this table by position, so its order is fixed. The font
// interface has no row, so a plug-in class with only that one fails CheckAttributes and is not
// registered by EnterAttributes.
constexpr Kind kKinds[] = {{IID_ITEXTATTRBOOLEAN, kTextAttrBooleanImpl, "true or false"},
                           {IID_ITEXTATTRREAL, kTextAttrRealImpl, "a number"},
                           {IID_ITEXTATTRUID, kTextAttrUIDImpl, "a UID"},
                           {IID_ITEXTATTRWIDESTRING, kTextAttrWideStringImpl, "a text"}};

std::vector<InterfaceBinding> AttributeOf(const Kind& kind) {
    return {{kind.iid, kind.implementation}, {IID_ITEXTATTRIBUTE, kTextAttributeImpl}};
}

HostClassAddIn gBooleanParent(kTextAttrBooleanBoss, "kTextAttrBooleanBoss", AttributeOf(kKinds[0]));
HostClassAddIn gRealParent(kTextAttrRealBoss, "kTextAttrRealBoss", AttributeOf(kKinds[1]));
HostClassAddIn gUIDParent(kTextAttrUIDBoss, "kTextAttrUIDBoss", AttributeOf(kKinds[2]));
HostClassAddIn gWideStringParent(kTextAttrWideStringBoss, "kTextAttrWideStringBoss", AttributeOf(kKinds[3]));
HostClassAddIn gPointSize(kTextAttrPointSizeBoss, "kTextAttrPointSizeBoss", AttributeOf(kKinds[1]));
HostClassAddIn gFillColor(kTextAttrFillColorBoss, "kTextAttrFillColorBoss", AttributeOf(kKinds[2]));
HostClassAddIn gRubyFlag(kTextAttrRubyFlagBoss, "kTextAttrRubyFlagBoss", AttributeOf(kKinds[0]));
HostClassAddIn gRubyString(kTextAttrRubyStringBoss, "kTextAttrRubyStringBoss", AttributeOf(kKinds[3]));
HostClassAddIn gFontUID(kTextAttrFontUIDBoss, "kTextAttrFontUIDBoss", AttributeOf(kKinds[2]));
// Written out rather than built by AttributeOf, because the font kind has no row in kKinds.
HostClassAddIn gFontStyle(kTextAttrFontStyleBoss, "kTextAttrFontStyleBoss",
                          {{IID_ITEXTATTRFONT, kTextAttrFontImpl}, {IID_ITEXTATTRIBUTE, kTextAttributeImpl}});

// One token gives both the text and the ID, so a symbol's name cannot drift from its constant.
#define BM_SYMBOL(name) HostResourceSymbol gSymbol_##name(#name, name)
BM_SYMBOL(IID_ITEXTATTRIBUTE);
BM_SYMBOL(IID_ITEXTATTRBOOLEAN);
BM_SYMBOL(IID_ITEXTATTRREAL);
BM_SYMBOL(IID_ITEXTATTRUID);
BM_SYMBOL(IID_ITEXTATTRWIDESTRING);
BM_SYMBOL(kTextAttributeImpl);
BM_SYMBOL(kTextAttrBooleanImpl);
BM_SYMBOL(kTextAttrRealImpl);
BM_SYMBOL(kTextAttrUIDImpl);
BM_SYMBOL(kTextAttrWideStringImpl);
BM_SYMBOL(kTextAttrBooleanBoss);
BM_SYMBOL(kTextAttrRealBoss);
BM_SYMBOL(kTextAttrUIDBoss);
BM_SYMBOL(kTextAttrWideStringBoss);
BM_SYMBOL(kTextAttrPointSizeBoss);
BM_SYMBOL(kTextAttrFillColorBoss);
BM_SYMBOL(kTextAttrRubyFlagBoss);
BM_SYMBOL(kTextAttrRubyStringBoss);
#undef BM_SYMBOL

// The "text-attributes" section: {"class", "default", "scope"} per attribute
// class; the class has the attribute interface and one value interface.
constexpr const char* kSection = "text-attributes";

void ResolveAttributeIDs(json::array& entries, const IDResolver& id) {
    for (json::value& v : entries) {
        if (!v.is_object()) throw std::runtime_error("a text attribute is {\"class\", \"default\", \"scope\"}");
        id.ResolveMember(v.as_object(), "class", kIDSpaceName<ClassID>);
    }
}
ResourceSectionIDs gAttributeIDs(kSection, &ResolveAttributeIDs);

// Anything but an integer from 0 to 0xFFFFFFFF gives class 0, so a bad number does not wrap into
// another class's ID: -1 gives 0, not 0xFFFFFFFF.
ClassID ClassOf(const json::object& entry) {
    const json::value* c = entry.if_contains("class");
    return ClassID(c && c->is_int64() && c->as_int64() >= 0 && c->as_int64() <= 0xFFFFFFFF ? uint32_t(c->as_int64())
                                                                                           : 0);
}

// The default written in the entry, as the kind's value; none when it is not
// of the kind. No default written gives the kind's initial value.
std::optional<TextAttrValue> DefaultOf(const Kind& kind, const json::object& entry) {
    const json::value* v = entry.if_contains("default");
    // NAN stands for "not a number written", so the isfinite tests below refuse a text or an
    // object as well.
    const double d = v && v->is_number() ? v->to_number<double>() : NAN;
    if (kind.iid == IID_ITEXTATTRBOOLEAN) {
        if (!v) return false;
        return v->is_bool() ? std::optional<TextAttrValue>(v->as_bool()) : std::nullopt;
    }
    if (kind.iid == IID_ITEXTATTRREAL) {
        // The literal's type picks the variant alternative: a plain 0 would become an int32_t,
        // which the real kind does not hold.
        if (!v) return 0.0;
        return std::isfinite(d) ? std::optional<TextAttrValue>(d) : std::nullopt;
    }
    if (kind.iid == IID_ITEXTATTRUID) {
        if (!v) return UID(kInvalidUID);
        // The cast needs a whole number in range: 7 gives UID 7, while 7.5, -1 and 4294967296 give
        // none.
        const bool whole = std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= 0xFFFFFFFF;
        return whole ? std::optional<TextAttrValue>(UID(uint32_t(d))) : std::nullopt;
    }
    // Reached for whatever kind is left, now only the wide string; a new row in kKinds needs its
    // own branch above.
    if (!v) return WideString();
    return v->is_string() ? std::optional<TextAttrValue>(WideString(std::string(v->as_string()))) : std::nullopt;
}

// A missing scope means character, but a scope that is written must match one of the three words
// exactly: "Paragraph" with a capital gives none.
std::optional<TextAttributes::Scope> ScopeOf(const json::object& entry) {
    const json::value* s = entry.if_contains("scope");
    if (!s || (s->is_string() && s->as_string() == "character")) return TextAttributes::Scope::kCharacter;
    if (s->is_string() && s->as_string() == "paragraph") return TextAttributes::Scope::kParagraph;
    if (s->is_string() && s->as_string() == "mark") return TextAttributes::Scope::kMark;
    return std::nullopt;
}

// Adds each problem to the list and goes on to the next entry, so one load can report several
// faulty attributes.
void CheckAttributes(const PluginLoadCheck& plugin, std::vector<std::string>& problems) {
    auto section = plugin.Resources().sections.find(kSection);
    if (section == plugin.Resources().sections.end()) return;
    std::vector<ClassID> seen;
    for (const json::value& v : section->second) {
        const json::object& entry = v.as_object();
        const ClassID cls = ClassOf(entry);
        const std::string what = "the text attribute " + plugin.Name(cls.Get(), kIDSpaceName<ClassID>);
        // Only repeats are reported: three entries for one class give two messages. Unusable class
        // values all become 0, so two of those count as a repeat too.
        if (std::find(seen.begin(), seen.end(), cls) != seen.end()) problems.push_back(what + " is declared twice");
        seen.push_back(cls);
        if (!plugin.IsClass(cls)) {
            problems.push_back(what + " is not a class");
            continue;
        }
        // Past the test below exactly one row has matched, so kind is not null. With two value
        // interfaces, GetValue would settle on the first in its own order and leave the other
        // unread.
        const Kind* kind = nullptr;
        int kinds = 0;
        for (const Kind& k : kKinds)
            if (plugin.ClassHas(cls, k.iid)) kind = &k, ++kinds;
        if (kinds != 1 || !plugin.ClassHas(cls, IID_ITEXTATTRIBUTE)) {
            problems.push_back(what +
                               " needs the attribute interface and one value interface (a parent such as "
                               "kTextAttrBooleanBoss gives both)");
            continue;
        }
        // DefaultOf gives none only when "default" is written, so entry.at finds the member.
        if (!DefaultOf(*kind, entry))
            problems.push_back(what + ": \"default\" must be " + kind->what + ", not " +
                               json::serialize(entry.at("default")));
        if (!ScopeOf(entry)) problems.push_back(what + ": \"scope\" must be \"character\", \"paragraph\" or \"mark\"");
    }
}
ResourceLoadCheck gAttributeCheck(&CheckAttributes);

// Registers each declared class with its default and scope; entries that are
// not sound (resources added without the load checks) are passed over.
void EnterAttributes(const PluginResources& resources, const ObjectModel& model) {
    auto section = resources.sections.find(kSection);
    if (section == resources.sections.end()) return;
    for (const json::value& v : section->second) {
        if (!v.is_object()) continue;
        const ClassID cls = ClassOf(v.as_object());
        // A null definition becomes an empty list of bindings, so kind stays null and nothing is
        // registered. If several bindings match, the last decides the kind.
        const BossClassDefinition* definition = model.FindClass(cls);
        const Kind* kind = nullptr;
        for (const InterfaceBinding& b : definition ? definition->interfaces : std::vector<InterfaceBinding>())
            for (const Kind& k : kKinds)
                if (b.iid == k.iid) kind = &k;
        const auto value = kind ? DefaultOf(*kind, v.as_object()) : std::nullopt;
        const auto scope = ScopeOf(v.as_object());
        // One malformed member is enough to skip the entry. When a class is declared twice, the
        // later sound entry replaces the earlier.
        if (value && scope) TextAttributes::Register(cls, *value, *scope);
    }
}
ResourceEnterHook gAttributeEnter(&EnterAttributes);

}  // namespace

// Gives null when the object cannot be made or SetValue refuses the value, as it does an int32_t.
// On success forget passes the reference to the caller, who must release it. The new value has not
// been read yet, so setting it does not make lists read again.
ITextAttribute* CreateTextAttribute(ClassID attribute, const TextAttrValue& value) {
    InterfacePtr<ITextAttribute> made(CreateObject<ITextAttribute>(attribute));
    if (!made || !made->SetValue(value)) return nullptr;
    return made.forget();
}

// The list holds the object, not a copy of its value, so a later Set on it shows in the list. Each
// class has one place: applying a second point size replaces the first.
bool16 AttributeBossList::ApplyAttribute(const IPMUnknown* attribute) {
    InterfacePtr<ITextAttribute> a(attribute, IID_ITEXTATTRIBUTE);
    if (!a) return 0;
    const ClassID cls = a->GetAttributeClass();
    fAttributes[cls] = std::move(a);
    // gValueChanges starts at 1 and only grows, so 0 matches no count and makes the next
    // SharedValues read again.
    fValuesRead = 0;
    return 1;
}

void AttributeBossList::RemoveAttribute(ClassID attribute) {
    fAttributes.erase(attribute);
    fValuesRead = 0;
}

bool16 AttributeBossList::ContainsAttribute(ClassID attribute) const { return fAttributes.count(attribute) != 0; }

// Indexes follow the map's order, shared with QueryBossN, and can shift when an attribute is
// applied or removed, so a loop over n must not change the list.
ClassID AttributeBossList::GetClassN(int32_t n) const {
    if (n < 0 || n >= CountBossIDs()) return ClassID(0);
    return std::next(fAttributes.begin(), n)->first;
}

// The copied pointer has a reference of its own, which forget hands to the caller; the list keeps
// its own.
ITextAttribute* AttributeBossList::QueryBossN(int32_t n) const {
    if (n < 0 || n >= CountBossIDs()) return nullptr;
    InterfacePtr<ITextAttribute> a = std::next(fAttributes.begin(), n)->second;
    return a.forget();
}

TextAttrMap AttributeBossList::GetValues() const { return SharedValues().get(); }

// The count is common to the attributes of all lists, so a change in another list causes a reread
// here too. Values read at count 5 are reused until a Set on an attribute already read makes it 6.
SharedAttrMap AttributeBossList::SharedValues() const {
    if (fValuesRead == gValueChanges) return fValues;
    TextAttrMap values;
    for (const auto& [cls, attribute] : fAttributes)
        if (auto v = attribute->GetValue()) values[cls] = std::move(*v);
    // A new map is made rather than the old one changed, so commands still holding the old one
    // keep the values they were given.
    fValues = SharedAttrMap(std::move(values));
    fValuesRead = gValueChanges;
    return fValues;
}
