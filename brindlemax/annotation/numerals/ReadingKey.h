#pragma once

#include <functional>
#include <string>
#include <string_view>

// Sort code of one ideograph, e.g. U+4E00 -> "YI1,01;" (toneless pinyin, tone,
// stroke count). Asked only for code points where IsReadingCharacter holds.
using ReadingCodeLookup = std::function<std::u16string(char32_t)>;

// The ideographs that have a reading: U+4E00..U+9FA5.
constexpr bool IsReadingCharacter(char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }

// Sort text of an index entry, so that Chinese entries order by pinyin, tone and
// stroke count: each ideograph becomes its sort code, other characters stay, and
// ';' separates them ("A一B" -> "A;YI1,01;B"). A text without ideographs has an
// empty key. The key's previous content is replaced; key may be the text itself.
// Returns false, with an empty key, when there is no lookup (no reading table).
bool BuildReadingKey(const ReadingCodeLookup& lookup, std::u16string_view text, std::u16string& key);
