// The composed-line strand: composition made when asked and kept until the
// document changes. A change of the story's text or attributes alone keeps
// what it cannot have changed: the lines before the changed paragraph stay,
// lines are composed again from there, and as soon as a line starts a
// paragraph after the change at the place (frame and height) where the kept
// composition had that paragraph's first line, the kept lines from there on
// stay too, moved by the characters the change added or removed. Any other
// change of the document (frames, styles, a roll-back that restores images)
// or of the installed fonts makes the whole story stale.
#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/StoryChangeHooks.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/UnicodeClass.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/Composition.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/RunFonts.h"
#include "host/text/detail/StoryComposition.h"
#include "host/text/detail/TextRuns.h"

namespace {

class LineIterator final : public ComposedLineIterator {
public:
    LineIterator(const UIDRef& story, int32_t index) : fStory(story) {
        StoryCompositionRef c = ComposeStory(fStory);
        fNext = -1;
        for (size_t i = 0; i < c->lines.size(); ++i)
            if (index >= c->lines[i].start && index < c->lines[i].start + c->lines[i].span) fNext = int32_t(i);
    }
    bool Next(ComposedLine* line) override {
        fLast = nullptr;
        if (fNext < 0) return false;
        StoryCompositionRef c = ComposeStory(fStory);
        if (size_t(fNext) >= c->lines.size()) return false;
        if (line) *line = c->lines[size_t(fNext)];
        fLast = c;
        ++fNext;
        return true;
    }
    ITextLine* QueryLine() const override { return fLast ? NewTextLine(fStory, fLast, fNext - 1) : nullptr; }

private:
    UIDRef fStory;
    int32_t fNext;
    StoryCompositionRef fLast;
};

// What changed in the story's text since its composition was kept, in
// today's indexes: [lo, hi) may differ, and the text from hi on is the kept
// text from hi - delta on.
struct Dirty {
    int32_t lo = INT32_MAX, hi = -1, delta = 0;
    bool Any() const { return hi >= 0; }
    void Text(int32_t start, int32_t removed, int32_t inserted) {
        lo = std::min(lo, start);
        hi = hi >= start + removed ? hi + inserted - removed : start + inserted;
        delta += inserted - removed;
    }
    void Attributes(int32_t start, int32_t length) {
        lo = std::min(lo, start);
        hi = std::max(hi, start + length);
    }
};

// The composition kept for a story whose lines were asked for.
struct KeptComposition {
    StoryCompositionRef lines;
    uint64_t changes = 0;  // the database's change count it accounts for
    uint64_t fonts = 0;    // the installed fonts it was composed with
    Dirty dirty;
};

class ComposedLines;
using StoryKey = std::pair<const IDataBase*, UID>;

// The stories that keep a composition, so that a change can reach it.
std::map<StoryKey, ComposedLines*>& Keepers() {
    static std::map<StoryKey, ComposedLines*> keepers;
    return keepers;
}

uint64_t ChangeCount(const IDataBase* db) { return static_cast<const DataBase*>(db)->ChangeCount(); }

class ComposedLines : public CPMUnknown<IComposedLines> {
public:
    using InterfaceType = IComposedLines;
    using CPMUnknown::CPMUnknown;
    ~ComposedLines() override {
        if (fKey.first) Keepers().erase(fKey);
    }
    std::vector<ComposedLine> GetLines() const override { return ComposeStory(GetUIDRef(this))->lines; }
    ComposedLineIterator* NewLineIterator(int32_t index) const override {
        return new LineIterator(GetUIDRef(this), index);
    }
    int32_t GetOversetStart() const override { return ComposeStory(GetUIDRef(this))->oversetStart; }

