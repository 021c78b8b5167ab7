#pragma once
// A sequence of pieces (chunks of a story's text) kept in a balanced tree
// (a treap ordered by position), so that finding the piece at a text index,
// cutting the sequence at an index and joining two sequences cost a logarithm
// of the number of pieces. Each node knows the summed length of its subtree.
//
// A node type has `Node* left, *right; uint32_t priority; int32_t length,
// total, leftTotal;` and a traits type with
//   static void Update(Node* n);                 // total, leftTotal (and other sums) from n and its children
//   static Node* CutTail(Node* n, int32_t at);   // n keeps [0, at); a new node holds the rest
// Trees are taken and given as root pointers; an empty tree is null.
#include <cstdint>
#include <utility>
#include <vector>

namespace sumtree {

// Priorities for new nodes: a fixed sequence, so that runs are repeatable.
inline uint32_t NextPriority() {
    static uint32_t state = 2463534242u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

template <class Node>
int32_t Total(const Node* n) {
    return n ? n->total : 0;
}

template <class Traits, class Node>
Node* Merge(Node* a, Node* b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority >= b->priority) {
        a->right = Merge<Traits>(a->right, b);
        Traits::Update(a);
        return a;
    }
    b->left = Merge<Traits>(a, b->left);
    Traits::Update(b);
    return b;
}

// Cuts the tree at the index: l holds [0, at), r the rest; a piece that
// straddles the index is cut in two.
template <class Traits, class Node>
void Split(Node* t, int32_t at, Node*& l, Node*& r) {
    if (!t) {
        l = r = nullptr;
        return;
    }
    const int32_t left = t->leftTotal;
    if (at <= left) {
        Split<Traits>(t->left, at, l, t->left);
        Traits::Update(t);
        r = t;
    } else if (at >= left + t->length) {
        Split<Traits>(t->right, at - left - t->length, t->right, r);
        Traits::Update(t);
        l = t;
    } else {
        Node* tail = Traits::CutTail(t, at - left);
        Node* right = t->right;
        t->right = nullptr;
        Traits::Update(t);
        tail->left = tail->right = nullptr;
        Traits::Update(tail);
        l = t;
        r = Merge<Traits>(tail, right);
    }
}

// The node that holds the index (the last node for an index at or past the
// end), and the index's offset in it; null for an empty tree.
template <class Node>
Node* Find(Node* t, int32_t at, int32_t* offset) {
    if (!t) return nullptr;
    if (at >= t->total) at = t->total - 1;
    if (at < 0) at = 0;
    for (;;) {
        const int32_t left = t->leftTotal;
        if (at < left) {
            t = t->left;
        } else if (at < left + t->length || !t->right) {
            if (offset) *offset = at - left;
            return t;
        } else {
            at -= left + t->length;
            t = t->right;
        }
    }
}

// Changes the node that holds the index in place (f(node, offset) answers
// whether it did) and brings the sums on its path up to date; answers f's
// answer (false for an empty tree).
template <class Traits, class Node, class F>
bool ModifyAt(Node* t, int32_t at, F&& f) {
    if (!t) return false;
    const int32_t left = t->leftTotal;
    bool changed;
    if (at < left)
        changed = ModifyAt<Traits>(t->left, at, f);
    else if (at < left + t->length || !t->right)
        changed = f(t, at - left);
    else
        changed = ModifyAt<Traits>(t->right, at - left - t->length, f);
    if (changed) Traits::Update(t);
    return changed;
}

template <class Node>
Node* First(Node* t) {
    while (t && t->left) t = t->left;
    return t;
}

template <class Node>
Node* Last(Node* t) {
    while (t && t->right) t = t->right;
    return t;
}

// In order from the node that holds the index; f(node, start) answers
// whether to go on.
template <class Node, class F>
void VisitFrom(Node* t, int32_t at, F&& f) {
    std::vector<std::pair<Node*, int32_t>> stack;  // nodes still to visit with their start
    int32_t base = 0;
    while (t) {
        const int32_t left = t->leftTotal;
        if (at < left) {
            stack.push_back({t, base + left});
            t = t->left;
        } else if (at < left + t->length) {
            stack.push_back({t, base + left});
            break;
        } else {
            base += left + t->length;
            at -= left + t->length;
            t = t->right;
        }
    }
    while (!stack.empty()) {
        auto [n, start] = stack.back();
        stack.pop_back();
        if (!f(n, start)) return;
        // Then the leftmost path of the right subtree.
        int32_t s = start + n->length;
        for (Node* c = n->right; c; c = c->left) stack.push_back({c, s + c->leftTotal});
    }
}

// A tree of the nodes in their order, in linear time (a Cartesian tree on
// their priorities).
template <class Traits, class Node>
Node* Build(const std::vector<Node*>& nodes) {
    std::vector<Node*> spine;
    for (Node* n : nodes) {
        n->left = n->right = nullptr;
        Node* last = nullptr;
        while (!spine.empty() && spine.back()->priority < n->priority) {
            last = spine.back();
            spine.pop_back();
            Traits::Update(last);
        }
        n->left = last;
        if (!spine.empty()) spine.back()->right = n;
        spine.push_back(n);
    }
    while (spine.size() > 1) {
        Traits::Update(spine.back());
        spine.pop_back();
    }
    if (spine.empty()) return nullptr;
    Traits::Update(spine.back());
    return spine.back();
}

// Deletes every node.
template <class Node>
void Destroy(Node* t) {
    std::vector<Node*> stack;
    if (t) stack.push_back(t);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->left) stack.push_back(n->left);
        if (n->right) stack.push_back(n->right);
        delete n;
    }
}

}  // namespace sumtree
