// The fonts fixture and the font manager's answers over the installed fonts.
#include <gtest/gtest.h>

#include "host/core/ISession.h"
#include "host/core/detail/Host.h"
#include "host/document/Utils.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/text/UnicodeClass.h"

namespace {

class FontsTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, so the host must come first: the two
    // pointers below take their interfaces from the current session.
    Host fHost;
    InterfacePtr<IFontMgr> fFonts{GetExecutionContextSession(), IID_IFONTMGR};
    InterfacePtr<IFontInstaller> fInstaller{GetExecutionContextSession(), IID_IFONTINSTALLER};
    void Install(std::initializer_list<const char*> names) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on without the remaining fonts. The name is printed to show which one failed.
        for (const char* n : names) ASSERT_TRUE(fInstaller->InstallFont(PMString(n))) << n;
    }
};

TEST_F(FontsTest, TheFixtureReadsAndNamesItsDefaultFont) {
    EXPECT_EQ(FontFixture::Error(), "");
    ASSERT_NE(FontFixture::Find(FontFixture::DefaultFontName()), nullptr);
    const FixtureFont& sans = *FontFixture::Find("BrindleSans-Regular");
    EXPECT_EQ(sans.GlyphOf('A'), 34);
    EXPECT_EQ(sans.GlyphOf(0x4E00), 160);
    // Glyph 0 is the answer for a code point the font does not have, and character 0 is the answer
    // for a glyph no code point reaches.
    EXPECT_EQ(sans.GlyphOf(0x20000), 0);  // not in the font
    EXPECT_EQ(sans.CharacterOf(160), 0x4E00u);
    EXPECT_EQ(sans.CharacterOf(0), 0u);
    EXPECT_EQ(FontFixture::Find("BrindleExtB-Regular")->GlyphOf(0x20001), 2);
}

// Each stroke-order font covers its range's bounds; a character's stages
// follow its glyph, the first block reached by no code point, the second by
// CJK ideographs of the font's own.
TEST_F(FontsTest, TheStrokeOrderFontsHoldStagesBehindEachCharacter) {
    // Both families divide U+4E00 to U+9FA5 among three fonts without a gap: where one ends at
    // 6CA7, the next begins at 6CA8.
    const struct {
        const char* full;
        uint32_t first, last;
    } fonts[] = {{"tracefontserif1-Regular", 0x4E00, 0x6CA7}, {"tracefontserif2-Regular", 0x6CA8, 0x87D2},
                 {"tracefontserif3-Regular", 0x87D3, 0x9FA5}, {"tracefontbrush1-Regular", 0x4E00, 0x7094},
                 {"tracefontbrush2-Regular", 0x7095, 0x916A}, {"tracefontbrush3-Regular", 0x916B, 0x9FA5}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.full);
        const FixtureFont* font = FontFixture::Find(f.full);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->style, "Regular");
        EXPECT_NE(font->GlyphOf(f.first), 0);
        EXPECT_NE(font->GlyphOf(f.last), 0);
        // The code point just before the range must be missing, so a font that reached into its
        // neighbour's part would fail here.
        EXPECT_EQ(font->GlyphOf(f.first - 1), 0);
        int32_t characters = 0;
        for (const FixtureGlyphRange& r : font->unmapped) {
            // The character's own glyph is b, and n is its number of stages. Two blocks of n
            // glyphs follow it: with n at 3, b+1 to b+3 have no code point, and b+4 to b+6 belong
            // to ideographs.
            const int32_t b = font->GlyphOf(r.stageOf), n = r.count;
            ASSERT_EQ(r.glyph, b + 1);
            ++characters;
            for (int32_t k = 1; k <= 2 * n; ++k) {
                uint32_t of = 0;
                // Stages are numbered straight through both blocks, from 1 to 2n, and each leads
                // back to the character it was drawn for.
                EXPECT_EQ(font->StageOf(b + k, &of), k);
                EXPECT_EQ(of, r.stageOf);
                const uint32_t stage = font->CharacterOf(b + k);
                EXPECT_EQ(stage == 0, k <= n) << k;
                if (k > n) {
                    EXPECT_TRUE(UnicodeClass::IsCJKIdeograph(stage)) << std::hex << stage;
                }
            }
            // The character's own glyph is not a stage and gives 0. The second argument may be
            // null when the character is not wanted.
            EXPECT_EQ(font->StageOf(b, nullptr), 0);
        }
        // The checks above would pass without running if the font listed no stages, so a minimum
        // number of characters is required.
        EXPECT_GE(characters, 30);
    }
    const FixtureFont* brush3 = FontFixture::Find("tracefontbrush3-Regular");
    const FixtureGlyphRange& first = brush3->unmapped.front();
    // The entry starts at b+1, so adding its count gives b+n+1, the first glyph of the second
    // block.
    EXPECT_GT(brush3->CharacterOf(first.glyph + first.count), 0xFFFFu);  // beyond the BMP
}

