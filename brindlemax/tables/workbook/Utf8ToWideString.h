#pragma once

#include <string>
#include <string_view>

namespace bm::tables {

// Strict UTF-8 to UTF-16. Overlong forms, surrogates, values above U+10FFFF,
// stray continuation bytes and sequences cut short each become one U+FFFD
// per maximal ill-formed subpart, and nothing past the end is read.
std::u16string Utf8ToWideString(std::string_view utf8);

}  // namespace bm::tables
