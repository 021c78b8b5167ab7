// Drawing composed runs: the adornments registered on each run's drawing
// style around the marker of its text.
#include <algorithm>
#include <string>

#include "host/architecture/IPlainData.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/ISwatchData.h"
#include "host/graphics/GraphicsData.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/UnicodeClass.h"
#include "host/text/detail/TextRuns.h"

namespace {

// The priority is stored beside the adornment so that the sort and the split around the text in
// DrawTextRun compare a plain number.
struct Planned {
    int32_t priority;
    InterfacePtr<ITextAdornment> adornment;
    ITextAdornmentData* data;  // held by the drawing style
};

// The number of the footnote referenced at the index (1 for the story's first).
int32_t FootnoteNumber(ITextModel* model, int32_t index) {
    // The number is the note's place in the story's list plus one: with notes {12, 15, 19}, note
    // 15 is found at offset 1 and gives 2. A note that isn't listed gives 0, which Shown leaves
    // out.
    const UID note = model->GetAnchoredObject(index);
    const K2Vector<UID> notes = Footnotes::StoryFootnotes(GetUIDRef(model));
    const auto it = std::find(notes.begin(), notes.end(), note);
    return it == notes.end() ? 0 : int32_t(it - notes.begin()) + 1;
}

// The run's characters as drawn: line ends take no place, an anchor shows
// its object, not itself, a footnote reference its number.
std::string Shown(ITextRun* run) {
    InterfacePtr<ITextLine> line(run->QueryLine());
    InterfacePtr<ITextModel> model(line ? line->QueryTextModel() : nullptr);
    if (!model) return "";
    const std::u16string text = model->GetText(run->GetTextStart(), run->GetCharCount()).str();
    std::u16string shown;
    // k counts UTF-16 units from the run's start, so a marker at k = 3 in a run starting at 40 is
    // looked up at story index 43.
    for (size_t k = 0; k < text.size(); ++k) {
        const char16_t u = text[k];
        if (u == kTextChar_FootnoteMarker) {
            if (const int32_t number = FootnoteNumber(model, run->GetTextStart() + int32_t(k)))
                shown += WideString(std::to_string(number)).str();
        } else if (!UnicodeClass::IsLineEnd(u) && u != kTextChar_ObjectReplacement) {
            shown += u;
        }
    }
    return WideString(shown).ToUTF8();
}

// The flag sits on the story's model, so every line of a story answers alike; a model without the
// flag counts as horizontal.
bool IsVertical(ITextLine* line) {
    InterfacePtr<ITextModel> model(line->QueryTextModel());
    InterfacePtr<IBoolData> vertical(model, IID_IVERTICALSTORY);
    return vertical && vertical->Get();
}

// The run's fill swatch as the port's colour, in a saved state; false (and
// the port as it was) when the run has none.
bool SetFillColor(ITextRun* run, IGraphicsPort* port) {
    // The attribute is read at the run's first character only, and its swatch colours the whole
    // run.
    InterfacePtr<ITextLine> line(run->QueryLine());
    InterfacePtr<ITextModel> model(line ? line->QueryTextModel() : nullptr);
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    const auto value = scanner ? scanner->GetAttributeAt(kTextAttrFillColorBoss, run->GetTextStart()) : std::nullopt;
    const UID* swatch = value ? std::get_if<UID>(&*value) : nullptr;
    InterfacePtr<ISwatchData> color{
        swatch && *swatch != kInvalidUID ? Instantiate<ISwatchData>({GetDataBase(model.get()), *swatch}) : nullptr};
    // This return comes before Save, so a false result leaves the caller no Restore to make.
    if (!color) return false;
    port->Save();
    port->SetColor({int32_t(color->GetColorSpace()), color->GetColorValues(), *swatch, {}});
    return true;
}

}  // namespace

