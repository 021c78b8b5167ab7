/*
 * Keeps a text as a tree of UTF-16 chunks, so that edits and lookups by index walk down the tree
 * instead of passing over the text. Nodes carry sums of characters, of paragraph ends (u'\r') and
 * of anchor characters; lookups steer by them, taking off what they pass on the left. Insert and
 * Erase first try to change one chunk in place, and when it refuses they split the tree at the
 * index and merge it again. Traits tells the sumtree functions how to keep the sums and cut a
 * chunk.
 */
#include "host/text/detail/TextRope.h"

#include <algorithm>
#include <vector>

#include "host/text/ITextModel.h"
#include "host/text/detail/SumTree.h"

namespace {
constexpr int32_t kChunk = 4096;  // a chunk never grows past this in place
// A text of 7000 characters becomes chunks of 3072, 3072 and 856; a chunk of 3072 can then take
// 1024 more in place.
constexpr int32_t kFill = 3072;   // chunks are built this full, leaving room to type

int32_t CountBreaks(std::u16string_view s) { return int32_t(std::count(s.begin(), s.end(), u'\r')); }
// Written so that the compiler counts many characters at a time: a story
// of many footnotes asks for the anchors before an index at every edit.
int32_t CountObjects(std::u16string_view s) {
    int32_t n = 0;
    for (char16_t c : s) n += int32_t(c == kTextChar_ObjectReplacement) + int32_t(c == kTextChar_FootnoteMarker);
    return n;
}
}  // namespace

struct TextRope::Node {
    Node* left = nullptr;
    Node* right = nullptr;
    uint32_t priority = sumtree::NextPriority();
    // In each trio the first counts this chunk's own text, the second the whole subtree, the third
    // the left subtree. A descent can then choose its side without touching the left child.
    int32_t length = 0, total = 0, leftTotal = 0;
    int32_t breaks = 0, totalBreaks = 0, leftBreaks = 0;
    int32_t objects = 0, totalObjects = 0, leftObjects = 0;
    // Must stay declared after the counts: members are initialised in declaration order, and the
    // counts read t before it is moved from here.
    std::u16string text;
    explicit Node(std::u16string t)
        : length(int32_t(t.size())), breaks(CountBreaks(t)), objects(CountObjects(t)), text(std::move(t)) {}
};

namespace {

using Node = TextRope::Node;

int32_t Breaks(const Node* n) { return n ? n->totalBreaks : 0; }
int32_t Objects(const Node* n) { return n ? n->totalObjects : 0; }

struct Traits {
    // Works from the children's sums, so after a change below, nodes must be updated from the
    // bottom up.
    static void Update(Node* n) {
        n->leftTotal = sumtree::Total(n->left);
        n->leftBreaks = Breaks(n->left);
        n->total = n->leftTotal + n->length + sumtree::Total(n->right);
        n->totalBreaks = n->leftBreaks + n->breaks + Breaks(n->right);
        n->leftObjects = Objects(n->left);
        n->totalObjects = n->leftObjects + n->objects + Objects(n->right);
    }
    // The new node counts its own text, and subtracting those counts spares a scan of the part
    // that stays. The subtree sums are not touched here and need an Update afterwards.
    static Node* CutTail(Node* n, int32_t at) {
        Node* tail = new Node(n->text.substr(size_t(at)));
        n->text.resize(size_t(at));
        n->length = at;
        n->breaks -= tail->breaks;
        n->objects -= tail->objects;
        return tail;
    }
};

Node* BuildChunks(std::u16string_view text) {
    std::vector<Node*> nodes;
    for (size_t at = 0; at < text.size(); at += kFill)
        nodes.push_back(new Node(std::u16string(text.substr(at, kFill))));
    return sumtree::Build<Traits>(nodes);
}

}  // namespace

TextRope::~TextRope() { sumtree::Destroy(fRoot); }

TextRope& TextRope::operator=(TextRope&& other) noexcept {
    if (this != &other) {
        sumtree::Destroy(fRoot);
        fRoot = other.fRoot;
        other.fRoot = nullptr;
    }
    return *this;
}

int32_t TextRope::Length() const { return sumtree::Total(fRoot); }
int32_t TextRope::BreakCount() const { return Breaks(fRoot); }

void TextRope::Assign(std::u16string_view text) {
    // The old chunks are freed before the new ones are built, so text must not be a view into this
    // rope.
    sumtree::Destroy(fRoot);
    fRoot = BuildChunks(text);
}

