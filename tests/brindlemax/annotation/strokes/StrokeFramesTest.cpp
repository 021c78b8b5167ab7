// Stroke counts, stage text and the frames of stages beside each ideograph.
#include <gtest/gtest.h>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/fonts/IDocFontMgr.h"
#include "host/text/detail/RunFonts.h"
#include "tests/brindlemax/annotation/strokes/StrokesFixture.h"

namespace {

using StrokeFrames = StrokesTest;
constexpr uint32_t kZhong = 0x4E2D;  // 中, 4 strokes

class NoReadings : public StrokesTest {
protected:
    void SetUp() override {
        // The base set-up reads this flag to decide whether to load the reading plug-in, so it has
        // to be cleared before that call; cleared afterwards, it would change nothing.
        kWithReadings = false;
        StrokesTest::SetUp();
    }
};

TEST_F(StrokeFrames, OneFrameOfStagesBesideEachIdeographThatItsFontHas) {
    const struct {
        const char* name;
        bool height;
        // Left 20 is the glyph's right edge 18 plus the horizontal offset 2. The long side, 57.6,
        // is four stages of 14.4 each, which is 1.2 times the size 12; in the height case it runs
        // leftward from 20, to -37.6.
        PMRect frame;
    } cases[] = {
        // 12 wide from (20, 0): one stage a line, four lines.
        {"width option", false, {20, 0, 32, 57.6}},
        // 12 high with its top-right corner at (20, 12): one stage a column, four columns.
        {"height option", true, {20 - 57.6, 12, 20, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef source = Frame({0, 0, 300, 100}, u"A\u4e2dB");
        UIDList frames(fDB);
        WideString characters;
        std::vector<PMRect> rects;
        // False is the good outcome: the call returns it while handing back a frame. The range 0
        // to 3 covers the whole of A中B, yet only the ideograph yields an entry in the outputs.
        EXPECT_FALSE(MakeStrokeOrderFrames(Model(source), 0, 3, 12, 2, 0, false, frames, c.height, kInvalidUIDRef,
                                           &characters, &rects));
        ASSERT_EQ(frames.Length(), 1);
        EXPECT_EQ(characters, WideString(u"\u4e2d"));
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0], PMRect(6, 0, 18, 12));  // after the half-em 'A'
        const UIDRef frame = frames.GetRef(0);
        EXPECT_EQ(Text(frame), StageText(kZhong, 4, "tracefontbrush1-Regular") + u"\r");
        EXPECT_EQ(FontOf(frame), "tracefontbrush1-Regular");
        const PMRect bounds = GetItemBounds(frame, 0);
        // The edges are compared with a tolerance because 57.6 has no exact binary form.
        EXPECT_NEAR(bounds.Left(), c.frame.Left(), 1e-9);
        EXPECT_NEAR(bounds.Top(), c.frame.Top(), 1e-9);
        EXPECT_NEAR(bounds.Right(), c.frame.Right(), 1e-9);
        EXPECT_NEAR(bounds.Bottom(), c.frame.Bottom(), 1e-9);
        EXPECT_EQ(
            InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(frame), IID_IVERTICALSTORY) } -> Get(), c.height);
    }
}

TEST_F(StrokeFrames, NothingToDoIsNoFailure) {
    UIDRef source = Frame({0, 0, 300, 100}, u"\u4e2d");
    UIDList frames(fDB);
    // Position 1 lies past the only ideograph, so there is nothing to build; the result is the
    // same false as after a frame was made.
    EXPECT_FALSE(MakeStrokeOrderFrames(Model(source), 1, 1, 12, 0, 0, true, frames, false, kInvalidUIDRef));
    EXPECT_TRUE(frames.IsEmpty());
    EXPECT_EQ(InsertStrokeOrderText(Model(source), UTF32TextChar(0x9FA6), 1), kSuccess);
    EXPECT_EQ(Text(source), u"\u4e2d\r");
    // Asked about a story instead of a page item, both directions give -1; the frame that shows
    // the story gives its height, 100, for direction 1.
    EXPECT_EQ(GetItemExtent(Story(source), 0), -1);
    EXPECT_EQ(GetItemExtent(Story(source), 1), -1);
    EXPECT_EQ(GetItemExtent(source, 1), 100);
}

