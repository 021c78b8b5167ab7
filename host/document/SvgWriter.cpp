#include "host/document/detail/SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "host/core/InterfacePtr.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/Scene.h"

namespace {

std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

std::string Color(const std::optional<SceneColor>& color) {
    if (!color) return "none";
    char buffer[16];
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(color->r), byte(color->g), byte(color->b));
    return buffer;
}

std::string PathData(const std::vector<PMPath>& paths) {
    std::string d;
    auto pt = [](PMPoint p) { return Num(p.X()) + " " + Num(p.Y()); };
    for (const PMPath& path : paths) {
        if (path.points.empty()) continue;
        d += "M" + pt(path.points[0].anchor);
        size_t n = path.points.size(), segments = path.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const PMPathPoint& a = path.points[i];
            const PMPathPoint& b = path.points[(i + 1) % n];
            if (a.right == a.anchor && b.left == b.anchor) d += " L" + pt(b.anchor);
            else d += " C" + pt(a.right) + " " + pt(b.left) + " " + pt(b.anchor);
        }
        if (path.closed) d += " Z";
    }
    return d;
}

class SvgScene : public SceneVisitor {
public:
    explicit SvgScene(std::ostream& out) : fOut(out) {}
    void Page(const UIDRef&, const std::vector<PMPath>& paths) override {
        fOut << "<path d=\"" << PathData(paths) << "\" fill=\"#ffffff\" stroke=\"#888888\" stroke-width=\"0.5\"/>\n";
    }
    void Item(const SceneItem& item) override {
        const std::string d = PathData(item.paths);
        if (item.guide) {
            fOut << "<path d=\"" << d << "\" fill=\"none\" stroke=\"#4aa3ff\" stroke-width=\"0.5\"/>\n";
            return;
        }
        if (d.empty()) return;
        const std::string stroke = Color(item.stroke);
        const bool dashed = item.textFrame && stroke == "none";
        fOut << "<path d=\"" << d << "\" fill=\"" << Color(item.fill) << "\" stroke=\""
             << (dashed ? "#999999" : stroke) << "\" stroke-width=\"" << Num(item.strokeWeight) << "\""
             << (dashed ? " stroke-dasharray=\"3 2\"" : "") << "/>\n";
        for (const PMRect& cell : item.content.cells)
            fOut << "<rect x=\"" << Num(cell.Left()) << "\" y=\"" << Num(cell.Top()) << "\" width=\""
                 << Num(cell.Width()) << "\" height=\"" << Num(cell.Height())
                 << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
        for (const SceneTextLine& line : item.content.lines) {
            if (line.text.IsEmpty()) continue;
            fOut << "<text x=\"" << Num(line.origin.X()) << "\" y=\"" << Num(line.origin.Y()) << "\" font-size=\""
                 << Num(line.size) << "\"";
            // The viewer's fonts differ from the host's advances: show the composed width.
            if (line.width > 0)
                fOut << " textLength=\"" << Num(line.width) << "\" lengthAdjust=\"spacingAndGlyphs\"";
            fOut << " xml:space=\"preserve\">" << Escape(line.text.ToUTF8()) << "</text>\n";
        }
    }
    void BeginChildren() override { fOut << "<g>\n"; }
    void EndChildren() override { fOut << "</g>\n"; }

private:
    std::ostream& fOut;
};

}  // namespace

void WriteSpreadSvg(const UIDRef& spread, std::ostream& out) {
    const PMRect box = SpreadSceneBounds(spread);
    const double margin = 20;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Num(box.Left() - margin) << " "
        << Num(box.Top() - margin) << " " << Num(box.Width() + 2 * margin) << " " << Num(box.Height() + 2 * margin)
        << "\" width=\"" << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin) << "\">\n";
    out << "<rect x=\"" << Num(box.Left() - margin) << "\" y=\"" << Num(box.Top() - margin) << "\" width=\""
        << Num(box.Width() + 2 * margin) << "\" height=\"" << Num(box.Height() + 2 * margin) << "\" fill=\"#e8e8e8\"/>\n";
    SvgScene scene(out);
    VisitSpread(spread, scene);
    out << "</svg>\n";
}

bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error) {
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        std::filesystem::path file = prefix;
        file += "-" + std::to_string(i + 1) + ".svg";
        std::ofstream out(file);
        WriteSpreadSvg({db, spreads->GetNthSpreadUID(i)}, out);
        if (!out) {
            if (error) *error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}
