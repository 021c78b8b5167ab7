/*
 * Turns spreads into SVG drawings, and whole documents into one file per spread and master spread.
 * A scene visitor writes each item to the stream as the walk reaches it, while name labels are
 * collected aside and written last, over everything. Text and adornments are first drawn into a
 * graphics port, whose operations are then written as SVG; a second visitor draws the same text
 * into a port the caller gives. Item painters and the text drawer are process-wide and must be
 * registered before drawing. File output passes through a fixed block buffer that remembers a
 * failed write.
 */
#include "host/render/detail/SvgWriter.h"

#include <functional>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/render/detail/Scene.h"

namespace {

// Empty until SetSvgTextDrawer is called; both visitors test it before use and leave the text out
// without it.
std::function<void(const UIDRef&, IGraphicsPort*)>& TextDrawer() {
    static std::function<void(const UIDRef&, IGraphicsPort*)> drawer;
    return drawer;
}

std::string Num(double v) { return SvgNumber(v); }
std::string Escape(const std::string& text) { return SvgEscape(text); }

std::vector<SvgItemPainter>& Painters() {
    static std::vector<SvgItemPainter> painters;
    return painters;
}

// Painters are asked in the order they were added, and the first that answers true ends the
// search, so an earlier one takes precedence.
bool PaintedByModule(const UIDRef& item, std::ostream& out) {
    for (const SvgItemPainter& paint : Painters())
        if (paint(item, out)) return true;
    return false;
}

std::string Color(const std::optional<SceneColor>& color) { return color ? SvgColor(*color) : "none"; }

std::string PathData(const std::vector<PMPath>& paths) {
    std::string d;
    size_t points = 0;
    for (const PMPath& path : paths) points += path.points.size();
    // An estimate of 24 characters a point, to save regrowing the string; longer data still fits,
    // as the string grows when needed.
    d.reserve(points * 24);
    const auto pt = [&d](const char* before, PMPoint p) {
        d += before;
        AppendSvgNumber(d, p.X());
        d += ' ';
        AppendSvgNumber(d, p.Y());
    };
    for (const PMPath& path : paths) {
        if (path.points.empty()) continue;
        pt("M", path.points[0].anchor);
        // A closed path has one segment more, from its last point back to the first: four points
        // give four segments closed and three open. The modulo below makes that last step, from
        // index 3 to index 0.
        size_t n = path.points.size(), segments = path.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const PMPathPoint& a = path.points[i];
            const PMPathPoint& b = path.points[(i + 1) % n];
            // With both direction points on their anchors the curve is a straight line, and the
            // shorter command serves.
            if (a.right == a.anchor && b.left == b.anchor) {
                pt(" L", b.anchor);
            } else {
                pt(" C", a.right);
                pt(" ", b.left);
                pt(" ", b.anchor);
            }
        }
        if (path.closed) d += " Z";
    }
    return d;
}

