// What the glyph adornments draw for a run, as the port log: against the
// text marker, glyph IDs, places, matrix, colour, opacity, save and restore.
#include <gtest/gtest.h>

#include "host/architecture/IPlainData.h"
#include "tests/support/AdornmentsFixture.h"

namespace {

using GlyphDrawing = AdornmentsTest;

// A foreground attribute's class is its background one plus 0x15.
ClassID Side(ClassID background, bool front) { return ClassID(background.Get() + (front ? 0x15 : 0)); }

// One case of the table below. The attributes are named by their background classes even in a row
// with front set, because the loop moves each key to the row's side, so a row reads the same for
// both families.
struct Row {
    const char* name;
    std::u16string text;
    TextAttrMap attributes;  // background classes, over the defaults below
    bool front = false;
    bool vertical = false;
    // The whole log in order, with the text marker in it. The marker's place among the entries is
    // what tells a glyph behind the text from one in front.
    std::vector<std::string> drawn;
};

TEST_F(GlyphDrawing, RunsDrawTheirGlyphAdornments) {
    // The swatch number is looked up in the test's document, so the expected colour line is built
    // at run time and not written out in the rows.
    const std::string red = "set-color space 1 [1 0 0] swatch " + std::to_string(Swatch("Red"));
    const std::string half = "set-opacity 0.5 fill", sans12 = "set-font BrindleSans-Regular [12 0 0 12 0 0]";
    // A complete set of values, so that a row need name only what it changes. The three strings
    // differ, which lets the glyph ID in the log show which of them was used: 18, 19 or 20. Tint
    // is a percentage here, and 50 comes out as the opacity 0.5 in the log.
    const TextAttrMap defaults = {{kBrindlemaxGlyBGFontFamily1AttrBoss, WideString("Brindle Sans")},
                                  {kBrindlemaxGlyBGFontStyle1AttrBoss, WideString("Regular")},
                                  {kBrindlemaxGlyBGFontFamily2AttrBoss, WideString("Brindle Sans")},
                                  {kBrindlemaxGlyBGFontStyle2AttrBoss, WideString("Regular")},
                                  {kBrindlemaxGlyBGFontFamily3AttrBoss, WideString("Brindle Sans")},
                                  {kBrindlemaxGlyBGFontStyle3AttrBoss, WideString("Regular")},
                                  {kBrindlemaxGlyBGString1AttrBoss, WideString("1")},
                                  {kBrindlemaxGlyBGString2AttrBoss, WideString("2")},
                                  {kBrindlemaxGlyBGString3AttrBoss, WideString("3")},
                                  {kBrindlemaxGlyBGSameSizeAttrBoss, true},
                                  {kBrindlemaxGlyBGFontSizeAttrBoss, 12.0},
                                  {kBrindlemaxGlyBGXScaleAttrBoss, 100.0},
                                  {kBrindlemaxGlyBGYScaleAttrBoss, 100.0},
                                  {kBrindlemaxGlyBGTintAttrBoss, 50.0},
                                  {kBrindlemaxGlyBGColorAttrBoss, Swatch("Red")}};
    // With this flag on, the run's first glyph comes from string 1, its last from string 3 and
    // those between from string 2. With it off, string 1 is drawn at each character.
    const TextAttrMap abc = {{kBrindlemaxGlyBGABCAttrBoss, true}};
    // '1', '2', '3' are glyphs 18, 19, 20 of Brindle Sans.
    auto glyph = [](int id, const char* at) { return "show-glyphs [" + std::to_string(id) + "] at " + at; };
    // Five characters 12 wide give 18 at 0, 19 at 12, 24 and 36, and 20 at 48; two give 18 and 20,
    // and one gives 18 alone. The font is set again before each glyph in these rows, but once for
    // the run when the flag is off. The row with a missing third font has two characters, so
    // string 2 is not needed, yet its first glyph is dropped too: colour and opacity are already
    // set by then, and only save and restore remain around them.
    const Row rows[] = {
        {"one glyph at each character",
         u"\u4e00\u4e8c",
         {},
         false,
         false,
         {"save", red, half, sans12, glyph(18, "0 12"), glyph(18, "12 12"), "restore",
          "text \"\u4e00\u4e8c\" at 0 12 size 12 width 24"}},
        {"in front of the text",
         u"\u4e00",
         {},
         true,
         false,
         {"text \"\u4e00\" at 0 12 size 12 width 12", "save", red, half, sans12, glyph(18, "0 12"), "restore"}},
        {"three glyphs on one",
         u"\u4e00",
         abc,
         false,
         false,
         {"save", red, half, sans12, glyph(18, "0 12"), "restore", "text \"\u4e00\" at 0 12 size 12 width 12"}},
        {"three glyphs on two",
         u"\u4e00\u4e8c",
         abc,
         false,
         false,
         {"save", red, half, sans12, glyph(18, "0 12"), sans12, glyph(20, "12 12"), "restore",
          "text \"\u4e00\u4e8c\" at 0 12 size 12 width 24"}},
        {"three glyphs on five",
         u"\u4e00\u4e8c\u4e09\u56db\u4e94",
         abc,
         false,
         false,
         {"save", red, half, sans12, glyph(18, "0 12"), sans12, glyph(19, "12 12"), sans12, glyph(19, "24 12"), sans12,
          glyph(19, "36 12"), sans12, glyph(20, "48 12"), "restore",
          "text \"\u4e00\u4e8c\u4e09\u56db\u4e94\" at 0 12 size 12 width 60"}},
        {"a blank counts for no glyph",
         u"A B",
         abc,
         false,
         false,
         {"save", red, half, sans12, glyph(18, "0 12"), sans12, glyph(20, "12 12"), "restore",
          "text \"A B\" at 0 12 size 12 width 18"}},
        {"a leading blank: the matrix from the first character that is not",
         u" A",
         {{kBrindlemaxGlyBGSameSizeAttrBoss, false}, {kBrindlemaxGlyBGFontSizeAttrBoss, 30.0}},
         false,
         false,
         {"save", red, half, sans12, glyph(18, "6 12"), "restore", "text \" A\" at 0 12 size 12 width 12"}},
        {"fixed size 12 at 150 and 100 percent",
         u"\u4e00",
         {{kBrindlemaxGlyBGXScaleAttrBoss, 150.0}},
         false,
         false,
         {"save", red, half, "set-font BrindleSans-Regular [18 0 0 12 0 0]", glyph(18, "0 12"), "restore",
          "text \"\u4e00\" at 0 12 size 12 width 12"}},
        {"offsets across",
         u"\u4e00",
         {{kBrindlemaxGlyBGXOffsetAttrBoss, 2.0}, {kBrindlemaxGlyBGYOffsetAttrBoss, 3.0}},
         false,
         false,
         {"save", red, half, sans12, glyph(18, "2 9"), "restore", "text \"\u4e00\" at 0 12 size 12 width 12"}},
        {"offsets down a vertical story",
         u"\u4e00",
         {{kBrindlemaxGlyBGXOffsetAttrBoss, 2.0}, {kBrindlemaxGlyBGYOffsetAttrBoss, 3.0}},
         false,
         true,
         // Down the column at the frame's right edge.
         {"save", red, half, "set-font BrindleSans-Regular [0 -12 12 0 0 0]", glyph(18, "289.8 14"), "restore",
          "text \"\u4e00\" at 286.8 12 size 12 width 12"}},
        {"font 3 missing draws nothing",
         u"\u4e00\u4e8c",
         {{kBrindlemaxGlyBGABCAttrBoss, true}, {kBrindlemaxGlyBGFontFamily3AttrBoss, WideString("Brindle None")}},
         false,
         false,
         {"save", red, half, "restore", "text \"\u4e00\u4e8c\" at 0 12 size 12 width 24"}},
        {"surrogate pairs in the text and the string",
         u"\U00020000\U00020001",
         {{kBrindlemaxGlyBGFontFamily1AttrBoss, WideString("Brindle Ext B")},
          {kBrindlemaxGlyBGString1AttrBoss, WideString(u"\U00020002")}},
         false,
         false,
         {"save", red, half, "set-font BrindleExtB-Regular [12 0 0 12 0 0]", glyph(3, "0 12"), glyph(3, "12 12"),
          "restore", "text \"\U00020000\U00020001\" at 0 12 size 12 width 24"}},
        {"an empty string draws the blank's glyph",
         u"\u4e00",
         {{kBrindlemaxGlyBGString1AttrBoss, WideString()}},
         false,
         false,
         {"save", red, half, sans12, glyph(1, "0 12"), "restore", "text \"\u4e00\" at 0 12 size 12 width 12"}},
    };
    // Some places to trace: a blank is 6 wide, so a glyph after a leading one starts at 6. Across,
    // offsets 2 and 3 turn 0 12 into 2 9, as a positive Y offset goes up. Down a column the axes
    // swap: 286.8 + 3 is 289.8 and 12 + 2 is 14. A scale of 150 percent widens only the first
    // matrix entry, 12 to 18, and with the same-size flag false the font size 30 is not used.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The switch is set first and the values are laid over it. Without it the family would
        // register no adornment and the log would hold the text alone.
        TextAttrMap attributes = {{Side(kBrindlemaxGlyBGOnAttrBoss, row.front), true}};
        // Defaults go in before the row's own values. Both loops map the key through Side, so a
        // row's value lands on the same key and replaces the default; the other order would undo
        // each row's change.
        for (const auto& [cls, v] : defaults) attributes[Side(cls, row.front)] = v;
        for (const auto& [cls, v] : row.attributes) attributes[Side(cls, row.front)] = v;
        UIDRef frame = Frame({0, 0, 300, 100}, row.text);
        // The direction belongs to the story, not to the frame. It is set for false as well, so
        // each row states its own.
        InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(frame), IID_IVERTICALSTORY) } -> Set(row.vertical);
        // On the paragraph, so that its end mark is in the same run.
        ASSERT_EQ(Model(frame)->ApplyAttributes({0, 1}, attributes, kInvalidUID, 1), kSuccess);
        std::vector<std::string> drawn = Drawn(frame);
        // Whole logs are compared, so an extra call, a lost restore or a changed order fails the
        // row as surely as a wrong glyph.
        EXPECT_EQ(drawn, row.drawn);
    }
}

}  // namespace
