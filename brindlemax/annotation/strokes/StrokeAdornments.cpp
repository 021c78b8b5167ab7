/*
 * Draws stroke-order glyphs at the places of a run's ideographs. Draw reads the colour, tint and
 * source character from the adornment's data object, has CollectStrokeGlyphPositions gather the
 * places, font name and matrix from the run, and hands them to Paint. The font name decides
 * whether anything is painted, since it must lead to a stroke-order family. One template makes
 * both adornments, its flag choosing the priority, the stroke count and the glyph shown, and it
 * keeps no state from one draw to the next.
 */
#include "brindlemax/annotation/strokes/StrokeAdornments.h"

#include <algorithm>

#include "brindlemax/annotation/adornments/AdornmentFamilies.h"
#include "brindlemax/annotation/adornments/GlyphAdornments.h"
#include "brindlemax/annotation/adornments/RealToFixed.h"
#include "brindlemax/annotation/strokes/StrokeFonts.h"
#include "brindlemax/annotation/strokes/StrokeOrder.h"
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

// Places are added to what the caller's list already holds. Without a story or glyphs, and for a
// first character that is no ideograph, the font name and matrix stay as the caller passed them.
void CollectStrokeGlyphPositions(ITextRun* run, IRunGlyphs* glyphs, K2Vector<PMPoint>& positions, WideString& fontName,
                                 PMMatrix& matrix) {
    RunStory story;
    if (!GetRunStory(run, story) || !glyphs) return;
    const InterfacePtr<ITextModel>& model = story.model;
    const InterfacePtr<ITextScanner>& scanner = story.scanner;
    const bool vertical = story.vertical;
    const int32_t o = run->GetTextStart(), count = run->GetCharCount();
    const PMReal rx = run->GetXPosition(), ry = run->GetYPosition();
    // i counts UTF-16 units and k counts glyphs. A surrogate pair followed by a plain character
    // takes i through 0, 2, 3 while k goes 0, 1, 2.
    for (int32_t i = 0, k = 0; i < count && k < glyphs->GetGlyphCount(); ++k) {
        int32_t units = 1;
        const int32_t at = o + i;
        const uint32_t c = model->GetCodePoint(at, &units).GetValue();
        // At least one unit, so the walk moves on whatever count comes back. Advancing before the
        // checks below lets them skip a character without repeating it.
        i += std::max(units, 1);
        if (!UnicodeClass::IsCJKIdeograph(c)) continue;
        InterfacePtr<IDrawingStyle> style(scanner->QueryDrawingStyleAt(at));
        if (!style) break;
        const PMMatrix glyph = glyphs->GetGlyphMatrix(k);
        // The glyph's translation is counted from the run's own position, so the two are added.
        positions.push_back(PMPoint(glyph.GetXTranslation() + rx, glyph.GetYTranslation() + ry));
        if (at != o) continue;
        fontName = style->GetFontName().GetWideString();
        const PMReal size = style->GetPointSize();
        const PMReal sx = size * style->GetXScale(), sy = size * style->GetYScale();
        PMMatrix m;
        style->FillOutFontMatrix(&m);
        if (!vertical) {
            m.ScaleTo(sx, sy);
        } else {
            // Both angles are taken before m is changed, because the steps below set its skew and
            // rotation anew. With rotation 0 and skew 10 the matrix ends turned to -100, and
            // without skew to -90.
            const PMReal skew = style->GetSkewAngle(), rotation = m.RotationAngle();
            const PMMatrix n = glyphs->GetGlyphMatrix(0);
            m.SkewTo(-skew);
            m.ScaleTo(sx * n.GetXScale(), sy * n.GetYScale());
            m.RotateTo(rotation - 90 - skew);
        }
        matrix = m;
    }
}

