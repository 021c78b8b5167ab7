// The stroke-order font tables and frame geometry, without the host.
#include <gtest/gtest.h>

#include "brindlemax/annotation/strokes/StrokeOrder.h"

namespace {

using namespace strokeorder;

// Rows stand in pairs around each bound, so a bound moved by one fails. Both sets cover 0x4E00 to
// 0x9FA5 but split it at different places: 0x7000 is in the second serif font and still in the
// first brush font.
TEST(StrokeOrder, EachSetHasItsFamilyUpToAndFromEveryBound) {
    const struct {
        uint32_t c;
        bool song;
        const char* family;
    } cases[] = {
        {0x4DFF, true, ""},
        {0x4E00, true, "tracefont_serif_1"},
        {0x6CA7, true, "tracefont_serif_1"},
        {0x6CA8, true, "tracefont_serif_2"},
        {0x87D2, true, "tracefont_serif_2"},
        {0x87D3, true, "tracefont_serif_3"},
        {0x9FA5, true, "tracefont_serif_3"},
        {0x9FA6, true, ""},
        {0x4DFF, false, ""},
        {0x4E00, false, "tracefont_brush_1"},
        {0x7094, false, "tracefont_brush_1"},
        {0x7095, false, "tracefont_brush_2"},
        {0x916A, false, "tracefont_brush_2"},
        {0x916B, false, "tracefont_brush_3"},
        {0x9FA5, false, "tracefont_brush_3"},
        {0x9FA6, false, ""},
        {0x20000, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FamilyFor(c.c, c.song), c.family) << std::hex << c.c << " " << c.song;
}

TEST(StrokeOrder, FullNamesGiveTheirFamilies) {
    EXPECT_EQ(FamilyOfFullName("tracefontserif2-Regular"), "tracefont_serif_2");
    EXPECT_EQ(FamilyOfFullName("tracefontbrush3-Regular"), "tracefont_brush_3");
    EXPECT_EQ(FamilyOfFullName("tracefont_serif_2"), "");
    EXPECT_EQ(FamilyOfFullName("BrindleSong-Regular"), "");
}

TEST(StrokeOrder, TheStageTextIsTheSecondBlock) {
    // With base glyph 10 and 3 strokes, the first block is 11 to 13 and the second, returned here,
    // 14 to 16; a count of zero or less gives no glyphs.
    EXPECT_EQ(StageTextGlyphs(10, 3), (std::vector<int32_t>{14, 15, 16}));
    EXPECT_TRUE(StageTextGlyphs(10, 0).empty());
    EXPECT_TRUE(StageTextGlyphs(10, -2).empty());
    // Text that is not wholly digits, or a number too large to be a count, reads as 0, the same as
    // no count at all.
    const struct {
        std::u16string text;
        int32_t n;
    } counts[] = {{u"4", 4}, {u"17", 17}, {u"", 0}, {u"x", 0}, {u"3a", 0}, {u"-3", 0}, {u"99999999", 0}};
    for (const auto& c : counts) EXPECT_EQ(ParseStrokeCount(c.text), c.n);
}

TEST(StrokeOrder, TheFirstFrameStandsBesideTheGlyph) {
    const Box g{10, 20, 22, 32};
    Point a;
    Box r = FirstFrameBox(g, 2, 3, 12, false, &a);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(24.0, 23.0));  // top-left at (right + dx, top + dy)
    // The size 12 is the width, and the height starts at twice that: 23 + 24 = 47.
    EXPECT_EQ(std::vector<double>({r.left, r.top, r.right, r.bottom}), std::vector<double>({24, 23, 36, 47}));
    r = FirstFrameBox(g, 2, 3, 12, true, &a);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(24.0, 35.0));  // top-right at (right + dx, bottom + dy)
    // Here 12 is the height, and the 24 runs left from the anchor: 24 - 24 = 0.
    EXPECT_EQ(std::vector<double>({r.left, r.top, r.right, r.bottom}), std::vector<double>({0, 35, 24, 47}));
}

}  // namespace
