#include "host/text/detail/RunTree.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <typeinfo>
#include <utility>

// A B+ tree: leaves hold up to kMax runs side by side (lengths and set
// pointers in two fixed arrays), inner nodes up to kMax children with the
// length of each; a node knows its parent and its slot there, leaves their
// neighbours. Finding an index reads a few short arrays, and most edits move
// a few words inside one leaf.
namespace {
constexpr int32_t kMax = 32;
constexpr int32_t kFill = 24;  // runs per leaf when a strand is built whole
}  // namespace

struct RunTree::Node {
    Node* parent = nullptr;
    int32_t slot = 0;   // index in the parent's children
    int32_t count = 0;  // runs (leaf) or children (inner)
    bool leaf = true;
    Node* prev = nullptr;  // leaves in text order
    Node* next = nullptr;
    int32_t lengths[kMax + 1];  // per run (leaf) or per child (inner); one over while splitting
    union {
        uintptr_t keys[kMax + 1];  // of the runs' sets (see RunTree::Key)
        Node* children[kMax + 1];
    };
    Node() {}
};

namespace {

using Node = RunTree::Node;

int32_t Sum(const Node* n) {
    int32_t sum = 0;
    for (int32_t i = 0; i < n->count; ++i) sum += n->lengths[i];
    return sum;
}

void Renumber(Node* inner, int32_t from) {
    for (int32_t i = from; i < inner->count; ++i) {
        inner->children[i]->parent = inner;
        inner->children[i]->slot = i;
    }
}

// Opens a gap of one at i in the first `count` entries of an array. Runs
// made a character at a time go in before the last one: one entry moves,
// without a call.
template <class T>
void OpenAt(T* array, int32_t count, int32_t i) {
    if (count - i == 1)
        array[i + 1] = array[i];
    else
        std::memmove(array + i + 1, array + i, sizeof(T) * size_t(count - i));
}
template <class T>
void CloseAt(T* array, int32_t count, int32_t i) {
    std::memmove(array + i, array + i + 1, sizeof(T) * size_t(count - i - 1));
}

// The leaves of a long range lie all over memory: the next one is asked
// for while one is done.
void Prefetch(const Node* n) {
    if (!n) return;
    for (size_t line = 0; line < sizeof(Node); line += 64) __builtin_prefetch(reinterpret_cast<const char*>(n) + line);
}

// Where a set's address is first looked for in a power-of-two table (the
// mask its size less one): a multiply, no division.
size_t HomeOf(const AttrSet* set, size_t mask) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(set)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

// The strand's distinct sets, each once, numbered. A set's number is found
// by its address through open addressing over a power-of-two table (a
// lookup a character at a time must cost a few instructions); the table
// holds a reference to each set and counts its runs.
class RunTree::SetTable {
public:
    SetTable() : fSlots(16) {}
    SetTable(const SetTable&) = delete;
    SetTable& operator=(const SetTable&) = delete;
    ~SetTable() {
        for (const Entry& e : fEntries)
            if (e.set) e.set->Release();
    }
    uint32_t Size() const { return fLive; }
    const AttrSet* SetOf(Key k) const { return fEntries[k].set; }
    // The number of the set for n runs more; the caller's reference to it is
    // taken over when adopted.
    Key Hold(const AttrSet* set, bool adopt, uint32_t n = 1) {
        size_t i = Home(set);
        for (; fSlots[i]; i = (i + 1) & Mask()) {
            Entry& e = fEntries[fSlots[i] - 1];
            if (e.set == set) {
                e.runs += n;
                if (adopt) set->Release();  // the table holds one
                return fSlots[i] - 1;
            }
        }
        if (!adopt) set->AddRef();
        Key k;
        if (fFree.empty()) {
            k = fEntries.size();
            fEntries.push_back({set, n});
        } else {
            k = fFree.back();
            fFree.pop_back();
            fEntries[k] = {set, n};
        }
        fSlots[i] = uint32_t(k + 1);
        if (++fLive * 2 > fSlots.size()) Rehash(fSlots.size() * 2);
        return k;
    }
    void Add(Key k, uint32_t n) { fEntries[k].runs += n; }
    // n runs fewer; the set goes from the table with its last.
    void Drop(Key k, uint32_t n = 1) {
        Entry& e = fEntries[k];
        if ((e.runs -= n) > 0) return;
        Erase(Find(e.set));
        e.set->Release();
        e.set = nullptr;
        fFree.push_back(uint32_t(k));
        --fLive;
    }
    // The leaf's runs hold their sets' addresses instead of their numbers.
    void Unnumber(Node* leaf) const {
        for (int32_t i = 0; i < leaf->count; ++i) leaf->keys[i] = Key(SetOf(leaf->keys[i]));
    }
    // Each set takes a reference for each of its runs, for runs unnumbered
    // (the table's own goes with it).
    void GiveRunsTheirReferences() const {
        for (const Entry& e : fEntries)
            if (e.set) e.set->AddRefs(e.runs);
    }
    // f(key, set) for each set.
    template <class F>
    void Each(F&& f) const {
        for (size_t k = 0; k < fEntries.size(); ++k)
            if (fEntries[k].set) f(Key(k), fEntries[k].set);
    }
    // Each number's set becomes another, no two the same and none in the
    // table under a number not renamed (references taken over); the old
    // ones' references go.
    void Rename(const std::vector<std::pair<Key, const AttrSet*>>& to) {
        for (const auto& [k, set] : to) Erase(Find(fEntries[k].set));
        for (const auto& [k, set] : to) {
            fEntries[k].set->Release();
            fEntries[k].set = set;
            size_t i = Home(set);
            while (fSlots[i]) i = (i + 1) & Mask();
            fSlots[i] = uint32_t(k + 1);
        }
    }

private:
    struct Entry {
        const AttrSet* set;  // null: free
        uint32_t runs;
    };
    size_t Mask() const { return fSlots.size() - 1; }
    size_t Home(const AttrSet* set) const { return HomeOf(set, Mask()); }
    size_t Find(const AttrSet* set) const {
        size_t i = Home(set);
        while (fEntries[fSlots[i] - 1].set != set) i = (i + 1) & Mask();
        return i;
    }
    // Empties the slot, moving back the entries after it that would no
    // longer be found past the gap.
    void Erase(size_t i) {
        for (size_t j = (i + 1) & Mask(); fSlots[j]; j = (j + 1) & Mask()) {
            const size_t home = Home(fEntries[fSlots[j] - 1].set);
            // Stays when its home lies cyclically in (i, j].
            if (i < j ? (home > i && home <= j) : (home > i || home <= j)) continue;
            fSlots[i] = fSlots[j];
            i = j;
        }
        fSlots[i] = 0;
    }
    void Rehash(size_t size) {
        std::vector<uint32_t> old(size);
        old.swap(fSlots);
        for (uint32_t s : old) {
            if (!s) continue;
            size_t i = Home(fEntries[s - 1].set);
            while (fSlots[i]) i = (i + 1) & Mask();
            fSlots[i] = s;
        }
    }
    std::vector<Entry> fEntries;
    std::vector<uint32_t> fFree;
    std::vector<uint32_t> fSlots;  // number + 1; 0: empty
    uint32_t fLive = 0;
};

inline const AttrSet* RunTree::SetOf(Key k) const {
    return fTable ? fTable->SetOf(k) : reinterpret_cast<const AttrSet*>(k);
}
inline RunTree::Key RunTree::Hold(const AttrSet* set) { return fTable ? fTable->Hold(set, true) : Key(set); }
inline RunTree::Key RunTree::Share(const AttrSet* set) {
    if (fTable) return fTable->Hold(set, false);
    set->AddRef();
    return Key(set);
}
inline void RunTree::Drop(Key k) {
    if (fTable)
        fTable->Drop(k);
    else
        SetOf(k)->Release();
}
inline void RunTree::Copy(Key k) {
    if (fTable)
        fTable->Add(k, 1);
    else
        SetOf(k)->AddRef();
}
inline const AttrSet* RunTree::Give(Key k) {
    if (!fTable) return SetOf(k);
    const AttrSet* set = SetOf(k);
    set->AddRef();
    fTable->Drop(k);
    return set;
}

inline void RunTree::KeepTableSmall() {
    if (fTable && fTable->Size() > kTableLimit && int64_t(fTable->Size()) * 4 > fCount) ToAddresses();
}

void RunTree::ToAddresses() {
    for (Node* leaf = fCount ? Locate(0).leaf : nullptr; leaf; leaf = leaf->next) fTable->Unnumber(leaf);
    fTable->GiveRunsTheirReferences();
    fTable.reset();
}

void RunTree::DeleteNodes(Node* n, bool drop) {
    if (n->leaf) {
        if (drop)
            for (int32_t i = 0; i < n->count; ++i) Drop(n->keys[i]);
    } else {
        for (int32_t i = 0; i < n->count; ++i) DeleteNodes(n->children[i], drop);
    }
    delete n;
}

// Leaves made run by run in text order, equal neighbours joined, each run
// holding its set's address and reference: a strand built whole (see Take).
class RunTree::LeafBuilder {
public:
    LeafBuilder() = default;
    LeafBuilder(const LeafBuilder&) = delete;
    LeafBuilder& operator=(const LeafBuilder&) = delete;
    ~LeafBuilder() {
        for (Node* leaf : fLeaves) {
            for (int32_t i = 0; i < leaf->count; ++i) reinterpret_cast<const AttrSet*>(leaf->keys[i])->Release();
            delete leaf;
        }
    }
    // Takes over the caller's reference to the set.
    void Add(int32_t length, const AttrSet* set) {
        Node* leaf = fLeaves.empty() ? nullptr : fLeaves.back();
        fLength += length;
        if (leaf && leaf->keys[leaf->count - 1] == Key(set)) {
            leaf->lengths[leaf->count - 1] += length;
            set->Release();
            return;
        }
        if (!leaf || leaf->count == kFill) {
            Node* made = new Node;
            if (leaf) {
                leaf->next = made;
                made->prev = leaf;
            }
            fLeaves.push_back(made);
            leaf = made;
        }
        leaf->lengths[leaf->count] = length;
        leaf->keys[leaf->count++] = Key(set);
        ++fCount;
    }
    int32_t Length() const { return fLength; }
    int32_t Count() const { return fCount; }
    std::vector<Node*> TakeLeaves() { return std::exchange(fLeaves, {}); }

private:
    std::vector<Node*> fLeaves;
    int32_t fLength = 0, fCount = 0;
};

namespace {

// What each set of a range became, found by the set's address: a run at a
// time over a million runs, a lookup must cost a few instructions (open
// addressing over a power-of-two table, no division, no node per entry).
// Both sets of an entry are held, so that none goes and another takes its
// place while the range is done. An entry may keep more of its own (Extra).
struct NoExtra {};
template <class Extra = NoExtra>
class KnownChanges {
public:
    KnownChanges() : fSlots(64) {}
    KnownChanges(const KnownChanges&) = delete;
    KnownChanges& operator=(const KnownChanges&) = delete;
    ~KnownChanges() {
        for (const Slot& s : fSlots)
            if (s.from) {
                s.from->Release();
                s.to->Release();
            }
    }
    // What the set became; null when not known yet (then Add).
    const AttrSet* Find(const AttrSet* from) {
        size_t i = Home(from);
        while (fSlots[i].from && fSlots[i].from != from) i = (i + 1) & (fSlots.size() - 1);
        fAt = i;
        return fSlots[i].to;
    }
    // Enters what `from` became, taking over the caller's reference to `to`;
    // right after a Find of `from` that found nothing.
    const AttrSet* Add(const AttrSet* from, const AttrSet* to) {
        from->AddRef();
        fSlots[fAt] = {from, to, {}};
        if (++fCount * 2 > fSlots.size()) {
            Grow();
            Find(from);
        }
        return to;
    }
    // The entry found or added last.
    Extra& Found() { return fSlots[fAt].extra; }
    // f(from, to, extra) for each entry.
    template <class F>
    void Each(F&& f) {
        for (Slot& s : fSlots)
            if (s.from) f(s.from, s.to, s.extra);
    }

private:
    struct Slot {
        const AttrSet* from = nullptr;
        const AttrSet* to = nullptr;
        [[no_unique_address]] Extra extra;
    };
    size_t Home(const AttrSet* set) const { return HomeOf(set, fSlots.size() - 1); }
    void Grow() {
        std::vector<Slot> old(fSlots.size() * 2);
        old.swap(fSlots);
        for (const Slot& s : old) {
            if (!s.from) continue;
            size_t i = Home(s.from);
            while (fSlots[i].from) i = (i + 1) & (fSlots.size() - 1);
            fSlots[i] = s;
        }
    }
    std::vector<Slot> fSlots;
    size_t fCount = 0;
    size_t fAt = 0;
};

}  // namespace

RunTree::RunTree() : fRoot(new Node), fTable(std::make_unique<SetTable>()) {}

RunTree::~RunTree() { DeleteNodes(fRoot, !fTable); }

void RunTree::Clear() {
    DeleteNodes(fRoot, !fTable);
    fRoot = new Node;
    fTable = std::make_unique<SetTable>();
    fFinger = nullptr;
    fHint.leaf = nullptr;
    fLength = 0;
    fCount = 0;
}

RunTree::Place RunTree::Locate(int32_t at) const {
    at = std::clamp(at, 0, std::max(fLength - 1, 0));
    if (Node* l = fHint.leaf) {
        // The run found last, or a neighbour of it (also across leaves).
        const int32_t i = fHint.index, s = fHint.start, end = s + l->lengths[i];
        if (at >= s && at < end) return fHint;
        if (at >= end) {
            Node* nl = i + 1 < l->count ? l : l->next;
            const int32_t ni = i + 1 < l->count ? i + 1 : 0;
            if (nl && at < end + nl->lengths[ni]) return fHint = {nl, ni, end};
        } else {
            Node* pl = i > 0 ? l : l->prev;
            const int32_t pi = i > 0 ? i - 1 : (pl ? pl->count - 1 : 0);
            if (pl && at >= s - pl->lengths[pi]) return fHint = {pl, pi, s - pl->lengths[pi]};
        }
    }
    Node* n = fRoot;
    int32_t start = 0;
    if (fFinger) {
        const int32_t span = fFinger->parent ? fFinger->parent->lengths[fFinger->slot] : fLength;
        if (at >= fFingerStart && at < fFingerStart + span) {
            n = fFinger;
            start = fFingerStart;
            at -= start;
        }
    }
    for (;;) {
        const int32_t nodeStart = start;
        int32_t i = 0;
        const int32_t last = std::max(n->count - 1, 0);
        while (i < last && at >= n->lengths[i]) {
            at -= n->lengths[i];
            start += n->lengths[i];
            ++i;
        }
        if (n->leaf) {
            fFinger = n;
            fFingerStart = nodeStart;
            return fHint = {n, i, start};
        }
        n = n->children[i];
    }
}

void RunTree::AddLength(Node* n, int32_t delta) {
    if (n != fFinger) fFinger = nullptr;  // a leaf before it may have changed
    fHint.leaf = nullptr;
    fLength += delta;
    for (; n->parent; n = n->parent) n->parent->lengths[n->slot] += delta;
}

void RunTree::Grow(Node* leaf, int32_t i, int32_t delta) {
    leaf->lengths[i] += delta;
    AddLength(leaf, delta);
}

void RunTree::InsertRun(Node* leaf, int32_t i, int32_t length, Key key) {
    OpenAt(leaf->lengths, leaf->count, i);
    OpenAt(leaf->keys, leaf->count, i);
    leaf->lengths[i] = length;
    leaf->keys[i] = key;
    ++leaf->count;
    ++fCount;
    AddLength(leaf, length);
    if (leaf->count > kMax) SplitNode(leaf, i);
}

RunTree::Key RunTree::EraseRun(Node* leaf, int32_t i) {
    const Key key = leaf->keys[i];
    const int32_t length = leaf->lengths[i];
    CloseAt(leaf->lengths, leaf->count, i);
    CloseAt(leaf->keys, leaf->count, i);
    --leaf->count;
    --fCount;
    AddLength(leaf, -length);
    if (leaf->count == 0) RemoveNode(leaf);
    return key;
}

void RunTree::SplitNode(Node* n, int32_t added) {
    fFinger = nullptr;
    fHint.leaf = nullptr;
    Node* sibling = new Node;
    sibling->leaf = n->leaf;
    // Runs made one after another (a character at a time) are added at one
    // end of a node: the node split there leaves the other side full, which
    // is never added to again, instead of half empty.
    const int32_t half = added >= n->count - 2 ? n->count - 2 : added <= 1 ? 2 : n->count / 2;
    sibling->count = n->count - half;
    std::memcpy(sibling->lengths, n->lengths + half, sizeof(int32_t) * size_t(sibling->count));
    if (n->leaf) {
        std::memcpy(sibling->keys, n->keys + half, sizeof(Key) * size_t(sibling->count));
        sibling->next = n->next;
        if (n->next) n->next->prev = sibling;
        n->next = sibling;
        sibling->prev = n;
    } else {
        std::memcpy(sibling->children, n->children + half, sizeof(Node*) * size_t(sibling->count));
        Renumber(sibling, 0);
    }
    n->count = half;
    const int32_t moved = Sum(sibling);
    if (!n->parent) {
        Node* root = new Node;
        root->leaf = false;
        root->count = 2;
        root->children[0] = n;
        root->children[1] = sibling;
        root->lengths[0] = Sum(n);
        root->lengths[1] = moved;
        Renumber(root, 0);
        fRoot = root;
        return;
    }
    Node* p = n->parent;
    p->lengths[n->slot] -= moved;
    OpenAt(p->lengths, p->count, n->slot + 1);
    OpenAt(p->children, p->count, n->slot + 1);
    p->lengths[n->slot + 1] = moved;
    p->children[n->slot + 1] = sibling;
    ++p->count;
    Renumber(p, n->slot + 1);
    if (p->count > kMax) SplitNode(p, n->slot + 1);
}

void RunTree::RemoveNode(Node* n) {
    fFinger = nullptr;
    fHint.leaf = nullptr;
    Node* p = n->parent;
    if (!p) {
        // The root stays; an empty tree's root is an empty leaf.
        if (!n->leaf) {
            delete n;
            fRoot = new Node;
        }
        return;
    }
    if (n->leaf) {
        if (n->prev) n->prev->next = n->next;
        if (n->next) n->next->prev = n->prev;
    }
    CloseAt(p->children, p->count, n->slot);
    CloseAt(p->lengths, p->count, n->slot);
    --p->count;
    Renumber(p, n->slot);
    delete n;
    if (p->count == 0) {
        RemoveNode(p);
        return;
    }
    // A root with one child gives way to it.
    while (!fRoot->leaf && fRoot->count == 1) {
        Node* only = fRoot->children[0];
        delete fRoot;
        fRoot = only;
        fRoot->parent = nullptr;
        fRoot->slot = 0;
    }
}

const AttrSet* RunTree::AttributesAt(int32_t at, int32_t* start, int32_t* length) const {
    if (fCount == 0) return nullptr;
    Place p = Locate(at);
    if (start) *start = p.start;
    if (length) *length = p.leaf->lengths[p.index];
    return SetOf(p.leaf->keys[p.index]);
}

const AttributeRun* RunTree::At(int32_t at, int32_t* start) const {
    int32_t length = 0;
    const AttrSet* set = AttributesAt(at, start, &length);
    if (!set) return nullptr;
    // The sets of the views are held by runs of this tree until its next change.
    if (!fViews) fViews = std::make_unique<std::map<std::pair<const AttrSet*, int32_t>, AttributeRun>>();
    auto [it, added] = fViews->try_emplace({set, length});
    if (added) it->second = AttributeRun{length, set->Style(), set->Overrides()};
    return &it->second;
}

void RunTree::Visit(int32_t at, int32_t end, const std::function<bool(int32_t, const AttributeRun&)>& f) const {
    if (at >= fLength || fCount == 0) return;
    Place p = Locate(std::max(at, 0));
    AttributeRun view;
    const AttrSet* shown = nullptr;
    for (Node* leaf = p.leaf; leaf; leaf = leaf->next, p.index = 0) {
        for (int32_t i = p.index; i < leaf->count; ++i) {
            if (p.start >= end) return;
            if (SetOf(leaf->keys[i]) != shown) {
                shown = SetOf(leaf->keys[i]);
                view.style = shown->Style();
                view.overrides = shown->Overrides();
            }
            view.length = leaf->lengths[i];
            if (!f(p.start, view)) return;
            p.start += leaf->lengths[i];
        }
    }
}

AttributeRuns RunTree::Slice(int32_t at, int32_t n) const {
    AttributeRuns out;
    const int32_t end = at + n;
    Visit(at, end, [&](int32_t start, const AttributeRun& r) {
        AttributeRun piece = r;
        piece.length = std::min(start + r.length, end) - std::max(start, at);
        if (piece.length > 0) out.push_back(std::move(piece));
        return true;
    });
    return out;
}

RunTree::SharedRuns RunTree::Shared() const {
    SharedRuns out;
    out.reserve(size_t(fCount));
    for (Node* leaf = fCount ? Locate(0).leaf : nullptr; leaf; leaf = leaf->next)
        for (int32_t i = 0; i < leaf->count; ++i)
            out.push_back({leaf->lengths[i], AttrSetRef::Share(SetOf(leaf->keys[i]))});
    return out;
}

void RunTree::Build(std::vector<std::pair<int32_t, const AttrSet*>> runs) {
    LeafBuilder built;
    for (const auto& [length, set] : runs) built.Add(length, set);
    const int32_t length = built.Length(), count = built.Count();
    Take(built.TakeLeaves(), length, count);
}

void RunTree::Take(std::vector<Node*> level, int32_t length, int32_t count) {
    DeleteNodes(fRoot, !fTable);
    fTable.reset();
    // Numbered, unless the sets outgrow a table: then the runs numbered so
    // far hold their addresses again.
    auto table = std::make_unique<SetTable>();
    const uint32_t most = std::max(kTableLimit, uint32_t(count / 4));
    for (size_t l = 0; l < level.size() && table; ++l) {
        for (int32_t i = 0; i < level[l]->count; ++i)
            level[l]->keys[i] = table->Hold(reinterpret_cast<const AttrSet*>(level[l]->keys[i]), true);
        if (table->Size() <= most) continue;
        for (size_t b = 0; b <= l; ++b) table->Unnumber(level[b]);
        table->GiveRunsTheirReferences();
        table.reset();
    }
    fTable = std::move(table);
    fRoot = nullptr;
    fFinger = nullptr;
    fHint.leaf = nullptr;
    fLength = length;
    fCount = count;
    if (level.empty()) level.push_back(new Node);
    // Each level of inner nodes above the leaves, until one node is left.
    while (level.size() > 1) {
        std::vector<Node*> above;
        for (size_t at = 0; at < level.size(); at += kFill) {
            Node* inner = new Node;
            inner->leaf = false;
            for (size_t i = at; i < std::min(at + kFill, level.size()); ++i) {
                inner->children[inner->count] = level[i];
                inner->lengths[inner->count++] = Sum(level[i]);
            }
            Renumber(inner, 0);
            above.push_back(inner);
        }
        level = std::move(above);
    }
    fRoot = level.front();
}

RunTree::WholeRuns::WholeRuns() = default;
RunTree::WholeRuns::~WholeRuns() = default;

void RunTree::Swap(RunTree& other) {
    DropViews();
    other.DropViews();
    std::swap(fRoot, other.fRoot);
    std::swap(fTable, other.fTable);
    std::swap(fLength, other.fLength);
    std::swap(fCount, other.fCount);
    fFinger = other.fFinger = nullptr;
    fHint.leaf = other.fHint.leaf = nullptr;
}

void RunTree::PutBack(int32_t at, int32_t n, Before& before) {
    WholeRuns* whole = before.whole.get();
    if (!whole) {
        Put(at, n, before.runs);
    } else if (whole->tree) {
        Swap(*whole->tree);
    } else if (!whole->renamed.empty()) {
        PutBackRenamed(*whole);
    } else {
        LeafBuilder built;
        for (const auto& [length, index] : whole->runs) {
            const AttrSet* set = whole->sets[index].get();
            set->AddRef();
            built.Add(length, set);
        }
        const int32_t length = built.Length(), count = built.Count();
        DropViews();
        Take(built.TakeLeaves(), length, count);
    }
}

void RunTree::Assign(const AttributeRuns& given) {
    DropViews();
    std::vector<std::pair<int32_t, const AttrSet*>> runs;
    runs.reserve(given.size());
    for (const AttributeRun& r : given) {
        if (r.length <= 0) continue;
        const AttrSet* set = AttrSet::Intern(r.style, r.overrides);
        if (!runs.empty() && runs.back().second == set) {
            runs.back().first += r.length;
            set->Release();
        } else {
            runs.push_back({r.length, set});
        }
    }
    Build(std::move(runs));
}

void RunTree::ReadWrite(IPMStream* s) {
    if (s->IsWriting()) {
        int32_t n = fCount;
        XferCount(s, n, 3);
        for (Node* leaf = fCount ? Locate(0).leaf : nullptr; leaf; leaf = leaf->next) {
            for (int32_t i = 0; i < leaf->count; ++i) {
                int32_t length = leaf->lengths[i];
                const AttrSet* set = SetOf(leaf->keys[i]);
                UID style = set->Style();
                s->XferInt32(length);
                s->XferUID(style);
                // A writing stream only reads the map.
                XferAttrMap(s, const_cast<TextAttrMap&>(set->Overrides()));
            }
        }
        return;
    }
    DropViews();
    int32_t n = 0;
    XferCount(s, n, 3);
    std::vector<std::pair<int32_t, const AttrSet*>> runs;
    runs.reserve(size_t(n));
    AttributeRun& r = fScratch;
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        XferRun(s, r);
        if (r.length <= 0) continue;
        // No text is that long: the runs are not a strand's.
        if ((total += r.length) > INT32_MAX) {
            for (const auto& run : runs) run.second->Release();
            runs.clear();
            RefuseStream(s);
            break;
        }
        if (!runs.empty() && runs.back().second->Style() == r.style && runs.back().second->Overrides() == r.overrides)
            runs.back().first += r.length;
        else
            runs.push_back({r.length, AttrSet::Intern(r.style, r.overrides)});
    }
    Build(std::move(runs));
}

