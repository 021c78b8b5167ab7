/*
 * Recognises a graphic by its leading bytes and works out its size in points without decoding the
 * picture. IdentifyGraphic matches the signature and hands the whole span to one reader, which
 * finds the width and height and passes them through Sized. An empty result stands for an unknown
 * signature as well as for a size that is missing or out of range, so callers see one kind of
 * failure. The byte helpers do no bounds checks, so the readers compare lengths first.
 * GraphicMimeType works apart from this, on the format name alone.
 */
#include "host/links/detail/GraphicFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr double kLargestSide = 1e6;  // points; a header claiming more is not believed

using Bytes = std::span<const uint8_t>;

bool StartsWith(Bytes b, std::string_view prefix) {
    return b.size() >= prefix.size() && std::memcmp(b.data(), prefix.data(), prefix.size()) == 0;
}
// None of these helpers checks the span, so the caller must know that the bytes exist. Bytes 01 02
// give 258 through BE16 and 513 through LE16. The cast to uint32_t comes before the shift, so that
// the 32-bit forms built on these never shift into a sign bit.
uint32_t BE16(Bytes b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t LE16(Bytes b, size_t at) { return uint32_t(b[at + 1]) << 8 | b[at]; }
uint32_t BE32(Bytes b, size_t at) { return BE16(b, at) << 16 | BE16(b, at + 2); }
uint32_t LE32(Bytes b, size_t at) { return LE16(b, at + 2) << 16 | LE16(b, at); }
uint32_t LE24(Bytes b, size_t at) { return uint32_t(b[at + 2]) << 16 | LE16(b, at); }

GraphicFormat Sized(GraphicFormat::Kind kind, const char* format, double width, double height) {
    // The test is written as a negated whole so that NaN, which fails each comparison, is refused
    // together with zero, negative and oversized sides.
    if (!(width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)) return {};
    return {kind, format, width, height};
}
GraphicFormat Image(const char* format, double width, double height) {
    return Sized(GraphicFormat::kImage, format, width, height);
}

GraphicFormat Png(Bytes b) {
    // The signature takes 8 bytes and the chunk length 4, so the IHDR name sits at 12, with the
    // width at 16 and the height at 20, both big-endian.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {};
    return Image("png", BE32(b, 16), BE32(b, 20));
}

GraphicFormat Jpeg(Bytes b) {
    // Walks the segments from just after the two-byte start marker until a frame header gives the
    // size. A head that ends before that header yields an empty result.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return {};
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {};  // the end, or the scan, before a frame header
        const size_t length = BE16(b, at + 2);
        // C4, C8 and CC lie within the frame range but are not frame headers, so they are skipped
        // by length like other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height is at offset 5 and the width at offset 7 from the marker, so nine bytes
            // must be present.
            if (at + 9 > b.size() || length < 7) return {};
            return Image("jpeg", BE16(b, at + 7), BE16(b, at + 5));
        }
        if (length < 2) return {};
        // The length counts its own two bytes but not the marker's. A marker at 20 with length 16
        // puts the next one at 38. The check above refuses lengths that could not cover the field
        // itself.
        at += 2 + length;
    }
    return {};
}

GraphicFormat Gif(Bytes b) { return b.size() < 10 ? GraphicFormat{} : Image("gif", LE16(b, 6), LE16(b, 8)); }

GraphicFormat Bmp(Bytes b) {
    if (b.size() < 26) return {};
    // A 12-byte info header stores 16-bit sides at 18 and 20; the other headers store 32-bit sides
    // at 18 and 22. In the second case the height becomes a double before abs, since the lowest
    // int32_t has no positive counterpart. A negative width is left as it is and Sized refuses it.
    if (LE32(b, 14) == 12) return Image("bmp", int16_t(LE16(b, 18)), int16_t(LE16(b, 20)));
    // A negative height is a picture stored top down.
    return Image("bmp", int32_t(LE32(b, 18)), std::abs(double(int32_t(LE32(b, 22)))));
}

