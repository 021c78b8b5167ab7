#include "host/text/TextAttributes.h"

#include <mutex>
#include <utility>

namespace {

struct Entry {
    TextAttrValue value;
    TextAttributes::Scope scope;
};

std::map<ClassID, Entry>& Registry() {
    static std::map<ClassID, Entry> registry;
    return registry;
}

}  // namespace

void TextAttributes::Register(ClassID attribute, TextAttrValue defaultValue, Scope scope) {
    Registry()[attribute] = {std::move(defaultValue), scope};
}

std::optional<TextAttrValue> TextAttributes::Default(ClassID attribute) {
    auto it = Registry().find(attribute);
    if (it == Registry().end()) return std::nullopt;
    return it->second.value;
}

TextAttributes::Scope TextAttributes::ScopeOf(ClassID attribute) {
    auto it = Registry().find(attribute);
    return it == Registry().end() ? Scope::kCharacter : it->second.scope;
}

void XferTextAttrValue(IPMStream* s, TextAttrValue& v) {
    int16_t kind = int16_t(v.index());
    s->XferInt16(kind);
    if (s->IsWriting()) {
        std::visit(
            [&](auto& x) {
                using T = std::decay_t<decltype(x)>;
                T copy = x;
                if constexpr (std::is_same_v<T, bool>) s->XferBool(copy);
                else if constexpr (std::is_same_v<T, int32_t>) s->XferInt32(copy);
                else if constexpr (std::is_same_v<T, double>) s->XferReal(copy);
                else if constexpr (std::is_same_v<T, UID>) s->XferUID(copy);
                else s->XferString(copy);
            },
            v);
        return;
    }
    switch (kind) {
        case 0: { bool b = false; s->XferBool(b); v = b; break; }
        case 1: { int32_t i = 0; s->XferInt32(i); v = i; break; }
        case 2: { double d = 0; s->XferReal(d); v = d; break; }
        case 3: { UID u = kInvalidUID; s->XferUID(u); v = u; break; }
        case 4: { WideString w; s->XferString(w); v = w; break; }
        default: {
            // An unknown kind: make the stream fail rather than guess.
            int16_t poison = 0;
            while (s->RemainingValues() > 0) s->XferInt16(poison);
            s->XferInt16(poison);
        }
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
    for (int32_t i = 0; i < n && !s->Failed(); ++i) {
        uint32_t id = 0;
        s->XferID(id);
        TextAttrValue value;
        XferTextAttrValue(s, value);
        map[ClassID(id)] = std::move(value);
    }
}

void XferRuns(IPMStream* s, AttributeRuns& runs) {
    int32_t n = int32_t(runs.size());
    XferCount(s, n, 3);
    if (s->IsReading()) runs.assign(size_t(n), AttributeRun());
    for (AttributeRun& r : runs) {
        s->XferInt32(r.length);
        s->XferUID(r.style);
        XferAttrMap(s, r.overrides);
    }
}

void RunEdit::Split(AttributeRuns& runs, int32_t pos) {
    int32_t at = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (pos > at && pos < at + runs[i].length) {
            AttributeRun tail = runs[i];
            tail.length = at + runs[i].length - pos;
            runs[i].length = pos - at;
            runs.insert(runs.begin() + long(i) + 1, tail);
            return;
        }
        at += runs[i].length;
    }
}

void RunEdit::Normalize(AttributeRuns& runs) {
    AttributeRuns out;
    for (AttributeRun& r : runs) {
        if (r.length <= 0) continue;
        if (!out.empty() && out.back().style == r.style && out.back().overrides == r.overrides)
            out.back().length += r.length;
        else out.push_back(std::move(r));
    }
    runs = std::move(out);
}

const AttributeRun* RunEdit::At(const AttributeRuns& runs, int32_t pos, int32_t* runStart) {
    int32_t at = 0;
    for (const AttributeRun& r : runs) {
        if (pos < at + r.length) {
            if (runStart) *runStart = at;
            return &r;
        }
        at += r.length;
    }
    if (runs.empty()) return nullptr;
    if (runStart) *runStart = at - runs.back().length;
    return &runs.back();
}

void RunEdit::Insert(AttributeRuns& runs, int32_t pos, int32_t n, const AttributeRuns* inserted) {
    if (n <= 0) return;
    if (inserted && !inserted->empty()) {
        Split(runs, pos);
        int32_t at = 0;
        size_t i = 0;
        while (i < runs.size() && at < pos) at += runs[i++].length;
        runs.insert(runs.begin() + long(i), inserted->begin(), inserted->end());
        Normalize(runs);
        return;
    }
    if (runs.empty()) {
        runs.push_back({n, kInvalidUID, {}});
        return;
    }
    // The run that holds the character before pos (pos 0: the first run).
    int32_t at = 0;
    for (AttributeRun& r : runs) {
        if (pos <= at + r.length && (pos > at || at == 0)) {
            r.length += n;
            return;
        }
        at += r.length;
    }
    runs.back().length += n;
}

void RunEdit::Delete(AttributeRuns& runs, int32_t pos, int32_t n) {
    if (n <= 0) return;
    Split(runs, pos);
    Split(runs, pos + n);
    int32_t at = 0;
    AttributeRuns out;
    for (AttributeRun& r : runs) {
        bool inside = at >= pos && at < pos + n;
        at += r.length;
        if (!inside) out.push_back(std::move(r));
    }
    runs = std::move(out);
    Normalize(runs);
}

AttributeRuns RunEdit::Slice(const AttributeRuns& runs, int32_t pos, int32_t n) {
    AttributeRuns out;
    int32_t at = 0;
    for (const AttributeRun& r : runs) {
        int32_t a = std::max(at, pos), b = std::min(at + r.length, pos + n);
        if (b > a) {
            AttributeRun piece = r;
            piece.length = b - a;
            out.push_back(std::move(piece));
        }
        at += r.length;
    }
    return out;
}
