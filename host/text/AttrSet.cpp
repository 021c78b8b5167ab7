#include "host/text/detail/AttrSet.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

size_t Mix(size_t h, size_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

size_t HashValue(const TextAttrValue& value) {
    const size_t h = std::visit(
        [](const auto& v) -> size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, WideString>) return std::hash<std::u16string_view>()(v.view());
            // 0.0 and -0.0 compare equal: one hash for both.
            else if constexpr (std::is_same_v<T, double>)
                return std::bit_cast<uint64_t>(v == 0 ? 0.0 : v);
            else
                return size_t(v);
        },
        value);
    return Mix(value.index(), h);
}

// Spreads the bits, as the table takes the low ones.
size_t Finish(size_t h) {
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

size_t HashOf(UID style, const TextAttrMap& overrides) {
    size_t h = style;
    for (const auto& [cls, value] : overrides) h = Mix(Mix(h, cls.Get()), HashValue(value));
    return Finish(h);
}

// Each entry of the base with the changes set over it, in class order,
// without making the map.
template <class F>
void ForMerged(const TextAttrMap& base, const TextAttrMap& changes, F&& f) {
    auto a = base.begin(), b = changes.begin();
    while (a != base.end() || b != changes.end()) {
        if (b == changes.end() || (a != base.end() && a->first < b->first)) {
            f(*a++);
        } else {
            if (a != base.end() && a->first == b->first) ++a;
            f(*b++);
        }
    }
}

}  // namespace

// Every live record, found by its attributes: open addressing with linear
// probing over a power-of-two table, removal by moving later entries back.
// A slot keeps its record's hash beside the pointer, so that a probe reads
// the table alone and opens only a record whose hash matches: with a record
// per ruby run the records number millions, and each one opened is a miss.
struct AttrSetTable {
    struct Slot {
        size_t hash = 0;
        const AttrSet* set = nullptr;
    };
    std::vector<Slot> slots = std::vector<Slot>(64);
    size_t count = 0;

    size_t Mask() const { return slots.size() - 1; }

    template <class Same>
    const AttrSet* Find(size_t hash, Same&& same) const {
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = slots[i];
            if (!s.set) return nullptr;
            if (s.hash == hash && same(*s.set)) return s.set;
        }
    }
    void Add(const AttrSet* set, size_t hash) {
        if ((count + 1) * 4 > slots.size() * 3) Grow();
        Place({hash, set});
        ++count;
    }
    void Place(Slot slot) {
        size_t i = slot.hash & Mask();
        while (slots[i].set) i = (i + 1) & Mask();
        slots[i] = slot;
    }
    void Grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& s : old)
            if (s.set) Place(s);
    }
    void Remove(const AttrSet* set) {
        // A record keeps no hash of its own: it is worked out again as it goes.
        size_t i = HashOf(set->Style(), set->Overrides()) & Mask();
        while (slots[i].set != set) i = (i + 1) & Mask();
        // Later entries of the cluster that may now sit nearer their home move back.
        for (size_t j = (i + 1) & Mask(); slots[j].set; j = (j + 1) & Mask()) {
            const size_t home = slots[j].hash & Mask();
            if (((j - home) & Mask()) >= ((j - i) & Mask())) {
                slots[i] = slots[j];
                i = j;
            }
        }
        slots[i] = {};
        --count;
    }

    // Two tables: records of a style alone (the ruby strand numbers each of
    // its runs so, a record each) and records with overrides, so that the
    // many of the first do not push the few of the second out of the cache.
    // Never destroyed: runs in static objects may outlive every other static.
    static AttrSetTable& Get(bool styleOnly) {
        static AttrSetTable* tables = new AttrSetTable[2];
        return tables[styleOnly ? 1 : 0];
    }
    static AttrSetTable& Of(const AttrSet& set) { return Get(set.Overrides().empty()); }
};

namespace {

size_t gUnlisted = 0;

// The unlisted records made findable, by style: only those that an image
// named, so that the many made and dropped a character at a time cost nothing here.
std::unordered_map<UID, const AttrSet*>& Findable() {
    static auto* records = new std::unordered_map<UID, const AttrSet*>;
    return *records;
}

// A shared map's memo entries are good only while this stands as it did
// when they were made: it moves on when the room of records that a memo
// named is given again. They hold no reference, so that a record still goes
// with its last run.
uint64_t gMemoDrops = 1;

// Records that a memo named wait here, gone (their count 0) but their room
// not given again, so that a memo entry naming one is a miss and not another
// record's; the memos are given up once for a batch of them, not once for
// each (a second press of per-character ruby lets a thousand readings' old
// records go, one after another).
std::vector<const AttrSet*>& Parked() {
    static auto* parked = new std::vector<const AttrSet*>;
    return *parked;
}

}  // namespace

static_assert(sizeof(AttrSet) <= 16, "a record per ruby run: two words");

AttrSet::AttrSet(UID style, const TextAttrMap& overrides, bool listed)
    : fStyle(style),
      fListed(listed ? 1 : 0),
      fOverrides(overrides.empty() ? nullptr : std::make_unique<const TextAttrMap>(overrides)) {}

const TextAttrMap& AttrSet::NoOverrides() {
    static const TextAttrMap* none = new TextAttrMap;  // records may outlive every other static
    return *none;
}

