#include "brindlemax/common/text/ListFile.h"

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

ErrorCode Read(const IDFile& file, K2Vector<WideString>& lines, PMString* error,
               listfile::DecodedLines (*decode)(std::span<const uint8_t>)) {
    // Only a regular file is opened: a pipe or a device would wait or never end.
    std::string bytes, problem;
    FileReadStatus status = FileReadStatus::kCannotRead;
    listfile::DecodedLines decoded;
    if (ReadRegularFile(file.GetPath(), kMaxListFileBytes, &bytes, &problem, &status))
        decoded = decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    else if (status == FileReadStatus::kTooLarge)
        decoded.error = TooLargeMessage();
    else if (status == FileReadStatus::kNotRegular)
        decoded.error = problem;
    else
        decoded.error = "The list file cannot be read.";
    if (!decoded.ok()) {
        if (error) *error = PMString(decoded.error.c_str());
        return kFailure;
    }
    lines.reserve(lines.size() + decoded.lines.size());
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
    std::unique_ptr<IByteStream> in = StreamUtil::CreateFileStreamRead(file);
    uint8_t head[2] = {};
    return in && in->Read(head, 2) == 2 && listfile::HasUtf16ByteOrderMark(head);
}

PMString GetFilePath(const IDFile& file) { return FileUtils::SysFileToPMString(file); }

bool16 ChooseAndReadListFile(K2Vector<WideString>& lines, IDFile* chosen) {
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0, "csv", "CSV files(csv)");
    chooser.AddFilter(0, "CSV", "CSV files(csv)");
    chooser.AddFilter(0, "txt", "Text files(txt)");
    chooser.AddFilter(0, "TXT", "Text files(txt)");
    chooser.AddAllDocumentsFilter();
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return 0;
    PMString error;
    if (ReadListFile(chooser.GetIDFile(), lines, &error) != kSuccess) {
        CAlert::ErrorAlert(error);
        return 0;
    }
    if (chosen) *chosen = chooser.GetIDFile();
    return 1;
}
