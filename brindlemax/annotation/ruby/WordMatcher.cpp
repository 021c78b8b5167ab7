#include "brindlemax/annotation/ruby/WordMatcher.h"

#include <bit>

namespace {

// Katakana as the hiragana it stands for.
char16_t Fold(char16_t u) { return u >= 0x30A1 && u <= 0x30F6 ? char16_t(u - 0x60) : u; }

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

uint64_t Key(int32_t node, char16_t unit) { return (uint64_t(uint32_t(node)) << 16) | unit; }

}  // namespace

WordMatcher::WordMatcher(const std::vector<std::u16string_view>& words) {
    size_t units = 0;
    for (std::u16string_view w : words) units += w.size();
    fEdges.resize(std::bit_ceil(std::max<size_t>(16, 2 * units)));
    fShift = 64 - std::countr_zero(fEdges.size());
    fFirstWord.push_back(-1);  // the root
    fWordLength.assign(words.size(), 0);
    fNextWord.assign(words.size(), -1);
    fLastEnd.assign(words.size(), 0);
    std::vector<char16_t> unitOf{0};
    std::vector<std::pair<int32_t, int32_t>> edges;  // parent, child, as made
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty()) continue;
        int32_t node = 0;
        for (char16_t u : words[i]) {
            const char16_t c = Fold(u);
            int32_t child = Child(node, c);
            if (!child) {
                child = int32_t(fFirstWord.size());
                fFirstWord.push_back(-1);
                unitOf.push_back(c);
                edges.emplace_back(node, child);
                size_t s = Slot(Key(node, c));
                while (fEdges[s].child) s = (s + 1) & (fEdges.size() - 1);
                fEdges[s] = {Key(node, c), child};
            }
            node = child;
        }
        fWordLength[i] = int32_t(words[i].size());
        fNextWord[i] = fFirstWord[size_t(node)];
        fFirstWord[size_t(node)] = int32_t(i);
    }
    // Each node's children, then the failure and output links breadth first.
    const size_t nodes = fFirstWord.size();
    std::vector<int32_t> first(nodes + 1, 0), children(edges.size());
    for (const auto& [parent, child] : edges) ++first[size_t(parent) + 1];
    for (size_t n = 0; n < nodes; ++n) first[n + 1] += first[n];
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (const auto& [parent, child] : edges) children[size_t(fill[size_t(parent)]++)] = child;
    fFail.assign(nodes, 0);
    fOutput.assign(nodes, 0);
    std::vector<int32_t> order{0};
    order.reserve(nodes);
    for (size_t q = 0; q < order.size(); ++q) {
        const int32_t u = order[q];
        for (int32_t k = first[size_t(u)]; k < first[size_t(u) + 1]; ++k) {
            const int32_t v = children[size_t(k)];
            if (u != 0) {
                const char16_t c = unitOf[size_t(v)];
                int32_t f = fFail[size_t(u)], g = Child(f, c);
                while (!g && f) {
                    f = fFail[size_t(f)];
                    g = Child(f, c);
                }
                fFail[size_t(v)] = g;
            }
            const int32_t f = fFail[size_t(v)];
            fOutput[size_t(v)] = fFirstWord[size_t(f)] >= 0 ? f : fOutput[size_t(f)];
            order.push_back(v);
        }
    }
}

size_t WordMatcher::Slot(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> fShift); }

int32_t WordMatcher::Child(int32_t node, char16_t unit) const {
    if (fEdges.empty()) return 0;
    const uint64_t key = Key(node, unit);
    for (size_t s = Slot(key);; s = (s + 1) & (fEdges.size() - 1)) {
        const Edge& e = fEdges[s];
        if (!e.child) return 0;
        if (e.key == key) return e.child;
    }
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
                if (start < fLastEnd[size_t(w)] || splitAtEnd) continue;
                if (start > 0 && IsLow(text[size_t(start)]) && IsHigh(text[size_t(start - 1)])) continue;
                if (accept && !accept(start, end)) continue;
                if (fLastEnd[size_t(w)] == 0) touched.push_back(w);
                fLastEnd[size_t(w)] = end;
                found(w, start);
            }
        }
    }
    for (int32_t w : touched) fLastEnd[size_t(w)] = 0;
}