TEST_F(FontsTest, MalformedFixturesAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The text in why is only a part of the expected message. In the row about shared code points,
    // both ranges hold U+0050 while their glyph numbers stay apart, so only the code points can be
    // the cause.
    const Case cases[] = {
        {"[]", "an object"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"first": "U+0041", "last": "U+0040", "glyph": 1, "advance": 1, "box": [0, 0, 1, 1]}]}]})",
         "out of order"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"first": "41", "last": "U+0041", "glyph": 1, "advance": 1, "box": [0, 0, 1, 1]}]}]})",
         "U+XXXX"},
        {R"({"default": "B", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": []}]})", "default font"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": []}, {"family": "F", "style": "S", "full": "B", "glyphs": []}]})",
         "twice"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"first": "U+0041", "last": "U+0050", "glyph": 1, "advance": 1, "box": [0, 0, 1, 1]}, {"first": "U+0050", "last": "U+0051", "glyph": 30, "advance": 1, "box": [0, 0, 1, 1]}]}]})",
         "share code points"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"first": "U+0041", "last": "U+0041", "glyph": 1, "advance": 1, "box": [0, 0, 1]}]}]})",
         "[left, top, right, bottom]"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"count": 0, "glyph": 1, "advance": 1, "box": [0, 0, 1, 1]}]}]})",
         "whole number of glyphs"},
        {R"({"default": "A", "fonts": [{"family": "F", "style": "S", "full": "A", "glyphs": [{"count": 2, "glyph": 1, "stage-of": "20", "advance": 1, "box": [0, 0, 1, 1]}]}]})",
         "U+XXXX"},
    };
    for (const Case& c : cases) {
        std::vector<FixtureFont> fonts;
        std::string name, error;
        EXPECT_FALSE(FontFixture::Parse(c.text, fonts, name, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // A refused fixture must leave no fonts behind, even when those before the fault were
        // sound, as in the row that names a family and style twice.
        EXPECT_TRUE(fonts.empty());
    }
}

TEST_F(FontsTest, FamiliesStylesAndFontsByName) {
    EXPECT_EQ(fFonts->GetDefaultFontName().GetUTF8String(), "BrindleSans-Regular");
    // The default font's name is known before any font is installed, but asking for the font
    // itself gives null until it is.
    EXPECT_EQ(InterfacePtr<IPMFont>(fFonts->QueryFontByName(fFonts->GetDefaultFontName())), nullptr);
    // The two Kai fonts are installed with Sans between them and must still form one family. Its
    // styles are not in alphabetical order: Regular is at 0 and Light at 1.
    Install({"BrindleKai-Regular", "BrindleSans-Regular", "BrindleKai-Light"});
    EXPECT_FALSE(fInstaller->InstallFont(PMString("BrindleKai-Light")));  // already there
    EXPECT_FALSE(fInstaller->InstallFont(PMString("Nowhere-Regular")));
    ASSERT_EQ(fFonts->GetNumFontFamilies(), 2);
    EXPECT_EQ(InterfacePtr<IFontFamily>(fFonts->QueryNthFontFamily(0))->GetFamilyName().GetUTF8String(), "Brindle Kai");
    InterfacePtr<IFontFamily> kai(fFonts->QueryFontFamily(PMString("Brindle Kai")));
    ASSERT_TRUE(kai);
    ASSERT_EQ(kai->GetNumFonts(), 2);
    EXPECT_EQ(kai->GetNthFontStyleName(1).GetUTF8String(), "Light");
    EXPECT_EQ(InterfacePtr<IPMFont>(kai->QueryNthFont(0))->GetFullName().GetUTF8String(), "BrindleKai-Regular");
    // An empty style asks for a font by its full name, not for a family.
    InterfacePtr<IPMFont> light(fFonts->QueryFont(PMString("BrindleKai-Light"), PMString()));
    ASSERT_TRUE(light);
    EXPECT_EQ(light->GetFamilyName().GetUTF8String(), "Brindle Kai");
    EXPECT_EQ(light->GetStyleName().GetUTF8String(), "Light");
    EXPECT_FALSE(InterfacePtr<IPMFont>(fFonts->QueryFont(PMString("Brindle Kai"), PMString())));
    EXPECT_TRUE(fInstaller->RemoveFont(PMString("BrindleKai-Regular")));
    EXPECT_FALSE(fInstaller->RemoveFont(PMString("BrindleKai-Regular")));
    // Removing one font leaves the family in place with the other. The second removal above fails
    // because the font is already gone.
    EXPECT_EQ(InterfacePtr<IFontFamily>(fFonts->QueryFontFamily(PMString("Brindle Kai")))->GetNumFonts(), 1);
}

TEST_F(FontsTest, InstancesMapCodePointsAndScaleMetrics) {
    Install({"BrindleSans-Regular"});
    InterfacePtr<IPMFont> sans(fFonts->QueryFontByName(PMString("BrindleSans-Regular")));
    InterfacePtr<IFontInstance> at12(fFonts->QueryFontInstance(sans, PMMatrix::Scaling(12, 12)));
    ASSERT_TRUE(at12);
    EXPECT_EQ(at12->GetGlyphID('a'), 66);
    EXPECT_EQ(at12->GetGlyphID(0x2605), 0);
    // The advance is half the font size, so 12 gives 6. Glyph 0 has no advance at any size.
    EXPECT_EQ(at12->GetGlyphAdvance(66), PMPoint(6, 0));
    EXPECT_EQ(at12->GetGlyphAdvance(0), PMPoint());
    const PMRect box = at12->GetGlyphBounds(160);  // [60, -860, 940, 100] of 1000
    // Each edge is its value in thousandths times 12: 60 gives 0.72, -860 gives -10.32 and 100
    // gives 1.2. The top is negative because y grows downwards from the baseline. The small
    // tolerance allows for floating-point rounding.
    EXPECT_NEAR(box.Left(), 0.72, 1e-12);
    EXPECT_NEAR(box.Top(), -10.32, 1e-12);
    EXPECT_NEAR(box.Bottom(), 1.2, 1e-12);
    Utils<IFontUtils> utils;
    EXPECT_EQ(utils->GetGlyphID(sans, 0x4E01), 161);
    EXPECT_EQ(utils->GetCharacterOfGlyph(sans, 161).GetValue(), 0x4E01u);
    // A glyph number beyond the font gives character 0, and a null font gives glyph 0, so neither
    // call needs a check beforehand.
    EXPECT_EQ(utils->GetCharacterOfGlyph(sans, 99999).GetValue(), 0u);
    EXPECT_EQ(utils->GetGlyphID(nullptr, 'a'), 0);
}

TEST_F(FontsTest, ABareListInstallsFontsThatMapNothing) {
    // Fonts are listed here by family, style and full name alone. Both can then be queried, but
    // Bare Family gives glyph 0 for U+4E00 while Brindle Song gives 160, so being installed does
    // not mean that a font can map text.
    fInstaller->SetInstalledFonts(
        {{"Bare Family", "Regular", "BareFamily-Regular"}, {"Brindle Song", "Regular", "BrindleSong-Regular"}});
    EXPECT_EQ(fFonts->GetNumFonts(), 2);
    InterfacePtr<IPMFont> bare(fFonts->QueryFont(PMString("Bare Family"), PMString("Regular")));
    InterfacePtr<IPMFont> song(fFonts->QueryFont(PMString("Brindle Song"), PMString("Regular")));
    EXPECT_EQ(InterfacePtr<IFontInstance>(fFonts->QueryFontInstance(bare, PMMatrix()))->GetGlyphID(0x4E00), 0);
    EXPECT_EQ(InterfacePtr<IFontInstance>(fFonts->QueryFontInstance(song, PMMatrix()))->GetGlyphID(0x4E00), 160);
}

}  // namespace
