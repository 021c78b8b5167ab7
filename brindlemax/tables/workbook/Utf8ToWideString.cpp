/*
 * Decodes UTF-8 into UTF-16 in one forward pass. The lead byte fixes how many bytes follow and
 * which second bytes are allowed, the inner loop gathers six bits from each of them, and Append
 * writes the result. Ill-formed input is replaced rather than reported, so the caller gets no
 * error to check.
 */
#include "brindlemax/tables/workbook/Utf8ToWideString.h"

#include <cstdint>

namespace bm::tables {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Values from U+10000 up become a surrogate pair: U+1F600 leaves 0xF600, whose top bits 0x3D give
// 0xD83D and low ten bits 0x200 give 0xDE00.
void Append(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

std::u16string Utf8ToWideString(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: four bytes yield at most two units, and each U+FFFD uses up at
    // least one byte.
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            continue;
        }
        // Sequence length and the allowed range of the second byte, which
        // is what rules out overlong forms, surrogates and values past U+10FFFF.
        std::size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        std::uint32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            out += kReplacement;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 0; k < more; ++k) {
            if (i >= n) {
                ok = false;
                break;
            }
            // Looked at without advancing, so that E2 82 41 gives U+FFFD and then the letter A.
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < low || b > high) {
                ok = false;
                break;
            }
            // The narrowed range holds for the second byte alone; E0 A0 80 (U+0800) would
            // otherwise fail at its third.
            low = 0x80;
            high = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
            ++i;
        }
        if (ok)
            Append(out, cp);
        else
            out += kReplacement;  // the bad byte, if any, starts the next round
    }
    return out;
}

}  // namespace bm::tables