// The boxes of labels placed, found by area: each cell of a grid lists the
// boxes that reach into it, so that a label is checked against its
// neighbours only, not against every label of the spread. A box too wide
// for a few cells (a long name) is checked always.
class PlacedBoxes {
public:
    // One box that the rectangle overlaps (edges that touch do not), or null.
    const PMRect* FirstOver(const PMRect& r) const {
        // Wide boxes are in no cell, so the grid search below would miss them.
        for (size_t i : fWide)
            if (Over(fBoxes[i], r)) return &fBoxes[i];
        // A wide rectangle would span too many cells to walk, so it is compared with every box
        // instead.
        if (!Narrow(r)) {
            for (const PMRect& b : fBoxes)
                if (Over(b, r)) return &b;
            return nullptr;
        }
        // Both end cells are included: a rectangle from x 60 to x 130 looks in columns 0, 1 and 2.
        // A box that overlaps it shares at least one cell with it, so none is missed.
        for (int64_t y = Cell(r.Top()); y <= Cell(r.Bottom()); ++y)
            for (int64_t x = Cell(r.Left()); x <= Cell(r.Right()); ++x)
                if (auto it = fCells.find(Key(x, y)); it != fCells.end())
                    for (size_t i : it->second)
                        if (Over(fBoxes[i], r)) return &fBoxes[i];
        return nullptr;
    }
    void Add(const PMRect& r) {
        const size_t i = fBoxes.size();
        fBoxes.push_back(r);
        // The box is already in fBoxes, where its index stays valid since boxes are only ever
        // appended.
        if (!Narrow(r)) return fWide.push_back(i);
        for (int64_t y = Cell(r.Top()); y <= Cell(r.Bottom()); ++y)
            for (int64_t x = Cell(r.Left()); x <= Cell(r.Right()); ++x) fCells[Key(x, y)].push_back(i);
    }

private:
    static constexpr double kCell = 64, kMostCells = 16;
    static bool Over(const PMRect& a, const PMRect& b) {
        // Strict comparisons, so that a label moved to sit exactly on another's top edge no longer
        // counts as overlapping it.
        return b.Left() < a.Right() && a.Left() < b.Right() && b.Top() < a.Bottom() && a.Top() < b.Bottom();
    }
    // Within a few cells each way, far from the ends of the index range.
    static bool Narrow(const PMRect& r) {
        // Less than 1024 units each way, so at most 17 cells in a row or column. The bound of 1e12
        // keeps the cell index well inside int64_t, and a NaN edge fails the comparisons and
        // counts as wide.
        return std::abs(r.Left()) < 1e12 && std::abs(r.Top()) < 1e12 && r.Right() - r.Left() < kCell * kMostCells &&
               r.Bottom() - r.Top() < kCell * kMostCells;
    }
    // floor and not a plain cast, which would round towards zero and put -1 into cell 0 instead of
    // cell -1.
    static int64_t Cell(double v) { return int64_t(std::floor(v / kCell)); }
    // Two cells may share a key. Their lists are then merged, which costs time but gives no wrong
    // answer, as Over still tests each box found.
    static uint64_t Key(int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
    std::vector<PMRect> fBoxes;
    std::vector<size_t> fWide;
    std::unordered_map<uint64_t, std::vector<size_t>> fCells;
};

// The small labels above top-left corners (item names, a master's name),
// written over everything else. A label that would overlap one placed
// before it goes up a line until it overlaps none, so that items sharing a
// corner (a group and its first item) show both names. Each move takes it
// just above a label it met, so it ends at the lowest place at or above
// its corner that no label covers, in whatever order they are met.
class Labels {
public:
    // For a corner at y 100 the baseline is 98 and the box runs from 91 to 100. A second label at
    // the same corner meets that box, moves its baseline to 89 and takes 82 to 91, one line
    // higher.
    void Add(PMPoint corner, const WideString& text) {
        const double width = Width(text);
        double baseline = corner.Y() - 2;
        // Reads baseline by reference, so each call gives the box at the height reached so far.
        auto box = [&] {
            return PMRect(PMPoint(corner.X(), baseline - kSize), PMPoint(corner.X() + width, baseline + kDescent));
        };
        while (const PMRect* other = fPlaced.FirstOver(box())) baseline = other->Top() - kDescent;
        fPlaced.Add(box());
        fOut << "<text x=\"" << Num(corner.X()) << "\" y=\"" << Num(baseline)
             << "\" font-size=\"7\" font-family=\"sans-serif\" fill=\"#c0392b\" xml:space=\"preserve\">"
             << Escape(text.ToUTF8()) << "</text>\n";
    }
    std::string_view Written() const { return fOut.view(); }

private:
    static constexpr double kSize = 7, kDescent = 2;
    // Wide enough for a sans-serif face: Latin letters at most 0.7 em, others an em.
    static double Width(const WideString& text) {
        double width = 0;
        for (int32_t i = 0; i < text.Length();) {
            const uint32_t c = text.CodePointAt(size_t(i)).GetValue();
            width += kSize * (c < 0x1100 ? 0.7 : 1.0);
            // The index counts UTF-16 units, and a code point above 0xFFFF takes two of them. Two
            // Latin letters give a width of 9.8, two ideographs 14.
            i += c > 0xFFFF ? 2 : 1;
        }
        return width;
    }
    PlacedBoxes fPlaced;
    std::ostringstream fOut;
};

// An item without a name or a geometry gets no label. The labels are written outside the groups of
// placed items, so the placement has to be applied to the corner here.
void AddItemName(const SceneItem& item, const PMMatrix& placement, Labels& labels) {
    InterfacePtr<IPageItemName> name{Instantiate<IPageItemName>(item.item)};
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item.item)};
    if (!name || !g || name->GetName().IsEmpty()) return;
    const PMRect box = g->GetBoundingBox(item.toPasteboard);
    labels.Add(placement.Transform(PMPoint(box.Left(), box.Top())), name->GetName());
}

