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
        const AttrSet* sets[kMax + 1];
        Node* children[kMax + 1];
    };
    Node() {}
};

namespace {

using Node = RunTree::Node;

void DeleteTree(Node* n) {
    if (n->leaf) {
        for (int32_t i = 0; i < n->count; ++i) n->sets[i]->Release();
    } else {
        for (int32_t i = 0; i < n->count; ++i) DeleteTree(n->children[i]);
    }
    delete n;
}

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

// Leaves made run by run in text order, equal neighbours joined: a strand
// built whole.
class LeafBuilder {
public:
    LeafBuilder() = default;
    LeafBuilder(const LeafBuilder&) = delete;
    LeafBuilder& operator=(const LeafBuilder&) = delete;
    ~LeafBuilder() {
        for (Node* leaf : fLeaves) DeleteTree(leaf);
    }
    // Takes over the caller's reference to the set.
    void Add(int32_t length, const AttrSet* set) {
        Node* leaf = fLeaves.empty() ? nullptr : fLeaves.back();
        fLength += length;
        if (leaf && leaf->sets[leaf->count - 1] == set) {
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
        leaf->sets[leaf->count++] = set;
        ++fCount;
    }
    int32_t Length() const { return fLength; }
    int32_t Count() const { return fCount; }
    std::vector<Node*> TakeLeaves() { return std::exchange(fLeaves, {}); }

private:
    std::vector<Node*> fLeaves;
    int32_t fLength = 0, fCount = 0;
};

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
    size_t Home(const AttrSet* set) const {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(set)) * 0x9E3779B97F4A7C15ull) >> 32) & (fSlots.size() - 1);
    }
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

RunTree::RunTree() : fRoot(new Node) {}

RunTree::~RunTree() { DeleteTree(fRoot); }