// Drawing goes in three layers: adornments of negative priority, the text itself, then adornments
// of priority zero and up. Each layer lies over the one before.
void DrawTextRun(ITextRun* run, int32_t indexInLine, IGraphicsPort* port) {
    if (!run || !port) return;
    InterfacePtr<IDrawingStyle> style(run->QueryDrawingStyle());
    InterfacePtr<IRunGlyphs> glyphs(run, IID_IRUNGLYPHS);
    std::vector<Planned> plan;
    // A run without a style gives an empty plan and still draws its text. An adornment with no
    // class, or one that can't be created, is left out.
    for (int32_t i = 0; style && i < style->CountTextAdornments(); ++i) {
        ClassID cls = 0;
        ITextAdornmentData* data = style->GetTextAdornment(style->GetNthTextAdornmentKey(i), &cls);
        InterfacePtr<ITextAdornment> adornment(cls != ClassID(0) ? CreateObject<ITextAdornment>(cls) : nullptr);
        // The braces evaluate left to right, so the priority is read before the pointer is moved
        // away.
        if (adornment) plan.push_back({adornment->GetDrawPriority(), std::move(adornment), data});
    }
    // The sort is stable, so adornments of equal priority keep the order in which the style lists
    // them.
    std::stable_sort(plan.begin(), plan.end(),
                     [](const Planned& a, const Planned& b) { return a.priority < b.priority; });
    GraphicsData graphics(port);
    auto draw = [&](const Planned& p) {
        p.adornment->Draw(&graphics, indexInLine, run, run->GetWidth(), glyphs.get(), p.data);
    };
    // As the plan is sorted, the first priority of zero or more divides it: with -5, 0 and 3,
    // front points at 0, so -5 is drawn under the text and 0 and 3 over it.
    auto front = std::find_if(plan.begin(), plan.end(), [](const Planned& p) { return p.priority >= 0; });
    std::for_each(plan.begin(), front, draw);
    std::vector<int32_t> ids;
    for (int32_t i = 0; glyphs && i < glyphs->GetGlyphCount(); ++i) ids.push_back(glyphs->GetGlyphID(i));
    InterfacePtr<ITextLine> line(run->QueryLine());
    const PMPoint origin(run->GetXPosition(), run->GetYPosition());
    if (line && IsVertical(line) && glyphs) {
        // Down a column each glyph stands upright in its own place.
        const std::u16string shown = WideString(Shown(run)).str();
        // i steps through glyphs and at through UTF-16 units, one character to a glyph. The loop
        // ends as soon as either runs out.
        for (int32_t i = 0, at = 0; i < glyphs->GetGlyphCount() && size_t(at) < shown.size(); ++i) {
            // A high surrogate starts a pair that must stay together: U+20BB7 is D842 DFB7, so at
            // moves on by 2.
            const int32_t units = shown[size_t(at)] >= 0xD800 && shown[size_t(at)] <= 0xDBFF ? 2 : 1;
            const PMMatrix m = glyphs->GetGlyphMatrix(i);
            // The glyph matrix's translation is an offset from the run's origin, not a position on
            // the port.
            port->MarkText(PMPoint(origin.X() + m.GetXTranslation(), origin.Y() + m.GetYTranslation()),
                           glyphs->GetHeight(), glyphs->GetAdvance(i),
                           WideString(shown.substr(size_t(at), size_t(units))).ToUTF8(), {ids[size_t(i)]});
            at += units;
        }
    } else {
        const bool filled = SetFillColor(run, port);
        port->MarkText(origin, glyphs ? glyphs->GetHeight() : 0, run->GetWidth(), Shown(run), ids);
        // Restore answers the Save in SetFillColor, which happened only if it returned true.
        if (filled) port->Restore();
    }
    std::for_each(front, plan.end(), draw);
}

void DrawFrameText(const UIDRef& frameItem, IGraphicsPort* port) {
    const UID frameUID = TextFrames::GetTextFrameUID(frameItem);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({frameItem.GetDataBase(), frameUID})};
    if (!frame || frame->GetStoryUID() == kInvalidUID || !port) return;
    const UIDRef story(frameItem.GetDataBase(), frame->GetStoryUID());
    StoryCompositionRef c = ComposeStory(story);
    // A rotated or scaled frame's lines are laid upright and turned with it.
    const PMMatrix turn = TextFrames::GetFrameMatrix({frameItem.GetDataBase(), frameUID});
    const bool turned = !turn.IsIdentity();
    if (turned) {
        port->Save();
        port->Concat(turn);
    }
    for (size_t i = 0; i < c->lines.size(); ++i) {
        // The composition covers the whole story, so lines set in other frames of the thread are
        // passed over. i stays the story-wide line index that NewTextLine takes.
        if (c->lines[i].frame != frameUID) continue;
        InterfacePtr<ITextLine> line(NewTextLine(story, c, int32_t(i)));
        for (int32_t r = 0; line && r < line->GetRunCount(); ++r) {
            InterfacePtr<ITextRun> run(line->QueryRun(r));
            DrawTextRun(run, r, port);
        }
    }
    // This undoes the Save above, so the turn doesn't reach whatever is drawn next.
    if (turned) port->Restore();
}