// Does nothing for a spread that is not a master or has no pages. The label starts 8 units above
// the first page's top, clear of names at the page's own corner unless those have been stacked
// upwards.
void AddMasterName(const UIDRef& spread, Labels& labels) {
    InterfacePtr<IMasterSpread> master{Instantiate<IMasterSpread>(spread)};
    InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
    if (!master || !s || s->GetNumPages() == 0) return;
    const UIDRef page(spread.GetDataBase(), s->GetNthPageUID(0));
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(page)};
    const PMRect box = g ? g->GetBoundingBox(InnerToPasteboardMatrix(page)) : PMRect();
    labels.Add(PMPoint(box.Left(), box.Top() - 8),
               master->GetName().IsEmpty() ? WideString("Master") : master->GetName());
}

// Writes the SVG elements of one spread as the walk goes. It relies on BeginChildren coming
// straight after the Item call of the parent, as the outline kept for clipping is that of the last
// item told.
class SvgScene : public SceneVisitor {
public:
    SvgScene(std::ostream& out, Labels& labels) : fOut(out), fLabels(labels) {}
    void Page(const UIDRef&, const std::vector<PMPath>& paths) override {
        fOut << "<path d=\"" << PathData(paths) << "\" fill=\"#ffffff\" stroke=\"#888888\" stroke-width=\"0.5\"/>\n";
    }
    void Item(const SceneItem& item) override {
        WriteAdornments(item.item, true);
        // A painter that takes the item replaces all of Paint, table cells and text included;
        // adornments and the name label are still written.
        if (!PaintedByModule(item.item, fOut)) Paint(item);
        WriteAdornments(item.item, false);
        AddItemName(item, fPlacements.back(), fLabels);
        // Text frames and guides leave the outline empty, so their children are not clipped.
        fFrameOutline = item.textFrame || item.guide ? std::string() : PathData(item.paths);
    }
    // A frame's content shows only inside the frame's outline.
    void BeginChildren() override {
        // A plain group is opened even without a clip, so that EndChildren can close one group in
        // either case.
        if (fFrameOutline.empty()) {
            fOut << "<g>\n";
            return;
        }
        // The counter rises with each clip and is never reset, so ids stay unique within the
        // drawing: clip1, clip2 and so on.
        const std::string id = "clip" + std::to_string(++fClips);
        fOut << "<clipPath id=\"" << id << "\"><path d=\"" << fFrameOutline << "\"/></clipPath>\n<g clip-path=\"url(#"
             << id << ")\">\n";
    }
    void EndChildren() override { fOut << "</g>\n"; }
    void BeginPlaced(const PMMatrix& m) override {
        // The stack holds the full way to the pasteboard: the new matrix first, then the one
        // around it. The group written below carries m alone, because nested SVG groups already
        // combine their transforms.
        fPlacements.push_back(m.Then(fPlacements.back()));
        fOut << "<g transform=\"matrix(" << Num(m.A()) << " " << Num(m.B()) << " " << Num(m.C()) << " " << Num(m.D())
             << " " << Num(m.Tx()) << " " << Num(m.Ty()) << ")\">\n";
    }
    void EndPlaced() override {
        fPlacements.pop_back();
        fOut << "</g>\n";
    }

private:
    void WriteAdornments(const UIDRef& item, bool beforeShape) {
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        // The port is new for each call, so it holds just this item's adornments for one side of
        // the shape.
        DrawPageItemAdornments(item, port, beforeShape);
        if (port) WritePortSvg(port->GetOperations(), fOut);
    }
    void Paint(const SceneItem& item) {
        const std::string d = PathData(item.paths);
        if (item.guide) {
            fOut << "<path d=\"" << d << "\" fill=\"none\" stroke=\"#4aa3ff\" stroke-width=\"0.5\"/>\n";
            return;
        }
        // Without an outline nothing is drawn for the item, its cells and text included.
        if (d.empty()) return;
        const std::string stroke = Color(item.stroke);
        // A text frame without a stroke is still shown, by a grey dashed line; other items then
        // get the stroke "none".
        const bool dashed = item.textFrame && stroke == "none";
        fOut << "<path ";
        if (!item.processFill.IsEmpty()) fOut << "data-fill-swatch=\"" << Escape(item.processFill.ToUTF8()) << "\" ";
        fOut << "d=\"" << d << "\" fill=\"" << Color(item.fill) << "\" stroke=\"" << (dashed ? "#999999" : stroke)
             << "\" stroke-width=\"" << Num(item.strokeWeight) << "\"" << (dashed ? " stroke-dasharray=\"3 2\"" : "")
             << "/>\n";
        for (const PMRect& cell : item.content.cells)
            fOut << "<rect x=\"" << Num(cell.Left()) << "\" y=\"" << Num(cell.Top()) << "\" width=\""
                 << Num(cell.Width()) << "\" height=\"" << Num(cell.Height())
                 << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
        // Text as the text drawing draws it, adornments included.
        if (item.textFrame && TextDrawer()) {
            InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
            TextDrawer()(item.item, port);
            WritePortSvg(port->GetOperations(), fOut);
        }
    }
    std::ostream& fOut;
    Labels& fLabels;
    // Starts with the identity, so back() is valid outside any placed item too. BeginPlaced and
    // EndPlaced must come in pairs to keep it so.
    std::vector<PMMatrix> fPlacements{PMMatrix()};  // where the items now visited are shown
    std::string fFrameOutline;                      // of the item just painted
    int fClips = 0;
};

