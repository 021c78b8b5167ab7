/*
 * Draws a character of a chosen font at each glyph of a run that is not white space. Draw copies
 * the run's data object into a GlyphValues, lets CollectGlyphAdornmentPositions work out the
 * places and one shared matrix, and hands both to Paint between a Save and a Restore of the port.
 * Percentages become fractions while the values are read, so the later steps multiply by them
 * directly. The two registered adornments share this code and differ in the family that gives
 * their draw priority.
 */
#include "brindlemax/annotation/adornments/GlyphAdornments.h"

#include "brindlemax/annotation/adornments/AdornmentFamilies.h"
#include "brindlemax/annotation/adornments/RealToFixed.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/fonts/IFontMgr.h"
#include "host/graphics/GraphicsData.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextRun.h"
#include "host/text/UnicodeClass.h"

// The result rests on the scanner alone: without a run or a line the model is null, and the
// scanner asked of it is null too. A story without the vertical flag counts as horizontal.
bool GetRunStory(ITextRun* run, RunStory& story) {
    InterfacePtr<ITextLine> line(run ? run->QueryLine() : nullptr);
    story.model.reset(line ? line->QueryTextModel() : nullptr);
    story.scanner = InterfacePtr<ITextScanner>(story.model, IID_ITEXTSCANNER);
    InterfacePtr<IBoolData> vertical(story.model, IID_IVERTICALSTORY);
    story.vertical = vertical && vertical->Get();
    return bool(story.scanner);
}

void CollectGlyphAdornmentPositions(ITextRun* run, IRunGlyphs* glyphs, K2Vector<PMPoint>& positions, PMMatrix& m,
                                    const bool16& fixedSize, const PMReal& size, const PMReal& xScale,
                                    const PMReal& yScale, const PMReal& xOffset, const PMReal& yOffset,
                                    const PMReal& rotation, const PMReal& skew) {
    RunStory story;
    if (!GetRunStory(run, story) || !glyphs) return;
    const InterfacePtr<ITextModel>& model = story.model;
    const InterfacePtr<ITextScanner>& scanner = story.scanner;
    const bool vertical = story.vertical;
    const int32_t o = run->GetTextStart(), count = run->GetCharCount();
    const PMReal rx = run->GetXPosition(), ry = run->GetYPosition();
    bool built = false;
    // Two counters run side by side: i counts text units and k counts glyphs. For "A", a surrogate
    // pair and "B" the count is 4, and the glyphs 0, 1 and 2 belong to the units 0, 1 and 3.
    for (int32_t i = 0, k = 0; i < count && k < glyphs->GetGlyphCount(); ++k) {
        int32_t units = 1;
        const uint32_t c = model->GetCodePoint(o + i, &units);
        // Kept before i moves on, because the style below must be looked up at this character and
        // not at the next.
        const int32_t at = o + i;
        // At least one unit is taken, so the walk goes on even if the model reports 0 units.
        i += std::max(units, 1);
        // White space still uses up its glyph, since k is raised in the loop header; skipping it
        // here keeps later characters paired with their own glyphs.
        if (UnicodeClass::IsWhiteSpace(c)) continue;
        InterfacePtr<IDrawingStyle> style(scanner->QueryDrawingStyleAt(at));
        // A missing style ends the walk; the positions gathered so far stay in the list.
        if (!style) break;
        const PMMatrix glyph = glyphs->GetGlyphMatrix(k);
        const PMReal x = glyph.GetXTranslation() + rx, y = glyph.GetYTranslation() + ry;
        // With a glyph at (10, 20), xOffset 3 and yOffset 5, horizontal text gives (13, 15) and
        // vertical text gives (15, 23). The y offset is subtracted in the first case and added to
        // x in the second.
        positions.push_back(vertical ? PMPoint(x + yOffset, y + xOffset) : PMPoint(x + xOffset, y - yOffset));
        // The matrix is built once, from the first character that counts, so a later change of
        // point size inside the run does not alter the adornment's size.
        if (built) continue;
        built = true;
        // The scales arrive as fractions: a 12 point style with an xScale setting of 150 percent
        // gives 12 * 1.5 = 18.
        const PMReal s = fixedSize ? size : style->GetPointSize();
        m = PMMatrix();
        style->FillOutFontMatrix(&m);
        if (!vertical) {
            m.ScaleTo(s * xScale, s * yScale);
            m.SkewTo(-skew);
            m.RotateTo(-rotation);
        } else {
            // Vertical text also multiplies in the scales of the glyph's own matrix, and it skews
            // before it scales. The order of these calls differs from the horizontal branch, so
            // the two cannot simply be merged.
            const PMMatrix n = glyph;
            m.SkewTo(-skew);
            m.ScaleTo(s * xScale * n.GetXScale(), s * yScale * n.GetYScale());
            // Rotation keeps its sign here, while the horizontal branch negates it. With rotation
            // 30 and skew 10 the angle is 30 - 90 - 10 = -70; horizontal text would get -30.
            m.RotateTo(rotation - 90 - skew);
        }
    }
}

