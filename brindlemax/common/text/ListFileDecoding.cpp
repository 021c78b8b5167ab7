#include "brindlemax/common/text/ListFileDecoding.h"

#include <algorithm>

namespace listfile {
namespace {

// Collects characters into lines, cutting at CR and LF and dropping empty
// lines; each line goes to the sink.
class LineCutter {
public:
    explicit LineCutter(const LineSink& sink) : fSink(sink) {}
    void Unit(char16_t u) {
        if (u == u'\r' || u == u'\n')
            Flush();
        else
            fLine.push_back(u);
    }
    void CodePoint(char32_t c) {
        if (c < 0x10000) return Unit(char16_t(c));
        c -= 0x10000;
        fLine.push_back(char16_t(0xD800 + (c >> 10)));
        fLine.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
    std::string Finish() {
        Flush();
        return {};
    }

private:
    void Flush() {
        if (!fLine.empty()) fSink(fLine);
        fLine.clear();
    }
    const LineSink& fSink;
    std::u16string fLine;
};

std::string Fail(const std::string& what, size_t offset) {
    return "is not valid " + what + " (at byte " + std::to_string(offset) + ")";
}

size_t Utf8MarkLength(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
}

// A lead byte whose sequence (up to six bytes, as the old UTF-8 forms allow)
// the end of the data cuts short, with only continuation bytes after it: a
// file that was cut off mid-character. Its bytes give no character and the
// decoding ends there without an error.
bool CutShortAtEnd(std::span<const uint8_t> rest) {
    const uint8_t lead = rest[0];
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
    if (rest.size() >= length) return false;
    for (size_t k = 1; k < rest.size(); ++k)
        if ((rest[k] & 0xC0) != 0x80) return false;
    return true;
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-16 units from byte `from` on, in the byte order given; `what` names
// the encoding in errors. Data without a byte-order mark was taken for UTF-16
// by its NUL bytes: a NUL character there means it is not text after all.
std::string DecodeUnits(std::span<const uint8_t> b, size_t from, bool little, bool marked, const std::string& what,
                        const LineSink& line) {
    LineCutter cutter(line);
    char16_t pendingHigh = 0;
    // A single byte left at the end is no unit: it is ignored.
    const size_t end = b.size() - (b.size() - from) % 2;
    for (size_t i = from; i < end; i += 2) {
        char16_t u = little ? char16_t(b[i + 1] << 8 | b[i]) : char16_t(b[i] << 8 | b[i + 1]);
        if (pendingHigh) {
            if (!IsLow(u)) return Fail(what + ": unpaired surrogate", i - 2);
            cutter.Unit(pendingHigh);
            cutter.Unit(u);
            pendingHigh = 0;
        } else if (IsHigh(u)) {
            pendingHigh = u;
        } else if (IsLow(u)) {
            return Fail(what + ": unpaired surrogate", i);
        } else if (u == 0 && !marked) {
            return "is not text: read as " + what + ", it holds a NUL character (at byte " + std::to_string(i) + ")";
        } else {
            cutter.Unit(u);
        }
    }
    if (pendingHigh) return Fail(what + ": unpaired surrogate", end - 2);
    return cutter.Finish();
}

std::string DecodeUtf16(std::span<const uint8_t> b, const LineSink& line) {
    if (!HasUtf16ByteOrderMark(b)) return Fail("UTF-16: no byte-order mark", 0);
    return DecodeUnits(b, 2, b[0] == 0xFF, true, "UTF-16", line);
}

// Data without a byte-order mark that holds NUL bytes, which no list written
// as UTF-8 does. UTF-16 gives a character below U+0100 (a line break, a tab,
// a Latin letter or digit) a zero high byte: in little-endian data at the odd
// offset of its unit, in big-endian data at the even one. The order whose
// reading gives more line breaks and tabs is taken, then the one giving more
// such characters. Data of an odd length, or whose orders tie, is not text.
std::string DecodeUnmarked(std::span<const uint8_t> b, size_t firstNul, const LineSink& line) {
    if (std::all_of(b.begin(), b.end(), [](uint8_t c) { return c == 0; }))
        return "holds only NUL bytes; it is not text";
    size_t breaks[2] = {}, narrow[2] = {};  // little-endian, big-endian
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        for (int order = 0; order < 2; ++order) {
            const uint8_t low = order == 0 ? b[i] : b[i + 1], high = order == 0 ? b[i + 1] : b[i];
            if (high != 0 || low == 0) continue;
            ++narrow[order];
            if (low == '\t' || low == '\n' || low == '\r') ++breaks[order];
        }
    }
    if (b.size() % 2 != 0 || (breaks[0] == breaks[1] && narrow[0] == narrow[1]))
        return "is not text: it holds NUL bytes (the first at byte " + std::to_string(firstNul) +
               "), and not as UTF-16 of either byte order would";
    const bool little = breaks[0] != breaks[1] ? breaks[0] > breaks[1] : narrow[0] > narrow[1];
    return DecodeUnits(b, 0, little, false,
                       std::string("UTF-16 ") + (little ? "little" : "big") + "-endian without a byte-order mark",
                       line);
}

std::string DecodeUtf8(std::span<const uint8_t> b, const LineSink& line) {
    size_t i = Utf8MarkLength(b);
    LineCutter cutter(line);
    while (i < b.size()) {
        if (CutShortAtEnd(b.subspan(i))) break;
        const uint8_t lead = b[i];
        size_t length;
        char32_t c, min;
        if (lead < 0x80) {
            length = 1;
            c = lead;
            min = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            min = 0x10000;
        } else
            return Fail("UTF-8", i);
        if (b.size() - i < length) return Fail("UTF-8", i);
        for (size_t k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return Fail("UTF-8", i);
            c = c << 6 | (b[i + k] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Fail("UTF-8", i);
        cutter.CodePoint(c);
        i += length;
    }
    return cutter.Finish();
}

// The lines kept in a list, or none with the error.
DecodedLines Collect(std::span<const uint8_t> bytes, std::string (*decode)(std::span<const uint8_t>, const LineSink&)) {
    DecodedLines out;
    out.error = decode(bytes, [&](std::u16string_view line) { out.lines.emplace_back(line); });
    if (!out.ok()) out.lines.clear();
    return out;
}

}  // namespace

bool HasUtf16ByteOrderMark(std::span<const uint8_t> b) {
    return b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
}

std::string Decode(std::span<const uint8_t> bytes, const LineSink& line) {
    if (HasUtf16ByteOrderMark(bytes)) return DecodeUtf16(bytes, line);
    const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    if (nul != bytes.end()) return DecodeUnmarked(bytes, size_t(nul - bytes.begin()), line);
    return DecodeUtf8(bytes, line);
}

std::string WhyNoLines(std::span<const uint8_t> b) {
    if (b.empty()) return "is empty";
    const bool utf16 = HasUtf16ByteOrderMark(b);
    const std::span<const uint8_t> text = b.subspan(utf16 ? 2 : Utf8MarkLength(b));
    if (text.empty()) return "holds only a byte-order mark";
    // Data that decodes to no line holds only line breaks (UTF-16 ones have a
    // zero byte), perhaps with a character that the end cuts short.
    const bool breaksOnly = (!utf16 || text.size() % 2 == 0) && std::all_of(text.begin(), text.end(), [](uint8_t c) {
                                return c == '\r' || c == '\n' || c == 0;
                            });
    return breaksOnly ? "holds only empty lines" : "holds no line, only a character cut short at its end";
}

DecodedLines DecodeUtf16(std::span<const uint8_t> bytes) { return Collect(bytes, &DecodeUtf16); }
DecodedLines DecodeUtf8(std::span<const uint8_t> bytes) { return Collect(bytes, &DecodeUtf8); }
DecodedLines Decode(std::span<const uint8_t> bytes) { return Collect(bytes, &Decode); }

}  // namespace listfile