// Draws the text of each text frame, and each item's adornments around it,
// into a port, in painting order.
class TextScene : public SceneVisitor {
public:
    // The port stays the caller's and must outlive the visit.
    explicit TextScene(IGraphicsPort* port) : fPort(port) {}
    void Page(const UIDRef&, const std::vector<PMPath>&) override {}
    void Item(const SceneItem& item) override {
        DrawPageItemAdornments(item.item, fPort, true);
        if (item.textFrame && TextDrawer()) TextDrawer()(item.item, fPort);
        DrawPageItemAdornments(item.item, fPort, false);
    }
    void BeginPlaced(const PMMatrix& m) override {
        // Saved before the matrix is added, so that the Restore in EndPlaced takes it back and the
        // next item is not shifted by it.
        fPort->Save();
        fPort->Concat(m);
    }
    void EndPlaced() override { fPort->Restore(); }

private:
    IGraphicsPort* fPort;
};

// Hands what is written on to `put` a block at a time, so that a drawing
// of a large spread is never held whole on its way to the file.
class PutBuffer : public std::streambuf {
public:
    // Only a reference to the function is kept, so it must outlive the buffer.
    explicit PutBuffer(const std::function<bool(std::string_view)>& put) : fPut(put) {
        setp(fBlock, fBlock + sizeof fBlock);
    }
    // Every piece went to the file.
    bool Ok() {
        // Hands on the last, partly filled block, so this must be called after all writing;
        // nothing else passes that rest on unless the stream is flushed.
        Pass();
        return fOk;
    }

protected:
    int_type overflow(int_type c) override {
        // Empties the block first, so there is room for the character that did not fit. After a
        // failed write the end-of-file answer puts the stream into a failed state, and later
        // output is dropped.
        Pass();
        if (!fOk) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        Pass();
        return fOk ? 0 : -1;
    }

private:
    void Pass() {
        // After one failure nothing more is handed on, so no later block can follow a gap. The
        // block is reset all the same, and its contents are given up.
        if (fOk && pptr() > pbase()) fOk = fPut(std::string_view(pbase(), size_t(pptr() - pbase())));
        setp(fBlock, fBlock + sizeof fBlock);
    }
    const std::function<bool(std::string_view)>& fPut;
    // 64 KiB, held inside the object itself.
    char fBlock[1 << 16];
    bool fOk = true;
};

}  // namespace