namespace {

// The glyph data object's values.
struct GlyphValues {
    bool abc = false, fixedSize = false;
    PMString family[3], style[3];
    WideString text[3];
    // Once ReadSettings has succeeded, both scales and the tint are fractions, 1 standing for 100
    // percent; the other numbers are as stored.
    PMReal size = 0, xScale = 0, yScale = 0, xOffset = 0, yOffset = 0, rotation = 0, skew = 0, tint = 0;
    UIDRef color;
};

template <class T>
InterfacePtr<T> DataOf(ITextAdornmentData* data, PMIID iid) {
    return InterfacePtr<T>(data, iid);
}

// All 20 values, or false when a data interface is missing.
bool ReadSettings(ITextAdornmentData* data, GlyphValues& out) {
    auto abc = DataOf<IBoolData>(data, kBrindlemaxGlyABCDataIID);
    auto fixed = DataOf<IBoolData>(data, kBrindlemaxGlySameSizeDataIID);
    const PMIID families[3] = {kBrindlemaxGlyFontFamily1DataIID, kBrindlemaxGlyFontFamily2DataIID,
                               kBrindlemaxGlyFontFamily3DataIID};
    const PMIID styles[3] = {kBrindlemaxGlyFontStyle1DataIID, kBrindlemaxGlyFontStyle2DataIID,
                             kBrindlemaxGlyFontStyle3DataIID};
    const PMIID texts[3] = {kBrindlemaxGlyString1DataIID, kBrindlemaxGlyString2DataIID, kBrindlemaxGlyString3DataIID};
    // The order must match that of the values array below, because the two are paired by index
    // alone.
    const PMIID reals[8] = {kBrindlemaxGlyFontSizeDataIID, kBrindlemaxGlyXScaleDataIID,  kBrindlemaxGlyYScaleDataIID,
                            kBrindlemaxGlyXOffsetDataIID,  kBrindlemaxGlyYOffsetDataIID, kBrindlemaxGlyRotationDataIID,
                            kBrindlemaxGlySkewDataIID,     kBrindlemaxGlyTintDataIID};
    auto color = DataOf<IUIDData>(data, kBrindlemaxGlyColorDataIID);
    // A failure here or further down can leave the output partly filled, so a caller must drop it
    // on false, as Draw does.
    if (!abc || !fixed || !color) return false;
    for (int i = 0; i < 3; ++i) {
        auto family = DataOf<IStringData>(data, families[i]);
        auto style = DataOf<IStringData>(data, styles[i]);
        auto text = DataOf<IStringData>(data, texts[i]);
        if (!family || !style || !text) return false;
        out.family[i] = family->GetString();
        out.style[i] = style->GetString();
        out.text[i] = text->GetString().GetWideString();
    }
    PMReal* values[8] = {&out.size,    &out.xScale,   &out.yScale, &out.xOffset,
                         &out.yOffset, &out.rotation, &out.skew,   &out.tint};
    for (int i = 0; i < 8; ++i) {
        auto real = DataOf<IRealNumberData>(data, reals[i]);
        if (!real) return false;
        *values[i] = real->GetRealNumber();
    }
    out.abc = abc->Get();
    out.fixedSize = fixed->Get();
    out.color = color->GetRef();
    // Done after the last check that can fail, so the division happens once and only on a complete
    // set.
    out.xScale /= 100;
    out.yScale /= 100;
    out.tint /= 100;
    return true;
}

// The font of the family and style and its glyph of the text's first
// character (a blank for an empty text); false when the font or its
// instance is missing.
bool GlyphOf(IFontMgr* fonts, const PMString& family, const PMString& style, const WideString& text,
             std::string& fontName, int32_t& glyph) {
    InterfacePtr<IPMFont> font(fonts->QueryFont(family, style));
    // The instance serves to look up the glyph ID, so a default matrix is enough; the real size
    // reaches the port with the matrix in Paint.
    InterfacePtr<IFontInstance> instance(font ? fonts->QueryFontInstance(font, PMMatrix()) : nullptr);
    if (!instance) return false;
    fontName = font->GetFullName().GetUTF8String();
    glyph = instance->GetGlyphID(text.IsEmpty() ? UTF32TextChar(' ') : text.CodePointAt(0));
    return true;
}

// Both glyph adornments draw alike; they differ in their priority.
template <const AdornmentFamily& kFamily>
class GlyphAdornment : public CPMUnknown<ITextAdornment> {
public:
    using InterfaceType = ITextAdornment;
    using CPMUnknown::CPMUnknown;
    // The family's priority is a real number, while the host asks for an integer, hence the 16.16
    // form: 1.5 would become 98304.
    int32_t GetDrawPriority() const override { return RealToFixed(kFamily.priority); }
    void ResetState() override {}
    int32_t GetInkInset() const override { return 0; }

