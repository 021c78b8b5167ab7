#pragma once
#include <cstdint>
#include "host/base/HostAPI.h"

// Character classes that composition and the plug-ins ask about.
namespace HOST_API UnicodeClass {
// East Asian wide or full-width characters: composed one em wide.
bool IsFullWidth(uint32_t c);
// Han ideographs (also the compatibility and extension blocks).
bool IsCJKIdeograph(uint32_t c);
bool IsSpace(uint32_t c);
// Unicode's White_Space property: blanks of every width (U+0020, U+3000,
// no-break spaces), tabs, line and paragraph ends.
bool IsWhiteSpace(uint32_t c);
// General category L: letters of every script (Han ideographs included).
bool IsLetter(uint32_t c);
// General category N: decimal digits, letter numbers (Ⅻ) and other numbers (①, ½).
bool IsAnyNumber(uint32_t c);
// General category P: punctuation, full-width forms (，。「」) included.
bool IsPunctuation(uint32_t c);
// Paragraph ends, forced line breaks and the like: they end a line and take no room.
bool IsLineEnd(uint32_t c);
}  // namespace UnicodeClass