void TextRope::Insert(int32_t at, std::u16string_view text) {
    if (text.empty()) return;
    at = std::clamp(at, 0, Length());
    const int32_t n = int32_t(text.size());
    // Small insertions go into the chunk that holds the character before,
    // found and changed in one walk down.
    const bool inPlace = sumtree::ModifyAt<Traits>(fRoot, std::max(at - 1, 0), [&](Node* c, int32_t off) {
        // Refusing has to come before any change, because the same text is then inserted by the
        // split below.
        if (c->length + n > kChunk) return false;
        // The walk looked up the character before at, so the text goes one past it: with a first
        // chunk of 3072 and at = 3072, off is 3071 and the text is appended to that chunk. At 0 it
        // goes to the front.
        c->text.insert(size_t(at > 0 ? off + 1 : 0), text);
        c->length += n;
        c->breaks += CountBreaks(text);
        c->objects += CountObjects(text);
        return true;
    });
    if (inPlace) return;
    Node *l = nullptr, *r = nullptr;
    sumtree::Split<Traits>(fRoot, at, l, r);
    fRoot = sumtree::Merge<Traits>(sumtree::Merge<Traits>(l, BuildChunks(text)), r);
}

std::u16string TextRope::Erase(int32_t at, int32_t n) {
    at = std::clamp(at, 0, Length());
    n = std::clamp(n, 0, Length() - at);
    if (n == 0) return {};
    std::u16string out;
    // Within one chunk (and not all of it): changed in place in one walk down.
    const bool inPlace = sumtree::ModifyAt<Traits>(fRoot, at, [&](Node* c, int32_t off) {
        // Erasing a whole chunk is refused too, so that no empty node is left in the tree; the
        // split path drops the node instead.
        if (off + n > c->length || n >= c->length) return false;
        out = c->text.substr(size_t(off), size_t(n));
        c->text.erase(size_t(off), size_t(n));
        c->length -= n;
        c->breaks -= CountBreaks(out);
        c->objects -= CountObjects(out);
        return true;
    });
    if (inPlace) return out;
    Node *l = nullptr, *rest = nullptr, *mid = nullptr, *r = nullptr;
    sumtree::Split<Traits>(fRoot, at, l, rest);
    sumtree::Split<Traits>(rest, n, mid, r);
    out.reserve(size_t(n));
    sumtree::VisitFrom(mid, 0, [&](Node* c, int32_t) {
        out += c->text;
        return true;
    });
    sumtree::Destroy(mid);
    fRoot = sumtree::Merge<Traits>(l, r);
    return out;
}

std::u16string TextRope::Read(int32_t at, int32_t n) const {
    at = std::clamp(at, 0, Length());
    n = std::clamp(n, 0, Length() - at);
    std::u16string out;
    if (n == 0) return out;
    out.reserve(size_t(n));
    sumtree::VisitFrom(fRoot, at, [&](Node* c, int32_t start) {
        // Nonzero only when the read starts inside a chunk. Reading 5 characters at 3070 over
        // chunks of 3072 takes 2 from offset 3070, then 3 from offset 0 of the next.
        const int32_t from = std::max(at - start, 0);
        const int32_t take = std::min(c->length - from, n - int32_t(out.size()));
        out.append(c->text, size_t(from), size_t(take));
        return int32_t(out.size()) < n;
    });
    return out;
}

char16_t TextRope::At(int32_t at) const {
    if (at < 0 || at >= Length()) return 0;
    int32_t offset = 0;
    Node* c = sumtree::Find(fRoot, at, &offset);
    return c->text[size_t(offset)];
}

// k counts from 0, and -1 means there is no such paragraph end. Going right, k loses the breaks
// passed and base gains the characters passed. With leftBreaks 3 and breaks 2, k = 4 stops at this
// node with want = 1 and is found by the scan from the back.
int32_t TextRope::NthBreak(int32_t k) const {
    if (k < 0) return -1;
    int32_t base = 0;
    for (const Node* t = fRoot; t;) {
        const int32_t before = t->leftBreaks;
        if (k < before) {
            t = t->left;
        } else if (k < before + t->breaks) {
            const int32_t start = base + t->leftTotal;
            const int32_t want = k - before;  // in this chunk, from 0
            if (want < t->breaks - want) {
                for (size_t i = 0, seen = 0; i < t->text.size(); ++i)
                    if (t->text[i] == u'\r' && int32_t(seen++) == want) return start + int32_t(i);
            } else {
                // Nearer the chunk's end: count back from there.
                for (size_t i = t->text.size(), seen = size_t(t->breaks); i-- > 0;)
                    if (t->text[i] == u'\r' && int32_t(--seen) == want) return start + int32_t(i);
            }
            return -1;
        } else {
            k -= before + t->breaks;
            base += t->leftTotal + t->length;
            t = t->right;
        }
    }
    return -1;
}

