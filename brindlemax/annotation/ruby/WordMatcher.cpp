/*
 * Builds a trie of the kana-folded words in the constructor, turns it into an automaton with
 * failure links, and answers exact lookups and whole-text searches from the same tables. Child is
 * the way along the edges for all of them, and its 0 means there is no edge. Words and text both
 * pass through Fold first, so they meet in one form. Find keeps its progress in the mutable
 * fLastEnd, so one matcher must not run two Finds at once, nor may a callback start another on it.
 */
#include "brindlemax/annotation/ruby/WordMatcher.h"

#include <algorithm>

namespace {

// Katakana as the hiragana it stands for.
char16_t Fold(char16_t u) { return u >= 0x30A1 && u <= 0x30F6 ? char16_t(u - 0x60) : u; }

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

WordMatcher::WordMatcher(const std::vector<std::u16string_view>& words)
    : WordMatcher(words.size(), [&words](size_t i) { return words[i]; }) {}

// The words are read twice, so word(i) must give the same units both times. The view of one word
// is also still read after the next has been fetched, so it must outlive that call.
WordMatcher::WordMatcher(size_t count, const std::function<std::u16string_view(size_t)>& word) {
    // A word makes at most one node per unit after what it shares with the
    // word before it: the edges are at most that many, in a table twice as large.
    size_t bound = 0;
    std::u16string_view previous;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view w = word(i);
        size_t shared = 0;
        while (shared < w.size() && shared < previous.size() && Fold(w[shared]) == Fold(previous[shared])) ++shared;
        // "abc" then "abd" count 3 + 1 = 4, just the nodes they need. Unsorted words only raise
        // the bound above the nodes made, never below.
        bound += w.size() - shared;
        previous = w;
    }
    // The free slots also end the probing: Child and the insertion below both run until they meet
    // one.
    fEdges.resize(std::max<size_t>(16, 2 * bound));
    fFirstWord.reserve(bound + 1);
    fFirstWord.push_back(-1);  // the root
    fWordLength.assign(count, 0);
    fNextWord.assign(count, -1);
    fLastEnd.assign(count, 0);
    // Each node's unit, and its parent in fFail until its failure link replaces it.
    std::vector<char16_t> unitOf{0};
    unitOf.reserve(bound + 1);
    fFail.reserve(bound + 1);
    fFail.push_back(0);
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view w = word(i);
        if (w.empty()) continue;
        int32_t node = 0;
        for (char16_t u : w) {
            const char16_t c = Fold(u);
            int32_t child = Child(node, c);
            if (!child) {
                child = int32_t(fFirstWord.size());
                fFirstWord.push_back(-1);
                unitOf.push_back(c);
                fFail.push_back(node);
                size_t s = Slot(node, c);
                while (fEdges[s].child) s = s + 1 == fEdges.size() ? 0 : s + 1;
                fEdges[s] = {node, child, c};
            }
            node = child;
        }
        fWordLength[i] = int32_t(w.size());
        // The word goes to the front of its node's list, so among words that fold alike the last
        // given is offered first.
        fNextWord[i] = fFirstWord[size_t(node)];
        fFirstWord[size_t(node)] = int32_t(i);
    }
    // The failure and output links, shallower nodes first (a node's links are
    // shallower than it). The nodes in order of depth, by counting: a parent
    // is made before its children, so depths come in one pass, kept in
    // fOutput until the links replace them.
    const size_t nodes = fFirstWord.size();
    fOutput.assign(nodes, 0);
    int32_t deepest = 0;
    for (size_t v = 1; v < nodes; ++v) {
        fOutput[v] = fOutput[size_t(fFail[v])] + 1;
        deepest = std::max(deepest, fOutput[v]);
    }
    std::vector<int32_t> order(nodes);
    {
        // A counting sort. For depths 0, 1, 2, 1 the starts become 0, 1, 3 and the order 0, 1, 3,
        // 2; the deepest level needs no count, as no level starts after it.
        std::vector<int32_t> next(size_t(deepest) + 1, 0);  // per depth: where its next node goes
        for (size_t v = 0; v < nodes; ++v)
            if (size_t(fOutput[v]) < size_t(deepest)) ++next[size_t(fOutput[v]) + 1];
        for (size_t d = 1; d < next.size(); ++d) next[d] += next[d - 1];
        for (size_t v = 0; v < nodes; ++v) order[size_t(next[size_t(fOutput[v])]++)] = int32_t(v);
    }
    for (const int32_t v : order) {
        if (v == 0) continue;
        const int32_t parent = fFail[size_t(v)];
        int32_t link = 0;
        // A child of the root keeps link 0. Searching from the root would find the node itself,
        // and Find would then circle on it forever.
        if (parent != 0) {
            const char16_t c = unitOf[size_t(v)];
            int32_t f = fFail[size_t(parent)];
            link = Child(f, c);
            while (!link && f) {
                f = fFail[size_t(f)];
                link = Child(f, c);
            }
        }
        fFail[size_t(v)] = link;
        fOutput[size_t(v)] = fFirstWord[size_t(link)] >= 0 ? link : fOutput[size_t(link)];
    }
}