void RunTree::Clear() {
    DeleteTree(fRoot);
    fRoot = new Node;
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

void RunTree::InsertRun(Node* leaf, int32_t i, int32_t length, const AttrSet* set) {
    OpenAt(leaf->lengths, leaf->count, i);
    OpenAt(leaf->sets, leaf->count, i);
    leaf->lengths[i] = length;
    leaf->sets[i] = set;
    ++leaf->count;
    ++fCount;
    AddLength(leaf, length);
    if (leaf->count > kMax) SplitNode(leaf, i);
}

const AttrSet* RunTree::EraseRun(Node* leaf, int32_t i) {
    const AttrSet* set = leaf->sets[i];
    const int32_t length = leaf->lengths[i];
    CloseAt(leaf->lengths, leaf->count, i);
    CloseAt(leaf->sets, leaf->count, i);
    --leaf->count;
    --fCount;
    AddLength(leaf, -length);
    if (leaf->count == 0) RemoveNode(leaf);
    return set;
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
        std::memcpy(sibling->sets, n->sets + half, sizeof(const AttrSet*) * size_t(sibling->count));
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
    return p.leaf->sets[p.index];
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
            if (leaf->sets[i] != shown) {
                shown = leaf->sets[i];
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
        for (int32_t i = 0; i < leaf->count; ++i) out.push_back({leaf->lengths[i], AttrSetRef::Share(leaf->sets[i])});
    return out;
}

void RunTree::Build(std::vector<std::pair<int32_t, const AttrSet*>> runs) {
    LeafBuilder built;
    for (const auto& [length, set] : runs) built.Add(length, set);
    const int32_t length = built.Length(), count = built.Count();
    Take(built.TakeLeaves(), length, count);
}

void RunTree::Take(std::vector<Node*> level, int32_t length, int32_t count) {
    DeleteTree(fRoot);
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
                UID style = leaf->sets[i]->Style();
                s->XferInt32(length);
                s->XferUID(style);
                // A writing stream only reads the map.
                XferAttrMap(s, const_cast<TextAttrMap&>(leaf->sets[i]->Overrides()));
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
    if (fCount == 0) {
        InsertRun(fRoot, 0, n, AttrSet::Plain());
        return;
    }
    Place p = Locate(std::max(at - 1, 0));
    // Marks stay on the characters they were given to.
    if (const AttrSet* unmarked = AttrSet::Unmarked(p.leaf->sets[p.index])) {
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
    const AttrSet* set = p.leaf->sets[p.index];
    Grow(p.leaf, p.index, -tail);
    set->AddRef();
    InsertRun(p.leaf, p.index + 1, tail, set);
}

void RunTree::JoinAt(int32_t at) {
    if (at <= 0 || at >= fLength) return;
    Place p = Locate(at);
    if (p.start != at) return;
    Node* before = p.index > 0 ? p.leaf : p.leaf->prev;
    if (!before) return;
    const int32_t b = p.index > 0 ? p.index - 1 : before->count - 1;
    if (before->sets[b] != p.leaf->sets[p.index]) return;
    const int32_t length = p.leaf->lengths[p.index];
    Grow(before, b, length);
    RemoveRun(p.leaf, p.index);
}

void RunTree::InsertAt(int32_t at, int32_t length, const AttrSet* set) {
    if (fCount == 0) {
        InsertRun(fRoot, 0, length, set);
        return;
    }
    if (at >= fLength) {
        Node* last = Locate(fLength - 1).leaf;
        InsertRun(last, last->count, length, set);
        return;
    }
    Place p = Locate(at);
    InsertRun(p.leaf, p.index, length, set);
}

void RunTree::Remove(int32_t at, int32_t n, SharedRuns* out) {
    SplitAt(at);
    SplitAt(at + n);
    for (int32_t gone = 0; gone < n;) {
        Place p = Locate(at);
        const int32_t length = p.leaf->lengths[p.index];
        const AttrSet* set = EraseRun(p.leaf, p.index);
        if (out)
            out->push_back({length, AttrSetRef::Adopt(set)});
        else
            set->Release();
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
            last->AddRef();
            InsertAt(put, r.length, last);
        }
        put += r.length;
    }
    JoinAt(put);
    JoinAt(at);
}

AttributeRuns RunTree::Splice(int32_t at, int32_t n, AttributeRuns with) {
    DropViews();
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
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    SharedRuns removed;
    Remove(at, n, &removed);
    JoinAt(at);
    return removed;
}

void RunTree::Put(int32_t at, int32_t n, std::span<const SharedRun> with) {
    DropViews();
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    // One run's attributes back over a piece of one run (the undo of a change
    // a character at a time): no run taken out and put back.
    if (with.size() == 1 && with.front().length == n && n > 0) {
        Place p = Locate(at);
        if (at - p.start + n <= p.leaf->lengths[p.index]) {
            const AttrSet* to = with.front().attributes.get();
            if (to != p.leaf->sets[p.index]) {
                to->AddRef();
                SetInside(p, at, n, to);
            }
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

inline void RunTree::Divide(Node* leaf, int32_t i, int32_t n, bool head, const AttrSet* set) {
    const int32_t at = head ? i : i + 1;
    OpenAt(leaf->lengths, leaf->count, at);
    OpenAt(leaf->sets, leaf->count, at);
    leaf->lengths[at] = n;
    leaf->sets[at] = set;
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
    leaf->sets[from]->Release();
    CloseAt(leaf->lengths, leaf->count, from);
    CloseAt(leaf->sets, leaf->count, from);
    --leaf->count;
    --fCount;
}

void RunTree::SetInside(Place p, int32_t at, int32_t n, const AttrSet* to) {
    Node* leaf = p.leaf;
    const int32_t i = p.index;
    const int32_t length = leaf->lengths[i], offset = at - p.start;
    const AttrSet* from = leaf->sets[i];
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
    const bool joinPrev = prevLeaf && prevLeaf->sets[prevIndex] == to;
    const bool joinNext = nextLeaf && nextLeaf->sets[nextIndex] == to;
    if (joinPrev || joinNext) to->Release();  // the neighbour holds it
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
            leaf->sets[i] = to;
            from->Release();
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
        from->AddRef();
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
    if constexpr (kOnce)
        if (before && before->empty() && at == 0 && n == fLength && fCount > 1) return ChangeAll(transform, before);
    Place p = Locate(at);
    if (at - p.start + n <= p.leaf->lengths[p.index]) {
        // Inside one run (a character at a time).
        const AttrSet* from = p.leaf->sets[p.index];
        const AttrSet* to = transform(from, n);
        if (to == from) {
            to->Release();
            return false;
        }
        if (before) before->runs.push_back({n, AttrSetRef::Share(from)});
        SetInside(p, at, n, to);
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
            const AttrSet* from = leaf->sets[i];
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
                leaf->sets[i] = to;
                changed = true;
                // The run's reference passes to the undo: a million runs'
                // sets, all over memory, are not touched.
                if (before)
                    before->runs.push_back({length, AttrSetRef::Adopt(from)});
                else
                    from->Release();
            } else if (before) {
                before->runs.push_back({length, AttrSetRef::Share(from)});
            }
            p.start += length;
        }
        JoinInLeaf(leaf);
        if (done && done->sets[done->count - 1] == leaf->sets[0]) seams.push_back(leafStart);
    }
    seams.push_back(at + n);
    for (auto b = seams.rbegin(); b != seams.rend(); ++b) JoinAt(*b);
    if (!changed && before) before->runs.clear();
    return changed;
}

template <class Transform>
bool RunTree::ChangeAll(Transform& transform, Before* before) {
    // Done in place. Each run's length and set as they were go to the undo
    // packed; the references move at the end, a set at a time, so that a
    // million runs' sets are not each touched.
    struct Packing {
        uint32_t index = 0;    // of the set in the undo's table
        uint32_t changed = 0;  // runs that had the set
    };
    auto whole = std::make_unique<WholeRuns>();
    whole->runs.reserve(size_t(fCount));
    KnownChanges<Packing> known;
    bool changed = false, joins = false;
    // Neighbours were unequal: where two are equal now, they join.
    const AttrSet* last = nullptr;
    for (Node* leaf = Locate(0).leaf; leaf; leaf = leaf->next) {
        Prefetch(leaf->next);
        for (int32_t i = 0; i < leaf->count; ++i) {
            const AttrSet* from = leaf->sets[i];
            const AttrSet* to = known.Find(from);
            if (!to) {
                to = known.Add(from, transform(from, leaf->lengths[i]));
                known.Found().index = uint32_t(whole->sets.size());
                whole->sets.push_back(AttrSetRef::Share(from));
            }
            Packing& p = known.Found();
            whole->runs.push_back({leaf->lengths[i], p.index});
            if (to != from) {
                leaf->sets[i] = to;
                ++p.changed;
                changed = true;
            }
            joins = joins || to == last;
            last = to;
        }
    }
    if (!changed) return false;
    known.Each([](const AttrSet* from, const AttrSet* to, Packing& p) {
        to->AddRefs(p.changed);
        from->Release(p.changed);
    });
    before->whole = std::move(whole);
    fHint.leaf = nullptr;
    if (joins) {
        std::vector<int32_t> seams;
        int32_t start = 0;
        for (Node* leaf = Locate(0).leaf; leaf; leaf = leaf->next) {
            JoinInLeaf(leaf);
            if (leaf->prev && leaf->prev->sets[leaf->prev->count - 1] == leaf->sets[0]) seams.push_back(start);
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
        if (leaf->sets[i] == leaf->sets[kept]) {
            leaf->lengths[kept] += leaf->lengths[i];
            leaf->sets[i]->Release();
        } else {
            ++kept;
            leaf->lengths[kept] = leaf->lengths[i];
            leaf->sets[kept] = leaf->sets[i];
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
    return n <= l->lengths[fHint.index] ? l->sets[fHint.index] : nullptr;
}

bool RunTree::SetHead(int32_t n, const AttrSet* to, Before* before) {
    const Place p = fHint;
    Node* leaf = p.leaf;
    const int32_t i = p.index;
    const AttrSet* from = leaf->sets[i];
    if (to == from) {
        to->Release();
        return false;
    }
    DropViews();
    if (before) before->runs.push_back({n, AttrSetRef::Share(from)});
    const AttrSet* prev = i > 0 ? leaf->sets[i - 1] : leaf->prev ? leaf->prev->sets[leaf->prev->count - 1] : nullptr;
    if (prev == to) {
        // Taken into the run before it.
        SetInside(p, p.start, n, to);
        return true;
    }
    if (n == leaf->lengths[i]) {
        // The whole run (a character with a run of its own, as each has after
        // per-character ruby): it takes the set unless the run after it has
        // it. The hint stays on it; the next change finds the run after it.
        const AttrSet* next = i + 1 < leaf->count ? leaf->sets[i + 1] : leaf->next ? leaf->next->sets[0] : nullptr;
        if (next == to) {
            SetInside(p, p.start, n, to);
        } else {
            leaf->sets[i] = to;
            from->Release();
        }
        return true;
    }
    Divide(leaf, i, n, true, to);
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
    if (const WholeRuns* whole = kept.whole.get())
        for (const auto& [length, index] : whole->runs) add(length, whole->sets[index].get());
    else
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
    if (undo->fCoveredLength > 0 || e->length <= 0 || e->start < undo->fStart ||
        e->start + e->length > undo->fStart + undo->fLength)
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
