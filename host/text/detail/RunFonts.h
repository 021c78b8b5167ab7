#pragma once
#include "host/core/HostAPI.h"
// The font each character is set in. The host has no font attributes yet:
// text is set in the default font (FontFixture::DefaultFontName) where that
// font is installed and has the character, else in the first installed font
// that has it, else in the default font all the same (its glyphs are then 0).
// Fonts are named by keys, so that runs can compare and keep them cheaply.
#include <cstdint>
#include <string>
#include <vector>

struct FixtureFont;

class HOST_API RunFonts {
public:
    // The installed fonts of the session, as they are now.
    RunFonts();
    int32_t FontFor(uint32_t codePoint) const;
    // The installed fixture font of the key; null when it is not installed.
    const FixtureFont* Installed(int32_t key) const;

    static int32_t Key(const std::string& fullName);
    static std::string Name(int32_t key);

private:
    std::vector<std::pair<int32_t, const FixtureFont*>> fInstalled;
    int32_t fDefault = 0;
    const FixtureFont* fDefaultFont = nullptr;  // when installed
};