size_t WordMatcher::Slot(int32_t node, char16_t unit) const {
    const uint64_t hash = ((uint64_t(uint32_t(node)) << 16) | unit) * 0x9E3779B97F4A7C15ull;
    // The high half of the product scales the hash to 0 up to the table size less one, whatever
    // that size is.
    return size_t(static_cast<unsigned __int128>(hash) * fEdges.size() >> 64);
}

int32_t WordMatcher::Child(int32_t node, char16_t unit) const {
    if (fEdges.empty()) return 0;
    for (size_t s = Slot(node, unit);; s = s + 1 == fEdges.size() ? 0 : s + 1) {
        const Edge& e = fEdges[s];
        if (!e.child) return 0;
        if (e.node == node && e.unit == unit) return e.child;
    }
}

int32_t WordMatcher::Lookup(std::u16string_view text, const std::function<bool(int32_t word)>& take) const {
    if (fFirstWord.empty()) return -1;
    int32_t node = 0;
    for (char16_t u : text)
        if (!(node = Child(node, Fold(u)))) return -1;
    for (int32_t w = fFirstWord[size_t(node)]; w >= 0; w = fNextWord[size_t(w)])
        if (take(w)) return w;
    return -1;
}

void WordMatcher::Find(std::u16string_view text, const Accept& accept,
                       const std::function<void(int32_t word, int32_t start)>& found) const {
    if (fWordLength.empty()) return;
    std::vector<int32_t> touched;
    const int32_t n = int32_t(text.size());
    int32_t state = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char16_t c = Fold(text[size_t(i)]);
        int32_t next = Child(state, c);
        // Falls back to ever shorter suffixes. With the words "ab" and "bc", the text "abc" goes
        // from "ab" to "b", and from there to "bc".
        while (!next && state) {
            state = fFail[size_t(state)];
            next = Child(state, c);
        }
        state = next;
        const int32_t end = i + 1;
        const bool splitAtEnd = end < n && IsHigh(text[size_t(i)]) && IsLow(text[size_t(end)]);
        for (int32_t t = fFirstWord[size_t(state)] >= 0 ? state : fOutput[size_t(state)]; t; t = fOutput[size_t(t)]) {
            for (int32_t w = fFirstWord[size_t(t)]; w >= 0; w = fNextWord[size_t(w)]) {
                const int32_t start = end - fWordLength[size_t(w)];
                // For "aa" in "aaa" the place at 0 sets the last end to 2, so the one starting at
                // 1 is passed over.
                if (start < fLastEnd[size_t(w)] || splitAtEnd) continue;
                if (start > 0 && IsLow(text[size_t(start)]) && IsHigh(text[size_t(start - 1)])) continue;
                if (accept && !accept(start, end)) continue;
                // A place ends at 1 or later, so 0 means the word is not yet in the list.
                if (fLastEnd[size_t(w)] == 0) touched.push_back(w);
                fLastEnd[size_t(w)] = end;
                found(w, start);
            }
        }
    }
    for (int32_t w : touched) fLastEnd[size_t(w)] = 0;
}
