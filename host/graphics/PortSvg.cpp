/*
 * Turns recorded port operations into SVG elements or into log lines. For SVG, a painter replays
 * the list in order and rebuilds the graphics state, because a drawing operation holds its own
 * arguments but not the colour, font or matrix in force. Path points go through the matrix as they
 * arrive, whereas single glyphs and turned text carry a transform in their element. The log needs
 * no state: each line is made from its operation alone. Both outputs share one number format.
 */
#include "host/graphics/detail/PortSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/fonts/detail/FontFixture.h"
#include "host/graphics/detail/ShownColor.h"
#include "host/strings/WideString.h"

namespace {

std::string Num(double v) { return SvgNumber(v); }

// As page items show the colour; a tint below 1 mixes it with white.
std::string Fill(const PortColor& color, double tint = 1) {
    // A colour that can't be shown gives "none". That includes the initial colour, whose space is
    // 0, so a path filled before any colour is set paints nothing.
    const auto shown = ShowColor(color.space, color.values);
    return shown ? SvgColor(*shown, tint) : "none";
}

// Takes the six numbers in the order the recorder stores them; a shorter list gives the default
// matrix instead of reading past its end.
PMMatrix MatrixOf(const std::vector<double>& n) {
    return n.size() >= 6 ? PMMatrix(n[0], n[1], n[2], n[3], n[4], n[5]) : PMMatrix();
}

std::string Matrix(const PMMatrix& m) {
    return "matrix(" + Num(m.A()) + " " + Num(m.B()) + " " + Num(m.C()) + " " + Num(m.D()) + " " + Num(m.Tx()) + " " +
           Num(m.Ty()) + ")";
}

std::string Utf8Of(uint32_t c) { return WideString().Append(UTF32TextChar(c)).ToUTF8(); }

// Mirrors the state the recording port keeps, with the same starting values, so a replay from the
// first operation reaches the same state.
struct State {
    PMMatrix ctm;
    PortColor color;
    double opacity = 1;
    double tint = 1;
    std::string font;
    PMMatrix fontMatrix;
};

// Feed it the operations from the first one on and in order; starting midway would lose the
// matrix, colour and font set earlier. It holds the stream by reference, so the stream must
// outlive it.
class SvgPainter {
public:
    explicit SvgPainter(std::ostream& out) : fOut(out) {}

