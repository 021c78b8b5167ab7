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
    // Words that share their beginnings (as sorted words do next to each
    // other) make the matcher smaller.
    explicit WordMatcher(const std::vector<std::u16string_view>& words);
    WordMatcher(size_t count, const std::function<std::u16string_view(size_t)>& word);

    size_t WordCount() const { return fWordLength.size(); }
    int32_t WordLength(int32_t word) const { return fWordLength[size_t(word)]; }

    // Each word whose units are the text's as the matcher sees them (kana
    // folded), until `take` answers true for one: that word; -1 when none is
    // taken. A walk of the text's length, whatever the number of words.
    int32_t Lookup(std::u16string_view text, const std::function<bool(int32_t word)>& take) const;

    // Whether a place [start, end) counts; a refused place is no place, and
    // the word's next place may start inside it.
    using Accept = std::function<bool(int32_t start, int32_t end)>;
    // found(word, start) for every place of every word in the text, ordered
    // by where the places end. A place never splits a surrogate pair. Without
    // accept every place counts.
    void Find(std::u16string_view text, const Accept& accept,
              const std::function<void(int32_t word, int32_t start)>& found) const;

private:
    size_t Slot(int32_t node, char16_t unit) const;
    int32_t Child(int32_t node, char16_t unit) const;

    // The trie's edges, (node, unit) -> child, in an open-addressed table at
    // most half full (a node of a Chinese dictionary has children among
    // thousands of characters).
    struct Edge {
        int32_t node = 0;
        int32_t child = 0;  // 0: an empty slot (the root is nobody's child)
        char16_t unit = 0;
    };
    std::vector<Edge> fEdges;
    std::vector<int32_t> fFail;       // per node: the longest proper suffix that is a node
    std::vector<int32_t> fOutput;     // per node: the nearest suffix node where a word ends (0: none)
    std::vector<int32_t> fFirstWord;  // per node: a word that ends here (-1: none)
    std::vector<int32_t> fNextWord;   // per word: another word of the same node (-1: none)
    std::vector<int32_t> fWordLength;
    // Where each word's last place ended, during a Find: a word's next place
    // starts there or later. Only the words found are reset afterwards.
    mutable std::vector<int32_t> fLastEnd;
};
