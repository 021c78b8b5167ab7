#include "host/text/detail/RunTree.h"

#include <algorithm>
#include <numeric>

// A B+ tree: leaves hold up to kMax runs side by side, inner nodes up to kMax
// children with the length of each; a node knows its parent and its slot
// there, leaves their neighbours. Finding an index reads a few short arrays,
// and most edits move a few runs inside one leaf.
namespace {
constexpr size_t kMax = 32;
constexpr size_t kFill = 24;  // runs per leaf when a strand is built whole
}  // namespace

struct RunTree::Node {
    Node* parent = nullptr;
    int32_t slot = 0;  // index in the parent's children
    bool leaf = true;
    std::vector<int32_t> lengths;     // per run (leaf) or per child (inner)
    std::vector<AttributeRun> runs;   // leaf
    std::vector<Node*> children;      // inner
    Node* prev = nullptr;             // leaves in text order
    Node* next = nullptr;
};

namespace {

using Node = RunTree::Node;

bool SameAttributes(const AttributeRun& a, const AttributeRun& b) {
    return a.style == b.style && a.overrides == b.overrides;
}

void DeleteTree(Node* n) {
    if (!n) return;
    for (Node* c : n->children) DeleteTree(c);
    delete n;
}

int32_t Sum(const Node* n) { return std::accumulate(n->lengths.begin(), n->lengths.end(), 0); }

void Renumber(Node* inner, size_t from) {
    for (size_t i = from; i < inner->children.size(); ++i) {
        inner->children[i]->parent = inner;
        inner->children[i]->slot = int32_t(i);
    }
}

}  // namespace

RunTree::RunTree() : fRoot(new Node) {}

RunTree::~RunTree() { DeleteTree(fRoot); }

int32_t RunTree::Length() const { return fLength; }
int32_t RunTree::RunCount() const { return fCount; }

RunTree::Place RunTree::Locate(int32_t at) const {
    at = std::clamp(at, 0, std::max(fLength - 1, 0));
    Node* n = fRoot;
    int32_t start = 0;
    if (fFinger) {
        const int32_t span = fFinger->parent ? fFinger->parent->lengths[size_t(fFinger->slot)] : fLength;
        if (at >= fFingerStart && at < fFingerStart + span) {
            n = fFinger;
            start = fFingerStart;
            at -= start;
        }
    }
    for (;;) {
        const int32_t nodeStart = start;
        size_t i = 0;
        const size_t last = n->lengths.empty() ? 0 : n->lengths.size() - 1;
        while (i < last && at >= n->lengths[i]) {
            at -= n->lengths[i];
            start += n->lengths[i];
            ++i;
        }
        if (n->leaf) {
            fFinger = n;
            fFingerStart = nodeStart;
            return {n, i, start};
        }
        n = n->children[i];
    }
}

void RunTree::AddLength(Node* n, int32_t delta) {
    if (n != fFinger) fFinger = nullptr;  // a leaf before it may have changed
    fLength += delta;
    for (; n->parent; n = n->parent) n->parent->lengths[size_t(n->slot)] += delta;
}

void RunTree::SetLength(Node* leaf, size_t i, int32_t length) {
    const int32_t delta = length - leaf->lengths[i];
    leaf->lengths[i] = length;
    leaf->runs[i].length = length;
    AddLength(leaf, delta);
}

void RunTree::InsertRun(Node* leaf, size_t i, AttributeRun run) {
    const int32_t length = run.length;
    leaf->lengths.insert(leaf->lengths.begin() + std::ptrdiff_t(i), length);
    leaf->runs.insert(leaf->runs.begin() + std::ptrdiff_t(i), std::move(run));
    ++fCount;
    AddLength(leaf, length);
    if (leaf->runs.size() > kMax) SplitNode(leaf);
}

AttributeRun RunTree::EraseRun(Node* leaf, size_t i) {
    AttributeRun run = std::move(leaf->runs[i]);
    leaf->runs.erase(leaf->runs.begin() + std::ptrdiff_t(i));
    leaf->lengths.erase(leaf->lengths.begin() + std::ptrdiff_t(i));
    --fCount;
    AddLength(leaf, -run.length);
    if (leaf->runs.empty()) RemoveNode(leaf);
    return run;
}

