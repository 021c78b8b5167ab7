/*
 * Converts between UTF-16 and 8-bit text: UTF-8 is decoded and encoded by hand, code page 936
 * through an ICU converter opened for each call. The UTF-8 functions work one code point at a time
 * and leave the surrogate arithmetic to AppendCodePoint and CodePointAt. Malformed UTF-8 and
 * unpaired surrogates become U+FFFD there, while a failing ICU call throws std::runtime_error. No
 * state is kept between calls.
 */
#include "host/strings/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

namespace textencoding {
namespace {

std::u16string ConvertWith(const char* converterName, std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    // The deleter closes the converter on each way out, the throws included.
    std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open(converterName, &status), ucnv_close);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no converter for ") + converterName);
    // The extra unit leaves room for the terminating zero; n does not count it, so the resize
    // below drops it.
    std::u16string out(bytes.size() * 2 + 1, u'\0');
    status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), bytes.data(),
                              int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error("text conversion failed");
    out.resize(size_t(n));
    return out;
}

}  // namespace

std::u16string ToUTF16(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::kCodePage936) return ConvertWith("windows-936", bytes);
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(bytes.size());
    size_t i = 0;
    const size_t n = bytes.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        char32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        } else {
            // Stray continuation bytes, C0 and C1 (which could only start overlong forms) and
            // leads above F4 are replaced one by one.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // k counts the lead and the continuation bytes accepted so far. E4 BD A0 builds 4, then
        // 0x13D, then 0x4F60.
        size_t k = 1;
        for (; k < len && i + k < n && (byte(i + k) & 0xC0) == 0x80; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
        // Rejects sequences cut short, overlong forms, encoded surrogates and values past
        // U+10FFFF. Two-byte forms need no range check, as leads start at C2.
        bool bad = k < len || (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
        if (bad) {
            out.push_back(u'\uFFFD');
            // Skips only the bytes accepted, so E4 41 gives U+FFFD and then the letter A.
            i += k;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return out;
}

std::string ToUTF8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        char32_t cp = CodePointAt(text, i, &units);
        i += units;
        // CodePointAt hands back an unpaired surrogate unchanged, and UTF-8 cannot encode one.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        if (cp < 0x80)
            out.push_back(char(cp));
        else if (cp < 0x800) {
            // U+00E9 becomes C3 A9: the top bits go in the lead, the low six in the continuation
            // byte.
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string ToCodePage936(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open("windows-936", &status), ucnv_close);
    if (U_FAILURE(status)) throw std::runtime_error("no converter for windows-936");
    // Code page 936 takes at most two bytes a character, so this is ample, with one byte over for
    // the terminating zero.
    std::string out(text.size() * 4 + 1, '\0');
    status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(cnv.get(), out.data(), int32_t(out.size()), reinterpret_cast<const UChar*>(text.data()),
                                int32_t(text.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error("text conversion failed");
    out.resize(size_t(n));
    return out;
}

// The index must lie inside the text; it is not checked. An index on the second half of a pair
// returns that half alone.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* units) {
    char16_t u = text[index];
    if (u >= 0xD800 && u <= 0xDBFF && index + 1 < text.size()) {
        char16_t v = text[index + 1];
        if (v >= 0xDC00 && v <= 0xDFFF) {
            if (units) *units = 2;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00);
        }
    }
    if (units) *units = 1;
    return u;
}

void AppendCodePoint(std::u16string& text, char32_t cp) {
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        // The remaining 20 bits split into two tens: 0x1F600 leaves 0xF600, giving D83D and DE00.
        cp -= 0x10000;
        text.push_back(char16_t(0xD800 + (cp >> 10)));
        text.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else if (cp > 0x10FFFF) {
        text.push_back(u'\uFFFD');
    } else {
        // Surrogate values also land here and are appended unchanged.
        text.push_back(char16_t(cp));
    }
}

}  // namespace textencoding
