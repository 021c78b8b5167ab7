#pragma once
#include "host/base/HostAPI.h"
// The fonts fixture: the fonts this host can install, read from the data file
// host/fonts/FontsFixture.json (built into the library). Each font has a
// family, a style, a full name, its units per em and ranges of code points
// mapped to consecutive glyph IDs, each range with its glyphs' advance and
// box (font units; the box is [left, top, right, bottom] with y down from
// the baseline). Glyph 0 is the missing glyph. The file names the default
// font.
//
// A range may give "count" glyphs in place of "first" and "last": glyphs
// that no code point reaches. "stage-of" names the character whose
// stroke-order stages a range's glyphs are (stage k is the character's glyph
// plus k), so that drawings can label them.
//
//   {"default": "BrindleSans-Regular",
//    "fonts": [{"family": "Brindle Sans", "style": "Regular", "full": "BrindleSans-Regular", "units": 1000,
//               "glyphs": [{"first": "U+0020", "last": "U+007E", "glyph": 1, "advance": 500,
//                           "box": [40, -720, 460, 12]}]}]}
#include <cstdint>
#include <string>
#include <vector>

#include "host/geometry/PMRect.h"

struct FixtureGlyphRange {
    uint32_t first = 0, last = 0;  // code points; none for a range that is not mapped
    bool mapped = true;
    int32_t count = 0;     // glyphs
    int32_t glyph = 0;     // the glyph of `first`; the range's glyphs follow it
    uint32_t stageOf = 0;  // the character whose stages these are; 0 for none
    double advance = 0;    // font units
    PMRect box;            // font units, y down
};

struct HOST_API FixtureFont {
    std::string family, style, fullName;
    double units = 1000;
    std::vector<FixtureGlyphRange> ranges;    // by code point
    std::vector<FixtureGlyphRange> unmapped;  // glyphs no code point reaches, by glyph

    // The glyph of the code point; 0 when the font does not map it.
    int32_t GlyphOf(uint32_t codePoint) const;
    // The first code point mapped to the glyph; 0 for none.
    uint32_t CharacterOf(int32_t glyph) const;
    // The range that holds the glyph; null for none.
    const FixtureGlyphRange* RangeOfGlyph(int32_t glyph) const;
    // One more than the highest glyph; 1 for a font of no glyphs.
    int32_t GlyphCount() const;
    // A stage glyph's stage (1 for the glyph after its character's) and
    // character; 0 for a glyph that is no stage.
    int32_t StageOf(int32_t glyph, uint32_t* character) const;
};

namespace HOST_API FontFixture {
// The fixture's fonts in the file's order; empty when the file is malformed.
const std::vector<FixtureFont>& Fonts();
// The font of that full name; null for none.
const FixtureFont* Find(const std::string& fullName);
std::string DefaultFontName();
// Why the file could not be read; empty when it was.
const std::string& Error();
// Reads a fixture text (the built-in one is Text()); false with the reason.
bool Parse(const std::string& text, std::vector<FixtureFont>& fonts, std::string& defaultName, std::string& error);
// The built-in file.
const char* Text();

// The session's installed fonts that the fixture has, in installed order.
std::vector<const FixtureFont*> Installed();

// Counts changes of the installed fonts, so that what was composed with them
// knows when it is stale.
uint64_t Generation();
void FontsChanged();
}  // namespace FontFixture