    KeptComposition* Kept() { return fKept ? &*fKept : nullptr; }
    void Keep(const StoryKey& key, KeptComposition kept) {
        fKey = key;
        Keepers()[key] = this;
        fKept = std::move(kept);
    }
    void Forget() { fKept.reset(); }

private:
    StoryKey fKey{nullptr, kInvalidUID};
    std::optional<KeptComposition> fKept;
};

// A change of the story's own text or attributes, when it is the one change
// the count moved by since, is noted; anything else makes the story stale.
StoryChangeHookRecord gStale([](const StoryChange& c) {
    auto it = Keepers().find({c.story.GetDataBase(), c.story.GetUID()});
    KeptComposition* kept = it != Keepers().end() ? it->second->Kept() : nullptr;
    if (!kept) return;
    if (kept->changes + 1 != ChangeCount(c.story.GetDataBase())) {
        it->second->Forget();
        return;
    }
    kept->changes += 1;
    if (c.text)
        kept->dirty.Text(c.start, c.removed, c.inserted);
    else
        kept->dirty.Attributes(c.start, c.length);
});

HOST_IMPLEMENTATION(ComposedLines, kComposedLinesImpl);

}  // namespace

std::optional<InlineRoom::Size> InlineObjectSize(const UIDRef& story, int32_t index) {
    const UIDRef item = AnchoredItems::ItemAt(story, index);
    InterfacePtr<IGeometry> g{item.ExistsInDB() ? Instantiate<IGeometry>(item) : nullptr};
    if (!g) return std::nullopt;
    const PMRect b = g->GetBoundingBox(InnerToPasteboardMatrix(item));
    return InlineRoom::Size{b.Width(), b.Height()};
}

