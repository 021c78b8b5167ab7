// How graphics show in the SVG pictures: the picture itself where a browser
// can show it (the linked file's or the embedded data, written into the
// drawing), clipped to its frame, with the file's name, or "embedded", on it.
#include <cstdio>

#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/files/FileContents.h"
#include "host/links/IGraphics.h"
#include "host/links/detail/GraphicFormats.h"
#include "host/render/detail/SvgWriter.h"

namespace {

// Embedded pictures larger than this are not written into the picture.
constexpr size_t kLargestShownData = size_t(4) << 20;

std::string Num(double v) { return SvgNumber(v); }
std::string Escape(const std::string& text) { return SvgEscape(text); }

std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing at the end count as zero here; the padding below marks them as absent.
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// The picture as a data address (so that the drawing needs no other file)
// and its caption; an empty address when a browser cannot show it.
void Source(const UIDRef& item, std::string& href, std::string& caption) {
    // Stays null when nothing can be read or the data is too large, and the address then stays
    // empty while the caption is still set.
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    if (InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>(item)}) {
        const IDFile file(link->GetLinkPath());
        caption = file.GetFileName().ToUTF8();
        std::string contents;
        // The linked file is read anew for each painting, so the drawing shows its present
        // content. A missing or oversized file leaves just the caption.
        if (ReadRegularFile(file.GetPath(), kLargestShownData, &contents, nullptr))
            bytes = std::make_shared<const std::vector<uint8_t>>(contents.begin(), contents.end());
    } else {
        caption = "embedded";
        InterfacePtr<IEmbeddedGraphic> embedded{Instantiate<IEmbeddedGraphic>(item)};
        InterfacePtr<IStoredData> data{
            embedded ? Instantiate<IStoredData>({item.GetDataBase(), embedded->GetStoredDataUID()}) : nullptr};
        // Embedded data is shared with the document rather than copied, and the size limit is the
        // same as for linked files.
        if (data && data->GetBytes()->size() <= kLargestShownData) bytes = data->GetBytes();
    }
    // The format is found from the bytes, not from the one recorded on the link, so a file
    // replaced by one of another format still gets the matching type.
    const std::string mime = bytes ? GraphicMimeType(IdentifyGraphic(*bytes).format) : "";
    if (!mime.empty()) href = "data:" + mime + ";base64," + Base64(*bytes);
}

// The result says whether the item was one of the five graphic classes, not whether anything was
// drawn. False leaves the item to others.
bool PaintGraphic(const UIDRef& item, std::ostream& out) {
    IDataBase* db = item.GetDataBase();
    const ClassID cls = db->GetClass(item.GetUID());
    if (cls != kImageItemBoss && cls != kPDFItemBoss && cls != kEPSItemBoss && cls != kWMFItemBoss &&
        cls != kLinkedGraphicItemBoss)
        return false;
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    // A graphic without geometry has no place to draw, but it still counts as handled.
    if (!g) return true;
    const PMRect box = g->GetBoundingBox();
    const PMMatrix m = InnerToPasteboardMatrix(item);
    // What shows is what lies inside the frame.
    const UIDRef frame(db, h ? h->GetParentUID() : kInvalidUID);
    // A parent counts as a frame only when it has a path. Otherwise the clip is the graphic's own
    // box on the pasteboard, which hides nothing of an unrotated picture.
    InterfacePtr<IPathGeometry> framePaths{Instantiate<IPathGeometry>(frame)};
    InterfacePtr<IGeometry> frameGeometry{framePaths ? Instantiate<IGeometry>(frame) : nullptr};
    PMRect clip = frameGeometry ? frameGeometry->GetBoundingBox(InnerToPasteboardMatrix(frame)) : m.Transform(box);
    // The UID goes into the name so that several graphics in one drawing do not share a clip path.
    const std::string id = "clip-" + std::to_string(item.GetUID());
    out << "<clipPath id=\"" << id << "\"><rect x=\"" << Num(clip.Left()) << "\" y=\"" << Num(clip.Top())
        << "\" width=\"" << Num(clip.Width()) << "\" height=\"" << Num(clip.Height()) << "\"/></clipPath>\n";
    // SVG takes the six matrix numbers in this order; a plain move by 10 and 20 is "matrix(1 0 0 1
    // 10 20)".
    const std::string transform = "matrix(" + Num(m.A()) + " " + Num(m.B()) + " " + Num(m.C()) + " " + Num(m.D()) +
                                  " " + Num(m.Tx()) + " " + Num(m.Ty()) + ")";
    // The box stays in the graphic's own coordinates and the transform carries it to the
    // pasteboard. The fill or picture and the outline share this text, so they coincide.
    const std::string place = "x=\"" + Num(box.Left()) + "\" y=\"" + Num(box.Top()) + "\" width=\"" + Num(box.Width()) +
                              "\" height=\"" + Num(box.Height()) + "\" transform=\"" + transform + "\"";
    std::string href, caption;
    Source(item, href, caption);
    // The clip is in pasteboard coordinates, so it belongs to a group without a transform. On the
    // transformed elements it would be moved and scaled with them.
    out << "<g clip-path=\"url(#" << id << ")\">\n";
    if (href.empty())
        out << "<rect " << place << " fill=\"#d0d4d8\"/>\n";
    else
        out << "<image " << place << " preserveAspectRatio=\"none\" href=\"" << Escape(href) << "\"/>\n";
    // Drawn after the picture so that the dashes lie on top of it.
    out << "<rect " << place << " fill=\"none\" stroke=\"#7f8c8d\" stroke-width=\"0.5\" stroke-dasharray=\"2 2\"/>\n";
    out << "</g>\n";
    // The caption comes after the clipped group, so it is neither cut off nor rotated with the
    // picture. It starts 2 points in from the clip's left edge and 3 above its bottom, since y
    // grows downwards.
    out << "<text x=\"" << Num(clip.Left() + 2) << "\" y=\"" << Num(clip.Bottom() - 3)
        << "\" font-size=\"7\" font-family=\"sans-serif\" fill=\"#2c3e50\" xml:space=\"preserve\">" << Escape(caption)
        << "</text>\n";
    return true;
}

// The constructor of the static object registers the painter while the program or library loads,
// so no other code has to call it.
struct Install {
    Install() { AddSvgItemPainter(PaintGraphic); }
} gInstall;

}  // namespace
