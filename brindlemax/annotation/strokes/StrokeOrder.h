#pragma once
// What the system knows of the six stroke-order fonts, free of the host:
// which family serves a code point in each set, the family of a full font
// name, the glyphs of a character's stroke-order text and where the frame of
// a character's stages goes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace strokeorder {

constexpr uint32_t kFirst = 0x4E00, kLast = 0x9FA5;
inline bool InRange(uint32_t c) { return c >= kFirst && c <= kLast; }

// The family that serves the code point in the Song set (song) or the Kai
// set; empty outside U+4E00..U+9FA5.
std::string_view FamilyFor(uint32_t c, bool song);
// The family of a full font name ("tracefontserif2-Regular" gives
// "tracefont_serif_2"); empty for any other name.
std::string_view FamilyOfFullName(std::string_view fullName);
// The glyphs of the stroke-order text of a character of glyph b and n
// strokes: b+n+1 .. b+2n; none for n <= 0.
std::vector<int32_t> StageTextGlyphs(int32_t b, int32_t n);
// A stroke count as the reading table writes it: the decimal number, 0 when
// the text is not one.
int32_t ParseStrokeCount(std::u16string_view text);

struct Point {
    double x = 0, y = 0;
};
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};
// The first rectangle of a character's frame from its glyph rectangle g, the
// offsets and the size s, and its anchor: with the width option the frame is
// s wide and 2s high with its top-left corner at (g.right + dx, g.top + dy);
// with the height option 2s wide and s high with its top-right corner at
// (g.right + dx, g.bottom + dy).
Box FirstFrameBox(const Box& g, double dx, double dy, double s, bool heightOption, Point* anchor);

}  // namespace strokeorder
