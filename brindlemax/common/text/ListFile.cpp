/*
 * Reads a text file into lines, either appended to a list or handed one by one to a sink. The
 * readers share one helper, which loads the whole file up to a size limit, passes the bytes to the
 * decoder it was given, and turns a failure into one sentence about the file. The list forms
 * accept a file without lines, while the sink form reports it as kNoLines. ChooseAndReadListFile
 * puts a file dialog before the sink form and an alert after it.
 */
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

// What is wrong with a file that was not read, said of it.
std::string NotRead(const IDFile& file, FileReadStatus status, const std::string& error) {
    switch (status) {
    case FileReadStatus::kMissing: return "does not exist";
    case FileReadStatus::kNotRegular: return "is not a regular file";
    case FileReadStatus::kTooLarge:
        // The shift by 20 divides by 1048576 and so gives whole megabytes.
        return "is larger than " + std::to_string(kMaxListFileBytes >> 20) + " MB; it was not read";
    default: break;
    }
    // The system's reason, after the file's name in the host's error.
    const std::string prefix = "cannot read " + file.GetPath().string() + ": ";
    // The search from position 0 matches the prefix only at the very start. The prefix is cut
    // because the final sentence names the file already; an error of another form is left out
    // altogether.
    return error.rfind(prefix, 0) == 0 ? "cannot be read: " + error.substr(prefix.size()) : "cannot be read";
}

// Reads the file and decodes it: `decode` counts the lines and answers what
// is wrong with the data, empty when nothing is. Only a regular file is
// opened: a pipe or a device would wait or never end. A file without a line
// fails only when lines are needed.
ListFileRead Read(const IDFile& file, std::string_view what, bool needLines, PMString* error,
                  const std::function<std::string(std::span<const uint8_t>, size_t& lines)>& decode) {
    std::string bytes, problem;
    FileReadStatus status = FileReadStatus::kCannotRead;
    ListFileRead result = ListFileRead::kFailed;
    if (!ReadRegularFile(file.GetPath(), kMaxListFileBytes, &bytes, &problem, &status)) {
        problem = NotRead(file, status, problem);
    } else {
        const std::span<const uint8_t> data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        size_t lines = 0;
        problem = decode(data, lines);
        // An empty problem means the data decoded well; the line count matters only then.
        if (problem.empty()) {
            if (lines > 0 || !needLines) return ListFileRead::kRead;
            result = ListFileRead::kNoLines;
            problem = listfile::WhyNoLines(data);
        }
    }
    // The problem is the tail of a sentence, so each text from NotRead or a decoder must read on
    // after the file's name, as in: The list file "a.txt" does not exist.
    if (error) {
        *error =
            PMString(("The " + std::string(what) + " \"" + file.GetPath().string() + "\" " + problem + ".").c_str());
        // The text contains a path and is shown as it stands, not looked up as a key for
        // translation.
        error->SetTranslatable(false);
    }
    return result;
}

ErrorCode Read(const IDFile& file, K2Vector<WideString>& lines, PMString* error,
               listfile::DecodedLines (*decode)(std::span<const uint8_t>)) {
    // Passing false for needLines makes an empty file a success that adds nothing.
    const ListFileRead read = Read(file, "list file", false, error, [&](std::span<const uint8_t> bytes, size_t& count) {
        listfile::DecodedLines decoded = decode(bytes);
        count = decoded.lines.size();
        lines.reserve(lines.size() + decoded.lines.size());
        // The decoded lines join the list before the error is looked at, and behind what the list
        // held, so a caller should not take an unchanged list for granted after a failure.
        for (std::u16string& line : decoded.lines) lines.push_back(WideString(std::move(line)));
        return decoded.error;
    });
    return read == ListFileRead::kRead ? kSuccess : kFailure;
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

ListFileRead ReadListFile(const IDFile& file, std::string_view what, const listfile::LineSink& line, PMString* error) {
    return Read(file, what, true, error, [&](std::span<const uint8_t> bytes, size_t& count) {
        return listfile::Decode(bytes, [&](std::u16string_view text) {
            // The sink gives nothing back, so the lines are counted on their way to it. Read tells
            // kNoLines from kRead by this count.
            ++count;
            line(text);
        });
    });
}

bool HasUtf16ByteOrderMark(const IDFile& file) {
    std::unique_ptr<IByteStream> in = StreamUtil::CreateFileStreamRead(file);
    uint8_t head[2] = {};
    // A file of fewer than two bytes cannot hold the mark and answers false; the bytes are looked
    // at only when both were read.
    return in && in->Read(head, 2) == 2 && listfile::HasUtf16ByteOrderMark(head);
}

PMString GetFilePath(const IDFile& file) { return FileUtils::SysFileToPMString(file); }

ListFileRead ChooseAndReadListFile(std::string_view what, const listfile::LineSink& line, IDFile* chosen) {
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0, "csv", "CSV files(csv)");
    chooser.AddFilter(0, "CSV", "CSV files(csv)");
    chooser.AddFilter(0, "txt", "Text files(txt)");
    chooser.AddFilter(0, "TXT", "Text files(txt)");
    chooser.AddAllDocumentsFilter();
    chooser.ShowDialog();
    // Cancelling leaves `chosen` as it was and shows no alert.
    if (!chooser.IsChosen()) return ListFileRead::kCancelled;
    // Set before the read, so the caller knows which file was picked even if reading it fails.
    if (chosen) *chosen = chooser.GetIDFile();
    PMString error;
    const ListFileRead read = ReadListFile(chooser.GetIDFile(), what, line, &error);
    // This covers a file without lines as well as one that failed, so the caller has no need to
    // report either again.
    if (read != ListFileRead::kRead) CAlert::ErrorAlert(error);
    return read;
}
