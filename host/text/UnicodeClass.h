#pragma once
#include "host/core/HostAPI.h"
#include <cstdint>

// Character classes that composition and the plug-ins ask about.
namespace HOST_API UnicodeClass {
// East Asian wide or full-width characters: composed one em wide.
bool IsFullWidth(uint32_t c);
// Han ideographs (also the compatibility and extension blocks).
bool IsCJKIdeograph(uint32_t c);
bool IsSpace(uint32_t c);
// Paragraph ends, forced line breaks and the like: they end a line and take no room.
bool IsLineEnd(uint32_t c);
}  // namespace UnicodeClass
