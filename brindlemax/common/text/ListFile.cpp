#include "brindlemax/common/text/ListFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "brindlemax/common/text/ListFileDecoding.h"
#include "host/files/FileUtils.h"

namespace {

std::optional<std::vector<uint8_t>> ReadBytes(const IDFile& file, size_t atMost = SIZE_MAX) {
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    char c;
    while (bytes.size() < atMost && in.get(c)) bytes.push_back(uint8_t(c));
    if (in.bad()) return std::nullopt;
    return bytes;
}

ErrorCode Read(const IDFile& file, K2Vector<WideString>& lines, PMString* error,
               listfile::DecodedLines (*decode)(std::span<const uint8_t>)) {
    std::optional<std::vector<uint8_t>> bytes = ReadBytes(file);
    listfile::DecodedLines decoded =
        bytes ? decode(*bytes) : listfile::DecodedLines{"The list file cannot be read.", {}};
    if (!decoded.ok()) {
        if (error) *error = PMString(decoded.error.c_str());
        return kFailure;
    }
    for (std::u16string& line : decoded.lines) lines.push_back(WideString(std::move(line)));
    return kSuccess;
}

}  // namespace

ErrorCode ReadListFile(const IDFile& file, K2Vector<WideString>& lines, PMString* error) {
    return Read(file, lines, error, &listfile::Decode);
}

ErrorCode ReadUtf16Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error) {
    return Read(file, lines, error, &listfile::DecodeUtf16);
}

ErrorCode ReadUtf8Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error) {
    return Read(file, lines, error, &listfile::DecodeUtf8);
}

bool HasUtf16ByteOrderMark(const IDFile& file) {
    std::optional<std::vector<uint8_t>> head = ReadBytes(file, 2);
    return head && listfile::HasUtf16ByteOrderMark(*head);
}

PMString GetFilePath(const IDFile& file) { return FileUtils::SysFileToPMString(file); }