    void Play(const PortOperation& op) {
        const std::vector<double>& n = op.numbers;
        // Reads the pair at i and i + 1 and applies the matrix now in force. A later concat
        // therefore doesn't move points already added to the path. The operation must hold the
        // numbers its kind calls for.
        auto point = [&](size_t i) { return fState.ctm.Transform(PMPoint(n[i], n[i + 1])); };
        switch (op.kind) {
        case PortOperation::kSave: fSaved.push_back(fState); break;
        case PortOperation::kRestore:
            // The recorder logs no restore without a save, but the list can come from any caller,
            // so an unmatched one is ignored.
            if (!fSaved.empty()) {
                fState = fSaved.back();
                fSaved.pop_back();
            }
            break;
        case PortOperation::kConcat: fState.ctm = MatrixOf(n).Then(fState.ctm); break;
        case PortOperation::kSetColor: fState.color = op.color; break;
        case PortOperation::kSetOpacity: fState.opacity = n.empty() ? 1 : n[0]; break;
        // The log holds the tint as it was passed, so it is clamped again here.
        case PortOperation::kSetTint: fState.tint = n.empty() ? 1 : std::clamp(n[0], 0.0, 1.0); break;
        case PortOperation::kSetFont:
            fState.font = op.text;
            fState.fontMatrix = MatrixOf(n);
            break;
        case PortOperation::kNewPath: fPath.clear(); break;
        case PortOperation::kMoveTo: fPath += (fPath.empty() ? "M" : " M") + Point(point(0)); break;
        case PortOperation::kCurveTo:
            fPath += " C" + Point(point(0)) + " " + Point(point(2)) + " " + Point(point(4));
            break;
        case PortOperation::kClosePath: fPath += " Z"; break;
        // Filling ends the path, so a second fill without new points writes nothing.
        case PortOperation::kFillPath:
            if (!fPath.empty()) fOut << "<path d=\"" << fPath << "\"" << Paint() << "/>\n";
            fPath.clear();
            break;
        case PortOperation::kFillRect: {
            // The numbers are left, top, right, bottom. All four corners are transformed
            // separately, since a rotated or skewed rectangle can't be written from two of them.
            const PMPoint a = point(0), b = fState.ctm.Transform(PMPoint(n[2], n[1])), c = point(2),
                          d = fState.ctm.Transform(PMPoint(n[0], n[3]));
            fOut << "<path d=\"M" << Point(a) << " L" << Point(b) << " L" << Point(c) << " L" << Point(d) << " Z\""
                 << Paint() << "/>\n";
            break;
        }
        case PortOperation::kShowGlyphs:
            // The recorder stores an advance for each glyph of a run, zeros included, so an empty
            // list means plain glyphs, or a run of none, which draws nothing either way.
            if (op.advances.empty())
                ShowGlyphs(op);
            else
                GlyphRun(op);
            break;
        case PortOperation::kText: Text(op); break;
        }
    }

private:
    static std::string Point(PMPoint p) { return Num(p.X()) + " " + Num(p.Y()); }
    std::string Paint() const {
        std::string s = " fill=\"" + Fill(fState.color, fState.tint) + "\"";
        // Full opacity is the SVG default and is left out; a negative value is written as 0.
        if (fState.opacity < 1) s += " fill-opacity=\"" + Num(std::max(0.0, fState.opacity)) + "\"";
        return s;
    }
    void ShowGlyphs(const PortOperation& op) {
        const FixtureFont* font = FontFixture::Find(fState.font);
        // The pen stays in the port's space, before the current matrix, which is applied last in
        // each glyph's placement.
        PMPoint pen(op.numbers[0], op.numbers[1]);
        const PMMatrix& fm = fState.fontMatrix;
        // Glyphs are drawn at a size of 100 scaled down, as viewers handle tiny font sizes badly.
        const PMMatrix glyphSpace = PMMatrix::Scaling(0.01, 0.01);
        for (int32_t glyph : op.glyphs) {
            const uint32_t c = font ? font->CharacterOf(glyph) : 0;
            uint32_t of = 0;
            const int32_t stage = font ? font->StageOf(glyph, &of) : 0;
            // Order matters: shrink the size-100 glyph to one unit, apply the font matrix, move to
            // the pen, then apply the current matrix. Moving before the font matrix would scale
            // the pen position too.
            const PMMatrix place = glyphSpace.Then(fm).Then(PMMatrix::Translation(pen.X(), pen.Y())).Then(fState.ctm);
            fOut << "<text transform=\"" << Matrix(place) << "\" font-size=\"100\"" << Paint()
                 << " xml:space=\"preserve\">";
            // A stage glyph shows its character with the stage as a small number.
            if (stage)
                fOut << SvgEscape(Utf8Of(of)) << "<tspan font-size=\"40\">" << stage << "</tspan>";
            else
                fOut << (c ? SvgEscape(Utf8Of(c)) : "#" + std::to_string(glyph));
            fOut << "</text>\n";
            const FixtureGlyphRange* r = font ? font->RangeOfGlyph(glyph) : nullptr;
            // The advance passes through the font matrix as a vector: subtracting the transformed
            // origin removes the matrix's translation. With [12 0 0 12 5 0] and an advance of 0.5
            // em, 11 - 5 moves the pen by 6.
            if (r) pen = pen + (fm.Transform(PMPoint(r->advance / font->units, 0)) - fm.Transform(PMPoint(0, 0)));
        }
    }
    // A run with its own advances is one text at its point, in the font's
    // size; the run's characters are the font's for its glyphs.
    void GlyphRun(const PortOperation& op) {
        const FixtureFont* font = FontFixture::Find(fState.font);
        std::string text;
        // Glyphs without a character are dropped from the run's text; if none has one, no element
        // is written.
        for (int32_t glyph : op.glyphs)
            if (const uint32_t c = font ? font->CharacterOf(glyph) : 0) text += Utf8Of(c);
        if (text.empty()) return;
        const PMMatrix& fm = fState.fontMatrix;
        // The square root of the determinant is the mean scale and ignores rotation: [12 0 0 12]
        // gives 12, [10 0 0 40] gives 20.
        const double size = std::sqrt(std::abs(fm.A() * fm.D() - fm.B() * fm.C()));
        const PMPoint at = fState.ctm.Transform(PMPoint(op.numbers[0], op.numbers[1]));
        fOut << "<text x=\"" << Num(at.X()) << "\" y=\"" << Num(at.Y()) << "\" font-size=\"" << Num(size) << "\""
             << Paint() << " xml:space=\"preserve\">" << SvgEscape(text) << "</text>\n";
    }
    void Text(const PortOperation& op) {
        if (op.text.empty()) return;
        const PMMatrix& m = fState.ctm;
        // A pure translation doesn't count as turned: it is added to the origin, so (5, 5) under a
        // shift of (10, 20) is written at 15, 25 without a transform.
        const bool turned = !(m.A() == 1 && m.B() == 0 && m.C() == 0 && m.D() == 1);
        // Text under a rotation or scale is drawn in its own space, turned.
        const PMPoint at =
            turned ? PMPoint(op.numbers[0], op.numbers[1]) : m.Transform(PMPoint(op.numbers[0], op.numbers[1]));
        fOut << "<text";
        if (turned) fOut << " transform=\"" << Matrix(m) << "\"";
        fOut << " x=\"" << Num(at.X()) << "\" y=\"" << Num(at.Y()) << "\" font-size=\"" << Num(op.numbers[2]) << "\"";
        // The viewer's fonts differ from the host's advances: show the composed width.
        if (op.numbers[3] > 0) fOut << " textLength=\"" << Num(op.numbers[3]) << "\" lengthAdjust=\"spacingAndGlyphs\"";
        // Text in a colour of its own (a character fill) shows it; plain text,
        // and text in a colour no picture shows, stays black.
        if (ShowColor(fState.color.space, fState.color.values)) fOut << Paint();
        fOut << " xml:space=\"preserve\">" << SvgEscape(op.text) << "</text>\n";
    }

