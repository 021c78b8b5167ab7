// Pictures of a document (SVG, PDF) show each text frame's composed lines,
// with the ruby over them, its table cells' lines and the cells' boxes; the
// SVG draws the text through the text drawing, so that it shows the
// adornments too.
#include <algorithm>

#include "host/core/InterfacePtr.h"
#include "host/document/detail/Scene.h"
#include "host/document/detail/SvgWriter.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composition.h"
#include "host/text/detail/StoryComposition.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/text/detail/TextRuns.h"

namespace {

// The advance of [start, end) of the text at the size; line ends take no room.
double Advance(std::u16string_view text, size_t start, size_t end, double size) {
    double width = 0;
    for (size_t i = start; i < end;) {
        const uint32_t c = textencoding::CodePointAt(text, i);
        i += c > 0xFFFF ? 2 : 1;
        if (c != kTextChar_CR && c != kTextChar_LF) width += CharAdvance(c, size);
    }
    return width;
}

// Each ruby run of the line shows its reading at half the line's size,
// centred over the run's characters (a long reading overhangs them).
void AddRuby(const ITextModel* model, const ComposedLine& l, double size, std::vector<SceneTextLine>& out) {
    InterfacePtr<IRubyStrand> ruby(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    if (!ruby || !scanner) return;
    const WideString line = model->GetText(l.start, l.span);
    double x = l.bounds.Left();
    for (int32_t pos = l.start; pos < l.start + l.span;) {
        int32_t count = 0;
        const bool16 on = ruby->GetRubyRun(pos, &count);
        if (count < 1) break;
        const int32_t end = std::min(l.start + l.span, pos + count);
        const double width = Advance(line.view(), size_t(pos - l.start), size_t(end - l.start), size);
        const auto value = on ? scanner->GetAttributeAt(kTextAttrRubyStringBoss, pos) : std::nullopt;
        const WideString* reading = value ? std::get_if<WideString>(&*value) : nullptr;
        if (reading && width > 0) {
            std::u16string shown = reading->str();
            while (!shown.empty() && shown.back() == u' ') shown.pop_back();
            const double natural = Advance(shown, 0, shown.size(), size / 2);
            if (natural > 0)
                out.push_back({WideString(shown), PMPoint(x + (width - natural) / 2, l.baseline - size), size / 2,
                               natural});
        }
        x += width;
        pos = end;
    }
}

SceneFrameContent FrameContent(const UIDRef& item) {
    SceneFrameContent out;
    UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({item.GetDataBase(), frameUID})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return out;
    StoryCompositionRef c = ComposeStory({item.GetDataBase(), frame->GetStoryUID()});
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const ComposedLine& l = c->lines[i];
        if (l.frame != frameUID) continue;
        std::u16string text;
        WideString shown = model->GetText(l.start, l.span);
        // Line ends take no room; an anchor shows its object, not itself.
        for (char16_t u : shown.view())
            if (u != kTextChar_CR && u != kTextChar_LF && u != kTextChar_ObjectReplacement) text += u;
        // Trailing blanks hang outside the composed width.
        while (!text.empty() && text.back() == u' ') text.pop_back();
        out.lines.push_back({WideString(text), PMPoint(l.bounds.Left(), l.baseline), c->sizes[i], l.width});
        AddRuby(model, l, c->sizes[i], out.lines);
    }
    for (const ComposedCell& cell : c->cells)
        if (cell.frame == frameUID) out.cells.push_back(cell.box);
    return out;
}

// The SVG's text: the runs as the text drawing draws them, then the ruby over them.
void DrawFrameTextWithRuby(const UIDRef& item, IGraphicsPort* port) {
    DrawFrameText(item, port);
    const UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({item.GetDataBase(), frameUID})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return;
    StoryCompositionRef c = ComposeStory({item.GetDataBase(), frame->GetStoryUID()});
    std::vector<SceneTextLine> ruby;
    for (size_t i = 0; i < c->lines.size(); ++i)
        if (c->lines[i].frame == frameUID) AddRuby(model, c->lines[i], c->sizes[i], ruby);
    for (const SceneTextLine& r : ruby) port->MarkText(r.origin, r.size, r.width, r.text.ToUTF8(), {});
}

struct Install {
    Install() {
        SetFrameContentSource(FrameContent);
        SetSvgTextDrawer(DrawFrameTextWithRuby);
    }
} gInstall;

}  // namespace