void RunTree::Extend(int32_t at, int32_t n) {
    if (n <= 0) return;
    DropViews();
    KeepTableSmall();
    if (fCount == 0) {
        InsertRun(fRoot, 0, n, Hold(AttrSet::Plain()));
        return;
    }
    Place p = Locate(std::max(at - 1, 0));
    // Marks stay on the characters they were given to.
    if (const AttrSet* unmarked = AttrSet::Unmarked(SetOf(p.leaf->keys[p.index]))) {
        Put(at, 0, SharedRun{n, AttrSetRef::Adopt(unmarked)});
        return;
    }
    Grow(p.leaf, p.index, n);
}

void RunTree::SplitAt(int32_t at) {
    if (at <= 0 || at >= fLength) return;
    Place p = Locate(at);
    if (p.start == at) return;
    const int32_t tail = p.start + p.leaf->lengths[p.index] - at;
    const Key key = p.leaf->keys[p.index];
    Grow(p.leaf, p.index, -tail);
    Copy(key);
    InsertRun(p.leaf, p.index + 1, tail, key);
}

void RunTree::JoinAt(int32_t at) {
    if (at <= 0 || at >= fLength) return;
    Place p = Locate(at);
    if (p.start != at) return;
    Node* before = p.index > 0 ? p.leaf : p.leaf->prev;
    if (!before) return;
    const int32_t b = p.index > 0 ? p.index - 1 : before->count - 1;
    if (before->keys[b] != p.leaf->keys[p.index]) return;
    const int32_t length = p.leaf->lengths[p.index];
    Grow(before, b, length);
    RemoveRun(p.leaf, p.index);
}