namespace {

// The main text read in chunks as composing reaches it, so that composing a
// part of a story reads only that part.
class ChunkedText final : public ComposeTextSource {
public:
    ChunkedText(const ITextModel* model, int32_t length) : fModel(model), fLength(length) {}
    int32_t Length() const override { return fLength; }
    char16_t At(int32_t index) const override {
        if (index < fStart || index >= fStart + int32_t(fChunk.size())) {
            fStart = std::max(0, index - 64);
            fChunk = fModel->GetText(fStart, std::min(kChunk, fLength - fStart)).str();
        }
        return fChunk[size_t(index - fStart)];
    }

private:
    static constexpr int32_t kChunk = 4096;
    const ITextModel* fModel;
    int32_t fLength;
    mutable int32_t fStart = 0;
    mutable std::u16string fChunk;
};

// The point size of a character: one look-up per stretch that shares its
// character run and its paragraph, kept while composing goes through it.
class PointSizes {
public:
    PointSizes(const ITextModel* model, const ITextScanner* scanner, const IAttributeStrand* chars, int32_t length)
        : fModel(model), fScanner(scanner), fChars(chars), fLength(length) {}
    double operator()(int32_t at) const {
        if (at >= fStart && at < fEnd) return fSize;
        int32_t runStart = 0, paraLength = 0;
        const AttributeRun* run = fChars ? fChars->GetRunAt(at, &runStart) : nullptr;
        const int32_t paraStart = fModel->GetParagraphStart(at, &paraLength);
        int32_t end = std::min(fLength, paraStart + std::max(paraLength, 1));
        if (run) end = std::min(end, runStart + run->length);
        fStart = at;
        fEnd = std::max(end, at + 1);
        auto v = fScanner ? fScanner->GetAttributeAt(kTextAttrPointSizeBoss, at) : std::nullopt;
        fSize = v && std::holds_alternative<double>(*v) && std::get<double>(*v) > 0 ? std::get<double>(*v) : 12.0;
        return fSize;
    }

private:
    const ITextModel* fModel;
    const ITextScanner* fScanner;
    const IAttributeStrand* fChars;
    int32_t fLength;
    mutable int32_t fStart = 0, fEnd = 0;
    mutable double fSize = 12;
};

// Whether ruby stands over a character: a ruby run whose reading shows.
// One look-up per run, kept while composing goes through it.
class RubyOver {
public:
    RubyOver(const IRubyStrand* strand, const ITextScanner* scanner) : fStrand(strand), fScanner(scanner) {}
    bool operator()(int32_t at) const {
        if (!fStrand) return false;
        if (at >= fStart && at < fEnd) return fOn;
        int32_t count = 0, start = at;
        fOn = fStrand->GetRubyRun(at, &count, &start) && !ShownRubyReading(fScanner, at).IsEmpty();
        fStart = start;
        fEnd = std::max(start + count, at + 1);
        return fOn;
    }

private:
    const IRubyStrand* fStrand;
    const ITextScanner* fScanner;
    mutable int32_t fStart = 0, fEnd = 0;
    mutable bool fOn = false;
};

// Cuts a composed line into runs: wherever a character or paragraph run
// ends or the font changes. Line ends keep the font of what they end. An
// object that stands inline is a run of its own, as wide as the object.
void CutRuns(const ComposeTextSource& text, const IAttributeStrand* chars, const IAttributeStrand* paras,
             const PointSizes& size, const RunFonts& fonts, const ITextScanner* scanner, IDataBase* db,
             const InlineRoom& room, const ComposedLine& line, std::vector<ComposedRun>& out) {
    const int32_t end = line.start + line.span;
    double x = line.vertical ? line.bounds.Top() : line.bounds.Left();
    auto object = [&](int32_t at) {
        return room.object && text.At(at) == kTextChar_ObjectReplacement ? room.object(at) : std::nullopt;
    };
    for (int32_t i = line.start; i < end;) {
        int32_t stretchEnd = end, runStart = 0;
        if (const AttributeRun* r = chars ? chars->GetRunAt(i, &runStart) : nullptr)
            stretchEnd = std::min(stretchEnd, runStart + r->length);
        if (const AttributeRun* r = paras ? paras->GetRunAt(i, &runStart) : nullptr)
            stretchEnd = std::min(stretchEnd, runStart + r->length);
        ComposedRun run;
        run.start = i;
        run.x = x;
        run.size = size(i);
        // A font that the attributes name holds for the whole stretch.
        const int32_t named = fonts.AttributeFont(scanner, db, i);
        run.font = named >= 0 ? named : fonts.FontFor(text.CodePointAt(i, nullptr));
        if (const auto inlineObject = object(i)) {
            run.span = 1;
            run.width = inlineObject->width;
            run.object = true;
            x += run.width;
            out.push_back(run);
            ++i;
            continue;
        }
        int32_t j = i;
        while (j < std::max(stretchEnd, i + 1) && j < end) {
            int32_t units = 1;
            const uint32_t c = text.CodePointAt(j, &units);
            if (named < 0 && j > i && !UnicodeClass::IsLineEnd(c) && fonts.FontFor(c) != run.font) break;
            if (j > i && object(j)) break;
            const double advance = CharAdvance(c, size(j));
            run.width += advance;
            x += advance;
            j += units;
        }
        run.span = j - i;
        out.push_back(run);
        i = j;
    }
}

// The index of the kept line of the main text that starts at the index; -1 for none.
int32_t LineStartingAt(const StoryComposition& c, int32_t start) {
    auto it = std::lower_bound(c.lines.begin(), c.lines.end(), start,
                               [](const ComposedLine& l, int32_t s) { return l.start < s; });
    return it != c.lines.end() && it->start == start && !it->inCell ? int32_t(it - c.lines.begin()) : -1;
}

constexpr double kUnbounded = 1e7;  // points: no real cell is that high

// A table laid out in a width: its row and column edges from its inner
// top-left corner, each cell's lines (relative to the cell's text origin)
// and its rows as composition places them.
struct GridLayout {
    AnchoredGrid grid;
    std::vector<double> rowEdges, colEdges;
    std::vector<std::vector<ComposeLine>> lines;  // per cell
    BlockRows rows;
};

GridLayout LayOutGrid(AnchoredGrid grid, double width, ITextModel* model, const PointSizes& sizes,
                      const InlineRoom& room) {
    GridLayout out;
    // Columns without a width of their own share what the others leave.
    double set = 0;
    int32_t shared = 0;
    for (int32_t c = 0; c < grid.cols; ++c) {
        const double w = size_t(c) < grid.colWidths.size() ? grid.colWidths[size_t(c)] : 0;
        if (w > 0)
            set += w;
        else
            ++shared;
    }
    const double share = shared > 0 ? std::max(0.0, width - 2 * grid.border - set) / shared : 0;
    out.colEdges.assign(1, 0);
    for (int32_t c = 0; c < grid.cols; ++c) {
        const double w = size_t(c) < grid.colWidths.size() ? grid.colWidths[size_t(c)] : 0;
        out.colEdges.push_back(out.colEdges.back() + (w > 0 ? w : share));
    }
    std::vector<double> rowHeights(size_t(grid.rows), 0), needs;
    for (const AnchoredGrid::Cell& cell : grid.cells) {
        const double inner = out.colEdges[size_t(cell.right)] - out.colEdges[size_t(cell.left)] - 2 * kCellInset;
        const WideString text = model->GetText(cell.start, cell.span);
        // The cell's text is composed on its own: its indexes count from the cell's start.
        InlineRoom cellRoom;
        if (room.object) cellRoom.object = [&](int32_t i) { return room.object(cell.start + i); };
        if (room.ruby) cellRoom.ruby = [&](int32_t i) { return room.ruby(cell.start + i); };
        ComposeResult r = ComposeText(
            text.view(), [&](int32_t i) { return sizes(cell.start + i); },
            {ComposeFrameBox{PMRect(0, 0, std::max(inner, 0.0), kUnbounded)}}, {}, {}, cellRoom);
        double height = 2 * kCellInset;
        for (const ComposeLine& l : r.lines) height += l.bounds.Height();
        needs.push_back(height);
        if (cell.bottom == cell.top + 1) rowHeights[size_t(cell.top)] = std::max(rowHeights[size_t(cell.top)], height);
        out.lines.push_back(std::move(r.lines));
    }
    // A cell over several rows adds what its text still lacks to its last row.
    for (size_t n = 0; n < grid.cells.size(); ++n) {
        const AnchoredGrid::Cell& cell = grid.cells[n];
        if (cell.bottom == cell.top + 1) continue;
        double have = 0;
        for (int32_t r = cell.top; r < cell.bottom; ++r) have += rowHeights[size_t(r)];
        if (have < needs[n]) rowHeights[size_t(cell.bottom - 1)] += needs[n] - have;
    }
    // Then each row's own size: grown to its text from its set height, or
    // exactly that height, and never above its maximum.
    for (size_t r = 0; r < rowHeights.size() && r < grid.rowSizes.size(); ++r) {
        const AnchoredGrid::RowSize& size = grid.rowSizes[r];
        double h = rowHeights[r];
        if (size.grow)
            h = std::max(h, size.height);
        else if (size.height > 0)
            h = size.height;
        rowHeights[r] = std::min(h, size.maximum);
    }
    out.rowEdges.assign(1, 0);
    for (double h : rowHeights) out.rowEdges.push_back(out.rowEdges.back() + h);
    out.rows.heights = std::move(rowHeights);
    out.rows.header = grid.headerRows;
    out.rows.footer = grid.footerRows;
    out.rows.repeatHeader = grid.repeatHeader;
    out.rows.repeatFooter = grid.repeatFooter;
    out.rows.border = grid.border;
    out.grid = std::move(grid);
    return out;
}

// The number of lines of the main text (cells' lines follow them).
size_t MainLineCount(const StoryComposition& c) {
    size_t i = c.lines.size();
    while (i > 0 && c.lines[i - 1].inCell) --i;
    return i;
}

// The index of the column box of a frame's column; the count when there is none.
size_t BoxOf(const std::vector<ComposedColumn>& columns, UID frame, int32_t column) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].frame == frame && columns[i].column == column) return i;
    return columns.size();
}

