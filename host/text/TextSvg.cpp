// Pictures of a document (SVG, PDF) show each text frame's composed lines,
// with the ruby over them, its table cells' lines and the cells' boxes; a
// footnote reference shows its number, and the notes referenced in a frame
// stand under it; a page item anchored in a line shows as a box there, with
// its text. The SVG draws the text through the text drawing, so that it
// shows the adornments too, then the ruby, notes and anchored items' text.
#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/render/detail/Scene.h"
#include "host/render/detail/SvgWriter.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composition.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/StoryComposition.h"
#include "host/text/detail/TextRuns.h"

namespace {

constexpr double kNoteSize = 8;

// The text a story shows of its own, from the index: without line ends and
// anchors, the footnote references numbered.
std::u16string Shown(std::u16string_view text, int32_t start, const ITextModel* model,
                     const std::map<UID, int32_t>& numbers, std::vector<UID>* notes) {
    std::u16string out;
    for (size_t k = 0; k < text.size(); ++k) {
        const char16_t u = text[k];
        if (u == kTextChar_FootnoteMarker) {
            auto it = numbers.find(model->GetAnchoredObject(start + int32_t(k)));
            if (it == numbers.end()) continue;
            out += std::u16string(WideString(std::to_string(it->second)).view());
            if (notes) notes->push_back(it->first);
        } else if (u != kTextChar_CR && u != kTextChar_LF && u != kTextChar_ObjectReplacement &&
                   (u >= 0x20 || u == u'\t')) {
            out += u;
        }
    }
    return out;
}

// Where each character of the line starts along it (x, or y down a
// column), by its runs (an item that stands inline takes its width), and
// where the line ends.
std::vector<double> CharacterEdges(const StoryComposition& c, size_t line, std::u16string_view text) {
    const ComposedLine& l = c.lines[line];
    std::vector<double> edges(text.size() + 1, l.vertical ? l.bounds.Top() : l.bounds.Left());
    const auto [first, end] = c.RunsOfLine(line);
    for (size_t r = first; r < end; ++r) {
        const ComposedRun& run = c.runs[r];
        double along = run.x;
        for (size_t k = size_t(run.start - l.start); k < size_t(run.start - l.start + run.span) && k < text.size();) {
            const uint32_t ch = textencoding::CodePointAt(text, k);
            const size_t units = ch > 0xFFFF ? 2 : 1;
            for (size_t u = k; u < k + units && u < text.size(); ++u) edges[u] = along;
            along += run.object ? run.width : CharAdvance(ch, run.size);
            k += units;
            edges[std::min(k, text.size())] = along;
        }
    }
    return edges;
}

// Each page item anchored in the line, placed at its anchor: an item that
// stands inline (across) stands on the baseline in the room its anchor
// took; in vertical text it hangs from its anchor's place in the column.
// The frame's turn turns it with the text.
void AddAnchoredItems(const UIDRef& story, const StoryComposition& c, size_t line, const PMMatrix& turn,
                      std::vector<SceneAnchoredItem>& out) {
    const ComposedLine& l = c.lines[line];
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    if (!model) return;
    const WideString text = model->GetText(l.start, l.span);
    const std::vector<double> edges = CharacterEdges(c, line, text.view());
    for (int32_t k = 0; k < text.Length(); ++k) {
        const UIDRef item =
            text[k] == kTextChar_ObjectReplacement ? AnchoredItems::ItemAt(story, l.start + k) : kInvalidUIDRef;
        InterfacePtr<IGeometry> geometry{item.ExistsInDB() ? Instantiate<IGeometry>(item) : nullptr};
        if (!geometry) continue;
        const PMRect b = geometry->GetBoundingBox(InnerToPasteboardMatrix(item));
        const double along = edges[size_t(k)];
        const PMPoint at = l.vertical ? PMPoint(l.bounds.Left(), along) : PMPoint(along, l.baseline - b.Height());
        out.push_back({item, PMMatrix::Translation(at.X() - b.Left(), at.Y() - b.Top()).Then(turn)});
    }
}

// The stretches of a line's text between the objects that stand inline in
// it, each with where it starts and its width (the last one ends where the
// line's composed width does): a picture shows each stretch as a text.
struct Stretch {
    int32_t start, span;
    double x, width;
};
std::vector<Stretch> Stretches(const StoryComposition& c, size_t line) {
    const ComposedLine& l = c.lines[line];
    std::vector<Stretch> out;
    Stretch next{l.start, 0, l.bounds.Left(), 0};
    const auto [first, end] = c.RunsOfLine(line);
    for (size_t r = first; r < end; ++r) {
        const ComposedRun& run = c.runs[r];
        if (!run.object) continue;
        next.span = run.start - next.start;
        next.width = run.x - next.x;
        if (next.span > 0) out.push_back(next);
        next = {run.start + 1, 0, run.x + run.width, 0};
    }
    next.span = l.start + l.span - next.start;
    next.width = std::max(0.0, l.bounds.Left() + l.width - next.x);
    if (next.span > 0 || out.empty()) out.push_back(next);
    return out;
}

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

// What stands under a line's ruby, in order along it: each reading over
// its characters, and each item that stands inline outside them.
struct UnderRuby {
    double left, right;
    WideString reading;  // empty for an item
    double natural = 0;  // the reading's advance at the ruby's size
    double above = 0;    // its baseline above the line's
};

// The room of a reading: up to halfway to the characters of the reading
// beside it, or up to an item beside it, less a gap either side.
std::pair<double, double> RoomOf(const std::vector<UnderRuby>& under, size_t i, double gap) {
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    if (i > 0) {
        const UnderRuby& before = under[i - 1];
        lo = (before.reading.IsEmpty() ? before.right : (before.right + under[i].left) / 2) + gap / 2;
    }
    if (i + 1 < under.size()) {
        const UnderRuby& after = under[i + 1];
        hi = (after.reading.IsEmpty() ? after.left : (under[i].right + after.left) / 2) - gap / 2;
    }
    return {lo, hi};
}

// Each ruby run of the line shows its reading at half the line's size,
// centred over the run's characters, in the room composition gave it above
// the line's text (above the items that stand inline among them). A reading
// may reach over the characters beside its own that have no reading, but
// never over another reading's characters, nor over an item that stands
// inline: too wide for its room, it is narrowed to it. A run that a line
// break cuts shows over each line's part that part's share of the reading.
void AddRuby(const ITextModel* model, const UIDRef& story, const StoryComposition& c, size_t lineIndex, double size,
             std::vector<SceneTextLine>& out) {
    const ComposedLine& l = c.lines[lineIndex];
    InterfacePtr<IRubyStrand> ruby(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    if (!ruby || !scanner) return;
    const WideString line = model->GetText(l.start, l.span);
    const std::vector<double> edges = CharacterEdges(c, lineIndex, line.view());
    // Down a column, laid along x from its left edge.
    const double shift = l.vertical ? l.bounds.Left() - l.bounds.Top() : 0;
    auto edge = [&](int32_t index) { return edges[size_t(index - l.start)] + shift; };
    std::vector<UnderRuby> under;
    for (int32_t pos = l.start; pos < l.start + l.span;) {
        int32_t count = 0, runStart = pos;
        const bool16 on = ruby->GetRubyRun(pos, &count, &runStart);
        if (count < 1) break;
        const int32_t end = std::min(l.start + l.span, pos + count);
        WideString shown = on ? ShownRubyReading(scanner, pos) : WideString();
        if (!shown.IsEmpty() && (runStart < pos || end < pos + count)) {
            const auto value = scanner->GetAttributeAt(kTextAttrRubyStringBoss, pos);
            const WideString base = model->GetText(runStart, pos + count - runStart);
            shown = RubyReadingShare(std::get<WideString>(*value).view(), base.view(), size_t(pos - runStart),
                                     size_t(end - runStart));
        }
        const double natural = Advance(shown.view(), 0, size_t(shown.Length()), size / 2);
        // The items that stand inline here: under the reading, or beside the readings.
        double tallest = 0;
        for (int32_t k = pos; k < end; ++k) {
            const auto item = line[k - l.start] == kTextChar_ObjectReplacement && !l.vertical
                                  ? InlineObjectSize(story, k)
                                  : std::nullopt;
            if (!item) continue;
            if (natural > 0)
                tallest = std::max(tallest, item->height);
            else
                under.push_back({edge(k), edge(k + 1), {}});
        }
        if (natural > 0 && edge(end) > edge(pos))
            under.push_back({edge(pos), edge(end), shown, natural, RubyBaselineAbove(tallest, size)});
        pos = end;
    }
    for (size_t i = 0; i < under.size(); ++i) {
        const UnderRuby& r = under[i];
        if (r.reading.IsEmpty()) continue;
        const auto [lo, hi] = RoomOf(under, i, size / 8);
        const double middle = (r.left + r.right) / 2;
        const double width = std::min(r.natural, 2 * std::min(middle - lo, hi - middle));
        if (width > 0) out.push_back({r.reading, PMPoint(middle - width / 2, l.baseline - r.above), size / 2, width});
    }
}

// The frame's composed lines, their text with references numbered, and
// what stands beside them: the ruby over them, the boxes of anchored items
// with their text, the notes referenced in the frame under it. The text
// beside goes into the lines, or apart into `beside` when given.
SceneFrameContent Compose(const UIDRef& item, std::vector<SceneTextLine>* beside) {
    SceneFrameContent out;
    std::vector<SceneTextLine>& extra = beside ? *beside : out.lines;
    UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({item.GetDataBase(), frameUID})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return out;
    const UIDRef story(item.GetDataBase(), frame->GetStoryUID());
    StoryCompositionRef c = ComposeStory(story);
    const PMMatrix turn = TextFrames::GetFrameMatrix({item.GetDataBase(), frameUID});
    std::map<UID, int32_t> numbers;
    for (UID note : Footnotes::StoryFootnotes(story)) numbers.emplace(note, int32_t(numbers.size()) + 1);
    std::vector<UID> notes;
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const ComposedLine& l = c->lines[i];
        if (l.frame != frameUID) continue;
        for (const Stretch& st : Stretches(*c, i)) {
            WideString shown = model->GetText(st.start, st.span);
            // Line ends take no room; an anchor shows its object, not itself.
            std::u16string text = Shown(shown.view(), st.start, model.get(), numbers, l.inCell ? nullptr : &notes);
            // Trailing blanks hang outside the composed width.
            while (!text.empty() && text.back() == u' ') text.pop_back();
            out.lines.push_back({WideString(text), PMPoint(st.x, l.baseline), c->sizes[i], st.width});
        }
        AddRuby(model, story, *c, i, c->sizes[i], extra);
        AddAnchoredItems(story, *c, i, turn, out.anchored);
    }
    for (const ComposedCell& cell : c->cells)
        if (cell.frame == frameUID) out.cells.push_back(cell.box);
    // A table's pieces show their border's outer edge too.
    for (const ComposedPiece& piece : c->pieces)
        if (piece.frame == frameUID && piece.outer != piece.inner) out.cells.push_back(piece.outer);
    // The notes referenced in the frame, under it.
    const PMRect box = TextFrames::GetFrameBox({item.GetDataBase(), frameUID});
    double y = box.Bottom();
    for (UID u : notes) {
        InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>({item.GetDataBase(), u})};
        if (!note || note->GetFirstIndex() < 0) continue;
        // Its number, then the separator and the text.
        const WideString text = model->GetText(note->GetFirstIndex() + 1, note->GetLength() - 1);
        std::u16string line(WideString(std::to_string(numbers[u])).view());
        line += Shown(text.view(), note->GetFirstIndex() + 1, model.get(), numbers, nullptr);
        for (char16_t& ch : line)
            if (ch == u'\t') ch = u' ';
        y += kNoteSize * 1.2;
        extra.push_back({WideString(line), PMPoint(box.Left(), y), kNoteSize, 0});
    }
    return out;
}

SceneFrameContent FrameContent(const UIDRef& item) { return Compose(item, nullptr); }

// The SVG's text: the runs as the text drawing draws them, then what stands
// beside them (the anchored items' boxes come with the frame's content).
void DrawFrameTextWithExtras(const UIDRef& item, IGraphicsPort* port) {
    DrawFrameText(item, port);
    std::vector<SceneTextLine> beside;
    Compose(item, &beside);
    for (const SceneTextLine& l : beside) port->MarkText(l.origin, l.size, l.width, l.text.ToUTF8(), {});
}

struct Install {
    Install() {
        SetFrameContentSource(FrameContent);
        SetSvgTextDrawer(DrawFrameTextWithExtras);
    }
} gInstall;

}  // namespace