void RunTree::InsertAt(int32_t at, int32_t length, Key key) {
    if (fCount == 0) {
        InsertRun(fRoot, 0, length, key);
        return;
    }
    if (at >= fLength) {
        Node* last = Locate(fLength - 1).leaf;
        InsertRun(last, last->count, length, key);
        return;
    }
    Place p = Locate(at);
    InsertRun(p.leaf, p.index, length, key);
}

void RunTree::Remove(int32_t at, int32_t n, SharedRuns* out) {
    SplitAt(at);
    SplitAt(at + n);
    for (int32_t gone = 0; gone < n;) {
        Place p = Locate(at);
        const int32_t length = p.leaf->lengths[p.index];
        const Key key = EraseRun(p.leaf, p.index);
        if (out)
            out->push_back({length, AttrSetRef::Adopt(Give(key))});
        else
            Drop(key);
        gone += length;
    }
}

void RunTree::Insert(int32_t at, std::span<const SharedRun> runs) {
    int32_t put = at;
    const AttrSet* last = nullptr;
    for (const SharedRun& r : runs) {
        if (r.length <= 0) continue;
        if (r.attributes.get() == last) {
            const Place p = Locate(put - 1);
            Grow(p.leaf, p.index, r.length);
        } else {
            last = r.attributes.get();
            InsertAt(put, r.length, Share(last));
        }
        put += r.length;
    }
    JoinAt(put);
    JoinAt(at);
}

