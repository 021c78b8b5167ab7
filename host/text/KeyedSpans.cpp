/*
 * Keeps an ordered list of entries, each a key with a span, in a tree that can be searched both by
 * entry number and by summed span. Beside the tree, fKeys holds for each valid key how many
 * entries carry it and which node comes first. Edits split and merge the tree first and then bring
 * fKeys up to date, because deciding which node is first needs positions in the finished tree.
 * Those positions are not stored: they are worked out by climbing parent links, so the links must
 * be right up to the root.
 */
#include "host/text/detail/KeyedSpans.h"

#include <utility>

#include "host/text/detail/SumTree.h"

// Each node is one entry and one position: the tree's lengths count entries,
// its span sums are kept beside them.
struct KeyedSpans::Node {
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
    uint32_t priority = sumtree::NextPriority();
    int32_t length = 1, total = 1, leftTotal = 0;
    // span is the node's own, spans that of its whole subtree, leftSpans that of its left subtree
    // only.
    int32_t span = 0, spans = 0, leftSpans = 0;
    UID key = kInvalidUID;
    explicit Node(const Entry& e) : span(e.span), key(e.key) {}
};

namespace {

using Node = KeyedSpans::Node;

int32_t Spans(const Node* n) { return n ? n->spans : 0; }

struct Traits {
    // Reads the children's sums, so they must be up to date before their parent's. It sets the
    // children's parent links but leaves n's own alone.
    static void Update(Node* n) {
        n->leftTotal = sumtree::Total(n->left);
        n->total = n->leftTotal + 1 + sumtree::Total(n->right);
        n->leftSpans = Spans(n->left);
        n->spans = n->leftSpans + n->span + Spans(n->right);
        if (n->left) n->left->parent = n;
        if (n->right) n->right->parent = n;
    }
    // A node is one position, so no cut ever falls inside one.
    static Node* CutTail(Node*, int32_t) { return nullptr; }
};

// A node that becomes the root may still point to a former parent, and PositionOf would climb on
// into it.
Node* Root(Node* n) {
    if (n) n->parent = nullptr;
    return n;
}

// Counts the nodes to the left while climbing. With 2 nodes in its own left subtree, a right child
// whose parent has 3 on the left is at 2 + 3 + 1 = 6.
int32_t PositionOf(const Node* n) {
    int32_t at = sumtree::Total(n->left);
    for (; n->parent; n = n->parent)
        if (n == n->parent->right) at += sumtree::Total(n->parent->left) + 1;
    return at;
}

template <class F>
void InOrder(Node* t, F&& f) {
    std::vector<Node*> stack;
    while (t || !stack.empty()) {
        for (; t; t = t->left) stack.push_back(t);
        t = stack.back();
        stack.pop_back();
        f(t);
        // Read after the call, so f must not free the node.
        t = t->right;
    }
}

}  // namespace

KeyedSpans::~KeyedSpans() { sumtree::Destroy(fRoot); }

int32_t KeyedSpans::Count() const { return sumtree::Total(fRoot); }

KeyedSpans::Node* KeyedSpans::NodeAt(int32_t n) const {
    return n >= 0 && n < Count() ? sumtree::Find(fRoot, n, nullptr) : nullptr;
}

KeyedSpans::Entry KeyedSpans::At(int32_t n) const {
    const Node* node = NodeAt(n);
    return node ? Entry{node->key, node->span} : Entry{};
}

// Sums the spans before entry n. Count() or more gives the total, a negative n gives 0.
int32_t KeyedSpans::Start(int32_t n) const {
    int32_t sum = 0;
    for (const Node* t = fRoot; t;) {
        if (n < t->leftTotal) {
            t = t->left;
        } else if (n == t->leftTotal) {
            return sum + t->leftSpans;
        } else {
            sum += t->leftSpans + t->span;
            n -= t->leftTotal + 1;
            t = t->right;
        }
    }
    return sum;
}

// An entry covers its start but not its end, so one with span 0 is never found: with spans 3, 0,
// 2, index 2 gives entry 0 and index 3 gives entry 2.
int32_t KeyedSpans::Find(int32_t index) const {
    if (index < 0 || index >= Spans(fRoot)) return -1;
    int32_t at = 0;
    for (const Node* t = fRoot; t;) {
        if (index < t->leftSpans) {
            t = t->left;
        } else if (index < t->leftSpans + t->span) {
            return at + t->leftTotal;
        } else {
            index -= t->leftSpans + t->span;
            at += t->leftTotal + 1;
            t = t->right;
        }
    }
    return -1;
}

