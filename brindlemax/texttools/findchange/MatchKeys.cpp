#include "brindlemax/texttools/findchange/MatchKeys.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace matchkeys {
namespace {

// After folding: katakana as hiragana, full-width ASCII and U+3000 as narrow.
char32_t Narrow(char32_t c) {
    if (c >= 0x30A1 && c <= 0x30F6) return c - 0x60;
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c == 0x3000) return 0x20;
    return c;
}

constexpr size_t kBmp = 0x10000;

}  // namespace

bool IsPlain(std::u16string_view findText, bool grep) {
    if (findText.empty()) return false;
    const std::u16string_view special = grep ? std::u16string_view(u"\\^$.|?*+()[]{}~") : u"^";
    return findText.find_first_of(special) == std::u16string_view::npos;
}

std::u32string Keys(std::u16string_view text) {
    std::u32string keys;
    if (text.empty() || text.size() > size_t(INT32_MAX) / 3) return keys;
    // Full folding turns one unit into at most three.
    std::u16string folded(text.size() * 3, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), text.data(), int32_t(text.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return keys;
    keys.reserve(size_t(length));
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(folded.data(), i, length, c);  // a lone surrogate comes as itself
        keys.push_back(Narrow(char32_t(c)));
    }
    return keys;
}

TextKeys::TextKeys(std::u16string_view text)
    : fKeys(Keys(text)), fPresent(kBmp / 64), fUnknown(fKeys.empty() && !text.empty()) {
    fIndex.reserve(fKeys.size());
    for (size_t i = 0; i < fKeys.size(); ++i) {
        const char32_t key = fKeys[i];
        fIndex.push_back(uint64_t(key) << 32 | i);
        if (key < kBmp) fPresent[key / 64] |= uint64_t(1) << (key % 64);
    }
    // By key, a byte at a time from the lowest (keys have 21 bits); each pass
    // keeps the order of the last, so the places of a key stay ascending.
    std::vector<uint64_t> sorted(fIndex.size());
    for (int shift = 32; shift < 56; shift += 8) {
        size_t start[257] = {};
        for (uint64_t e : fIndex) ++start[(e >> shift & 0xFF) + 1];
        for (size_t b = 1; b < 257; ++b) start[b] += start[b - 1];
        for (uint64_t e : fIndex) sorted[start[e >> shift & 0xFF]++] = e;
        fIndex.swap(sorted);
    }
}

std::pair<size_t, size_t> TextKeys::Places(char32_t key) const {
    const auto begin = std::lower_bound(fIndex.begin(), fIndex.end(), uint64_t(key) << 32);
    const auto end = std::lower_bound(begin, fIndex.end(), (uint64_t(key) + 1) << 32);
    return {size_t(begin - fIndex.begin()), size_t(end - fIndex.begin())};
}

bool TextKeys::Present(char32_t key) const {
    if (key < kBmp) return fPresent[key / 64] >> (key % 64) & 1;
    if (fAddedWide.count(key)) return true;
    const auto [begin, end] = Places(key);
    return begin != end;
}

bool TextKeys::MayHold(std::u32string_view keys) const {
    if (keys.empty() || fUnknown) return true;
    for (char32_t key : keys)
        if (!Present(key)) return false;
    if (!fExact) return true;
    // Look only where the rarest of the keys stands.
    size_t anchor = 0, begin = 0, end = fIndex.size() + 1;
    for (size_t j = 0; j < keys.size(); ++j) {
        const auto [b, e] = Places(keys[j]);
        if (e - b < end - begin) anchor = j, begin = b, end = e;
    }
    // Past about a pass over the text the search is no dearer than this.
    size_t budget = fKeys.size() + 64;
    const std::u32string_view text = fKeys;
    for (size_t p = begin; p < end; ++p) {
        const size_t at = size_t(fIndex[p] & 0xFFFFFFFF);
        if (at < anchor || at - anchor + keys.size() > text.size()) continue;
        if (text.substr(at - anchor, keys.size()) == keys) return true;
        if (budget < keys.size()) return true;
        budget -= keys.size();
    }
    return false;
}

void TextKeys::Add(std::u16string_view text) {
    fExact = false;
    for (char32_t key : Keys(text)) {
        if (key < kBmp)
            fPresent[key / 64] |= uint64_t(1) << (key % 64);
        else
            fAddedWide.insert(key);
    }
}

}  // namespace matchkeys
