#pragma once
// The places of many words in a text, found in one pass over the text for
// all of them (an Aho-Corasick automaton over UTF-16 units), so that a
// dictionary of a hundred thousand words costs about what one word does.
// Each word's places are those a search for that word alone finds: in text
// order, leftmost first, never overlapping one another (two words' places
// may overlap). Hiragana and katakana stand for each other; nothing else is
// folded. Pure code: no host.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class WordMatcher {
public:
    WordMatcher() = default;
    // The words, numbered in the order given; an empty one never matches.
    explicit WordMatcher(const std::vector<std::u16string_view>& words);

    size_t WordCount() const { return fWordLength.size(); }
    int32_t WordLength(int32_t word) const { return fWordLength[size_t(word)]; }

    // Whether a place [start, end) counts; a refused place is no place, and
    // the word's next place may start inside it.
    using Accept = std::function<bool(int32_t start, int32_t end)>;
    // found(word, start) for every place of every word in the text, ordered
    // by where the places end. A place never splits a surrogate pair. Without
    // accept every place counts.
    void Find(std::u16string_view text, const Accept& accept,
              const std::function<void(int32_t word, int32_t start)>& found) const;

private:
    size_t Slot(uint64_t key) const;
    int32_t Child(int32_t node, char16_t unit) const;

    // The trie's edges, (node << 16 | unit) -> child, in an open-addressed
    // table (a node of a Chinese dictionary has children among thousands of
    // characters).
    struct Edge {
        uint64_t key = 0;
        int32_t child = 0;  // 0: an empty slot (the root is nobody's child)
    };
    std::vector<Edge> fEdges;
    int fShift = 64;                  // a key's slot is the top bits of its hash
    std::vector<int32_t> fFail;       // per node: the longest proper suffix that is a node
    std::vector<int32_t> fOutput;     // per node: the nearest suffix node where a word ends (0: none)
    std::vector<int32_t> fFirstWord;  // per node: a word that ends here (-1: none)
    std::vector<int32_t> fNextWord;   // per word: another word of the same node (-1: none)
    std::vector<int32_t> fWordLength;
    // Where each word's last place ended, during a Find: a word's next place
    // starts there or later. Only the words found are reset afterwards.
    mutable std::vector<int32_t> fLastEnd;
};
