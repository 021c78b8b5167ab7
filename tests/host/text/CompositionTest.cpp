#include <gtest/gtest.h>

#include <algorithm>

#include "host/text/detail/Composition.h"

namespace {

ComposeResult Compose(std::u16string_view text, std::vector<PMRect> boxes, double size = 10) {
    std::vector<ComposeFrameBox> frames;
    for (const PMRect& r : boxes) frames.push_back({r});
    return ComposeText(
        text, [&](int32_t) { return size; }, frames);
}

std::vector<std::pair<int32_t, int32_t>> Lines(const ComposeResult& r) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& l : r.lines) out.push_back({l.start, l.span});
    return out;
}

TEST(Composition, AdvancesAndBreaks) {
    // Latin is half an em, CJK a full em; 10 pt in 30 pt: six Latin or three CJK per line.
    EXPECT_EQ(CharAdvance('a', 10), 5);
    EXPECT_EQ(CharAdvance(0x4E2D, 10), 10);
    EXPECT_EQ(CharAdvance(0x0D, 10), 0);
    struct Case {
        std::u16string text;
        std::vector<std::pair<int32_t, int32_t>> lines;
    } cases[] = {
        {u"abcdefgh\r", {{0, 6}, {6, 3}}},
        {u"\x4E00\x4E01\x4E02\x4E03\r", {{0, 3}, {3, 2}}},
        {u"ab cdefg\r", {{0, 3}, {3, 6}}},           // after the last space
        {u"ab\ncd\rx\r", {{0, 3}, {3, 3}, {6, 2}}},  // forced break and paragraph end
        {u"abcdef   gh\r", {{0, 9}, {9, 3}}},        // spaces hang
        {u"\r", {{0, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(Compose(c.text, {{0, 0, 30, 100}})), c.lines) << c.lines.size();
}

TEST(Composition, SpacesAtALinesEndDoNotCountInItsWidth) {
    auto widths = [](std::u16string_view text) {
        std::vector<double> out;
        for (const auto& l : Compose(text, {{0, 0, 30, 100}}).lines) out.push_back(l.width);
        return out;
    };
    EXPECT_EQ(widths(u"ab \ncd  \r"), (std::vector<double>{10, 10}));
    EXPECT_EQ(widths(u"ab cdefg\r"), (std::vector<double>{10, 25}));
    EXPECT_EQ(widths(u"a b  cdefgh\r"), (std::vector<double>{15, 30}));
    EXPECT_EQ(widths(u"abcdef   gh\r"), (std::vector<double>{30, 10}));
}

TEST(Composition, FramesInThreadOrderAndOverset) {
    // Lines are 12 pt high: two fit in 25 pt.
    ComposeResult r = Compose(u"aaaaaabbbbbbccccccdddddd\r", {{0, 0, 30, 25}, {100, 0, 130, 5}, {200, 0, 230, 12}});
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.frames[0], std::make_pair(0, 12));
    EXPECT_EQ(r.frames[1], std::make_pair(12, 0));  // too low for a line
    EXPECT_EQ(r.frames[2], std::make_pair(12, 6));
    EXPECT_EQ(r.oversetStart, 18);
    EXPECT_EQ(r.lines[2].bounds, PMRect(200, 0, 230, 12));
    EXPECT_EQ(r.lines[2].baseline, 10);
}

}  // namespace

namespace {

// An object standing inline takes its width in the line and its height above
// the baseline; ruby raises its line's baseline to 1.5 em; what a line breaks
// away from does not raise it.
TEST(Composition, RubyAndInlineObjectsMakeRoomInTheirLine) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<int32_t> ruby;  // indexes with ruby over them
        std::vector<std::pair<int32_t, int32_t>> lines;
        std::vector<double> baselines, heights, widths;
    };
    // 10 pt in 40 pt; the object at any U+FFFC is 20 wide and 25 high.
    const Case cases[] = {
        {"an object", u"a\uFFFCb\r", {}, {{0, 4}}, {25}, {27}, {30}},
        {"ruby", u"ab\rcd\r", {4}, {{0, 3}, {3, 3}}, {10, 12 + 15}, {12, 17}, {10, 10}},
        {"an object too wide for the rest", u"abcde\uFFFCf\r", {}, {{0, 5}, {5, 3}}, {10, 12 + 25}, {12, 27}, {25, 25}},
        {"ruby after the break", u"ab cdefgh\r", {3}, {{0, 3}, {3, 7}}, {10, 12 + 15}, {12, 17}, {10, 30}},
        {"a taller object than ruby", u"\uFFFCa\r", {1}, {{0, 3}}, {25}, {27}, {25}},
    };
    InlineRoom room;
    room.object = [](int32_t) { return InlineRoom::Size{20, 25}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room.ruby = [&](int32_t i) { return std::find(c.ruby.begin(), c.ruby.end(), i) != c.ruby.end(); };
        const ComposeResult r = ComposeText(
            c.text, [](int32_t) { return 10.0; }, {ComposeFrameBox{PMRect(0, 0, 40, 200)}}, {}, {}, room);
        ASSERT_EQ(Lines(r), c.lines);
        for (size_t k = 0; k < r.lines.size(); ++k) {
            EXPECT_NEAR(r.lines[k].baseline, c.baselines[k], 1e-9) << k;
            EXPECT_NEAR(r.lines[k].bounds.Height(), c.heights[k], 1e-9) << k;
            EXPECT_NEAR(r.lines[k].width, c.widths[k], 1e-9) << k;
        }
    }
}

}  // namespace