const AttrSet* AttrSet::Intern(UID style, const TextAttrMap& overrides) {
    AttrSetTable& table = AttrSetTable::Get(overrides.empty());
    const size_t hash = HashOf(style, overrides);
    const AttrSet* set =
        table.Find(hash, [&](const AttrSet& s) { return s.Style() == style && s.Overrides() == overrides; });
    if (!set) {
        set = new AttrSet(style, overrides);
        table.Add(set, hash);
    }
    set->AddRef();
    return set;
}

const AttrSet* AttrSet::ApplyShared(const AttrSet* from, const SharedAttrMap& overrides, UID style) {
    // A character at a time, a map meets the same record again and again:
    // what it gave is kept beside the map, found without hashing the merged
    // attributes and probing the table.
    SharedAttrMap::Remembered* memo = overrides.Memo();
    if (!memo || !from->fListed) return Apply(from, overrides.get(), style);
    for (int i = 0; i < SharedAttrMap::kRemembered; ++i) {
        const SharedAttrMap::Remembered& m = memo[i];
        const AttrSet* to = static_cast<const AttrSet*>(m.to);
        // A record gone since (parked) is a miss.
        if (m.from == from && m.style == style && m.stamp == gMemoDrops && to->fRefs > 0) {
            to->AddRef();
            return to;
        }
    }
    const AttrSet* to = Apply(from, overrides.get(), style);
    if (to->fListed) {
        from->fInMemo = to->fInMemo = true;
        std::copy_backward(memo, memo + SharedAttrMap::kRemembered - 1, memo + SharedAttrMap::kRemembered);
        memo[0] = {from, to, style, gMemoDrops};
    }
    return to;
}

namespace {

// The marks among the overrides; empty (and nothing made) without any.
TextAttrMap MarksOf(const TextAttrMap& overrides) {
    TextAttrMap marks;
    if (overrides.empty() || !TextAttributes::AnyMarks()) return marks;
    for (const auto& entry : overrides)
        if (TextAttributes::IsMark(entry.first)) marks.insert(entry);
    return marks;
}

}  // namespace

const AttrSet* AttrSet::Unmarked(const AttrSet* from) {
    if (MarksOf(from->Overrides()).empty()) return nullptr;
    TextAttrMap rest;
    for (const auto& entry : from->Overrides())
        if (!TextAttributes::IsMark(entry.first)) rest.insert(entry);
    return Intern(from->Style(), rest);
}

const AttrSet* AttrSet::Apply(const AttrSet* from, const TextAttrMap& overrides, UID style) {
    // A style replaces the style and the overrides, but for the marks.
    const TextAttrMap marks = style != kInvalidUID ? MarksOf(from->Overrides()) : TextAttrMap();
    const TextAttrMap& base = style != kInvalidUID ? marks : from->Overrides();
    if (style == kInvalidUID) style = from->Style();
    size_t h = style;
    ForMerged(base, overrides, [&](const auto& entry) { h = Mix(Mix(h, entry.first.Get()), HashValue(entry.second)); });
    const size_t hash = Finish(h);
    const AttrSet* set = AttrSetTable::Get(base.empty() && overrides.empty()).Find(hash, [&](const AttrSet& s) {
        if (s.Style() != style) return false;
        auto it = s.Overrides().begin(), end = s.Overrides().end();
        bool same = true;
        ForMerged(base, overrides, [&](const auto& entry) {
            same = same && it != end && it->first == entry.first && it->second == entry.second;
            if (same) ++it;
        });
        return same && it == end;
    });
    if (set) {
        set->AddRef();
        return set;
    }
    TextAttrMap merged = base;
    for (const auto& [cls, value] : overrides) merged[cls] = value;
    return Intern(style, merged);
}

const AttrSet* AttrSet::Unlisted(UID style) {
    const AttrSet* set = new AttrSet(style, {}, false);
    ++gUnlisted;
    set->AddRef();
    return set;
}

void AttrSet::MakeFindable(const AttrSet* unlisted) {
    if (unlisted->fListed || unlisted->fFindable) return;
    unlisted->fFindable = 1;
    Findable()[unlisted->fStyle] = unlisted;
}

const AttrSet* AttrSet::FindUnlisted(UID style) {
    const auto found = Findable().find(style);
    if (found == Findable().end()) return Unlisted(style);
    found->second->AddRef();
    return found->second;
}

const AttrSet* AttrSet::Plain() {
    static const TextAttrMap kNone;
    return Intern(kInvalidUID, kNone);
}

size_t AttrSet::ParkedCount() { return Parked().size(); }

size_t AttrSet::LiveCount() { return AttrSetTable::Get(false).count + AttrSetTable::Get(true).count + gUnlisted; }

void AttrSet::Drop(const AttrSet* set) {
    if (set->fListed)
        AttrSetTable::Of(*set).Remove(set);
    else
        --gUnlisted;
    if (set->fFindable) Findable().erase(set->fStyle);
    if (!set->fInMemo) {
        delete set;
        return;
    }
    set->fRefs = 0;
    std::vector<const AttrSet*>& parked = Parked();
    parked.push_back(set);
    if (parked.size() < kParkedBatch) return;
    ++gMemoDrops;
    for (const AttrSet* gone : parked) delete gone;
    parked.clear();
}