void RunTree::SplitNode(Node* n) {
    fFinger = nullptr;
    Node* sibling = new Node;
    sibling->leaf = n->leaf;
    const size_t half = n->lengths.size() / 2;
    sibling->lengths.assign(n->lengths.begin() + std::ptrdiff_t(half), n->lengths.end());
    n->lengths.resize(half);
    if (n->leaf) {
        sibling->runs.assign(std::make_move_iterator(n->runs.begin() + std::ptrdiff_t(half)),
                             std::make_move_iterator(n->runs.end()));
        n->runs.resize(half);
        sibling->next = n->next;
        if (n->next) n->next->prev = sibling;
        n->next = sibling;
        sibling->prev = n;
    } else {
        sibling->children.assign(n->children.begin() + std::ptrdiff_t(half), n->children.end());
        n->children.resize(half);
        Renumber(sibling, 0);
    }
    const int32_t moved = Sum(sibling);
    if (!n->parent) {
        Node* root = new Node;
        root->leaf = false;
        root->children = {n, sibling};
        root->lengths = {Sum(n), moved};
        Renumber(root, 0);
        fRoot = root;
        return;
    }
    Node* p = n->parent;
    p->lengths[size_t(n->slot)] -= moved;
    p->lengths.insert(p->lengths.begin() + n->slot + 1, moved);
    p->children.insert(p->children.begin() + n->slot + 1, sibling);
    Renumber(p, size_t(n->slot) + 1);
    if (p->children.size() > kMax) SplitNode(p);
}

void RunTree::RemoveNode(Node* n) {
    fFinger = nullptr;
    Node* p = n->parent;
    if (!p) return;  // the root stays, empty
    if (n->leaf) {
        if (n->prev) n->prev->next = n->next;
        if (n->next) n->next->prev = n->prev;
    }
    p->children.erase(p->children.begin() + n->slot);
    p->lengths.erase(p->lengths.begin() + n->slot);
    Renumber(p, size_t(n->slot));
    delete n;
    if (p->children.empty()) {
        RemoveNode(p);
        return;
    }
    // A root with one child gives way to it.
    while (!fRoot->leaf && fRoot->children.size() == 1) {
        Node* only = fRoot->children.front();
        fRoot->children.clear();
        delete fRoot;
        fRoot = only;
        fRoot->parent = nullptr;
        fRoot->slot = 0;
    }
}

const AttributeRun* RunTree::At(int32_t at, int32_t* start) const {
    if (fCount == 0) return nullptr;
    Place p = Locate(at);
    if (start) *start = p.start;
    return &p.leaf->runs[p.index];
}