    void Draw(GraphicsData* graphics, int32_t, ITextRun* run, PMReal, IRunGlyphs* glyphs,
              ITextAdornmentData* data) override {
        GlyphValues v;
        if (!data || !ReadSettings(data, v)) return;
        PMMatrix m;
        K2Vector<PMPoint> positions;
        const bool16 fixedSize = v.fixedSize;
        CollectGlyphAdornmentPositions(run, glyphs, positions, m, fixedSize, v.size, v.xScale, v.yScale, v.xOffset,
                                       v.yOffset, v.rotation, v.skew);
        // The line is only tested for being there; nothing is read from it.
        InterfacePtr<ITextLine> line(run ? run->QueryLine() : nullptr);
        IGraphicsPort* port = graphics ? graphics->GetGraphicsPort() : nullptr;
        if (!line || !port) return;
        // Paint has several early returns, some after the colour is set. Keeping the Save and
        // Restore pair out here makes sure they stay balanced on each of those paths.
        port->Save();
        Paint(port, v, m, positions);
        port->Restore();
    }

private:
    static void Paint(IGraphicsPort* port, const GlyphValues& v, const PMMatrix& m,
                      const K2Vector<PMPoint>& positions) {
        SetPortColorFromSwatch(v.color, port);
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        if (!fonts) return;
        std::string font[3];
        int32_t glyph[3] = {0, 0, 0};
        // The first font is needed in both modes, so without it nothing is drawn.
        if (!GlyphOf(fonts, v.family[0], v.style[0], v.text[0], font[0], glyph[0])) return;
        // The tint is applied as opacity: a setting of 40 arrives as 0.4.
        port->SetOpacity(v.tint, 1);
        if (!v.abc) {
            port->SetFont(font[0], m);
            for (const PMPoint& p : positions) port->ShowGlyphs({glyph[0]}, p);
            return;
        }
        // Three-glyph mode draws nothing unless all three fonts are there.
        for (int i = 1; i < 3; ++i)
            if (!GlyphOf(fonts, v.family[i], v.style[i], v.text[i], font[i], glyph[i])) return;
        const size_t n = positions.size();
        for (size_t k = 0; k < n; ++k) {
            // The first position takes glyph 0, the last takes glyph 2 and those between take
            // glyph 1. Five positions give 0, 1, 1, 1, 2, two give 0, 2, and a single one gives 0,
            // because the test for the first comes before the test for the last.
            const int which = k == 0 ? 0 : k + 1 < n ? 1 : 2;
            port->SetFont(font[which], m);
            port->ShowGlyphs({glyph[which]}, positions[k]);
        }
    }
};

using BGGLYTAAdornment = GlyphAdornment<kGlyphBGFamily>;
using FTGLYTAAdornment = GlyphAdornment<kGlyphFTFamily>;

HOST_IMPLEMENTATION(BGGLYTAAdornment, kBrindlemaxBGGLYTAAdornmentImpl);
HOST_IMPLEMENTATION(FTGLYTAAdornment, kBrindlemaxFTGLYTAAdornmentImpl);

}  // namespace
