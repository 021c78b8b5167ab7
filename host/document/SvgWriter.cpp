/*
 * Draws spreads as SVG text, in paint order: a grey backdrop, the pages, then the items of the
 * other layers, depth first with children in groups. Outlines are transformed to pasteboard points
 * before they are written, so the output needs no SVG transforms for them. Text comes from an
 * installed drawer that paints a frame into a graphics port, whose recorded operations are then
 * turned into SVG. The same drawer also serves callers who want a spread's text in a port of their
 * own.
 */
#include "host/document/detail/SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "host/core/InterfacePtr.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/ISwatchData.h"
#include "host/document/TransformUtils.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/graphics/detail/PortSvg.h"

namespace {

std::function<void(const UIDRef&, IGraphicsPort*)>& TextDrawer() {
    // Built on first use, so the drawer can be installed during another module's static
    // initialisation. It stays empty until then, and callers test it before use.
    static std::function<void(const UIDRef&, IGraphicsPort*)> drawer;
    return drawer;
}

std::string Num(double v) { return SvgNumber(v); }

std::string Color(IDataBase* db, UID swatch) {
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({db, swatch})};
    // Only RGB swatches with three values give a colour. For others the result is none, which SVG
    // paints as nothing.
    if (!data || data->GetColorSpace() != ISwatchData::kRGB || data->GetColorValues().size() != 3) return "none";
    char buffer[16];
    // Clamps before scaling so that each channel fits two hex digits: 0.5 gives 127.5, rounded to
    // 128 or 80 in hex, and 1.2 gives ff.
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    auto values = data->GetColorValues();
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(values[0]), byte(values[1]), byte(values[2]));
    return buffer;
}

// Builds the d attribute for all of an item's paths, empty when it has none. Callers take an empty
// result as nothing to draw.
std::string PathData(const UIDRef& item) {
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    if (!paths) return "";
    PMMatrix m = InnerToPasteboardMatrix(item);
    std::string d;
    auto pt = [&](PMPoint p) {
        p = m.Transform(p);
        return Num(p.X()) + " " + Num(p.Y());
    };
    for (const PMPath& path : paths->GetPaths()) {
        // Also guards the count below, where n - 1 would wrap round for an empty path.
        if (path.points.empty()) continue;
        d += "M" + pt(path.points[0].anchor);
        // A closed path has one more segment, from the last point back to the first. Four points
        // give four segments when closed, the last from index 3 to (3 + 1) % 4 = 0, and three when
        // open.
        size_t n = path.points.size(), segments = path.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const PMPathPoint& a = path.points[i];
            const PMPathPoint& b = path.points[(i + 1) % n];
            // With both facing handles on their anchors the segment is straight; otherwise they
            // are the two control points of a cubic curve.
            if (a.right == a.anchor && b.left == b.anchor) d += " L" + pt(b.anchor);
            else d += " C" + pt(a.right) + " " + pt(b.left) + " " + pt(b.anchor);
        }
        if (path.closed) d += " Z";
    }
    return d;
}

void WriteItem(const UIDRef& item, std::ostream& out, int depth) {
    if (depth > 64) return;  // a malformed hierarchy must not recurse forever
    IDataBase* db = item.GetDataBase();
    ClassID cls = db->GetClass(item.GetUID());
    std::string d = PathData(item);
    InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(item)};
    // Guides have a fixed look and ignore any style they carry.
    if (cls == kGuideItemBoss) {
        out << "<path d=\"" << d << "\" fill=\"none\" stroke=\"#4aa3ff\" stroke-width=\"0.5\"/>\n";
    } else if (!d.empty()) {
        std::string fill = style ? Color(db, style->GetFillSwatch()) : "none";
        std::string stroke = style ? Color(db, style->GetStrokeSwatch()) : "none";
        bool frame = cls == kTextFrameBoss;
        // A text frame without a stroke colour gets a dashed grey outline, so that an empty frame
        // can still be seen.
        out << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\""
            << (stroke == "none" && frame ? "#999999" : stroke) << "\" stroke-width=\""
            << Num(style ? style->GetStrokeWeight() : 1) << "\"" << (frame && stroke == "none" ? " stroke-dasharray=\"3 2\"" : "")
            << "/>\n";
        if (frame && TextDrawer()) {
            // A new port for each frame, so its operations hold this frame's text alone. They are
            // written after the path and so lie on top of it.
            InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
            if (port) {
                TextDrawer()(item, port);
                WritePortSvg(port->GetOperations(), out);
            }
        }
    }
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    // Leaves end here, which keeps empty groups out of the output.
    if (!h || h->GetChildCount() == 0) return;
    out << "<g>\n";
    for (int32_t i = 0; i < h->GetChildCount(); ++i) WriteItem({db, h->GetChildUID(i)}, out, depth + 1);
    out << "</g>\n";
}

}  // namespace