void AddSvgItemPainter(SvgItemPainter painter) { Painters().push_back(std::move(painter)); }

void SetSvgTextDrawer(std::function<void(const UIDRef&, IGraphicsPort*)> drawer) { TextDrawer() = std::move(drawer); }

void DrawSpreadText(const UIDRef& spread, IGraphicsPort* port) {
    TextScene scene(port);
    VisitSpread(spread, scene);
}

// Writes one complete SVG document. The stream is not checked here; a caller that needs to know of
// failed writes must look at it afterwards.
void WriteSpreadSvg(const UIDRef& spread, std::ostream& out) {
    const PMRect box = SpreadSceneBounds(spread);
    const double margin = 20;
    // The view is the spread's box with 20 units on each side: a box 600 wide from x 0 gives a
    // view from -20 that is 640 wide.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Num(box.Left() - margin) << " "
        << Num(box.Top() - margin) << " " << Num(box.Width() + 2 * margin) << " " << Num(box.Height() + 2 * margin)
        << "\" width=\"" << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin)
        << "\">\n";
    // A grey pasteboard over the whole view, written first so that everything else lies on it.
    out << "<rect x=\"" << Num(box.Left() - margin) << "\" y=\"" << Num(box.Top() - margin) << "\" width=\""
        << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin)
        << "\" fill=\"#e8e8e8\"/>\n";
    Labels labels;
    SvgScene scene(out, labels);
    VisitSpread(spread, scene);
    // Added after the visit, so the item names have taken their places and the master's name moves
    // up if it meets one.
    AddMasterName(spread, labels);
    out << labels.Written() << "</svg>\n";
}

bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error) {
    // Suffixes count from 1: the prefix "out" gives out-1.svg for the first spread and
    // out-master-1.svg for the first master. A missing list adds no files.
    std::vector<std::pair<std::string, UID>> files;
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i)
        files.push_back({"-" + std::to_string(i + 1), spreads->GetNthSpreadUID(i)});
    InterfacePtr<IMasterSpreadList> masters{Instantiate<IMasterSpreadList>(GetDocumentRef(db))};
    for (int32_t i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
        files.push_back({"-master-" + std::to_string(i + 1), masters->GetNthMasterSpreadUID(i)});
    for (const auto& [suffix, spread] : files) {
        std::filesystem::path file = prefix;
        file += suffix + ".svg";
        const auto write = [&](const std::function<bool(std::string_view)>& put, std::string*) {
            PutBuffer buffer(put);
            std::ostream out(&buffer);
            WriteSpreadSvg({db, spread}, out);
            // Asked only once the drawing is complete, as this also sends the last block; false
            // tells the file writer that a piece was not taken.
            return buffer.Ok();
        };
        // Stops at the first file that fails. Those written before it are not taken back here.
        if (!ReplaceFileContents(file, write, error)) return false;
    }
    return true;
}