namespace {

// The chunk that holds the index, with its start and the paragraph ends before it.
const Node* Holder(const Node* t, int32_t at, int32_t& start, int32_t& breaks) {
    // An index past the end settles in the rightmost chunk, as the walk stops where there is no
    // right child. For an index of 0 or more, nullptr means an empty tree.
    start = breaks = 0;
    while (t) {
        const int32_t left = t->leftTotal;
        if (at < left) {
            t = t->left;
        } else if (at < left + t->length || !t->right) {
            start += left;
            breaks += t->leftBreaks;
            return t;
        } else {
            start += left + t->length;
            breaks += t->leftBreaks + t->breaks;
            at -= left + t->length;
            t = t->right;
        }
    }
    return nullptr;
}

}  // namespace

// Sets before to the last paragraph end below at and from to the first one at or after it, each -1
// if there is none. NthBreak is needed only when the wanted end lies outside the chunk found.
void TextRope::BreaksAround(int32_t at, int32_t* before, int32_t* from) const {
    *before = *from = -1;
    if (Length() == 0) return;
    at = std::clamp(at, 0, Length());
    int32_t start = 0, breaks = 0;
    const Node* c = Holder(fRoot, std::min(at, Length() - 1), start, breaks);
    const std::u16string_view text(c->text);
    const int32_t in = at - start;  // may be the chunk's end when at is the text's end
    const size_t back = in > 0 ? text.substr(0, size_t(in)).rfind(u'\r') : std::u16string_view::npos;
    *before = back != std::u16string_view::npos ? start + int32_t(back) : breaks > 0 ? NthBreak(breaks - 1) : -1;
    const size_t ahead = size_t(in) < text.size() ? text.find(u'\r', size_t(in)) : std::u16string_view::npos;
    *from = ahead != std::u16string_view::npos ? start + int32_t(ahead) : NthBreak(breaks + c->breaks);
}

int32_t TextRope::ObjectCount() const { return Objects(fRoot); }

// Counts the anchors at indices below at. An at of 0 or less gives 0, and one past the end gives
// the full count.
int32_t TextRope::ObjectsBefore(int32_t at) const {
    int32_t count = 0;
    for (const Node* t = fRoot; t && at > 0;) {
        if (at <= t->leftTotal) {
            t = t->left;
        } else if (at <= t->leftTotal + t->length) {
            const int32_t in = at - t->leftTotal;
            count += t->leftObjects;
            if (t->objects == 0) return count;
            // Counted from the nearer end of the chunk.
            const std::u16string_view text(t->text);
            return count + (in <= t->length / 2 ? CountObjects(text.substr(0, size_t(in)))
                                                : t->objects - CountObjects(text.substr(size_t(in))));
        } else {
            count += t->leftObjects + t->objects;
            at -= t->leftTotal + t->length;
            t = t->right;
        }
    }
    return count;
}

// The same walk as NthBreak, on anchor counts. IsAnchorCharacter has to accept exactly the
// characters CountObjects counts; otherwise the scan would miss the anchor in the chunk the walk
// picked.
int32_t TextRope::NthObject(int32_t k) const {
    if (k < 0) return -1;
    int32_t base = 0;
    for (const Node* t = fRoot; t;) {
        if (k < t->leftObjects) {
            t = t->left;
        } else if (k < t->leftObjects + t->objects) {
            const int32_t start = base + t->leftTotal;
            const int32_t want = k - t->leftObjects;  // in this chunk, from 0
            if (want < t->objects - want) {
                for (size_t i = 0, seen = 0; i < t->text.size(); ++i)
                    if (IsAnchorCharacter(t->text[i]) && int32_t(seen++) == want) return start + int32_t(i);
            } else {
                // Nearer the chunk's end: count back from there.
                for (size_t i = t->text.size(), seen = size_t(t->objects); i-- > 0;)
                    if (IsAnchorCharacter(t->text[i]) && int32_t(--seen) == want) return start + int32_t(i);
            }
            return -1;
        } else {
            k -= t->leftObjects + t->objects;
            base += t->leftTotal + t->length;
            t = t->right;
        }
    }
    return -1;
}
