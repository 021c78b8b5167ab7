// The composed-line strand: composition made when asked and kept until the
// document changes. A change of the story's text or attributes alone leaves
// the lines before the changed paragraph as they are: only the rest is
// composed again, when next asked. Any other change of the document (frames,
// styles, a roll-back that restores images) makes the whole story stale.
#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/StoryChangeHooks.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/Composition.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryComposition.h"

namespace {

class LineIterator final : public ComposedLineIterator {
public:
    LineIterator(const UIDRef& story, int32_t index) : fStory(story) {
        StoryComposition c = ComposeStory(fStory);
        fNext = -1;
        for (size_t i = 0; i < c.lines.size(); ++i)
            if (index >= c.lines[i].start && index < c.lines[i].start + c.lines[i].span) fNext = int32_t(i);
    }
    bool Next(ComposedLine* line) override {
        if (fNext < 0) return false;
        StoryComposition c = ComposeStory(fStory);
        if (size_t(fNext) >= c.lines.size()) return false;
        if (line) *line = c.lines[size_t(fNext)];
        ++fNext;
        return true;
    }

private:
    UIDRef fStory;
    int32_t fNext;
};

// The composition kept for a story whose lines were asked for.
struct KeptComposition {
    StoryComposition lines;
    uint64_t changes = 0;           // the database's change count it accounts for
    int32_t staleFrom = INT32_MAX;  // text changed from here on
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
    std::vector<ComposedLine> GetLines() const override { return ComposeStory(GetUIDRef(this)).lines; }
    ComposedLineIterator* NewLineIterator(int32_t index) const override {
        return new LineIterator(GetUIDRef(this), index);
    }
    int32_t GetOversetStart() const override { return ComposeStory(GetUIDRef(this)).oversetStart; }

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
// the count moved by since: the text before the change stays composed.
StoryChangeHookRecord gStale([](const StoryChange& c) {
    auto it = Keepers().find({c.story.GetDataBase(), c.story.GetUID()});
    KeptComposition* kept = it != Keepers().end() ? it->second->Kept() : nullptr;
    if (!kept) return;
    if (kept->changes + 1 != ChangeCount(c.story.GetDataBase())) {
        it->second->Forget();
        return;
    }
    kept->changes += 1;
    kept->staleFrom = std::min(kept->staleFrom, c.start);
});

HOST_IMPLEMENTATION(ComposedLines, kComposedLinesImpl);

}  // namespace

namespace {

// The point size of each character of [from, to): one look-up per stretch
// that shares its character run and its paragraph.
std::vector<double> PointSizes(ITextModel* model, ITextScanner* scanner, IAttributeStrand* chars, int32_t from,
                               int32_t to) {
    std::vector<double> sizes(size_t(to), 12.0);
    for (int32_t at = from; scanner && at < to;) {
        int32_t runStart = 0, paraLength = 0;
        const AttributeRun* run = chars ? chars->GetRunAt(at, &runStart) : nullptr;
        const int32_t paraStart = model->GetParagraphStart(at, &paraLength);
        int32_t end = std::min(to, paraStart + std::max(paraLength, 1));
        if (run) end = std::min(end, runStart + run->length);
        end = std::max(end, at + 1);
        auto v = scanner->GetAttributeAt(kTextAttrPointSizeBoss, at);
        const double size = v && std::holds_alternative<double>(*v) && std::get<double>(*v) > 0 ? std::get<double>(*v) : 12.0;
        std::fill(sizes.begin() + at, sizes.begin() + end, size);
        at = end;
    }
    return sizes;
}

constexpr double kUnbounded = 1e7;  // points: no real cell is that high

// A table laid out in a width: its row and column edges from its top-left
// corner, and each cell's lines (relative to the cell's text origin).
struct GridLayout {
    AnchoredGrid grid;
    std::vector<double> rowEdges, colEdges;
    std::vector<std::vector<ComposeLine>> lines;  // per cell
    double Height() const { return rowEdges.back(); }
};

GridLayout LayOutGrid(AnchoredGrid grid, double width, ITextModel* model, const std::vector<double>& sizes) {
    GridLayout out;
    out.colEdges.resize(size_t(grid.cols) + 1);
    for (int32_t c = 0; c <= grid.cols; ++c) out.colEdges[size_t(c)] = width * c / grid.cols;
    std::vector<double> rowHeights(size_t(grid.rows), 0), needs;
    for (const AnchoredGrid::Cell& cell : grid.cells) {
        const double inner = out.colEdges[size_t(cell.right)] - out.colEdges[size_t(cell.left)] - 2 * kCellInset;
        const WideString text = model->GetText(cell.start, cell.span);
        ComposeResult r = ComposeText(
            text.view(), [&](int32_t i) { return sizes[size_t(cell.start + i)]; },
            {ComposeFrameBox{PMRect(0, 0, std::max(inner, 0.0), kUnbounded)}});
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
    out.rowEdges.assign(1, 0);
    for (double h : rowHeights) out.rowEdges.push_back(out.rowEdges.back() + h);
    out.grid = std::move(grid);
    return out;
}

StoryComposition Compose(const UIDRef& story, UID frame, const PMRect& box, const StoryComposition* keep,
                         int32_t staleFrom) {
    StoryComposition out;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
    InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(story)};
    if (!model || !frames) return out;
    InterfacePtr<IAttributeStrand> chars(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    std::vector<ComposeFrameBox> boxes;
    for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
        out.frames.push_back(frames->GetNthFrameUID(i));
        UID f = frames->GetNthFrameUID(i);
        boxes.push_back({f == frame ? box : TextFrames::GetFrameBox({story.GetDataBase(), f})});
    }
    const int32_t n = model->GetPrimaryStoryThreadSpan();
    // A change in a table's cell counts from the table's anchor.
    if (staleFrom >= n) {
        UID owner = kInvalidUID;
        model->GetStoryThread(std::min(staleFrom, model->TotalLength() - 1), nullptr, nullptr, &owner);
        const int32_t anchor = model->GetAnchorIndex(owner);
        staleFrom = anchor >= 0 ? anchor : n - 1;
    }
    // The kept lines that end before the paragraph of the first change stay.
    ComposeResume resume;
    size_t kept = 0;
    if (keep && staleFrom > 0) {
        const int32_t from = model->GetParagraphStart(std::min(staleFrom, model->GetPrimaryStoryThreadSpan() - 1));
        while (kept < keep->lines.size() && keep->lines[kept].start + keep->lines[kept].span <= from) ++kept;
        if (kept == keep->lines.size()) kept = 0;  // nothing after the change to go on from
        if (kept > 0) {
            const ComposedLine& next = keep->lines[kept];
            const size_t f = size_t(std::find(out.frames.begin(), out.frames.end(), next.frame) - out.frames.begin());
            if (f < boxes.size()) {
                resume = {next.start, f, keep->tops[kept], keep->spans[f].first};
            } else {
                kept = 0;
            }
        }
    }
    WideString text = model->GetText(0, n);
    std::vector<double> sizes = PointSizes(model.get(), scanner.get(), chars.get(), resume.at, n);
    // Tables: the sizes of their cells' text, and each layout once per width.
    std::vector<double> cellSizes;
    std::map<std::pair<int32_t, double>, std::optional<GridLayout>> layouts;
    auto layoutAt = [&](int32_t i, double width) -> const GridLayout* {
        auto [it, made] = layouts.try_emplace({i, width});
        if (made) {
            auto grid = AnchoredObjects::Grid(story, model->GetAnchoredObject(i));
            if (grid && grid->rows > 0 && grid->cols > 0) {
                if (cellSizes.empty()) cellSizes = PointSizes(model.get(), scanner.get(), chars.get(), n, model->TotalLength());
                it->second = LayOutGrid(std::move(*grid), width, model.get(), cellSizes);
            }
        }
        return it->second ? &*it->second : nullptr;
    };
    auto blockHeight = [&](int32_t i, double width) {
        const GridLayout* layout = layoutAt(i, width);
        return layout ? layout->Height() : 0.0;
    };
    ComposeResult r =
        ComposeText(text.view(), [&](int32_t i) { return sizes[size_t(i)]; }, boxes, resume, blockHeight);
    if (kept > 0) {
        // (Cells' lines come after every line of the main text: none is kept.)
        out.lines.assign(keep->lines.begin(), keep->lines.begin() + std::ptrdiff_t(kept));
        out.sizes.assign(keep->sizes.begin(), keep->sizes.begin() + std::ptrdiff_t(kept));
        out.tops.assign(keep->tops.begin(), keep->tops.begin() + std::ptrdiff_t(kept));
        out.spans.assign(keep->spans.begin(), keep->spans.begin() + std::ptrdiff_t(resume.frame));
    }
    for (const ComposeLine& l : r.lines) {
        out.lines.push_back({l.start, l.span, out.frames[size_t(l.frame)], l.bounds, l.baseline, l.width});
        out.sizes.push_back(sizes[size_t(l.start)]);
        out.tops.push_back(l.y);
    }
    out.spans.insert(out.spans.end(), r.frames.begin(), r.frames.end());
    out.oversetStart = r.oversetStart;
    // The cells of every table whose anchor stands on a line, in text order.
    struct CellLine {
        ComposedLine line;
        double size, top;
    };
    std::vector<CellLine> cellLines;
    for (const ComposedLine& l : out.lines) {
        if (text.view()[size_t(l.start)] != kTextChar_ObjectReplacement) continue;
        const size_t f = size_t(std::find(out.frames.begin(), out.frames.end(), l.frame) - out.frames.begin());
        const GridLayout* layout = f < boxes.size() ? layoutAt(l.start, boxes[f].box.Width()) : nullptr;
        if (!layout) continue;
        const PMPoint origin(boxes[f].box.Left(), l.bounds.Top());
        for (size_t c = 0; c < layout->grid.cells.size(); ++c) {
            const AnchoredGrid::Cell& cell = layout->grid.cells[c];
            const PMRect cellBox(origin.X() + layout->colEdges[size_t(cell.left)],
                                 origin.Y() + layout->rowEdges[size_t(cell.top)],
                                 origin.X() + layout->colEdges[size_t(cell.right)],
                                 origin.Y() + layout->rowEdges[size_t(cell.bottom)]);
            out.cells.push_back({l.frame, cellBox});
            const double dx = cellBox.Left() + kCellInset, dy = cellBox.Top() + kCellInset;
            for (const ComposeLine& cl : layout->lines[c]) {
                const PMRect b(cl.bounds.Left() + dx, cl.bounds.Top() + dy, cl.bounds.Right() + dx, cl.bounds.Bottom() + dy);
                cellLines.push_back({{cell.start + cl.start, cl.span, l.frame, b, cl.baseline + dy, cl.width, 1},
                                     cellSizes[size_t(cell.start + cl.start)], cl.y});
            }
        }
    }
    std::sort(cellLines.begin(), cellLines.end(),
              [](const CellLine& a, const CellLine& b) { return a.line.start < b.line.start; });
    for (CellLine& c : cellLines) {
        out.lines.push_back(c.line);
        out.sizes.push_back(c.size);
        out.tops.push_back(c.top);
    }
    return out;
}

}  // namespace

StoryComposition ComposeStory(const UIDRef& story, UID frame, const PMRect& box) {
    // A frame composed as if it had another box is a question, not the story's lines.
    InterfacePtr<IComposedLines> strand{frame == kInvalidUID ? Instantiate<IComposedLines>(story) : nullptr};
    auto* lines = dynamic_cast<ComposedLines*>(strand.get());
    if (!lines) return Compose(story, frame, box, nullptr, 0);
    const uint64_t now = ChangeCount(story.GetDataBase());
    KeptComposition* kept = lines->Kept();
    if (kept && kept->changes == now && kept->staleFrom == INT32_MAX) return kept->lines;
    const bool partial = kept && kept->changes == now;
    StoryComposition out =
        Compose(story, kInvalidUID, PMRect(), partial ? &kept->lines : nullptr, partial ? kept->staleFrom : 0);
    lines->Keep({story.GetDataBase(), story.GetUID()}, {out, now, INT32_MAX});
    return out;
}
