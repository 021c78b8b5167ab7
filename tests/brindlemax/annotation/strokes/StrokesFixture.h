#pragma once
// A document with the six stroke-order fonts installed (and the reading
// plug-in, unless a test leaves it out), and the stage text a fixture font
// gives a character.
#include "brindlemax/annotation/strokes/StrokeFonts.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/text/IDrawingStyle.h"
#include "tests/support/AdornmentsFixture.h"

class StrokesTest : public AdornmentsTest {
protected:
    void SetUp() override {
        AdornmentsTest::SetUp();
        InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
        for (const FixtureFont& f : FontFixture::Fonts())
            if (f.family.rfind("tracefont_", 0) == 0) fonts->InstallFont(PMString(f.fullName.c_str()));
        if (kWithReadings) {
            ASSERT_TRUE(fHost.LoadPlugin(std::string(BM_PLUGIN_DIR) + "/Lexorin.so"));
        }
    }
    bool kWithReadings = true;

    // The characters of glyphs b+n+1 .. b+2n of the font (b the glyph of c).
    static std::u16string StageText(uint32_t c, int32_t n, const char* fullName) {
        const FixtureFont* font = FontFixture::Find(fullName);
        WideString text;
        for (int32_t i = 1; font && i <= n; ++i)
            text.Append(UTF32TextChar(font->CharacterOf(font->GlyphOf(c) + n + i)));
        return text.str();
    }
    std::string FontOf(const UIDRef& frame) {
        InterfacePtr<ITextRun> run = FirstRun(frame);
        InterfacePtr<IDrawingStyle> style(run ? run->QueryDrawingStyle() : nullptr);
        return style ? style->GetFontName().GetUTF8String() : "";
    }
};
