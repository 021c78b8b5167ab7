/*
 * Draws a document into a PDF held in memory with cairo, then puts it in the file in one
 * replacement. For each page with a usable size, WriteDocumentPdf sets up a cairo context moved
 * and clipped to that page and lets VisitSpread drive a PdfScene over the page's whole spread.
 * PdfScene turns the visited items into fills, strokes and text in pasteboard coordinates, and
 * relies on every cairo save having its restore. The bytes reach the string through Append, and
 * they are complete only after the surface is finished.
 */
#include "host/export/detail/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IPageList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/render/detail/Scene.h"

namespace {

// Puts all the outlines into one cairo path, so that a single fill or stroke takes them together:
// an inner outline that runs the other way leaves a hole under cairo's default winding rule.
void AddPath(cairo_t* cr, const std::vector<PMPath>& paths) {
    cairo_new_path(cr);
    for (const PMPath& path : paths) {
        if (path.points.empty()) continue;
        cairo_move_to(cr, path.points[0].anchor.X(), path.points[0].anchor.Y());
        // A closed path has one more segment, from the last point back to the first. With 4
        // points, closed gives 4 segments and the last goes from point 3 to (3 + 1) % 4 = 0; open
        // gives 3. An open path of one point gives none.
        const size_t n = path.points.size(), segments = path.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const PMPathPoint& a = path.points[i];
            const PMPathPoint& b = path.points[(i + 1) % n];
            // Only the two handles that face the segment matter: the one leaving a and the one
            // arriving at b. When both sit on their anchors the curve is a straight line.
            if (a.right == a.anchor && b.left == b.anchor)
                cairo_line_to(cr, b.anchor.X(), b.anchor.Y());
            else
                cairo_curve_to(cr, a.right.X(), a.right.Y(), b.left.X(), b.left.Y(), b.anchor.X(), b.anchor.Y());
        }
        // The last segment is already back at the start; closing joins the two ends as a corner
        // instead of leaving two line caps.
        if (path.closed) cairo_close_path(cr);
    }
}