GraphicFormat Tiff(Bytes b) {
    if (b.size() < 8) return {};
    // The first letter settles the byte order, "MM" for big-endian and "II" for little-endian, and
    // both lambdas follow it for the rest of the read.
    const bool big = b[0] == 'M';
    auto u16 = [&](size_t at) { return big ? BE16(b, at) : LE16(b, at); };
    auto u32 = [&](size_t at) { return big ? BE32(b, at) : LE32(b, at); };
    const size_t ifd = u32(4);
    if (ifd + 2 > b.size()) return {};
    double width = 0, height = 0;
    const size_t count = u16(ifd);
    // Entries are 12 bytes each after a two-byte count. The loop also stops at the end of the
    // head, so an inflated count cannot carry it past the data.
    for (size_t i = 0; i < count && ifd + 2 + 12 * (i + 1) <= b.size(); ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        const uint32_t tag = u16(entry), type = u16(entry + 2);
        // Type 3 is a 16-bit value and type 4 a 32-bit one, both stored in the entry itself.
        // Another type counts as 0, and a side left at 0 makes Image return an empty result.
        const double value = type == 3 ? u16(entry + 8) : type == 4 ? u32(entry + 8) : 0;
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    return Image("tiff", width, height);
}

GraphicFormat WebP(Bytes b) {
    if (b.size() < 30 || std::memcmp(b.data() + 8, "WEBP", 4) != 0) return {};
    const std::string_view chunk(reinterpret_cast<const char*>(b.data() + 12), 4);
    // In the lossy form each side has 14 bits; the mask drops the two scaling bits above them.
    if (chunk == "VP8 " && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A)
        return Image("webp", LE16(b, 26) & 0x3FFF, LE16(b, 28) & 0x3FFF);
    if (chunk == "VP8L" && b[20] == 0x2F) {
        // The lossless form packs both sides, less one, into 28 bits: a width of 100 is stored as
        // 99 in the lowest 14 bits.
        const uint32_t bits = LE32(b, 21);
        return Image("webp", (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8X") return Image("webp", LE24(b, 24) + 1, LE24(b, 27) + 1);
    return {};
}

// The four numbers after the first key in the text, if it holds them.
bool FourNumbersAfter(std::string_view text, std::string_view key, double (&v)[4]) {
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return false;
    // strtod needs a terminated string and the head has no terminator, so a short piece is copied.
    // It also keeps the parse from running on through a large file.
    std::string rest(text.substr(at + key.size(), 200));
    const char* p = rest.c_str();
    for (double& x : v) {
        while (*p == ' ' || *p == '[' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        char* end = nullptr;
        x = std::strtod(p, &end);
        // Text in place of a number ends the search with false, as with "%%BoundingBox: (atend)"
        // or an indirect "/MediaBox 5 0 R". Callers then use their default size. The array may be
        // partly filled by then.
        if (end == p || !std::isfinite(x)) return false;
        p = end;
    }
    return true;
}

std::string_view Text(Bytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

GraphicFormat Pdf(Bytes b) {
    // Opposite corners may come in either order, hence the absolute differences: [0 0 612 792]
    // gives 612 by 792. Only the given bytes are searched, so a box further on or inside
    // compressed data leads to the A4 default.
    double box[4];
    if (FourNumbersAfter(Text(b), "/MediaBox", box))
        return Sized(GraphicFormat::kPDF, "pdf", std::abs(box[2] - box[0]), std::abs(box[3] - box[1]));
    return Sized(GraphicFormat::kPDF, "pdf", 595.276, 841.89);
}

GraphicFormat Eps(Bytes b) {
    // A DOS EPS file carries its PostScript at an offset.
    if (b[0] == 0xC5) {
        // IdentifyGraphic has checked for 12 bytes before this read. An offset beyond the head
        // leaves an empty span, which ends in the default size.
        const size_t start = LE32(b, 4);
        b = start < b.size() ? b.subspan(start) : Bytes();
    }
    double box[4];
    if (FourNumbersAfter(Text(b), "%%BoundingBox:", box))
        return Sized(GraphicFormat::kEPS, "eps", std::abs(box[2] - box[0]), std::abs(box[3] - box[1]));
    return Sized(GraphicFormat::kEPS, "eps", 612, 792);
}

GraphicFormat Wmf(Bytes b) {
    if (b[0] == 0xD7 && b.size() >= 16) {
        // The units per inch scale the box to points: a box 2880 units wide at 1440 per inch is
        // 144 points. Zero is refused before the division. A metafile without this header states
        // no box here and gets one inch square.
        const double inch = LE16(b, 14);
        if (inch <= 0) return {};
        const double w = double(int16_t(LE16(b, 10))) - int16_t(LE16(b, 6));
        const double h = double(int16_t(LE16(b, 12))) - int16_t(LE16(b, 8));
        return Sized(GraphicFormat::kWMF, "wmf", std::abs(w) / inch * 72, std::abs(h) / inch * 72);
    }
    return Sized(GraphicFormat::kWMF, "wmf", 72, 72);
}

}  // namespace

GraphicFormat IdentifyGraphic(std::span<const uint8_t> head) {
    Bytes b = head;
    // The first matching signature decides, and a reader that then fails is not followed by
    // another. Signatures that contain a zero byte are passed with their length, because a plain
    // literal would end at that byte.
    if (StartsWith(b, "\x89PNG\r\n\x1A\n")) return Png(b);
    if (StartsWith(b, "\xFF\xD8")) return Jpeg(b);
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return Gif(b);
    if (StartsWith(b, "BM")) return Bmp(b);
    if (StartsWith(b, std::string_view("II*\0", 4)) || StartsWith(b, std::string_view("MM\0*", 4))) return Tiff(b);
    if (StartsWith(b, "RIFF")) return WebP(b);
    if (StartsWith(b, "%PDF-")) return Pdf(b);
    if (StartsWith(b, "%!PS-Adobe-") || (StartsWith(b, "\xC5\xD0\xD3\xC6") && b.size() >= 12)) return Eps(b);
    if (StartsWith(b, "\xD7\xCD\xC6\x9A") || StartsWith(b, std::string_view("\x01\0\x09\0", 4)) ||
        StartsWith(b, std::string_view("\x02\0\x09\0", 4)))
        return Wmf(b);
    return {};
}

std::string GraphicMimeType(const std::string& format) {
    // Only the formats passed on as browser images get a type. TIFF, PDF, EPS, WMF and an empty
    // name give an empty string, which the SVG painter takes as nothing to show.
    if (format == "png" || format == "jpeg" || format == "gif" || format == "bmp" || format == "webp")
        return "image/" + format;
    return "";
}
