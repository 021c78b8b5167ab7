#include "host/text/RunTree.h"

#include <algorithm>

#include "host/text/SumTree.h"

struct RunTree::Node {
    Node* left = nullptr;
    Node* right = nullptr;
    uint32_t priority = sumtree::NextPriority();
    int32_t length = 0, total = 0;
    int32_t count = 1;  // runs in the subtree
    AttributeRun run;
    explicit Node(AttributeRun r) : length(r.length), run(std::move(r)) {}
};

namespace {

using Node = RunTree::Node;

int32_t Count(const Node* n) { return n ? n->count : 0; }

struct Traits {
    static void Update(Node* n) {
        n->total = sumtree::Total(n->left) + n->length + sumtree::Total(n->right);
        n->count = Count(n->left) + 1 + Count(n->right);
    }
    static Node* CutTail(Node* n, int32_t at) {
        AttributeRun tail = n->run;
        tail.length = n->length - at;
        n->run.length = n->length = at;
        return new Node(std::move(tail));
    }
};

bool SameAttributes(const AttributeRun& a, const AttributeRun& b) {
    return a.style == b.style && a.overrides == b.overrides;
}

void Grow(Node* n, int32_t by) {
    n->length += by;
    n->run.length = n->length;
}

// Joins two trees, making one run of the runs that meet when they are equal.
Node* Join(Node* a, Node* b) {
    Node* last = sumtree::Last(a);
    Node* first = sumtree::First(b);
    if (last && first && SameAttributes(last->run, first->run)) {
        const int32_t by = first->length;
        Node *drop = nullptr, *rest = nullptr;
        sumtree::Split<Traits>(b, by, drop, rest);
        sumtree::Destroy(drop);
        sumtree::ModifyAt<Traits>(a, sumtree::Total(a) - 1, [by](Node* n, int32_t) { Grow(n, by); });
        b = rest;
    }
    return sumtree::Merge<Traits>(a, b);
}

Node* BuildRuns(AttributeRuns runs) {
    RunEdit::Normalize(runs);
    std::vector<Node*> nodes;
    nodes.reserve(runs.size());
    for (AttributeRun& r : runs) nodes.push_back(new Node(std::move(r)));
    return sumtree::Build<Traits>(nodes);
}

}  // namespace

RunTree::~RunTree() { sumtree::Destroy(fRoot); }

int32_t RunTree::Length() const { return sumtree::Total(fRoot); }
int32_t RunTree::RunCount() const { return Count(fRoot); }

const AttributeRun* RunTree::At(int32_t at, int32_t* start) const {
    int32_t offset = 0;
    Node* n = sumtree::Find(fRoot, std::max(at, 0), &offset);
    if (!n) return nullptr;
    if (start) *start = std::clamp(at, 0, Length() - 1) - offset;
    return &n->run;
}

void RunTree::Visit(int32_t at, int32_t end, const std::function<bool(int32_t, const AttributeRun&)>& f) const {
    sumtree::VisitFrom(fRoot, std::max(at, 0), [&](Node* n, int32_t start) {
        if (start >= end) return false;
        return f(start, n->run);
    });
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

void RunTree::Assign(const AttributeRuns& runs) {
    sumtree::Destroy(fRoot);
    fRoot = BuildRuns(runs);
}

void RunTree::Extend(int32_t at, int32_t n) {
    if (n <= 0) return;
    if (!fRoot) {
        fRoot = new Node(AttributeRun{n, kInvalidUID, {}});
        return;
    }
    sumtree::ModifyAt<Traits>(fRoot, std::max(at - 1, 0), [n](Node* r, int32_t) { Grow(r, n); });
}

AttributeRuns RunTree::Splice(int32_t at, int32_t n, AttributeRuns with) {
    at = std::clamp(at, 0, Length());
    n = std::clamp(n, 0, Length() - at);
    Node *l = nullptr, *rest = nullptr, *mid = nullptr, *r = nullptr;
    sumtree::Split<Traits>(fRoot, at, l, rest);
    sumtree::Split<Traits>(rest, n, mid, r);
    AttributeRuns out;
    out.reserve(size_t(Count(mid)));
    sumtree::VisitFrom(mid, 0, [&](Node* node, int32_t) {
        out.push_back(std::move(node->run));
        return true;
    });
    sumtree::Destroy(mid);
    fRoot = Join(Join(l, BuildRuns(std::move(with))), r);
    return out;
}