AttributeRuns RunTree::Splice(int32_t at, int32_t n, AttributeRuns with) {
    DropViews();
    KeepTableSmall();
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    SharedRuns removed;
    Remove(at, n, &removed);
    SharedRuns runs;
    for (const AttributeRun& r : with)
        if (r.length > 0) runs.push_back({r.length, AttrSetRef::Adopt(AttrSet::Intern(r.style, r.overrides))});
    Insert(at, {runs.data(), runs.size()});
    AttributeRuns out;
    out.reserve(removed.size());
    for (const SharedRun& r : removed) out.push_back({r.length, r.attributes->Style(), r.attributes->Overrides()});
    return out;
}

RunTree::SharedRuns RunTree::Cut(int32_t at, int32_t n) {
    DropViews();
    KeepTableSmall();
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    SharedRuns removed;
    Remove(at, n, &removed);
    JoinAt(at);
    return removed;
}

void RunTree::Put(int32_t at, int32_t n, std::span<const SharedRun> with) {
    DropViews();
    KeepTableSmall();
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    // One run's attributes back over a piece of one run (the undo of a change
    // a character at a time): no run taken out and put back.
    if (with.size() == 1 && with.front().length == n && n > 0) {
        Place p = Locate(at);
        if (at - p.start + n <= p.leaf->lengths[p.index]) {
            const AttrSet* to = with.front().attributes.get();
            if (to != SetOf(p.leaf->keys[p.index])) SetInside(p, at, n, Share(to));
            return;
        }
    }
    if (at == 0 && n == fLength) {
        // Every run (the undo of setting them all): built whole.
        LeafBuilder built;
        for (const SharedRun& r : with) {
            if (r.length <= 0) continue;
            r.attributes->AddRef();
            built.Add(r.length, r.attributes.get());
        }
        const int32_t length = built.Length(), count = built.Count();
        Take(built.TakeLeaves(), length, count);
        return;
    }
    Remove(at, n, nullptr);
    Insert(at, with);
}

