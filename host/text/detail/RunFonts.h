#pragma once
#include "host/base/HostAPI.h"
// The font each character is set in: the installed font of the family and
// style that its font attributes name (kTextAttrFontUIDBoss,
// kTextAttrFontStyleBoss), whether it has the character or not; without such
// a font, the default font (FontFixture::DefaultFontName) where that font is
// installed and has the character, else the first installed font that has
// it, else the default font all the same (its glyphs are then 0).
// Fonts are named by keys, so that runs can compare and keep them cheaply.
#include <cstdint>
#include <string>
#include <vector>

struct FixtureFont;
class IDataBase;
class ITextScanner;

class HOST_API RunFonts {
public:
    // The installed fonts of the session, as they are now.
    RunFonts();
    int32_t FontFor(uint32_t codePoint) const;
    // The installed font that the font attributes in force at the index name;
    // -1 when they name none.
    int32_t AttributeFont(const ITextScanner* scanner, IDataBase* db, int32_t index) const;
    // AttributeFont, else FontFor the code point.
    int32_t FontAt(const ITextScanner* scanner, IDataBase* db, int32_t index, uint32_t codePoint) const;
    // The installed fixture font of the key; null when it is not installed.
    const FixtureFont* Installed(int32_t key) const;

    static int32_t Key(const std::string& fullName);
    static std::string Name(int32_t key);

private:
    std::vector<std::pair<int32_t, const FixtureFont*>> fInstalled;
    int32_t fDefault = 0;
    const FixtureFont* fDefaultFont = nullptr;  // when installed
};