namespace {

// The data object's values; false when one is missing.
struct StrokeValues {
    UIDRef color;
    PMReal tint = 0;
    uint32_t source = 0;  // the source character's first code point; 0 for an empty text
};

// Nothing is written to v unless all three interfaces are there, and Draw then gives up before it
// touches the port.
bool ReadValues(ITextAdornmentData* data, StrokeValues& v) {
    InterfacePtr<IUIDData> color(data, IID_IUIDDATA);
    InterfacePtr<IRealNumberData> tint(data, IID_IREALNUMBERDATA);
    InterfacePtr<IStringData> source(data, IID_ISTRINGDATA);
    if (!color || !tint || !source) return false;
    v.color = color->GetRef();
    v.tint = tint->GetRealNumber();
    const WideString text = source->GetString().GetWideString();
    v.source = text.IsEmpty() ? 0 : text.CodePointAt(0).GetValue();
    return true;
}

// Both draw the same way; the foreground shows the glyph n places before
// each run glyph, the background the source character's own glyph.
template <bool kForeground>
class StrokesAdornment : public CPMUnknown<ITextAdornment> {
public:
    using InterfaceType = ITextAdornment;
    using CPMUnknown::CPMUnknown;
    int32_t GetDrawPriority() const override {
        return RealToFixed(kForeground ? kStrokesFTFamily.priority : kStrokesBGFamily.priority);
    }
    void ResetState() override {}
    int32_t GetInkInset() const override { return 0; }

    void Draw(GraphicsData* graphics, int32_t, ITextRun* run, PMReal, IRunGlyphs* glyphs,
              ITextAdornmentData* data) override {
        StrokeValues v;
        if (!data || !ReadValues(data, v)) return;
        // A count of 0 also stands for a character out of range or without stroke data; the
        // foreground then shows the run's glyphs themselves.
        const int32_t n = kForeground ? LookUpStrokeCount(UTF32TextChar(v.source)) : 0;
        K2Vector<PMPoint> positions;
        WideString fontName;
        PMMatrix matrix;
        CollectStrokeGlyphPositions(run, glyphs, positions, fontName, matrix);
        const std::string_view family = strokeorder::FamilyOfFullName(fontName.ToUTF8());
        if (family.empty()) return;
        InterfacePtr<ITextLine> line(run->QueryLine());
        IGraphicsPort* port = graphics ? graphics->GetGraphicsPort() : nullptr;
        if (!line || !port) return;
        // Save and Restore enclose the colour, opacity and font changes. Paint's early returns
        // come back here too, so the port is restored on those paths as well.
        port->Save();
        SetPortColorFromSwatch(v.color, port);
        Paint(port, v, n, family, matrix, positions, glyphs);
        port->Restore();
    }

private:
    static void Paint(IGraphicsPort* port, const StrokeValues& v, int32_t n, std::string_view family,
                      const PMMatrix& matrix, const K2Vector<PMPoint>& positions, IRunGlyphs* glyphs) {
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        if (!fonts) return;
        PMString familyName{WideString(family)};
        familyName.SetTranslatable(false);
        // The family is opened again by name, since the run gives only a font name. The instance
        // serves only to look up a glyph number, so the identity matrix is enough; the real size
        // goes to the port with the font.
        InterfacePtr<IPMFont> font(fonts->QueryFont(familyName, PMString("Regular")));
        InterfacePtr<IFontInstance> instance(font ? fonts->QueryFontInstance(font, PMMatrix()) : nullptr);
        if (!instance) return;
        port->SetOpacity(v.tint, 0);
        // One lookup serves the entire run, because the background repeats the same source glyph
        // at each place.
        const int32_t whole = kForeground ? 0 : instance->GetGlyphID(UTF32TextChar(v.source));
        port->SetFont(font->GetFullName().GetUTF8String(), matrix);
        for (size_t k = 0; k < positions.size(); ++k) {
            if (!kForeground) {
                port->ShowGlyphs({whole}, positions[k]);
                continue;
            }
            // Only a glyph above n has a glyph n places before it.
            const int32_t glyph = glyphs->GetGlyphID(int32_t(k));
            // With n = 8, run glyph 20 shows glyph 12, while glyph 8 shows nothing.
            if (glyph > n) port->ShowGlyphs({glyph - n}, positions[k]);
        }
    }
};

using BGStrokesTAAdornment = StrokesAdornment<false>;
using FtStrokesTAAdornment = StrokesAdornment<true>;

HOST_IMPLEMENTATION(BGStrokesTAAdornment, kBrindlemaxBGStrokesTAAdornmentImpl);
HOST_IMPLEMENTATION(FtStrokesTAAdornment, kBrindlemaxFtStrokesTAAdornmentImpl);

}  // namespace