void SetColor(cairo_t* cr, const SceneColor& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Draws what a spread shows; the pages themselves are the PDF's pages.
class PdfScene : public SceneVisitor {
public:
    explicit PdfScene(cairo_t* cr) : fCr(cr) {}
    // Draws nothing, since WriteDocumentPdf has already painted the sheet white.
    void Page(const UIDRef&, const std::vector<PMPath>&) override {}
    // Paints from back to front: fill, then edge, then cell borders, then text. Changing the order
    // would hide the text or the edge under the fill.
    void Item(const SceneItem& item) override {
        if (item.paths.empty()) return;
        cairo_save(fCr);
        // A guide is a thin line in a fixed colour and nothing else. The early return needs its
        // own restore to match the save above.
        if (item.guide) {
            Stroke(item.paths, {0.29, 0.64, 1}, 0.5, false);
            cairo_restore(fCr);
            return;
        }
        if (item.fill) {
            AddPath(fCr, item.paths);
            SetColor(fCr, *item.fill);
            cairo_fill(fCr);
        }
        // A text frame with no stroke of its own gets a grey dashed edge, so that its extent
        // shows; with a stroke weight of 0 even that is left out.
        if (item.stroke)
            Stroke(item.paths, *item.stroke, item.strokeWeight, false);
        else if (item.textFrame)
            Stroke(item.paths, {0.6, 0.6, 0.6}, item.strokeWeight, true);
        for (const PMRect& cell : item.content.cells) {
            cairo_new_path(fCr);
            cairo_rectangle(fCr, cell.Left(), cell.Top(), cell.Width(), cell.Height());
            cairo_set_source_rgb(fCr, 0, 0, 0);
            cairo_set_line_width(fCr, 0.5);
            cairo_stroke(fCr);
        }
        for (const SceneTextLine& line : item.content.lines) Text(line);
        cairo_restore(fCr);
    }
    // The save stays open until EndPlaced, so everything visited in between is drawn through the
    // placement, and nested placements multiply.
    void BeginPlaced(const PMMatrix& m) override {
        cairo_save(fCr);
        // cairo's field order is xx, yx, xy, yy, x0, y0, so x becomes A*x + C*y + Tx and y becomes
        // B*x + D*y + Ty.
        const cairo_matrix_t placement{m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()};
        cairo_transform(fCr, &placement);
    }
    void EndPlaced() override { cairo_restore(fCr); }

private:
    void Stroke(const std::vector<PMPath>& paths, const SceneColor& color, double width, bool dashed) {
        if (width <= 0) return;
        AddPath(fCr, paths);
        SetColor(fCr, color);
        cairo_set_line_width(fCr, width);
        const double dash[] = {3, 2};
        // A count of 0 makes the line solid; otherwise it runs 3 units on, 2 off.
        cairo_set_dash(fCr, dash, dashed ? 2 : 0, 0);
        cairo_stroke(fCr);
        // Item strokes cell borders under the same save, and they would come out dashed if the
        // pattern stayed set.
        cairo_set_dash(fCr, nullptr, 0, 0);
    }
    void Text(const SceneTextLine& line) {
        const std::string utf8 = line.text.ToUTF8();
        if (utf8.empty() || line.size <= 0) return;
        cairo_save(fCr);
        cairo_select_font_face(fCr, kPdfTextFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(fCr, line.size);
        cairo_text_extents_t extents;
        cairo_text_extents(fCr, utf8.c_str(), &extents);
        // The origin is moved first, so that the scaling below stretches the line from its own
        // start. An advance of 120 for a composed width of 90 gives a factor of 0.75 across, with
        // the height unchanged.
        cairo_translate(fCr, line.origin.X(), line.origin.Y());
        // The font's advances differ from the host's: the line keeps its composed width.
        if (line.width > 0 && extents.x_advance > 0) cairo_scale(fCr, line.width / extents.x_advance, 1);
        cairo_set_source_rgb(fCr, 0, 0, 0);
        cairo_move_to(fCr, 0, 0);
        cairo_show_text(fCr, utf8.c_str());
        cairo_restore(fCr);
    }

    cairo_t* fCr;
};

// cairo calls this with each run of bytes it produces; closure is the string given when the
// surface was made.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An object without geometry gives an empty rectangle, which the page loop skips.
PMRect PasteboardBounds(const UIDRef& object) {
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(object)};
    return g ? g->GetBoundingBox(InnerToPasteboardMatrix(object)) : PMRect();
}

}  // namespace

bool WriteDocumentPdf(IDataBase* db, const std::filesystem::path& file, std::string* error) {
    InterfacePtr<IPageList> pages{db ? Instantiate<IPageList>(GetDocumentRef(db)) : nullptr};
    if (!pages || pages->GetPageCount() == 0) {
        if (error) *error = "the document has no pages";
        return false;
    }
    std::string pdf;
    // The first page's size only gets the surface started; each page sets its own below.
    const PMRect first = PasteboardBounds({db, pages->GetNthPageUID(0)});
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(Append, &pdf, first.Width(), first.Height()), cairo_surface_destroy);
    for (int32_t i = 0; i < pages->GetPageCount(); ++i) {
        const UIDRef page(db, pages->GetNthPageUID(i));
        const PMRect box = PasteboardBounds(page);
        const UIDRef spread = GetSpreadOf(page);
        if (box.Width() <= 0 || box.Height() <= 0 || spread == kInvalidUIDRef) continue;
        // cairo takes a new page size only before anything is drawn on that page.
        cairo_pdf_surface_set_size(surface.get(), box.Width(), box.Height());
        // A fresh context for each page keeps one page's shift and clip from reaching the next.
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        // Brings the page's top-left corner to the PDF page's origin: for a page whose left edge
        // is at 600, an item at x 650 lands at 50.
        cairo_translate(cr.get(), -box.Left(), -box.Top());
        // The visit draws the whole spread, so the clip is what keeps out the items of the facing
        // page.
        cairo_rectangle(cr.get(), box.Left(), box.Top(), box.Width(), box.Height());
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        PdfScene scene(cr.get());
        VisitSpread(spread, scene);
        cairo_show_page(cr.get());
    }
    // Finishing writes the last of the PDF through Append. The status is read after it, so that an
    // error from any page or from the ending stops the file from being replaced.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = std::string("cannot draw the PDF: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    return ReplaceFileContents(file, pdf, error);
}
