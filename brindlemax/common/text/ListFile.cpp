#include "brindlemax/common/text/ListFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/text/ListFileDecoding.h"
#include "host/alerts/CAlert.h"
#include "host/files/FileUtils.h"

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

// At most atMost bytes, read in blocks, so that neither a huge file nor an
// endless device is taken in whole.
std::optional<std::vector<uint8_t>> ReadBytes(const IDFile& file, uint64_t atMost) {
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file.GetPath(), ec);
    if (!ec) bytes.reserve(size_t(std::min(size, atMost)));
    while (bytes.size() < atMost) {
        const size_t want = size_t(std::min<uint64_t>(kBlockBytes, atMost - bytes.size()));
        const size_t had = bytes.size();
        bytes.resize(had + want);
        in.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(want));
        bytes.resize(had + size_t(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string TooLargeMessage() {
    return "The list file is larger than " + std::to_string(kMaxListFileBytes >> 20) + " MB; it was not read.";
}

// Reads the file and decodes it: `decode` answers the error, empty on success.
ErrorCode Read(const IDFile& file, PMString* error,
               const std::function<std::string(std::span<const uint8_t>)>& decode) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file.GetPath(), ec);
    const uint64_t size = regular ? std::filesystem::file_size(file.GetPath(), ec) : 0;
    std::optional<std::vector<uint8_t>> bytes;
    // One byte past the cap tells a file that grew, or a device, from one that fits.
    if (!ec && size <= kMaxListFileBytes) bytes = ReadBytes(file, kMaxListFileBytes + 1);
    std::string problem;
    if (!ec && (size > kMaxListFileBytes || (bytes && bytes->size() > kMaxListFileBytes)))
        problem = TooLargeMessage();
    else if (!bytes)
        problem = "The list file cannot be read.";
    else
        problem = decode(*bytes);
    if (problem.empty()) return kSuccess;
    if (error) *error = PMString(problem.c_str());
    return kFailure;
}

ErrorCode Read(const IDFile& file, K2Vector<WideString>& lines, PMString* error,
               listfile::DecodedLines (*decode)(std::span<const uint8_t>)) {
    return Read(file, error, [&](std::span<const uint8_t> bytes) {
        listfile::DecodedLines decoded = decode(bytes);
        lines.reserve(lines.size() + decoded.lines.size());
        for (std::u16string& line : decoded.lines) lines.push_back(WideString(std::move(line)));
        return decoded.error;
    });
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

ErrorCode ReadListFile(const IDFile& file, const listfile::LineSink& line, PMString* error) {
    return Read(file, error, [&](std::span<const uint8_t> bytes) { return listfile::Decode(bytes, line); });
}

bool HasUtf16ByteOrderMark(const IDFile& file) {
    std::optional<std::vector<uint8_t>> head = ReadBytes(file, 2);
    return head && listfile::HasUtf16ByteOrderMark(*head);
}

PMString GetFilePath(const IDFile& file) { return FileUtils::SysFileToPMString(file); }

bool16 ChooseAndReadListFile(K2Vector<WideString>& lines, IDFile* chosen) {
    K2Vector<WideString> read;
    if (!ChooseAndReadListFile([&](std::u16string_view line) { read.push_back(WideString(std::u16string(line))); },
                               chosen))
        return 0;
    lines.reserve(lines.size() + read.size());
    for (WideString& line : read) lines.push_back(std::move(line));
    return 1;
}

bool16 ChooseAndReadListFile(const listfile::LineSink& line, IDFile* chosen) {
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0, "csv", "CSV files(csv)");
    chooser.AddFilter(0, "CSV", "CSV files(csv)");
    chooser.AddFilter(0, "txt", "Text files(txt)");
    chooser.AddFilter(0, "TXT", "Text files(txt)");
    chooser.AddAllDocumentsFilter();
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return 0;
    PMString error;
    if (ReadListFile(chooser.GetIDFile(), line, &error) != kSuccess) {
        CAlert::ErrorAlert(error);
        return 0;
    }
    if (chosen) *chosen = chooser.GetIDFile();
    return 1;
}
