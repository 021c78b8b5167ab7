/*
 * Keeps the process-wide registry of attribute classes, streams attribute values and runs, and
 * merges runs that are equal. Register fills two stores, the entries by class and a short list of
 * marks, and the lookups only read them. Streaming nests from the run list through run and
 * override map down to the single value, and one order of calls serves reading and writing, so
 * changing it changes the stored format.
 */
#include "host/text/TextAttributes.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Entry {
    TextAttrValue value;
    TextAttributes::Scope scope;
};

// Made on first use, so objects that register classes while the program loads find it ready,
// whatever order the files are initialized in.
std::map<ClassID, Entry>& Registry() {
    static std::map<ClassID, Entry> registry;
    return registry;
}

// The mark classes, apart: every style applied and every insertion asks.
std::vector<ClassID>& Marks() {
    static std::vector<ClassID> marks;
    return marks;
}

}  // namespace

void TextAttributes::Register(ClassID attribute, TextAttrValue defaultValue, Scope scope) {
    Registry()[attribute] = {std::move(defaultValue), scope};
    // Erasing first keeps the list in step when a class is registered again: a former mark drops
    // out, and a mark registered twice is listed once.
    std::erase(Marks(), attribute);
    if (scope == Scope::kMark) Marks().push_back(attribute);
}

bool TextAttributes::IsMark(ClassID attribute) {
    return std::find(Marks().begin(), Marks().end(), attribute) != Marks().end();
}

bool TextAttributes::AnyMarks() { return !Marks().empty(); }

std::optional<TextAttrValue> TextAttributes::Default(ClassID attribute) {
    auto it = Registry().find(attribute);
    if (it == Registry().end()) return std::nullopt;
    return it->second.value;
}

// An unknown class counts as a character attribute, where Default gives none.
TextAttributes::Scope TextAttributes::ScopeOf(ClassID attribute) {
    auto it = Registry().find(attribute);
    return it == Registry().end() ? Scope::kCharacter : it->second.scope;
}

void XferTextAttrValue(IPMStream* s, TextAttrValue& v) {
    // The variant's index is the stored tag: 0 bool, 1 int32_t, 2 double, 3 UID, 4 WideString.
    // Reordering TextAttrValue would make the cases below misread existing data.
    int16_t kind = int16_t(v.index());
    s->XferInt16(kind);
    if (s->IsWriting()) {
        std::visit(
            [&](auto& x) {
                using T = std::decay_t<decltype(x)>;
                T copy = x;
                if constexpr (std::is_same_v<T, bool>)
                    s->XferBool(copy);
                else if constexpr (std::is_same_v<T, int32_t>)
                    s->XferInt32(copy);
                else if constexpr (std::is_same_v<T, double>)
                    s->XferReal(copy);
                else if constexpr (std::is_same_v<T, UID>)
                    s->XferUID(copy);
                else
                    s->XferString(copy);
            },
            v);
        return;
    }
    switch (kind) {
    case 0: {
        bool b = false;
        s->XferBool(b);
        v = b;
        break;
    }
    case 1: {
        int32_t i = 0;
        s->XferInt32(i);
        v = i;
        break;
    }
    case 2: {
        double d = 0;
        s->XferReal(d);
        v = d;
        break;
    }
    case 3: {
        UID u = kInvalidUID;
        s->XferUID(u);
        v = u;
        break;
    }
    case 4: {
        WideString w;
        s->XferString(w);
        v = w;
        break;
    }
    default:
        // An unknown kind: make the stream fail rather than guess.
        RefuseStream(s);
    }
}

void XferAttrMap(IPMStream* s, TextAttrMap& map) {
    int32_t n = int32_t(map.size());
    XferCount(s, n, 3);
    if (s->IsWriting()) {
        for (auto& [cls, value] : map) {
            uint32_t id = cls.Get();
            s->XferID(id);
            XferTextAttrValue(s, value);
        }
        return;
    }
    map.clear();
    // Stops once the stream has failed, so a bad count or value does not keep the loop going. If a
    // class comes twice, the last value stays.
    for (int32_t i = 0; i < n && !s->Failed(); ++i) {
        uint32_t id = 0;
        s->XferID(id);
        TextAttrValue value;
        XferTextAttrValue(s, value);
        map[ClassID(id)] = std::move(value);
    }
}

void XferRun(IPMStream* s, AttributeRun& run) {
    s->XferInt32(run.length);
    s->XferUID(run.style);
    XferAttrMap(s, run.overrides);
}

void XferRuns(IPMStream* s, AttributeRuns& runs) {
    int32_t n = int32_t(runs.size());
    XferCount(s, n, 3);
    if (s->IsReading()) runs.assign(size_t(n), AttributeRun());
    for (AttributeRun& r : runs) XferRun(s, r);
}

// Compacts in place, with kept as the place to write next. Empty runs are passed over before
// comparing, so equal runs on both sides of one still join: lengths 3, 0, 2 with equal attributes
// become one run of 5.
void RunEdit::Normalize(AttributeRuns& runs) {
    size_t kept = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].length <= 0) continue;
        AttributeRun* last = kept > 0 ? &runs[kept - 1] : nullptr;
        if (last && last->style == runs[i].style && last->overrides == runs[i].overrides) {
            last->length += runs[i].length;
            continue;
        }
        // When nothing has been dropped yet the run is already in place, and the test avoids
        // moving it onto itself.
        if (kept != i) runs[kept] = std::move(runs[i]);
        ++kept;
    }
    runs.resize(kept);
}