void SetSvgTextDrawer(std::function<void(const UIDRef&, IGraphicsPort*)> drawer) { TextDrawer() = std::move(drawer); }

namespace {

// The page items of the spread's layers, depth first, as the SVG draws them.
void VisitItems(const UIDRef& item, const std::function<void(const UIDRef&)>& visit, int depth) {
    // The same limit as in WriteItem, so text is drawn for the same depth of items.
    if (depth > 64) return;
    visit(item);
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i)
        VisitItems({item.GetDataBase(), h->GetChildUID(i)}, visit, depth + 1);
}

}  // namespace

void DrawSpreadText(const UIDRef& spread, IGraphicsPort* port) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(spread)};
    // The drawer is part of the loop condition, so without one the hierarchy is not walked.
    for (int32_t i = 0; h && i < h->GetChildCount() && TextDrawer(); ++i) {
        UIDRef layer(db, h->GetChildUID(i));
        if (layer.GetUID() == (s ? s->GetPagesLayer() : kInvalidUID)) continue;
        InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
        for (int32_t j = 0; lh && j < lh->GetChildCount(); ++j)
            VisitItems({db, lh->GetChildUID(j)},
                       [&](const UIDRef& item) {
                           // Every frame draws into the caller's one port, in the order of the
                           // walk.
                           if (db->GetClass(item.GetUID()) == kTextFrameBoss) TextDrawer()(item, port);
                       },
                       0);
    }
}

void WriteSpreadSvg(const UIDRef& spread, std::ostream& out) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(spread)};
    InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(spread)};
    PMRect box = g ? g->GetBoundingBox(InnerToPasteboardMatrix(spread)) : PMRect();
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        InterfacePtr<IGeometry> lg{Instantiate<IGeometry>({db, h->GetChildUID(i)})};
        // All layers widen the box, the pages layer included, so items beyond the pages are not
        // cut off.
        if (lg) box = box.Union(lg->GetBoundingBox(InnerToPasteboardMatrix(UIDRef(db, h->GetChildUID(i)))));
    }
    const double margin = 20;
    // The margin goes on every side: a box from 0, 0 that is 600 by 800 gives the viewBox -20 -20
    // 640 840. Width and height repeat its size, so one pasteboard point is one SVG unit.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Num(box.Left() - margin) << " "
        << Num(box.Top() - margin) << " " << Num(box.Width() + 2 * margin) << " " << Num(box.Height() + 2 * margin)
        << "\" width=\"" << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin) << "\">\n";
    out << "<rect x=\"" << Num(box.Left() - margin) << "\" y=\"" << Num(box.Top() - margin) << "\" width=\""
        << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin) << "\" fill=\"#e8e8e8\"/>\n";
    // Pages are written before the items because later SVG elements paint over earlier ones.
    for (int32_t i = 0; s && i < s->GetNumPages(); ++i)
        out << "<path d=\"" << PathData({db, s->GetNthPageUID(i)})
            << "\" fill=\"#ffffff\" stroke=\"#888888\" stroke-width=\"0.5\"/>\n";
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        UIDRef layer(db, h->GetChildUID(i));
        // Leaves out the pages, drawn above; as items they would cover what was drawn before them.
        if (layer.GetUID() == (s ? s->GetPagesLayer() : kInvalidUID)) continue;
        InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
        for (int32_t j = 0; lh && j < lh->GetChildCount(); ++j) WriteItem({db, lh->GetChildUID(j)}, out, 0);
    }
    out << "</svg>\n";
}

bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error) {
    // A document without a spread list writes no file and still counts as a success.
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        std::filesystem::path file = prefix;
        // Appending with += adds no separator, so the prefix out/doc becomes out/doc-1.svg.
        file += "-" + std::to_string(i + 1) + ".svg";
        std::ofstream out(file);
        WriteSpreadSvg({db, spreads->GetNthSpreadUID(i)}, out);
        // A file that failed to open leaves the stream in a failed state through all the writes,
        // so this test catches that as well. Files of earlier spreads remain on disk.
        if (!out) {
            if (error) *error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}