inline void RunTree::Divide(Node* leaf, int32_t i, int32_t n, bool head, Key key) {
    const int32_t at = head ? i : i + 1;
    OpenAt(leaf->lengths, leaf->count, at);
    OpenAt(leaf->keys, leaf->count, at);
    leaf->lengths[at] = n;
    leaf->keys[at] = key;
    leaf->lengths[head ? i + 1 : i] -= n;
    ++leaf->count;
    ++fCount;
    fHint.leaf = nullptr;
    if (leaf->count > kMax) SplitNode(leaf, at);
}

void RunTree::Shift(Node* leaf, int32_t from, int32_t to, int32_t n) {
    leaf->lengths[from] -= n;
    leaf->lengths[to] += n;
    fHint.leaf = nullptr;
    if (leaf->lengths[from] > 0) return;
    Drop(leaf->keys[from]);
    CloseAt(leaf->lengths, leaf->count, from);
    CloseAt(leaf->keys, leaf->count, from);
    --leaf->count;
    --fCount;
}

void RunTree::SetInside(Place p, int32_t at, int32_t n, Key to) {
    Node* leaf = p.leaf;
    const int32_t i = p.index;
    const int32_t length = leaf->lengths[i], offset = at - p.start;
    const Key from = leaf->keys[i];
    const bool atStart = offset == 0, atEnd = offset + n == length;
    // The neighbours that the piece touches.
    Node* prevLeaf = nullptr;
    int32_t prevIndex = 0;
    if (atStart && i > 0)
        prevLeaf = leaf, prevIndex = i - 1;
    else if (atStart && leaf->prev)
        prevLeaf = leaf->prev, prevIndex = leaf->prev->count - 1;
    Node* nextLeaf = nullptr;
    int32_t nextIndex = 0;
    if (atEnd && i + 1 < leaf->count)
        nextLeaf = leaf, nextIndex = i + 1;
    else if (atEnd && leaf->next)
        nextLeaf = leaf->next, nextIndex = 0;
    const bool joinPrev = prevLeaf && prevLeaf->keys[prevIndex] == to;
    const bool joinNext = nextLeaf && nextLeaf->keys[nextIndex] == to;
    if (joinPrev || joinNext) Drop(to);  // the neighbour holds it
    // Within one leaf, characters move between its runs without the
    // lengths above it changing (the common case of a character at a time).
    if (atStart && atEnd) {
        // The whole run: it takes the set, or its neighbours take it in.
        // Lengths grow before runs go, so that no place moves under us.
        if (joinPrev && joinNext) {
            Grow(prevLeaf, prevIndex, n + nextLeaf->lengths[nextIndex]);
            RemoveRun(nextLeaf, nextIndex);
            RemoveRun(leaf, i);
        } else if (joinNext && nextLeaf == leaf) {
            Shift(leaf, i, i + 1, n);
            // Undoing a character at a time goes backwards: the joined run is found next.
            fHint = {leaf, i, at};
        } else if (joinNext) {
            Grow(nextLeaf, nextIndex, n);
            RemoveRun(leaf, i);
            fHint = {nextLeaf, nextIndex, at};
        } else if (joinPrev && prevLeaf == leaf) {
            Shift(leaf, i, i - 1, n);
        } else if (joinPrev) {
            Grow(prevLeaf, prevIndex, n);
            RemoveRun(leaf, i);
        } else {
            leaf->keys[i] = to;
            Drop(from);
        }
    } else if (atStart) {
        if (joinPrev && prevLeaf == leaf) {
            Shift(leaf, i, i - 1, n);
        } else if (joinPrev) {
            Grow(leaf, i, -n);
            Grow(prevLeaf, prevIndex, n);
        } else {
            Divide(leaf, i, n, true, to);
            // Changing a character at a time goes forwards: the rest of the run is found
            // next (in this leaf still unless it split).
            if (i + 1 < leaf->count) fHint = {leaf, i + 1, at + n};
        }
    } else if (atEnd) {
        if (joinNext && nextLeaf == leaf) {
            Shift(leaf, i, i + 1, n);
        } else if (joinNext) {
            Grow(leaf, i, -n);
            Grow(nextLeaf, nextIndex, n);
        } else {
            Divide(leaf, i, n, false, to);
        }
    } else {
        // Strictly inside: the head, the piece, the tail.
        Grow(leaf, i, offset - length);
        InsertRun(leaf, i + 1, n, to);
        Copy(from);
        InsertAt(at + n, length - offset - n, from);
    }
}