TEST_F(StrokeFrames, FontsAndTheirGlyphs) {
    EXPECT_EQ(GetStrokeFontFamily(UTF32TextChar(kZhong), 1), WideString("tracefont_serif_1"));
    EXPECT_EQ(GetStrokeFontFamily(UTF32TextChar(0x4E02), 0), WideString());  // in range, not in the font
    InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
    // With the font gone the family reads as empty, yet the count below is still 4: counts come
    // from the reading plug-in, not from the fonts.
    fonts->RemoveFont(PMString("tracefontserif1-Regular"));
    EXPECT_EQ(GetStrokeFontFamily(UTF32TextChar(kZhong), 1), WideString());
    EXPECT_EQ(LookUpStrokeCount(UTF32TextChar(kZhong)), 4);
    EXPECT_EQ(LookUpStrokeCount(UTF32TextChar(0x9FA6)), 0);
}

TEST_F(StrokeFrames, DocumentFamilyRecordsAreMadeOnlyForInstalledFamilies) {
    InterfacePtr<IDocFontMgr> records{Instantiate<IDocFontMgr>(fDocument->GetDocWorkspace())};
    const int32_t before = records->GetFamilyCount();
    EXPECT_EQ(GetDocumentFontFamilyUID(WideString("tracefont_nothing")), kInvalidUID);
    EXPECT_EQ(records->GetFamilyCount(), before);
    const UID brush = GetDocumentFontFamilyUID(WideString("tracefont_brush_1"));
    EXPECT_NE(brush, kInvalidUID);
    EXPECT_EQ(GetDocumentFontFamilyUID(WideString("tracefontbrush1-Regular")), brush);  // by full name
    // Three lookups, one new record: the unknown family made none, and the full name found the
    // record that the family name had made.
    EXPECT_EQ(records->GetFamilyCount(), before + 1);
    EXPECT_EQ(records->GetFamilyName(brush), PMString("tracefont_brush_1"));
}

TEST_F(StrokeFrames, StagesWithoutACharacterFailTheInsertion) {
    UIDRef frame = Frame({0, 0, 100, 100});
    // With one stroke the text would be glyph b + 2, a first-block stage no character reaches.
    EXPECT_NE(InsertStrokeStageGlyphs(Model(frame), 0, UTF32TextChar(kZhong), WideString("tracefont_brush_1"), 1),
              kSuccess);
    EXPECT_EQ(Text(frame), u"\r");
    // Beyond the BMP every stage is a surrogate pair, and all of it gets the font.
    const uint32_t c = 0x9F99;  // 龙, in tracefont_brush_3
    const int32_t n = LookUpStrokeCount(UTF32TextChar(c));
    ASSERT_EQ(InsertStrokeOrderText(Model(frame), UTF32TextChar(c), 0), kSuccess);
    EXPECT_EQ(Text(frame), StageText(c, n, "tracefontbrush3-Regular") + u"\r");
    // Two UTF-16 units for each of the n stages, and one for the story's closing return.
    EXPECT_EQ(Text(frame).size(), size_t(2 * n + 1));
    StoryCompositionRef composed = ComposeStory(Story(frame));
    for (const ComposedRun& run : composed->runs) {
        // Runs from 2n onward hold the closing return, which is not a stage, so their font is left
        // open.
        if (run.start < 2 * n) {
            EXPECT_EQ(RunFonts::Name(run.font), "tracefontbrush3-Regular");
        }
    }
}

TEST_F(NoReadings, WithoutTheReadingPlugInFramesHoldNoStages) {
    EXPECT_EQ(LookUpStrokeCount(UTF32TextChar(kZhong)), 0);
    UIDRef source = Frame({0, 0, 300, 100}, u"\u4e2d");
    UIDList frames(fDB);
    EXPECT_FALSE(MakeStrokeOrderFrames(Model(source), 0, 1, 12, 0, 0, false, frames, false, kInvalidUIDRef));
    // The frame is still made for the ideograph; with a count of 0 it has no stages to hold, so
    // only the closing return is in it.
    ASSERT_EQ(frames.Length(), 1);
    EXPECT_EQ(Text(frames.GetRef(0)), u"\r");
}

}  // namespace
