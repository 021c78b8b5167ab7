// The palette's rules on their own: which button does what, the grid and
// scroll arithmetic, wheel steps, tips, the version check, the idle flags and
// the feedback encoding.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/shell/feedback/Feedback.h"
#include "brindlemax/shell/net/NetSettings.h"
#include "brindlemax/shell/palette/PaletteDispatch.h"
#include "brindlemax/shell/palette/PaletteLayout.h"
#include "brindlemax/shell/palette/PaletteTips.h"
#include "brindlemax/shell/startup/UpdateCheck.h"

namespace {

// One row of the table: a button, the keys held, whether the interface is Chinese, and the exact
// text that Describe() must give for them.
struct DispatchCase {
    WidgetID button;
    bool alt, ctrl, shift, chinese;
    const char* action;
};

TEST(PaletteRules, DispatchByButtonAndKeys) {
    // Link TextFrames treats Alt in its own way. Alt with Ctrl, or Alt with Shift, opens the
    // video, but Alt with both still runs the link sequence. For other tools Alt may open a page,
    // do nothing, or change nothing: Hide Links and Feedback open their dialogs with Alt held.
    const DispatchCase cases[] = {
        {kBrindlemaxPaletteClearSpaceButtonWidgetID, false, false, false, false, "sequence Clear Space"},
        {kBrindlemaxPaletteClearSpaceButtonWidgetID, true, false, false, true, "page video_clear_space_cn"},
        {kBrindlemaxPaletteFitTextFrameWidthButtonWidgetID, false, false, false, false, "sequence Fit TextFrame Width"},
        {kBrindlemaxPaletteLinkTextFramesButtonWidgetID, false, true, true, false, "sequence Link TextFrames"},
        {kBrindlemaxPaletteLinkTextFramesButtonWidgetID, true, true, true, false, "sequence Link TextFrames"},
        {kBrindlemaxPaletteLinkTextFramesButtonWidgetID, true, true, false, false, "page video_link_frames_en"},
        {kBrindlemaxPaletteLinkTextFramesButtonWidgetID, true, false, true, true, "page video_link_frames_cn"},
        {kBrindlemaxPaletteSplitByParagraphButtonWidgetID, false, false, false, false, "sequence copy"},
        {kBrindlemaxPaletteCreatFlowFramesButtonWidgetID, false, false, false, false, "sequence creat frames"},
        {kBrindlemaxPaletteRemoveEmptyFramesButtonWidgetID, false, false, false, false, "sequence Remove empty"},
        {kBrindlemaxPaletteFitOverflowButtonWidgetID, false, false, false, false, "sequence fit"},
        {kBrindlemaxPaletteExportFontsButtonWidgetID, false, false, false, false, "run"},
        {kBrindlemaxPaletteDingweiButtonWidgetID, false, false, false, false, "one item: dialog 5400"},
        {kBrindlemaxPaletteStrokesButtonWidgetID, false, false, false, false, "fonts: dialog 6700"},
        {kBrindlemaxPaletteFindChangeButtonWidgetID, true, false, false, false, "page video_find_change_en"},
        {kBrindlemaxPaletteFindChangeFirstButtonWidgetID, true, false, false, false, "page video_find_change_en"},
        {kBrindlemaxPaletteFindChangeFirstButtonWidgetID, false, false, false, false, "dialog 5900"},
        {kBrindlemaxPaletteRubyButtonWidgetID, false, false, false, false, "panel 6220"},
        {kBrindlemaxPaletteClearOverRideButtonWidgetID, false, false, false, false,
         "deselect, selectable 0x2E4D04 0x2E4D80 0x2E4FDF 0x2E4FE0"},
        {kBrindlemaxPaletteChineseIndexButtonWidgetID, false, false, false, false,
         "selectable 0x2E4D02 0x2E4D18 0x2E4DE4 0x2E4DE5"},
        {kBrindlemaxPaletteHelpButtonWidgetID, false, false, false, false, "panel 6900"},
        {kBrindlemaxPaletteHelpButtonWidgetID, true, false, false, false, "nothing"},
        {kBrindlemaxPaletteCreatFramesButtonWidgetID, true, false, false, false, "nothing"},
        {kBrindlemaxPaletteWordCloudButtonWidgetID, false, false, false, false, "nothing"},
        {kBrindlemaxPaletteWordCloudButtonWidgetID, true, false, false, false, "nothing"},
        {kBrindlemaxPaletteHideLinksButtonWidgetID, true, false, false, false, "dialog 9500"},
        {kBrindlemaxPaletteFeedbackButtonWidgetID, true, false, false, false, "dialog 9600"},
        {kBrindlemaxPaletteUpdateButtonWidgetID, true, false, false, true, "page download_share_page"},
        {kBrindlemaxPaletteUpdateButtonWidgetID, false, false, false, false, "page download_project_page"},
        {kBrindlemaxPaletteDonateButtonWidgetID, false, false, false, true, "page shop_page"},
        {kBrindlemaxPaletteDonateButtonWidgetID, true, false, false, true, "page social_page_cn"},
        {kBrindlemaxPaletteDonateButtonWidgetID, false, false, false, false, "page donation_page"},
        {kBrindlemaxPaletteDonateButtonWidgetID, true, false, false, false, "page social_page_en"},
        {kBrindlemaxPaletteScrollBarWidgetID, false, false, false, false, "nothing"},
    };
    // The inner braces fill the key state by position, as alt, ctrl, shift, Chinese. Reordering
    // those fields in PaletteKeys would still compile but would test the wrong keys.
    for (const DispatchCase& c : cases)
        EXPECT_EQ(Dispatch(c.button, {c.alt, c.ctrl, c.shift, c.chinese}).Describe(), c.action)
            << std::hex << c.button.Get() << " alt " << c.alt << " ctrl " << c.ctrl << " shift " << c.shift;
    // 37 is odd, so the last button stands alone in row 19; the grid test below counts on the same
    // number.
    EXPECT_EQ(PaletteButtons().size(), 37u);
}

// The settings take a page for every help video a button opens, and no video
// page that no button opens.
TEST(PaletteRules, EveryHelpVideoIsASettingsKey) {
    std::set<std::string> opened;
    for (WidgetID button : PaletteButtons())
        for (bool chinese : {false, true}) {
            // Only Alt and the language are set here; the other keys keep their defaults, because
            // Link TextFrames shows no video when Ctrl and Shift are both held.
            PaletteKeys keys;
            keys.alt = true;
            keys.chineseUI = chinese;
            const std::string page = Dispatch(button, keys).Describe();
            // Searching backwards from position 0 matches only at the very start, so pages that
            // are not videos drop out. Cutting five characters removes "page ", and "page
            // video_clear_space_cn" is kept as "video_clear_space_cn", the form the settings use.
            if (page.rfind("page video_", 0) == 0) opened.insert(page.substr(5));
        }
    std::set<std::string> settings;
    for (const std::string& key : kWebPageKeys)
        if (key.rfind("video_", 0) == 0) settings.insert(key);
    // Equality of the sets fails in both directions: for a video without a settings key and for a
    // key that no button reaches.
    EXPECT_EQ(opened, settings);
    // Each video has an English and a Chinese page, so 29 times 2 gives 58.
    EXPECT_EQ(settings.size(), 58u);  // 29 videos; the two find-change buttons share one
}

// Two columns of buttons, 100 wide and 25 high, repeat every 105 across and every 30 down. Button
// 36 is in row 18, column 0, so its top is 18 * 30 = 540. The panel for 19 rows ends at 19 * 30 =
// 570. Even an empty grid counts as one row.
TEST(PaletteRules, GridAndScrollArithmetic) {
    EXPECT_EQ(GridRows(0), 1);
    EXPECT_EQ(GridRows(37), 19);
    EXPECT_EQ(GridRows(16), 8);
    EXPECT_EQ(ButtonPanelFrame(19), (ViewFrame{5, 5, 210, 570}));
    EXPECT_EQ(ButtonFrame(36), (ViewFrame{0, 540, 100, 565}));
    EXPECT_EQ(ButtonFrame(1), (ViewFrame{105, 0, 205, 25}));
    // The maximum is the rows' height less the visible height: 570 - 400 = 170. With eight rows
    // and 119.5 visible, 240 - 119.5 = 120.5 is reported as 120.
    EXPECT_EQ(ScrollMaximum(19, 400), 170);
    EXPECT_EQ(ScrollMaximum(8, 120), 120);
    EXPECT_EQ(ScrollMaximum(8, 119.5), 120);
}

// One wheel unit moves the value by 5, or by 10 with the modifier, and a positive y lowers it.
// Half a unit from 50 gives 47.5, which ends as 48. Results are held within the limits, so 168 + 5
// stops at 170. When the maximum is below the minimum, as in the last row, the maximum wins: 10
// gives 3.
TEST(PaletteRules, WheelSteps) {
    struct Case {
        int32_t value;
        double y;
        bool modifier;
        int32_t min, max, expected;
    } cases[] = {
        {50, 1.0, false, 5, 170, 45},    {50, 1.0, true, 5, 170, 40},   {50, 0.5, false, 5, 170, 48},
        {50, 0.5, true, 5, 170, 45},     {50, -1.0, false, 5, 170, 55}, {5, 1.0, false, 5, 170, 5},
        {168, -1.0, false, 5, 170, 170}, {10, 1.0, false, 5, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelScrollValue(c.value, c.y, c.modifier, c.min, c.max), c.expected) << c.value << " " << c.y;
}

TEST(PaletteRules, TipsNameTheToolAndTheVideo) {
    // The leading space belongs to this ending, which is joined straight onto the tool's name.
    const std::string video = " (Hold down the Alt key and click the button to view the help video.)";
    EXPECT_EQ(PaletteTipText(kBrindlemaxPaletteClearSpaceButtonWidgetID),
              "Clear leading/trailing whitespace of paragraph" + video);
    // This button has a tip although dispatching it gives "nothing".
    EXPECT_EQ(PaletteTipText(kBrindlemaxPaletteWordCloudButtonWidgetID), "Word cloud tool" + video);
    EXPECT_EQ(PaletteTipText(kBrindlemaxPaletteDonateButtonWidgetID),
              "Donate (Hold down the Alt key and click the button to fellow me on Twitter.)");
    // Three real buttons and the scroll bar share the empty answer, so an empty tip does not mean
    // that the widget is unknown.
    for (WidgetID empty : {kBrindlemaxPaletteFitTextFrameWidthButtonWidgetID, kBrindlemaxPaletteHelpButtonWidgetID,
                           kBrindlemaxPaletteUpdateButtonWidgetID, kBrindlemaxPaletteScrollBarWidgetID})
        EXPECT_EQ(PaletteTipText(empty), "") << std::hex << empty.Get();
}

// Versions are compared as exact text. A trailing newline, a lower-case first letter or a missing
// last digit each counts as a different version, so the caller must pass the text without
// additions.
TEST(PaletteRules, VersionCheckAndIdleFlags) {
    const struct {
        const char* text;
        bool differs;
    } versions[] = {
        {"BM20240822", false}, {"BM20240822\n", true}, {"BM20240823", true}, {"bM20240822", true}, {"BM2024082", true}};
    for (const auto& v : versions) EXPECT_EQ(VersionDiffers(v.text, "BM20240822"), v.differs) << v.text;
    // Bits 0x1, 0x4 and 0x8 each block on their own. 0x3 blocks only through its 0x1 part, since
    // 0x2 and 0x10 alone let the work run.
    for (uint32_t flags : {0x1u, 0x4u, 0x8u, 0x3u, 0xFu}) EXPECT_TRUE(IdleFlagsBlock(flags)) << flags;
    for (uint32_t flags : {0x0u, 0x2u, 0x10u}) EXPECT_FALSE(IdleFlagsBlock(flags)) << flags;
}

// Each character becomes its code point less the offset, in decimal, joined by commas: 65 - 10
// gives 55. A surrogate pair counts as one character, so U+2000B gives the single number 131083. A
// result below zero wraps as an unsigned 32-bit number: 13 - 20 = -7 is written 4294967289.
TEST(PaletteRules, FeedbackEncodingOneNumberPerCharacter) {
    const struct {
        std::u16string text;
        int32_t offset;
        const char* encoded;
    } cases[] = {
        {u"A", 0, "65"},
        {u"A", 10, "55"},
        {u"中a", 100, "19913,-3"},
        {u"\U0002000B", 0, "131083"},
        {u"a\rb", 20, "77,4294967289,78"},
        {u"", 5, ""},
    };
    for (const auto& c : cases) {
        std::string expected = c.encoded;
        // The table's -3 stands for the wrapped value of 97 - 100, which is worked out here as
        // 4294967293.
        if (expected == "19913,-3") expected = "19913," + std::to_string(uint32_t(97 - 100));
        EXPECT_EQ(EncodeFeedback(WideString(c.text), c.offset), expected);
    }
}

}  // namespace