const AttrSet* RunTree::Changed(const AttrSet* from, int32_t length, const std::function<void(AttributeRun&)>& change) {
    AttributeRun& r = fScratch;
    r.length = length;
    r.style = from->Style();
    r.overrides = from->Overrides();  // reuses the scratch map's nodes
    change(r);
    if (r.style == from->Style() && r.overrides == from->Overrides()) {
        from->AddRef();
        return from;
    }
    return AttrSet::Intern(r.style, r.overrides);
}

// Not inlined, so that the callers' short path (SetHead) stays short.
template <bool kOnce, class Transform>
[[gnu::noinline]] bool RunTree::ChangeRange(int32_t at, int32_t n, Transform&& transform, Before* before) {
    DropViews();
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    if (n == 0) return false;
    KeepTableSmall();
    if constexpr (kOnce)
        if (before && before->empty() && at == 0 && n == fLength && fCount > 1) return ChangeAll(transform, before);
    Place p = Locate(at);
    if (at - p.start + n <= p.leaf->lengths[p.index]) {
        // Inside one run (a character at a time).
        const AttrSet* from = SetOf(p.leaf->keys[p.index]);
        const AttrSet* to = transform(from, n);
        if (to == from) {
            to->Release();
            return false;
        }
        if (before) before->runs.push_back({n, AttrSetRef::Share(from)});
        SetInside(p, at, n, Hold(to));
        return true;
    }
    SplitAt(at);
    SplitAt(at + n);
    p = Locate(at);
    // A range of many runs (ruby taken off a story, a run per character)
    // keeps them all for its undo: room for them is made once.
    if (before) before->runs.reserve(before->runs.size() + size_t(RunsIn(p, at + n)));
    bool changed = false;
    // Equal neighbours become one run again, also where nothing changed:
    // within each leaf as it is done; at the ends of the range and where
    // the first run of a leaf equals the last of the leaf before, afterwards.
    std::vector<int32_t> seams{at};
    const Node* done = nullptr;  // the leaf before
    // Many runs of a range share their attributes (a million characters with
    // ruby, a few thousand readings): each set's change is worked out once.
    KnownChanges<> known;
    for (Node* leaf = p.leaf; leaf && p.start < at + n; done = leaf, leaf = leaf->next, p.index = 0) {
        const int32_t leafStart = p.start;  // of every leaf but the first
        Prefetch(leaf->next);
        for (int32_t i = p.index; i < leaf->count && p.start < at + n; ++i) {
            const Key fromKey = leaf->keys[i];
            const AttrSet* from = SetOf(fromKey);
            const int32_t length = leaf->lengths[i];
            const AttrSet* to = nullptr;
            if (kOnce) {
                to = known.Find(from);
                if (!to) to = known.Add(from, transform(from, length));
                if (to != from) to->AddRef();
            } else {
                to = transform(from, length);
                if (to == from) to->Release();
            }
            if (to != from) {
                leaf->keys[i] = Hold(to);
                changed = true;
                // The run's reference passes to the undo: a million runs'
                // sets, all over memory, are not touched.
                if (before)
                    before->runs.push_back({length, AttrSetRef::Adopt(Give(fromKey))});
                else
                    Drop(fromKey);
            } else if (before) {
                before->runs.push_back({length, AttrSetRef::Share(from)});
            }
            p.start += length;
        }
        JoinInLeaf(leaf);
        if (done && done->keys[done->count - 1] == leaf->keys[0]) seams.push_back(leafStart);
    }
    seams.push_back(at + n);
    for (auto b = seams.rbegin(); b != seams.rend(); ++b) JoinAt(*b);
    if (!changed && before) before->runs.clear();
    return changed;
}

template <class Transform>
std::optional<bool> RunTree::Rename(Transform& transform, Before* before) {
    // What each set becomes, worked out once: a change of every run that
    // gives each set another of its own (ruby cleared or set off over a
    // story) rewrites the table; the runs, their order and their joins stay.
    std::vector<std::pair<Key, const AttrSet*>> to;  // with references
    to.reserve(fTable->Size());
    fTable->Each([&](Key k, const AttrSet* set) { to.push_back({k, transform(set, 1)}); });
    std::vector<const AttrSet*> made;
    made.reserve(to.size());
    for (const auto& [k, set] : to) made.push_back(set);
    std::sort(made.begin(), made.end());
    if (std::adjacent_find(made.begin(), made.end()) != made.end()) {
        for (const auto& [k, set] : to) set->Release();
        return std::nullopt;
    }
    std::erase_if(to, [&](const auto& e) {
        if (e.second != fTable->SetOf(e.first)) return false;
        e.second->Release();
        return true;
    });
    if (to.empty()) return false;
    auto whole = std::make_unique<WholeRuns>();
    for (const auto& [k, set] : to)
        whole->renamed.push_back({AttrSetRef::Share(fTable->SetOf(k)), AttrSetRef::Share(set)});
    fTable->Rename(to);
    if (before) before->whole = std::move(whole);
    return true;
}

void RunTree::PutBackRenamed(WholeRuns& whole) {
    DropViews();
    KnownChanges<> back;  // as it is -> as it was
    for (const auto& [was, is] : whole.renamed) {
        back.Find(is.get());
        was->AddRef();
        back.Add(is.get(), was.get());
    }
    if (fTable) {
        std::vector<std::pair<Key, const AttrSet*>> to;
        fTable->Each([&](Key k, const AttrSet* set) {
            if (const AttrSet* was = back.Find(set)) {
                was->AddRef();
                to.push_back({k, was});
            }
        });
        fTable->Rename(to);
        return;
    }
    for (Node* leaf = fCount ? Locate(0).leaf : nullptr; leaf; leaf = leaf->next) {
        for (int32_t i = 0; i < leaf->count; ++i) {
            const AttrSet* set = SetOf(leaf->keys[i]);
            if (const AttrSet* was = back.Find(set)) {
                was->AddRef();
                set->Release();
                leaf->keys[i] = Key(was);
            }
        }
    }
}