void RunTree::Visit(int32_t at, int32_t end, const std::function<bool(int32_t, const AttributeRun&)>& f) const {
    if (at >= fLength || fCount == 0) return;
    Place p = Locate(std::max(at, 0));
    for (Node* leaf = p.leaf; leaf; leaf = leaf->next, p.index = 0) {
        for (size_t i = p.index; i < leaf->runs.size(); ++i) {
            if (p.start >= end || !f(p.start, leaf->runs[i])) return;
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

void RunTree::Assign(const AttributeRuns& given) {
    AttributeRuns runs = given;
    RunEdit::Normalize(runs);
    DeleteTree(fRoot);
    fRoot = nullptr;
    fFinger = nullptr;
    fLength = 0;
    fCount = int32_t(runs.size());
    // Leaves, then each level of inner nodes above them, until one node is left.
    std::vector<Node*> level;
    for (size_t at = 0; at < runs.size() || level.empty(); at += kFill) {
        Node* leaf = new Node;
        for (size_t i = at; i < std::min(at + kFill, runs.size()); ++i) {
            leaf->lengths.push_back(runs[i].length);
            fLength += runs[i].length;
            leaf->runs.push_back(std::move(runs[i]));
        }
        if (!level.empty()) {
            level.back()->next = leaf;
            leaf->prev = level.back();
        }
        level.push_back(leaf);
    }
    while (level.size() > 1) {
        std::vector<Node*> above;
        for (size_t at = 0; at < level.size(); at += kFill) {
            Node* inner = new Node;
            inner->leaf = false;
            for (size_t i = at; i < std::min(at + kFill, level.size()); ++i) {
                inner->children.push_back(level[i]);
                inner->lengths.push_back(Sum(level[i]));
            }
            Renumber(inner, 0);
            above.push_back(inner);
        }
        level = std::move(above);
    }
    fRoot = level.front();
}

void RunTree::Extend(int32_t at, int32_t n) {
    if (n <= 0) return;
    if (fCount == 0) {
        InsertRun(fRoot, 0, AttributeRun{n, kInvalidUID, {}});
        return;
    }
    Place p = Locate(std::max(at - 1, 0));
    SetLength(p.leaf, p.index, p.leaf->lengths[p.index] + n);
}

void RunTree::SplitAt(int32_t at) {
    if (at <= 0 || at >= fLength) return;
    Place p = Locate(at);
    if (p.start == at) return;
    AttributeRun tail = p.leaf->runs[p.index];
    tail.length = p.start + p.leaf->lengths[p.index] - at;
    SetLength(p.leaf, p.index, at - p.start);
    InsertRun(p.leaf, p.index + 1, std::move(tail));
}

void RunTree::JoinAt(int32_t at) {
    if (at <= 0 || at >= fLength) return;
    Place p = Locate(at);
    if (p.start != at) return;
    Node* before = p.index > 0 ? p.leaf : p.leaf->prev;
    if (!before) return;
    const size_t b = p.index > 0 ? p.index - 1 : before->runs.size() - 1;
    if (!SameAttributes(before->runs[b], p.leaf->runs[p.index])) return;
    const int32_t length = p.leaf->lengths[p.index];
    EraseRun(p.leaf, p.index);
    SetLength(before, b, before->lengths[b] + length);
}

void RunTree::InsertAt(int32_t at, AttributeRun run) {
    if (fCount == 0) {
        InsertRun(fRoot, 0, std::move(run));
        return;
    }
    if (at >= fLength) {
        Node* last = Locate(fLength - 1).leaf;
        InsertRun(last, last->runs.size(), std::move(run));
        return;
    }
    Place p = Locate(at);
    InsertRun(p.leaf, p.index, std::move(run));
}

AttributeRuns RunTree::Splice(int32_t at, int32_t n, AttributeRuns with) {
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    SplitAt(at);
    SplitAt(at + n);
    AttributeRuns removed;
    for (int32_t gone = 0; gone < n;) {
        Place p = Locate(at);
        removed.push_back(EraseRun(p.leaf, p.index));
        gone += removed.back().length;
    }
    RunEdit::Normalize(with);
    int32_t put = at;
    for (AttributeRun& r : with) {
        const int32_t length = r.length;
        InsertAt(put, std::move(r));
        put += length;
    }
    JoinAt(put);
    JoinAt(at);
    return removed;
}

bool RunTree::Change(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, AttributeRuns* before) {
    at = std::clamp(at, 0, fLength);
    n = std::clamp(n, 0, fLength - at);
    if (n == 0) return false;
    if (int32_t result = ChangeInsideRun(at, n, change, before); result >= 0) return result > 0;
    SplitAt(at);
    SplitAt(at + n);
    bool changed = false;
    std::vector<int32_t> bounds{at};
    Place p = Locate(at);
    for (Node* leaf = p.leaf; leaf && p.start < at + n; leaf = leaf->next, p.index = 0) {
        for (size_t i = p.index; i < leaf->runs.size() && p.start < at + n; ++i) {
            AttributeRun& run = leaf->runs[i];
            if (before) before->push_back(run);
            AttributeRun next{run.length, run.style, run.overrides};
            change(next);
            if (!SameAttributes(next, run)) {
                run.style = next.style;
                run.overrides = std::move(next.overrides);
                changed = true;
            }
            p.start += leaf->lengths[i];
            bounds.push_back(p.start);
        }
    }
    // Equal neighbours become one run again, also where nothing changed.
    for (auto b = bounds.rbegin(); b != bounds.rend(); ++b) JoinAt(*b);
    if (!changed && before) before->clear();
    return changed;
}

int32_t RunTree::ChangeInsideRun(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change,
                                 AttributeRuns* before) {
    Place p = Locate(at);
    Node* leaf = p.leaf;
    AttributeRun& run = leaf->runs[p.index];
    const int32_t length = leaf->lengths[p.index], offset = at - p.start;
    if (offset + n > length) return -1;
    AttributeRun changed{n, run.style, run.overrides};
    change(changed);
    if (SameAttributes(changed, run)) return 0;
    const bool atStart = offset == 0, atEnd = offset + n == length;
    const AttributeRun* prev = !atStart         ? nullptr
                               : p.index > 0    ? &leaf->runs[p.index - 1]
                               : leaf->prev     ? &leaf->prev->runs.back()
                                                : nullptr;
    const AttributeRun* next = !atEnd                             ? nullptr
                               : p.index + 1 < leaf->runs.size()  ? &leaf->runs[p.index + 1]
                               : leaf->next                       ? &leaf->next->runs.front()
                                                                  : nullptr;
    // Joining a neighbour is left to the general way.
    if ((prev && SameAttributes(*prev, changed)) || (next && SameAttributes(*next, changed))) return -1;
    if (atStart && atEnd) {
        if (before) before->push_back(AttributeRun{n, run.style, std::move(run.overrides)});
        run.style = changed.style;
        run.overrides = std::move(changed.overrides);
        return 1;
    }
    if (before) before->push_back(AttributeRun{n, run.style, run.overrides});
    if (atStart || atEnd) {
        SetLength(leaf, p.index, length - n);
        InsertRun(leaf, atStart ? p.index : p.index + 1, std::move(changed));
        return 1;
    }
    // Strictly inside: head, the changed piece, the tail.
    AttributeRun tail{length - offset - n, run.style, run.overrides};
    SetLength(leaf, p.index, offset);
    InsertRun(leaf, p.index + 1, std::move(changed));
    InsertAt(at + n, std::move(tail));
    return 1;
}
