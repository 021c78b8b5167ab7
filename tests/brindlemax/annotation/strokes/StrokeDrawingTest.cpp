// What the stroke-order adornments draw for a run, as the port log.
#include <gtest/gtest.h>

#include "brindlemax/annotation/strokes/StrokesDialog.h"
#include "tests/brindlemax/annotation/strokes/StrokesFixture.h"

namespace {

using StrokeDrawing = StrokesTest;

// Coordinates go through SvgNumber so that they are spelled as in the log, for example 286.8 or 12
// without decimals.
std::string Glyph(int32_t id, double x, double y) {
    return "show-glyphs [" + std::to_string(id) + "] at " + SvgNumber(x) + " " + SvgNumber(y);
}

// The frame's text comes from the character and the drawn glyphs from the source, and a row may
// let the two differ. The expected log is a function because the stroke count and glyph IDs are
// known only once the loop has looked them up.
struct Row {
    const char* name;
    uint32_t character;  // whose stroke-order text the frame holds
    bool song = false;
    std::u16string source;  // the families' source character
    bool background = true, foreground = true;
    bool leadingSpace = false, vertical = false;
    // Built from the fixture: what is drawn before and after the text marker(s).
    std::function<std::vector<std::string>(int32_t b, int32_t n)> drawn;
};

TEST_F(StrokeDrawing, RunsInAStrokeOrderFontDrawTheirStages) {
    const std::string red = "set-color space 1 [1 0 0] swatch " + std::to_string(Swatch("Red"));
    const std::string tint = "set-opacity 0.5";
    const std::string brush1 = "set-font tracefontbrush1-Regular [12 0 0 12 0 0]";
    // The marker for a run of n stages, each 12 wide: four stages give width 48. The font is
    // passed because the stage text depends on it.
    auto text = [](uint32_t c, int32_t n, const char* font, double x) {
        return "text \"" + WideString(StrokesTest::StageText(c, n, font)).ToUTF8() + "\" at " + SvgNumber(x) +
               " 12 size 12 width " + SvgNumber(12.0 * n);
    };
    const Row rows[] = {
        {"four stages: the whole character behind each, its pair in front", 0x4E2D, false, u"\u4e2d", true, true, false,
         false,
         [&](int32_t b, int32_t n) {
             // Behind the text each stage shows the same glyph b, one every 12 units: 0, 12, 24
             // and 36 for four stages.
             std::vector<std::string> d = {"save", red, tint, brush1};
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b, 12.0 * k, 12));
             d.insert(d.end(), {"restore", text(0x4E2D, n, "tracefontbrush1-Regular", 0), "save", red, tint, brush1});
             // In front, stage k shows b + 1 + k. That is n below the stage's own glyph b + n + 1
             // + k, which the row with an empty source draws: with n = 4, b + 5 leads to b + 1.
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b + 1 + k, 12.0 * k, 12));
             d.push_back("restore");
             return d;
         }},
        {"a leading space draws nothing", 0x4E2D, false, u"\u4e2d", true, true, true, false,
         [&](int32_t, int32_t n) {
             // The blank stops the whole run, not just its own place: no glyph follows for the
             // stages, and there is no save or restore either. The width is 6 for the blank plus
             // 12 for each stage.
             return std::vector<std::string>{"text \" " +
                                             WideString(StageText(0x4E2D, n, "tracefontbrush1-Regular")).ToUTF8() +
                                             "\" at 0 12 size 12 width " + SvgNumber(6 + 12.0 * n)};
         }},
        {"a run in tracefontserif2-Regular draws with tracefont_serif_2", 0x7684, true, u"\u7684", true, false, false,
         false,
         [&](int32_t b, int32_t n) {
             std::vector<std::string> d = {"save", red, tint, "set-font tracefontserif2-Regular [12 0 0 12 0 0]"};
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b, 12.0 * k, 12));
             d.insert(d.end(), {"restore", text(0x7684, n, "tracefontserif2-Regular", 0)});
             return d;
         }},
        {"down a vertical column the glyphs stand upright", 0x4E2D, false, u"\u4e2d", true, false, false, true,
         [&](int32_t b, int32_t n) {
             // The matrix stays [12 0 0 12 0 0] here, whereas the glyph adornments turn theirs in
             // a vertical story. Only the place moves, down by 12 for each stage at an unchanged
             // x.
             std::vector<std::string> d = {"save", red, tint, brush1};
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b, 286.8, 12 + 12.0 * k));
             d.push_back("restore");
             // The column logs one text marker per stage. Cutting the string into single units
             // works because each stage in this font is one UTF-16 unit, which would not hold for
             // the row beyond the BMP.
             const std::u16string stages = StageText(0x4E2D, n, "tracefontbrush1-Regular");
             for (int k = 0; k < n; ++k)
                 d.push_back("text \"" + WideString(stages.substr(size_t(k), 1)).ToUTF8() + "\" at 286.8 " +
                             SvgNumber(12 + 12.0 * k) + " size 12 width 12");
             return d;
         }},
        {"in front, nothing where the run glyph is not above n", 0x4E00, false, u"\u9f99", false, true, false, false,
         [&](int32_t, int32_t n) {
             // Colour, opacity and font are set before the glyphs are chosen, so a run with
             // nothing to show still leaves them between save and restore.
             return std::vector<std::string>{
                 text(0x4E00, n, "tracefontbrush1-Regular", 0), "save", red, tint, brush1, "restore"};
         }},
        {"stages beyond the BMP", 0x9F99, false, u"\u9f99", true, true, false, false,
         [&](int32_t b, int32_t n) {
             const std::string font = "set-font tracefontbrush3-Regular [12 0 0 12 0 0]";
             std::vector<std::string> d = {"save", red, tint, font};
             // A stage is a surrogate pair here, yet the places still advance by 12 for each
             // stage, so glyphs are counted by character and not by UTF-16 unit.
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b, 12.0 * k, 12));
             d.insert(d.end(), {"restore", text(0x9F99, n, "tracefontbrush3-Regular", 0), "save", red, tint, font});
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b + 1 + k, 12.0 * k, 12));
             d.push_back("restore");
             return d;
         }},
        {"an empty source: glyph 0 behind, the run's own glyphs in front", 0x4E2D, false, u"", true, true, false, false,
         [&](int32_t b, int32_t n) {
             std::vector<std::string> d = {"save", red, tint, brush1};
             for (int k = 0; k < n; ++k) d.push_back(Glyph(0, 12.0 * k, 12));
             d.insert(d.end(), {"restore", text(0x4E2D, n, "tracefontbrush1-Regular", 0), "save", red, tint, brush1});
             for (int k = 0; k < n; ++k) d.push_back(Glyph(b + n + 1 + k, 12.0 * k, 12));
             d.push_back("restore");
             return d;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIDRef frame = Frame({0, 0, 300, 100});
        InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(frame), IID_IVERTICALSTORY) } -> Set(row.vertical);
        ASSERT_EQ(InsertStrokeOrderText(Model(frame), UTF32TextChar(row.character), row.song), kSuccess);
        const WideString family = GetStrokeFontFamily(UTF32TextChar(row.character), row.song);
        if (row.leadingSpace) {
            ASSERT_EQ(Model(frame)->Insert(0, WideString(" ")), kSuccess);
            // Leaves out the end mark. The stroke font is then put on the new blank too, so that
            // blank and stages form one run; otherwise the row would not test a leading blank
            // within a run.
            const int32_t length = Model(frame)->TotalLength() - 1;
            ASSERT_EQ(
                ApplyStrokeFontAttributes(Model(frame), 0, length, family, WideString("Regular"), kCharAttrStrandBoss),
                kSuccess);
        }
        // Everything but the paragraph's end mark, which is why the mark ends up in a run without
        // adornments.
        const RangeData all(0, Model(frame)->TotalLength() - 1);
        // The tint passed below is already a fraction, 0.5, unlike the 50 percent given to the
        // glyph attributes.
        const UIDRef red(fDB, Swatch("Red"));
        const WideString source(row.source);
        // Each side is applied only when the row asks for it, so a row with one side also proves
        // that the other draws nothing.
        if (row.background) {
            ASSERT_EQ(ApplyStrokeAttributes(kBrindlemaxStrokesBGOnAttrBoss, kBrindlemaxStrokesBGColorAttrBoss,
                                            kBrindlemaxStrokesBGTintAttrBoss, kBrindlemaxStrokesBGStringAttrBoss,
                                            Story(frame), all, red, 0.5, source),
                      kSuccess);
        }
        if (row.foreground) {
            ASSERT_EQ(ApplyStrokeAttributes(kBrindlemaxStrokesFTOnAttrBoss, kBrindlemaxStrokesFTColorAttrBoss,
                                            kBrindlemaxStrokesFTTintAttrBoss, kBrindlemaxStrokesFTStringAttrBoss,
                                            Story(frame), all, red, 0.5, source),
                      kSuccess);
        }
        // Must name the font that the inserted text was given. The character with stages beyond
        // the BMP is tested first, since it has a font of its own whatever the song flag says.
        const FixtureFont* font = FontFixture::Find(std::string(row.character == 0x9F99 ? "tracefontbrush3"
                                                                : row.song              ? "tracefontserif2"
                                                                                        : "tracefontbrush1") +
                                                    "-Regular");
        ASSERT_TRUE(font);
        const int32_t b =
            font->GlyphOf(row.source.empty() ? row.character : WideString(row.source).CodePointAt(0).GetValue());
        // The count belongs to the frame's character, not to the source, because it tells how many
        // stages the text holds.
        const int32_t n = LookUpStrokeCount(UTF32TextChar(row.character));
        // The row gets the glyph of the frame's character; the b above is printed only when the
        // logs differ. The end mark added next stands right after the stages, at 48 for four of
        // them or 54 with a blank in front.
        std::vector<std::string> drawn = row.drawn(font->GlyphOf(row.character), n);
        // The end mark, without the attributes, is a run of its own.
        if (!row.vertical)
            drawn.push_back("text \"\" at " + SvgNumber(12.0 * n + (row.leadingSpace ? 6 : 0)) + " 12 size 12 width 0");
        EXPECT_EQ(Drawn(frame), drawn) << b;
    }
}

}  // namespace