    std::ostream& fOut;
    State fState;
    std::vector<State> fSaved;
    std::string fPath;
};

const char* Name(PortOperation::Kind kind) {
    switch (kind) {
    case PortOperation::kSave: return "save";
    case PortOperation::kRestore: return "restore";
    case PortOperation::kConcat: return "concat";
    case PortOperation::kSetColor: return "set-color";
    case PortOperation::kSetOpacity: return "set-opacity";
    case PortOperation::kNewPath: return "new-path";
    case PortOperation::kMoveTo: return "move-to";
    case PortOperation::kCurveTo: return "curve-to";
    case PortOperation::kClosePath: return "close-path";
    case PortOperation::kFillPath: return "fill-path";
    case PortOperation::kFillRect: return "fill-rect";
    case PortOperation::kShowGlyphs: return "show-glyphs";
    case PortOperation::kSetFont: return "set-font";
    case PortOperation::kText: return "text";
    case PortOperation::kSetTint: return "set-tint";
    }
    return "?";
}

// Joins the values from index from up to but not including to, cut at the end of the list. A start
// past the end gives an empty text.
std::string List(const std::vector<double>& values, size_t from = 0, size_t to = SIZE_MAX) {
    std::string s;
    for (size_t i = from; i < std::min(to, values.size()); ++i) s += (s.empty() ? "" : " ") + Num(values[i]);
    return s;
}

}  // namespace

void AppendSvgNumber(std::string& out, double v) {
    // A finite double has at most 309 digits before the point. Not printf:
    // a drawing writes millions of these.
    char text[400];
    // The size test must come first, since converting a double outside the integer's range is
    // undefined. Whole values take this shorter way, and negative zero comes out as "0".
    if (std::abs(v) < 1e15 && v == double(int64_t(v))) {
        const auto end = std::to_chars(text, text + sizeof text, int64_t(v)).ptr;
        out.append(text, end);
        return;
    }
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        out.push_back('0');
        return;
    }
    std::string_view s(text, size_t(end - text));
    // Zeros are stripped only after a decimal point, so the zeros of a whole part survive: 2.5004
    // becomes "2.500" and then "2.5".
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0') s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    // A small negative value rounds to zero but keeps its sign: -0.0001 becomes "-0.000", then
    // "-0", and is written as "0".
    out += s == "-0" ? "0" : s;
}

std::string SvgNumber(double v) {
    std::string s;
    AppendSvgNumber(s, v);
    return s;
}

// Each call starts with a fresh painter, so no state carries over between lists. It writes bare
// elements; the enclosing svg element is the caller's.
void WritePortSvg(const std::vector<PortOperation>& operations, std::ostream& out) {
    SvgPainter painter(out);
    for (const PortOperation& op : operations) painter.Play(op);
}

std::string DescribePortOperation(const PortOperation& op) {
    std::string s = Name(op.kind);
    switch (op.kind) {
    case PortOperation::kSetColor:
        s += " space " + std::to_string(op.color.space) + " [" + List(op.color.values) + "] swatch " +
             std::to_string(op.color.renderingObject);
        break;
    case PortOperation::kSetOpacity:
    case PortOperation::kSetTint:
        // The second number is the flag: an opacity of 0.5 for fills alone reads "set-opacity 0.5
        // fill".
        s += " " + List(op.numbers, 0, 1) + (List(op.numbers, 1) == "1" ? " fill" : "");
        break;
    case PortOperation::kSetFont: s += " " + op.text + " [" + List(op.numbers) + "]"; break;
    case PortOperation::kShowGlyphs: {
        std::string glyphs;
        for (int32_t g : op.glyphs) glyphs += (glyphs.empty() ? "" : " ") + std::to_string(g);
        if (op.advances.empty()) {
            s += " [" + glyphs + "] at " + List(op.numbers);
            break;
        }
        s += " [" + glyphs + "] at " + List(op.numbers, 0, 2) + " advances [" + List(op.advances) + "] direction " +
             List(op.numbers, 2, 3) + " unit " + List(op.numbers, 3, 4);
        // Numbers past the fourth are the glyph offsets, present when the run was given them.
        if (op.numbers.size() > 4) s += " offsets [" + List(op.numbers, 4) + "]";
        break;
    }
    case PortOperation::kText:
        s += " \"" + op.text + "\" at " + List(op.numbers, 0, 2) + " size " + List(op.numbers, 2, 3) + " width " +
             List(op.numbers, 3, 4);
        break;
    default:
        if (!op.numbers.empty()) s += " " + List(op.numbers);
    }
    return s;
}

std::string SvgEscape(const std::string& text) {
    std::string out;
    // Each input character is replaced once, so the ampersands of the replacements aren't escaped
    // again. Bytes of multibyte UTF-8 characters never match these four and pass through.
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}
