#pragma once
#include <string>
#include <string_view>
#include "host/base/HostAPI.h"

// Conversions between the host's UTF-16 text and 8-bit text.
namespace HOST_API textencoding {

enum class Encoding { kUTF8, kCodePage936 };

// Malformed input becomes U+FFFD; nothing is read past the end.
std::u16string ToUTF16(std::string_view bytes, Encoding encoding = Encoding::kUTF8);
std::string ToUTF8(std::u16string_view text);
std::string ToCodePage936(std::u16string_view text);

// Code-point access over UTF-16; an unpaired surrogate reads as itself.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* units = nullptr);
void AppendCodePoint(std::u16string& text, char32_t cp);

}  // namespace textencoding
