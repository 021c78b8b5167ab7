#pragma once
// Decoding of list files: bytes to lines, with no host involved.
// UTF-16 when the data starts with FF FE or FE FF, otherwise UTF-8 (an
// EF BB BF mark is skipped). Lines end at CR and LF; empty lines are dropped;
// every other character, tabs and blanks included, stays as read.
// Data without a byte-order mark that holds a NUL byte is no UTF-8 list: it is
// read as UTF-16 in the byte order its NUL bytes show (a line break, a tab or
// another character below U+0100 has a zero high byte: at the odd offset of
// its unit in little-endian data, at the even one in big-endian data). The
// order whose reading gives more line breaks and tabs wins, then the one
// giving more characters below U+0100. Data of NUL bytes only, of an odd
// length, whose orders tie, or whose reading holds a NUL character is not
// text and gives an error saying so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace listfile {

struct DecodedLines {
    // Empty on success; otherwise what is wrong with the data, said of it
    // ("is not valid UTF-8 (at byte 3)") for the reader to put after the
    // file's name, and no lines.
    std::string error;
    std::vector<std::u16string> lines;
    bool ok() const { return error.empty(); }
};

bool HasUtf16ByteOrderMark(std::span<const uint8_t> bytes);

// Malformed data (an unpaired surrogate, an invalid or overlong UTF-8
// sequence, a NUL byte that is not UTF-16) gives an error naming the byte
// offset, never a partial result.
// Data cut off mid-character keeps what came before: a single byte after the
// last UTF-16 unit is ignored, and a UTF-8 sequence that the end cuts short
// ends the decoding (so a file of the one byte FF has no line).
DecodedLines DecodeUtf16(std::span<const uint8_t> bytes);  // starts with its byte-order mark
DecodedLines DecodeUtf8(std::span<const uint8_t> bytes);
DecodedLines Decode(std::span<const uint8_t> bytes);

// Decode without keeping the lines: each goes to `line` as it ends (the view
// lasts for the call), so a file of millions of short lines needs no string
// per line. The error, empty on success; after an error the lines handed
// over before it are not to be used.
using LineSink = std::function<void(std::u16string_view line)>;
std::string Decode(std::span<const uint8_t> bytes, const LineSink& line);

// Why data that decodes without an error gives no line, said of it as the
// errors are: "is empty", "holds only a byte-order mark", "holds only empty
// lines" or "holds no line, only a character cut short at its end".
std::string WhyNoLines(std::span<const uint8_t> bytes);

// Lines kept end to end in one text: a list of a million short lines costs
// little more than its characters.
class PackedLines {
public:
    size_t size() const { return fEnds.size(); }
    bool empty() const { return fEnds.empty(); }
    void Add(std::u16string_view line) {
        fText += line;
        fEnds.push_back(uint32_t(fText.size()));
    }
    std::u16string_view operator[](size_t i) const {
        const uint32_t begin = i == 0 ? 0 : fEnds[i - 1];
        return std::u16string_view(fText).substr(begin, fEnds[i] - begin);
    }

private:
    std::u16string fText;
    std::vector<uint32_t> fEnds;  // where each line ends in fText
};

}  // namespace listfile
