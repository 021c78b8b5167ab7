// Vertical stories compose down columns from the right; fitting a text frame
// to its content takes its lines' extent.
#include "host/commands/ICommandUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/Utils.h"
#include "host/text/ITextRun.h"
#include "host/text/detail/StoryComposition.h"
#include "tests/support/TextFixture.h"

namespace {

using VerticalText = TextDocument;

// The flag belongs to the story, not to the frame, so callers pass Story(frame). It has to be set
// before the story is composed or fitted, since those steps read the direction.
void SetVertical(const UIDRef& story, bool on) {
    InterfacePtr<IBoolData> { Instantiate<IBoolData>(story, IID_IVERTICALSTORY) } -> Set(on);
}

// At 12 pt an ideograph is 12 pt long and a column 14.4 pt wide.
TEST_F(VerticalText, ColumnsRunTopToBottomFromTheRightEdge) {
    // The box is left, top, right, bottom: 100 pt wide and 30 pt high. In a vertical story the
    // height limits a line: 30 / 12 leaves room for two whole ideographs, and the third starts a
    // new column.
    UIDRef frame = Frame({100, 0, 200, 30}, u"\u4e00\u4e8c\u4e09");
    SetVertical(Story(frame), true);
    StoryCompositionRef c = ComposeStory(Story(frame));
    ASSERT_EQ(c->lines.size(), 2u);  // two ideographs fill a column 30 pt long
    EXPECT_TRUE(c->lines[0].vertical);
    EXPECT_EQ(c->lines[0].span, 2);
    EXPECT_NEAR(c->lines[0].bounds.Right(), 200, 1e-9);
    // 200 - 14.4 = 185.6, which is also the right edge of the second column, so columns touch
    // without a gap.
    EXPECT_NEAR(c->lines[0].bounds.Left(), 185.6, 1e-9);
    EXPECT_NEAR(c->lines[1].bounds.Right(), 185.6, 1e-9);
    InterfacePtr<ITextLine> line(NewTextLine(Story(frame), c, 0));
    InterfacePtr<ITextRun> run(line->QueryRunAtOffset(1));
    InterfacePtr<IRunGlyphs> glyphs(run, IID_IRUNGLYPHS);
    ASSERT_TRUE(glyphs);
    // 185.6 + 0.1 * 12 = 186.8. The second column begins at 171.2, which gives the 172.4 drawn for
    // the third ideograph below.
    EXPECT_NEAR(run->GetXPosition(), 186.8, 1e-9);  // 0.1 em in from the column's left
    EXPECT_NEAR(run->GetYPosition(), 12, 1e-9);     // the first square's bottom
    // Glyph offsets are relative to the run's origin: 12 for the run plus 12 for the glyph gives
    // the 24 at which the second ideograph is drawn.
    EXPECT_NEAR(glyphs->GetGlyphMatrix(1).GetYTranslation(), 12, 1e-9);
    EXPECT_NEAR(glyphs->GetGlyphMatrix(1).GetXTranslation(), 0, 1e-9);
    EXPECT_TRUE(line->GetMatrix().IsIdentity());
    EXPECT_EQ(Drawn(frame), (std::vector<std::string>{"text \"\u4e00\" at 186.8 12 size 12 width 12",
                                                      "text \"\u4e8c\" at 186.8 24 size 12 width 12",
                                                      "text \"\u4e09\" at 172.4 12 size 12 width 12"}));
}

TEST_F(VerticalText, FittingATextFrameTakesItsLinesExtent) {
    struct Case {
        const char* name;
        bool vertical;
        // Both boxes fit two of the four ideographs to a line, so there are two lines, 28.8 pt
        // together. Rows grow downwards from the top: 10 + 28.8 = 38.8. Columns are measured back
        // from the right: 40 - 28.8 = 11.2.
        PMRect box, fitted;
    } cases[] = {
        {"rows take their height, the top-left corner kept", false, {10, 10, 40, 20}, {10, 10, 40, 38.8}},
        {"columns take their width, the top-right corner kept", true, {10, 10, 40, 40}, {11.2, 10, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef frame = Frame(c.box, u"\u4e00\u4e8c\u4e09\u56db");
        SetVertical(Story(frame), c.vertical);
        ASSERT_EQ(Utils<IFrameFittingUtils>()->FitFrameToContent(UIDList(frame)), kSuccess);
        const PMRect got = InterfacePtr<IGeometry> { Instantiate<IGeometry>(frame) } -> GetBoundingBox();
        EXPECT_NEAR(got.Left(), c.fitted.Left(), 1e-9);
        EXPECT_NEAR(got.Top(), c.fitted.Top(), 1e-9);
        EXPECT_NEAR(got.Right(), c.fitted.Right(), 1e-9);
        EXPECT_NEAR(got.Bottom(), c.fitted.Bottom(), 1e-9);
    }
}

}  // namespace
