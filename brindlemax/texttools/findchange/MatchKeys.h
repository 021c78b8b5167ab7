#pragma once
// Whether a find text can stand in a text at all, answered without a search.
// A batch of pairs runs one search of the whole story per pair; most pairs of
// a long list are not in a given story, and this lets them pass without one.
//
// Both texts are reduced to keys, one per code point after full case folding
// (so "ß" gives "ss"), katakana read as hiragana, full-width ASCII and the
// ideographic space as their narrow forms. Whatever a plain find matches,
// under any case, kana or width option, has the same keys as the find text,
// so a text whose keys do not hold the find text's keys in a row has no match.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace matchkeys {

// A find text that matches only itself: no character the GREP pattern
// language reads, or in text mode no '^', with which a host's text search may
// write special characters (a paragraph end, any digit). Other finds are
// always searched.
bool IsPlain(std::u16string_view findText, bool grep);

// The keys of a text, in order; empty for an empty text or when the text
// cannot be folded (an empty key list may stand anywhere).
std::u32string Keys(std::u16string_view text);

class TextKeys {
public:
    explicit TextKeys(std::u16string_view text);

    // False only when the keys cannot stand in the text: while nothing was
    // added, when they are not there in a row; after an addition, when one
    // of them is neither in the text as read nor in what was added.
    bool MayHold(std::u32string_view keys) const;

    // Text that a change put somewhere into the text (empty for a deletion):
    // from now on only single keys are checked.
    void Add(std::u16string_view text);

    // Nothing was added since the text was read.
    bool Exact() const { return fExact; }

private:
    bool Present(char32_t key) const;
    // The places of the key in fKeys: [begin, end) of fIndex.
    std::pair<size_t, size_t> Places(char32_t key) const;

    std::u32string fKeys;
    std::vector<uint64_t> fIndex;             // key << 32 | place, sorted: the places of each key
    std::vector<uint64_t> fPresent;           // keys below U+10000 of the text and of what was added, one bit each
    std::unordered_set<char32_t> fAddedWide;  // added keys from U+10000 on
    bool fUnknown;                            // a text that could not be folded: anything may stand in it
    bool fExact = true;
};

}  // namespace matchkeys