template <class Transform>
bool RunTree::ChangeAll(Transform& transform, Before* before) {
    if (fTable)
        if (const std::optional<bool> renamed = Rename(transform, before)) return *renamed;
    // Done in place. Each run's length and set as they were go to the undo
    // packed; the runs move from set to set at the end, a set at a time, so
    // that a million runs' sets are not each touched.
    struct Packing {
        uint32_t index = 0;    // of the set in the undo's table
        uint32_t changed = 0;  // runs that had the set
        Key from = 0, to = 0;
    };
    auto whole = std::make_unique<WholeRuns>();
    whole->runs.reserve(size_t(fCount));
    KnownChanges<Packing> known;
    bool changed = false, joins = false;
    // Neighbours were unequal: where two are equal now, they join.
    Key last = ~Key(0);
    for (Node* leaf = Locate(0).leaf; leaf; leaf = leaf->next) {
        Prefetch(leaf->next);
        for (int32_t i = 0; i < leaf->count; ++i) {
            const Key fromKey = leaf->keys[i];
            const AttrSet* from = SetOf(fromKey);
            const AttrSet* to = known.Find(from);
            if (!to) {
                to = known.Add(from, transform(from, leaf->lengths[i]));
                Packing& p = known.Found();
                p.index = uint32_t(whole->sets.size());
                whole->sets.push_back(AttrSetRef::Share(from));
                p.from = fromKey;
                // Its runs come at the end.
                p.to = to == from ? fromKey : fTable ? fTable->Hold(to, false, 0) : Key(to);
            }
            Packing& p = known.Found();
            whole->runs.push_back({leaf->lengths[i], p.index});
            if (to != from) {
                leaf->keys[i] = p.to;
                ++p.changed;
                changed = true;
            }
            joins = joins || leaf->keys[i] == last;
            last = leaf->keys[i];
        }
    }
    if (!changed) return false;
    // Every set gains its runs before any loses them, so that none leaves the table early.
    known.Each([&](const AttrSet*, const AttrSet* to, Packing& p) {
        if (!p.changed) return;
        if (fTable)
            fTable->Add(p.to, p.changed);
        else
            to->AddRefs(p.changed);
    });
    known.Each([&](const AttrSet* from, const AttrSet*, Packing& p) {
        if (!p.changed) return;
        if (fTable)
            fTable->Drop(p.from, p.changed);
        else
            from->Release(p.changed);
    });
    before->whole = std::move(whole);
    fHint.leaf = nullptr;
    if (joins) {
        std::vector<int32_t> seams;
        int32_t start = 0;
        for (Node* leaf = Locate(0).leaf; leaf; leaf = leaf->next) {
            JoinInLeaf(leaf);
            if (leaf->prev && leaf->prev->keys[leaf->prev->count - 1] == leaf->keys[0]) seams.push_back(start);
            start += Sum(leaf);
        }
        for (auto b = seams.rbegin(); b != seams.rend(); ++b) JoinAt(*b);
    }
    return true;
}

int32_t RunTree::RunsIn(Place p, int32_t end) {
    int32_t count = 0;
    for (const Node* leaf = p.leaf; leaf && p.start < end; leaf = leaf->next, p.index = 0)
        for (int32_t i = p.index; i < leaf->count && p.start < end; ++i, ++count) p.start += leaf->lengths[i];
    return count;
}

void RunTree::JoinInLeaf(Node* leaf) {
    int32_t kept = 0;
    for (int32_t i = 1; i < leaf->count; ++i) {
        if (leaf->keys[i] == leaf->keys[kept]) {
            leaf->lengths[kept] += leaf->lengths[i];
            Drop(leaf->keys[i]);
        } else {
            ++kept;
            leaf->lengths[kept] = leaf->lengths[i];
            leaf->keys[kept] = leaf->keys[i];
        }
    }
    fCount -= leaf->count - (kept + 1);
    leaf->count = kept + 1;
    fHint.leaf = nullptr;
}

const AttrSet* RunTree::HeadOfHint(int32_t at, int32_t n) const {
    Node* l = fHint.leaf;
    if (!l || n <= 0) return nullptr;
    if (at != fHint.start) {
        // The run after it: the one found last was changed whole and kept its place.
        const int32_t end = fHint.start + l->lengths[fHint.index];
        if (at != end) return nullptr;
        if (fHint.index + 1 < l->count) {
            fHint = Place{l, fHint.index + 1, end};
        } else {
            fHint = Place{l->next, 0, end};
            if (!(l = fHint.leaf)) return nullptr;
            Prefetch(l->next);  // a character at a time over old runs: the leaf after is asked for early
        }
    }
    return n <= l->lengths[fHint.index] ? SetOf(l->keys[fHint.index]) : nullptr;
}

bool RunTree::SetHead(int32_t n, const AttrSet* to, Before* before) {
    KeepTableSmall();
    const Place p = fHint;
    Node* leaf = p.leaf;
    const int32_t i = p.index;
    const Key from = leaf->keys[i];
    if (to == SetOf(from)) {
        to->Release();
        return false;
    }
    DropViews();
    if (before) before->runs.push_back({n, AttrSetRef::Share(SetOf(from))});
    const Key key = Hold(to);
    if (i > 0 ? leaf->keys[i - 1] == key : leaf->prev && leaf->prev->keys[leaf->prev->count - 1] == key) {
        // Taken into the run before it.
        SetInside(p, p.start, n, key);
        return true;
    }
    if (n == leaf->lengths[i]) {
        // The whole run (a character with a run of its own, as each has after
        // per-character ruby): it takes the set unless the run after it has
        // it. The hint stays on it; the next change finds the run after it.
        if (i + 1 < leaf->count ? leaf->keys[i + 1] == key : leaf->next && leaf->next->keys[0] == key) {
            SetInside(p, p.start, n, key);
        } else {
            leaf->keys[i] = key;
            Drop(from);
        }
        return true;
    }
    Divide(leaf, i, n, true, key);
    // The rest of the run is found next, also when the leaf split (into the leaf after it).
    fHint = i + 1 < leaf->count ? Place{leaf, i + 1, p.start + n} : Place{leaf->next, i + 1 - leaf->count, p.start + n};
    return true;
}

bool RunTree::ChangeShared(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, Before* before) {
    return ChangeRange<true>(
        at, n, [&](const AttrSet* from, int32_t length) { return Changed(from, length, change); }, before);
}

bool RunTree::Apply(int32_t at, int32_t n, const TextAttrMap& overrides, UID style, Before* before) {
    return ChangeRange<true>(
        at, n, [&](const AttrSet* from, int32_t) { return AttrSet::Apply(from, overrides, style); }, before);
}