int32_t KeyedSpans::FirstOf(UID key) const {
    const auto it = key == kInvalidUID ? fKeys.end() : fKeys.find(key);
    return it == fKeys.end() ? -1 : PositionOf(it->second.first);
}

void KeyedSpans::AddSpan(int32_t n, int32_t delta) {
    if (n < 0 || n >= Count()) return;
    sumtree::ModifyAt<Traits>(fRoot, n, [delta](Node* node, int32_t) {
        node->span += delta;
        return true;
    });
}

// The node must already be linked into the tree under fRoot, since its position is compared with
// that of the key's present first node.
void KeyedSpans::Index(Node* node) {
    if (node->key == kInvalidUID) return;
    auto [it, added] = fKeys.try_emplace(node->key, Keyed{node, 0});
    ++it->second.count;
    if (!added && PositionOf(node) < PositionOf(it->second.first)) it->second.first = node;
}

KeyedSpans::Node* KeyedSpans::FirstAfterLoss(UID key, int32_t at) const {
    // An owner's entries stand together: the next one follows where the lost
    // one stood. Anything else is looked for from the start.
    if (Node* next = NodeAt(at); next && next->key == key) return next;
    // This fallback walks the whole tree, so its cost grows with the number of entries.
    Node* first = nullptr;
    InOrder(fRoot, [&](Node* n) {
        if (!first && n->key == key) first = n;
    });
    return first;
}

void KeyedSpans::SetKey(int32_t n, UID key) {
    Node* node = NodeAt(n);
    if (!node || node->key == key) return;
    if (node->key != kInvalidUID) {
        const auto it = fKeys.find(node->key);
        // Cleared before the search below, which could otherwise find this same node again under
        // its old key.
        const UID old = std::exchange(node->key, kInvalidUID);
        if (--it->second.count == 0)
            fKeys.erase(it);
        else if (it->second.first == node)
            it->second.first = FirstAfterLoss(old, n + 1);
    }
    node->key = key;
    Index(node);
}

void KeyedSpans::Insert(int32_t n, const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    std::vector<Node*> nodes;
    nodes.reserve(entries.size());
    for (const Entry& e : entries) nodes.push_back(new Node(e));
    Node *before = nullptr, *after = nullptr;
    // A negative n appends.
    sumtree::Split<Traits>(fRoot, n < 0 ? Count() : n, before, after);
    fRoot = Root(sumtree::Merge<Traits>(sumtree::Merge<Traits>(before, sumtree::Build<Traits>(nodes)), after));
    // Only now do the new nodes have positions in the whole tree.
    for (Node* node : nodes) Index(node);
}

// Returns the removed entries in order, in the form Insert takes.
std::vector<KeyedSpans::Entry> KeyedSpans::Erase(int32_t first, int32_t count) {
    std::vector<Entry> out;
    if (first < 0 || count <= 0 || first >= Count()) return out;
    Node *before = nullptr, *rest = nullptr, *run = nullptr, *after = nullptr;
    sumtree::Split<Traits>(fRoot, first, before, rest);
    sumtree::Split<Traits>(rest, count, run, after);
    fRoot = Root(sumtree::Merge<Traits>(before, after));
    // Replacements wait until the whole run is counted, as only then is it known whether a key has
    // entries left. Erasing entry 0 of keys A, A, B lowers A's count to 1, and the second A, now
    // at position 0, becomes its first.
    std::vector<UID> lostFirst;  // keys whose first entry went
    InOrder(run, [&](Node* node) {
        out.push_back({node->key, node->span});
        if (node->key == kInvalidUID) return;
        const auto it = fKeys.find(node->key);
        if (it->second.first == node) lostFirst.push_back(node->key);
        if (--it->second.count == 0) fKeys.erase(it);
    });
    for (UID key : lostFirst)
        if (const auto it = fKeys.find(key); it != fKeys.end()) it->second.first = FirstAfterLoss(key, first);
    sumtree::Destroy(run);
    return out;
}

std::vector<KeyedSpans::Entry> KeyedSpans::Entries() const {
    std::vector<Entry> out;
    out.reserve(std::size_t(Count()));
    InOrder(fRoot, [&](Node* node) { out.push_back({node->key, node->span}); });
    return out;
}

void KeyedSpans::Assign(const std::vector<Entry>& entries) {
    sumtree::Destroy(fRoot);
    fRoot = nullptr;
    // The map points at the nodes just destroyed, and Index would follow those pointers during
    // Insert.
    fKeys.clear();
    Insert(0, entries);
}
