/*
 * Keeps a sorted table of keys and readings whose text lies in one shared string, the entries
 * being offsets into it. Batch::Add appends text and offsets unsorted; ReadingEntries::Add sorts
 * the batch, drops repeated keys and merges the rest into the table. Find is a binary search, so
 * it relies on the order that Less gave the merge. Text of replaced entries stays in the string
 * until it outweighs the live text; then Compact copies the live part.
 */
#include "brindlemax/annotation/ruby/ReadingEntries.h"

#include <algorithm>

namespace {

// The code point at i of a key and its length in units: a surrogate pair
// makes one; an unpaired surrogate stands for itself.
std::pair<char32_t, size_t> PointAt(std::u16string_view s, size_t i) {
    const char16_t u = s[i];
    // The pair D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000. The bound on i + 1 lets a
    // high surrogate at the end stand alone.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
        return {0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00), 2};
    return {u, 1};
}

}  // namespace

void ReadingEntries::Batch::Add(std::u16string_view key, std::u16string_view reading) {
    fEntries.push_back({fText.size(), uint32_t(key.size()), uint32_t(reading.size())});
    fText += key;
    fText += reading;
}

bool ReadingEntries::Less(std::u16string_view a, std::u16string_view b) const {
    // Unit order puts U+20000 (D840 DC00) before U+FF01, code point order puts it after.
    if (fOrder == Order::kUnits) return a < b;
    for (size_t i = 0, j = 0; j < b.size();) {
        if (i == a.size()) return true;
        const auto [x, xl] = PointAt(a, i);
        const auto [y, yl] = PointAt(b, j);
        if (x != y) return x < y;
        i += xl;
        j += yl;
    }
    return false;
}

size_t ReadingEntries::Find(std::u16string_view key) const {
    const auto found = std::partition_point(fEntries.begin(), fEntries.end(), [&](const Entry& e) {
        return Less(Text(fText, e).substr(0, e.keyLength), key);
    });
    // The search stops at the first key that is not less than the wanted one, which may be another
    // key or the end.
    if (found == fEntries.end() || Text(fText, *found).substr(0, found->keyLength) != key) return size();
    return size_t(found - fEntries.begin());
}

void ReadingEntries::Add(Batch batch) {
    std::vector<Entry>& added = batch.fEntries;
    const std::u16string& text = batch.fText;
    auto key = [](const std::u16string& t, const Entry& e) { return Text(t, e).substr(0, e.keyLength); };
    // By key, and a key's entries in file order (where their text starts): the last of each stays.
    std::sort(added.begin(), added.end(), [&](const Entry& a, const Entry& b) {
        const std::u16string_view x = key(text, a), y = key(text, b);
        return Less(x, y) || (x == y && a.at < b.at);
    });
    size_t kept = 0;
    for (size_t i = 0; i < added.size(); ++i)
        if (i + 1 == added.size() || key(text, added[i]) != key(text, added[i + 1])) added[kept++] = added[i];
    added.resize(kept);
    const size_t shift = fText.size();
    if (fEntries.empty()) {
        fText = std::move(batch.fText);
        fEntries = std::move(added);
    } else {
        fText += batch.fText;
        // Released before the merged table is allocated; its units are already in fText.
        batch.fText = std::u16string();
        std::vector<Entry> merged;
        merged.reserve(fEntries.size() + added.size());
        size_t i = 0, j = 0;
        while (i < fEntries.size() || j < added.size()) {
            Entry next{};
            if (j < added.size()) {
                next = added[j];
                // Batch offsets count from the batch's own text, which now begins at shift within
                // fText.
                next.at += shift;
            }
            const int order = j == added.size()                                 ? -1
                              : i == fEntries.size()                            ? 1
                              : Less(key(fText, fEntries[i]), key(fText, next)) ? -1
                              : Less(key(fText, next), key(fText, fEntries[i])) ? 1
                                                                                : 0;
            if (order < 0) {
                merged.push_back(fEntries[i++]);
                continue;
            }
            if (order == 0) ++i;  // replaced
            merged.push_back(next);
            ++j;
        }
        fEntries = std::move(merged);
    }
    fLive = 0;
    for (const Entry& e : fEntries) fLive += size_t(e.keyLength) + e.readingLength;
    // Of 100 units with 40 live, 60 are dead and the text is compacted; with 50 live it stays as
    // it is.
    if (fText.size() - fLive > fLive) Compact();
}

void ReadingEntries::Compact() {
    std::u16string text;
    text.reserve(fLive);
    for (Entry& e : fEntries) {
        // Viewed through the old offset, so this must come before e.at is changed.
        const std::u16string_view kept = Text(fText, e);
        e.at = text.size();
        text += kept;
    }
    fText = std::move(text);
}
