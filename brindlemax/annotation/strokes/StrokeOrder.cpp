/*
 * Maps a code point to one of six fonts and works out the glyphs, stroke counts and frame
 * rectangles that go with it. The two span tables drive both lookups, by code point and by full
 * font name. The functions keep no state and report unusable input as an empty or zero result.
 */
#include "brindlemax/annotation/strokes/StrokeOrder.h"

#include <array>

namespace strokeorder {

namespace {

struct Span {
    // A span starts just after the one before it, so the entries must stay in ascending order:
    // 0x6CA8 misses the first Song span and falls in the second.
    uint32_t last;  // inclusive upper bound
    std::string_view family, fullName;
};
constexpr std::array<Span, 3> kSong{{{0x6CA7, "tracefont_serif_1", "tracefontserif1-Regular"},
                                     {0x87D2, "tracefont_serif_2", "tracefontserif2-Regular"},
                                     {0x9FA5, "tracefont_serif_3", "tracefontserif3-Regular"}}};
constexpr std::array<Span, 3> kKai{{{0x7094, "tracefont_brush_1", "tracefontbrush1-Regular"},
                                    {0x916A, "tracefont_brush_2", "tracefontbrush2-Regular"},
                                    {0x9FA5, "tracefont_brush_3", "tracefontbrush3-Regular"}}};

}  // namespace

std::string_view FamilyFor(uint32_t c, bool song) {
    if (!InRange(c)) return {};
    for (const Span& s : song ? kSong : kKai)
        if (c <= s.last) return s.family;
    return {};
}

std::string_view FamilyOfFullName(std::string_view fullName) {
    for (const auto* set : {&kSong, &kKai})
        for (const Span& s : *set)
            if (s.fullName == fullName) return s.family;
    return {};
}

std::vector<int32_t> StageTextGlyphs(int32_t b, int32_t n) {
    std::vector<int32_t> glyphs;
    // With b = 100 and n = 3 this gives 104, 105 and 106.
    for (int32_t i = 0; i < n; ++i) glyphs.push_back(b + n + 1 + i);
    return glyphs;
}

int32_t ParseStrokeCount(std::u16string_view text) {
    // Six digits at most keep n at 999999 or below, so the sum cannot overflow.
    if (text.empty() || text.size() > 6) return 0;
    int32_t n = 0;
    for (char16_t u : text) {
        if (u < u'0' || u > u'9') return 0;
        n = n * 10 + (u - u'0');
    }
    return n;
}

Box FirstFrameBox(const Box& g, double dx, double dy, double s, bool heightOption, Point* anchor) {
    Point a{g.right + dx, heightOption ? g.bottom + dy : g.top + dy};
    if (anchor) *anchor = a;
    return heightOption ? Box{a.x - 2 * s, a.y, a.x, a.y + s} : Box{a.x, a.y, a.x + s, a.y + 2 * s};
}

}  // namespace strokeorder