// A rectangle of the turned box of a vertical column back on the pasteboard:
// x of the turned box is the pasteboard y, y the distance from the right edge.
PMRect Unturn(const PMRect& t, double right) {
    return PMRect(right - t.Bottom(), t.Left(), right - t.Top(), t.Right());
}

// Composes the story: all of it, or, with a kept composition and what
// changed since, only from the changed paragraph to where the kept lines
// take over again. Tables' cells are laid out again every time.
StoryComposition Compose(const UIDRef& story, UID frame, const PMRect& box, const StoryComposition* keep, Dirty dirty) {
    StoryComposition out;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
    InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(story)};
    if (!model || !frames) return out;
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IPARAATTRSTRAND)));
    InterfacePtr<IBoolData> verticalFlag{Instantiate<IBoolData>(story, IID_IVERTICALSTORY)};
    const bool vertical = verticalFlag && verticalFlag->Get();
    // Text composes into each frame's columns in order. Vertical text
    // composes in the column turned: lines run along its height (x is the
    // pasteboard y) and stack from its right edge (y is the distance).
    std::vector<ComposeFrameBox> boxes;
    for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
        const UID f = frames->GetNthFrameUID(i);
        out.frames.push_back(f);
        std::vector<PMRect> columns = TextFrames::GetColumnBoxes({story.GetDataBase(), f});
        if (f == frame) columns = {box};
        if (columns.empty()) columns.push_back(PMRect());
        for (size_t k = 0; k < columns.size(); ++k) {
            const PMRect& b = columns[k];
            out.columns.push_back({f, int32_t(k), b, 0, 0});
            boxes.push_back({vertical ? PMRect(b.Top(), 0, b.Bottom(), b.Width()) : b});
        }
    }
    const int32_t n = model->GetPrimaryStoryThreadSpan();
    const int32_t total = model->TotalLength();
    // A change in a table's cell counts from the table's anchor, and the
    // kept lines after it do not take over (the table's height may differ).
    if (dirty.Any() && dirty.lo >= n) {
        UID owner = kInvalidUID;
        model->GetStoryThread(std::min(dirty.lo, total - 1), nullptr, nullptr, &owner);
        const int32_t anchor = model->GetAnchorIndex(owner);
        dirty.lo = anchor >= 0 ? anchor : n - 1;
    }
    if (dirty.hi >= n) dirty.hi = INT32_MAX;

    // The kept lines that end before the paragraph of the first change stay.
    const size_t keptMain = keep ? MainLineCount(*keep) : 0;
    ComposeResume resume;
    size_t kept = 0;
    if (keep && dirty.lo > 0) {
        const int32_t from = model->GetParagraphStart(std::min(dirty.lo, n - 1));
        while (kept < keptMain && keep->lines[kept].start + keep->lines[kept].span <= from) ++kept;
        if (kept == keptMain) kept = 0;  // nothing after the change to go on from
        if (kept > 0) {
            const ComposedLine& next = keep->lines[kept];
            const size_t f = BoxOf(out.columns, next.frame, next.column);
            if (f < boxes.size() && f < keep->columns.size()) {
                resume = {next.start, f, keep->tops[kept], keep->columns[f].first};
            } else {
                kept = 0;
            }
        }
    }
    std::vector<std::pair<int32_t, int32_t>> columnSpans;
    std::vector<ComposePiece> pieces;
    if (kept > 0) {
        out.lines.assign(keep->lines.begin(), keep->lines.begin() + std::ptrdiff_t(kept));
        out.sizes.assign(keep->sizes.begin(), keep->sizes.begin() + std::ptrdiff_t(kept));
        out.tops.assign(keep->tops.begin(), keep->tops.begin() + std::ptrdiff_t(kept));
        for (size_t f = 0; f < resume.frame; ++f)
            columnSpans.push_back({keep->columns[f].first, keep->columns[f].span});
        out.firstRun.assign(keep->firstRun.begin(), keep->firstRun.begin() + std::ptrdiff_t(kept));
        out.runs.assign(keep->runs.begin(), keep->runs.begin() + keep->firstRun[kept]);
        for (const ComposedPiece& p : keep->pieces)
            if (p.anchor < resume.at) out.pieces.push_back(p);
    }

    // The kept lines take over at a paragraph's first line past the change
    // that starts where it started before.
    int32_t takeOver = -1;
    ComposeStop stop;
    if (keep && dirty.Any())
        stop = [&](int32_t at, size_t f, double y) {
            if (at < dirty.hi || at - dirty.delta < 0 || model->GetParagraphStart(at) != at) return false;
            const int32_t j = LineStartingAt(*keep, at - dirty.delta);
            if (j < 0 || BoxOf(out.columns, keep->lines[size_t(j)].frame, keep->lines[size_t(j)].column) != f ||
                std::abs(keep->tops[size_t(j)] - y) > 1e-9)
                return false;
            takeOver = j;
            return true;
        };

    ChunkedText text(model.get(), n);
    PointSizes sizes(model.get(), scanner.get(), chars.get(), n);
    // Room for ruby and for page items anchored inline; vertical text
    // keeps one character's room for either.
    InterfacePtr<IRubyStrand> rubyStrand(
        static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    const RubyOver ruby(rubyStrand.get(), scanner.get());
    InlineRoom room;
    if (!vertical) {
        room.object = [&](int32_t i) { return InlineObjectSize(story, i); };
        if (rubyStrand) room.ruby = [&](int32_t i) { return ruby(i); };
    }
    // Tables: the sizes of their cells' text, and each layout once per width.
    PointSizes cellSizes(model.get(), scanner.get(), chars.get(), total);
    std::map<std::pair<int32_t, double>, std::optional<GridLayout>> layouts;
    auto layoutAt = [&](int32_t i, double width) -> const GridLayout* {
        auto [it, made] = layouts.try_emplace({i, width});
        if (made) {
            auto grid = AnchoredObjects::Grid(story, model->GetAnchoredObject(i));
            if (grid && grid->rows > 0 && grid->cols > 0)
                it->second = LayOutGrid(std::move(*grid), width, model.get(), cellSizes, room);
        }
        return it->second ? &*it->second : nullptr;
    };
    std::map<int32_t, double> layoutWidths;  // per anchor: the width its table was laid out in
    auto blockRows = [&](int32_t i, double width) -> const BlockRows* {
        const GridLayout* layout = layoutAt(i, width);
        if (layout) layoutWidths[i] = width;
        return layout ? &layout->rows : nullptr;
    };
    const RunFonts fonts;
    ComposeResult r = ComposeText(
        text, [&](int32_t i) { return sizes(i); }, boxes, resume, stop, blockRows, room);
    for (const ComposeLine& l : r.lines) {
        const ComposedColumn& col = out.columns[size_t(l.frame)];
        out.lines.push_back({l.start, l.span, col.frame, l.bounds, l.baseline, l.width});
        ComposedLine& line = out.lines.back();
        line.column = col.column;
        if (vertical) {
            line.bounds = Unturn(l.bounds, col.box.Right());
            line.baseline = line.bounds.Left() + 0.1 * sizes(l.start);
            line.vertical = true;
        }
        out.sizes.push_back(sizes(l.start));
        out.tops.push_back(l.y);
        out.firstRun.push_back(int32_t(out.runs.size()));
        // A table's line shows the table: its anchor draws nothing of its own.
        if (!l.block)
            CutRuns(text, chars.get(), paras.get(), sizes, fonts, scanner.get(), story.GetDataBase(), room, line,
                    out.runs);
    }
    columnSpans.insert(columnSpans.end(), r.frames.begin(), r.frames.end());
    out.oversetStart = r.oversetStart;
    // The pieces composed now, on the pasteboard.
    for (const ComposePiece& p : r.pieces) {
        const ComposedColumn& col = out.columns[size_t(p.frame)];
        const GridLayout* layout = layoutAt(p.anchor, layoutWidths[p.anchor]);
        if (!layout) continue;
        const PMRect& tb = boxes[size_t(p.frame)].box;
        const double border = layout->rows.border;
        const PMRect outerT(tb.Left(), tb.Top() + p.y, tb.Left() + layout->colEdges.back() + 2 * border,
                            tb.Top() + p.y + p.height);
        const PMRect innerT(outerT.Left() + border, outerT.Top() + border, outerT.Right() - border,
                            outerT.Bottom() - border);
        ComposedPiece piece;
        piece.table = model->GetAnchoredObject(p.anchor);
        piece.anchor = p.anchor;
        piece.frame = col.frame;
        piece.column = col.column;
        piece.outer = vertical ? Unturn(outerT, col.box.Right()) : outerT;
        piece.inner = vertical ? Unturn(innerT, col.box.Right()) : innerT;
        const int32_t bodyEnd = layout->grid.rows - layout->grid.footerRows;
        for (int32_t row : p.rows)
            piece.rows.push_back(
                {row, row >= layout->grid.headerRows && row < bodyEnd, layout->rows.heights[size_t(row)]});
        out.pieces.push_back(std::move(piece));
    }
    if (r.stopped) {
        // The kept lines of the main text from the take-over on, moved by
        // what the change added or removed.
        const int32_t d = dirty.delta;
        const size_t first = size_t(takeOver);
        const size_t runOffset = out.runs.size() - size_t(keep->firstRun[first]);
        const size_t runsEnd = keptMain < keep->lines.size() ? size_t(keep->firstRun[keptMain]) : keep->runs.size();
        for (size_t i = first; i < keptMain; ++i) {
            ComposedLine l = keep->lines[i];
            l.start += d;
            out.lines.push_back(l);
            out.sizes.push_back(keep->sizes[i]);
            out.tops.push_back(keep->tops[i]);
            out.firstRun.push_back(int32_t(size_t(keep->firstRun[i]) + runOffset));
        }
        for (size_t i = size_t(keep->firstRun[first]); i < runsEnd; ++i) {
            ComposedRun run = keep->runs[i];
            run.start += d;
            out.runs.push_back(run);
        }
        for (const ComposedPiece& p : keep->pieces)
            if (p.anchor >= keep->lines[first].start) {
                out.pieces.push_back(p);
                out.pieces.back().anchor += d;
            }
        // The column it stopped in ends where it ended before; later columns move.
        const int32_t f0 = keep->columns[r.stopFrame].first, s0 = keep->columns[r.stopFrame].span;
        columnSpans.back().second = f0 + s0 + d - columnSpans.back().first;
        for (size_t f = r.stopFrame + 1; f < keep->columns.size(); ++f)
            columnSpans.push_back({keep->columns[f].first + d, keep->columns[f].span});
        out.oversetStart = keep->oversetStart + d;
    }
    // Spans per column, then per frame: from its first column's start to its last column's end.
    for (size_t f = 0; f < out.columns.size() && f < columnSpans.size(); ++f) {
        out.columns[f].first = columnSpans[f].first;
        out.columns[f].span = columnSpans[f].second;
    }
    for (UID f : out.frames) {
        int32_t first = -1, end = 0;
        for (const ComposedColumn& c : out.columns)
            if (c.frame == f) {
                if (first < 0) first = c.first;
                end = c.first + c.span;
            }
        out.spans.push_back({std::max(first, 0), std::max(end - std::max(first, 0), 0)});
    }

    // The cells of every piece, in text order: each cell in the piece that
    // shows its top row, over the rows of its that follow there.
    struct CellLine {
        ComposedLine line;
        double size, top;
    };
    std::vector<CellLine> cellLines;
    for (const ComposedPiece& piece : out.pieces) {
        const size_t f = BoxOf(out.columns, piece.frame, piece.column);
        if (f >= boxes.size()) continue;
        // A kept table was laid out in the width of its first piece's column.
        auto [w, fresh] = layoutWidths.try_emplace(piece.anchor, boxes[f].box.Width());
        const GridLayout* layout = layoutAt(piece.anchor, w->second);
        if (!layout) continue;
        const PMRect& colBox = out.columns[f].box;
        // The inner box in the turned frame for vertical text.
        const PMRect inner = vertical ? PMRect(piece.inner.Top(), colBox.Right() - piece.inner.Right(),
                                               piece.inner.Bottom(), colBox.Right() - piece.inner.Left())
                                      : piece.inner;
        std::map<int32_t, double> rowTop;  // row: its top in the piece
        std::map<int32_t, size_t> rowAt;   // row: its place in the piece
        double y = inner.Top();
        for (size_t k = 0; k < piece.rows.size(); ++k) {
            rowTop[piece.rows[k].row] = y;
            rowAt[piece.rows[k].row] = k;
            y += piece.rows[k].height;
        }
        for (size_t c = 0; c < layout->grid.cells.size(); ++c) {
            const AnchoredGrid::Cell& cell = layout->grid.cells[c];
            auto top = rowTop.find(cell.top);
            if (top == rowTop.end()) continue;
            double height = 0;
            for (size_t k = rowAt[cell.top]; k < piece.rows.size() && piece.rows[k].row < cell.bottom; ++k)
                if (piece.rows[k].row >= cell.top) height += piece.rows[k].height;
            const PMRect turned(inner.Left() + layout->colEdges[size_t(cell.left)], top->second,
                                inner.Left() + layout->colEdges[size_t(cell.right)], top->second + height);
            const PMRect cellBox = vertical ? Unturn(turned, colBox.Right()) : turned;
            out.cells.push_back({piece.frame, cellBox});
            const double dx = turned.Left() + kCellInset, dy = turned.Top() + kCellInset;
            for (const ComposeLine& cl : layout->lines[c]) {
                const PMRect b(cl.bounds.Left() + dx, cl.bounds.Top() + dy, cl.bounds.Right() + dx,
                               cl.bounds.Bottom() + dy);
                ComposedLine line{cell.start + cl.start, cl.span, piece.frame, b, cl.baseline + dy, cl.width, 1};
                line.column = piece.column;
                if (vertical) {
                    line.bounds = Unturn(b, colBox.Right());
                    line.baseline = line.bounds.Left() + 0.1 * cellSizes(cell.start + cl.start);
                    line.vertical = true;
                }
                cellLines.push_back({line, cellSizes(cell.start + cl.start), cl.y});
            }
        }
    }
    std::stable_sort(cellLines.begin(), cellLines.end(),
                     [](const CellLine& a, const CellLine& b) { return a.line.start < b.line.start; });
    if (!cellLines.empty()) {
        const ChunkedText all(model.get(), total);
        for (CellLine& c : cellLines) {
            out.lines.push_back(c.line);
            out.sizes.push_back(c.size);
            out.tops.push_back(c.top);
            out.firstRun.push_back(int32_t(out.runs.size()));
            CutRuns(all, chars.get(), paras.get(), cellSizes, fonts, scanner.get(), story.GetDataBase(), room,
                    out.lines.back(), out.runs);
        }
    }
    return out;
}

}  // namespace

StoryCompositionRef ComposeStory(const UIDRef& story, UID frame, const PMRect& box) {
    InterfacePtr<IComposedLines> strand{frame == kInvalidUID ? Instantiate<IComposedLines>(story) : nullptr};
    auto* lines = dynamic_cast<ComposedLines*>(strand.get());
    if (!lines) return std::make_shared<const StoryComposition>(Compose(story, frame, box, nullptr, {}));
    const uint64_t now = ChangeCount(story.GetDataBase());
    const uint64_t fonts = FontFixture::Generation();
    KeptComposition* kept = lines->Kept();
    if (kept && (kept->changes != now || kept->fonts != fonts)) kept = nullptr;
    if (kept && !kept->dirty.Any()) return kept->lines;
    auto out = std::make_shared<const StoryComposition>(
        Compose(story, kInvalidUID, PMRect(), kept ? kept->lines.get() : nullptr, kept ? kept->dirty : Dirty()));
    lines->Keep({story.GetDataBase(), story.GetUID()}, {out, now, fonts, Dirty()});
    return out;
}
