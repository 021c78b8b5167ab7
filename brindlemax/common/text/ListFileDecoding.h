#pragma once
// Decoding of list files: bytes to lines, with no host involved.
// UTF-16 when the data starts with FF FE or FE FF, otherwise UTF-8 (an
// EF BB BF mark is skipped). Lines end at CR and LF; empty lines are dropped;
// every other character, tabs and blanks included, stays as read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace listfile {

struct DecodedLines {
    // Empty on success; otherwise a sentence for the user, and no lines.
    std::string error;
    std::vector<std::u16string> lines;
    bool ok() const { return error.empty(); }
};

bool HasUtf16ByteOrderMark(std::span<const uint8_t> bytes);

// Malformed data (an odd number of UTF-16 bytes, an unpaired surrogate, an
// invalid, overlong or cut-short UTF-8 sequence) gives an error naming the
// byte offset, never a partial result.
DecodedLines DecodeUtf16(std::span<const uint8_t> bytes);  // starts with its byte-order mark
DecodedLines DecodeUtf8(std::span<const uint8_t> bytes);
DecodedLines Decode(std::span<const uint8_t> bytes);

}  // namespace listfile