bool RunTree::ApplyShared(int32_t at, int32_t n, const SharedAttrMap& overrides, UID style, Before* before) {
    if (const AttrSet* from = HeadOfHint(at, n))
        return SetHead(n, AttrSet::ApplyShared(from, overrides, style), before);
    return ChangeRange<true>(
        at, n, [&](const AttrSet* from, int32_t) { return AttrSet::ApplyShared(from, overrides, style); }, before);
}

bool RunTree::SetAll(const AttrSet* to, Before* before) {
    // One run, built whole, instead of each run joining the one before.
    DropViews();
    const int32_t length = fLength;
    if (before) {
        // The tree as it was goes to the undo whole: its runs' sets (a record
        // of its own for each ruby run, a million after per-character ruby,
        // all over memory) are neither copied nor let go.
        before->whole = std::make_unique<WholeRuns>();
        before->whole->tree = std::make_unique<RunTree>();
        Swap(*before->whole->tree);
    }
    to->AddRef();
    Build({{length, to}});
    return true;
}

bool RunTree::SetShared(int32_t at, int32_t n, const AttrSet* to, Before* before) {
    if (HeadOfHint(at, n)) {
        to->AddRef();
        return SetHead(n, to, before);
    }
    if (at <= 0 && at + n >= fLength && fCount > 1 && (!before || before->empty())) return SetAll(to, before);
    return ChangeRange<false>(
        at, n,
        [to](const AttrSet*, int32_t) {
            to->AddRef();
            return to;
        },
        before);
}

bool RunTree::Change(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, AttributeRuns* before) {
    Before kept;
    const bool changed = ChangeShared(at, n, change, before ? &kept : nullptr);
    if (!before) return changed;
    auto add = [&](int32_t length, const AttrSet* set) { before->push_back({length, set->Style(), set->Overrides()}); };
    if (const WholeRuns* whole = kept.whole.get(); whole && !whole->renamed.empty()) {
        std::map<const AttrSet*, const AttrSet*> was;
        for (const auto& [from, to] : whole->renamed) was[to.get()] = from.get();
        for (Node* leaf = Locate(0).leaf; leaf; leaf = leaf->next) {
            for (int32_t i = 0; i < leaf->count; ++i) {
                const auto found = was.find(SetOf(leaf->keys[i]));
                add(leaf->lengths[i], found == was.end() ? SetOf(leaf->keys[i]) : found->second);
            }
        }
    } else if (whole) {
        for (const auto& [length, index] : whole->runs) add(length, whole->sets[index].get());
    } else
        for (const SharedRun& r : kept.runs) add(r.length, r.attributes.get());
    return changed;
}

bool RunsUndo::Absorb(PartUndo& later) {
    if (typeid(later) != typeid(RunsUndo)) return false;
    auto* next = static_cast<RunsUndo*>(&later);
    if (next->fRestore != fRestore || next->fStart != fStart + fLength || fRuns.whole || next->fRuns.whole)
        return false;
    Append(next->fLength, next->fRuns.runs);
    return true;
}

bool RunsUndo::TakeIn(PartUndo& into, void* edit, Held* held) {
    auto* e = static_cast<Edit*>(edit);
    if (typeid(into) != typeid(RunsUndo)) return false;
    auto* undo = static_cast<RunsUndo*>(&into);
    if (undo->fRestore != e->restore) return false;
    if (e->start == undo->fStart + undo->fLength && !undo->fRuns.whole && !e->before.whole) {
        undo->Hold(held);
        undo->Append(e->length, e->before.runs);
        return true;
    }
    // Inside the range: kept apart until the command is over. The journal
    // offers the part's last inverse, so no edit of the part's length lies
    // between (those enter inverses of their own).
    // Sets renamed back need the strand as the renaming left it: edits inside keep their own.
    if (undo->fCoveredLength > 0 || e->length <= 0 || e->start < undo->fStart ||
        e->start + e->length > undo->fStart + undo->fLength ||
        (undo->fRuns.whole && !undo->fRuns.whole->renamed.empty()))
        return false;
    undo->Hold(held);
    held->covered = true;
    undo->fCoveredStart = e->start;
    undo->fCoveredLength = e->length;
    undo->fCoveredRuns.clear();
    if (e->before.whole) {
        // A whole strand changed again (ruby set off over a story whose ruby was just cleared).
        undo->fCoveredRuns.whole = std::move(e->before.whole);
    } else if (e->before.runs.size() == 1) {
        undo->fCoveredRuns.runs.push_back(std::move(e->before.runs.front()));  // a character's, in the inline room
    } else {
        undo->fCoveredRuns.runs.swap(e->before.runs);  // swapped, not copied
    }
    return true;
}

std::unique_ptr<PartUndo> RunsUndo::Made(Edit& edit) {
    auto undo = std::make_unique<RunsUndo>(edit.restore, edit.start, edit.length);
    undo->fRuns = std::move(edit.before);
    return undo;
}

bool RunsUndo::Hold(Held* held) const {
    const RunTree::SharedRuns& runs = fRuns.runs;
    *held = {fLength, int64_t(runs.size()), runs.empty() ? 0 : runs.back().length};
    return true;
}

std::unique_ptr<PartUndo> RunsUndo::SplitOff(const Held& held) {
    if (held.covered) {
        if (fCoveredLength <= 0) return nullptr;
        auto edit = std::make_unique<RunsUndo>(fRestore, fCoveredStart, std::exchange(fCoveredLength, 0));
        edit->fRuns = std::exchange(fCoveredRuns, {});
        return edit;
    }
    RunTree::SharedRuns& runs = fRuns.runs;
    if (fRuns.whole || held.length < 0 || held.length > fLength || held.runs < 0 || size_t(held.runs) > runs.size())
        return nullptr;
    auto later = std::make_unique<RunsUndo>(fRestore, fStart + int32_t(held.length), fLength - int32_t(held.length));
    const size_t kept = size_t(held.runs);
    // The last run held may have grown by joining the first one absorbed.
    if (kept > 0 && runs[kept - 1].length > held.last) {
        RunTree::SharedRun& last = runs[kept - 1];
        later->fRuns.runs.push_back({last.length - int32_t(held.last), last.attributes});
        last.length = int32_t(held.last);
    }
    for (size_t i = kept; i < runs.size(); ++i) later->fRuns.runs.push_back(std::move(runs[i]));
    runs.erase(runs.begin() + std::ptrdiff_t(kept), runs.end());
    fLength = int32_t(held.length);
    return later;
}

void RunsUndo::Keep(const Held& held) {
    if (!held.covered) return;
    fCoveredLength = 0;
    fCoveredRuns.whole.reset();
    if (fCoveredRuns.runs.capacity() > 1)
        RunTree::SharedRuns().swap(fCoveredRuns.runs);  // a whole range's room goes too
    else
        fCoveredRuns.runs.clear();
}
