#include "brindlemax/common/text/ListFile.h"

#include <functional>
#include <memory>
#include <string>

#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/text/ListFileDecoding.h"
#include "host/alerts/CAlert.h"
#include "host/files/FileContents.h"
#include "host/files/FileUtils.h"
#include "host/files/StreamUtil.h"

namespace {

std::string TooLargeMessage() {
    return "The list file is larger than " + std::to_string(kMaxListFileBytes >> 20) + " MB; it was not read.";
}

// Reads the file and decodes it: `decode` answers the error, empty on success.
// Only a regular file is opened: a pipe or a device would wait or never end.
ErrorCode Read(const IDFile& file, PMString* error,
               const std::function<std::string(std::span<const uint8_t>)>& decode) {
    std::string bytes, problem;
    FileReadStatus status = FileReadStatus::kCannotRead;
    if (ReadRegularFile(file.GetPath(), kMaxListFileBytes, &bytes, &problem, &status))
        problem = decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    else if (status == FileReadStatus::kTooLarge)
        problem = TooLargeMessage();
    else if (status != FileReadStatus::kNotRegular)
        problem = "The list file cannot be read.";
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
    std::unique_ptr<IByteStream> in = StreamUtil::CreateFileStreamRead(file);
    uint8_t head[2] = {};
    return in && in->Read(head, 2) == 2 && listfile::HasUtf16ByteOrderMark(head);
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
