#pragma once
// List files (find-and-change pairs, data-merge lists, ruby dictionaries):
// read whole and cut into lines. The callers give the lines their meaning.
#include <string_view>

#include "brindlemax/common/text/ListFileDecoding.h"
#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

// The largest list file read, in bytes (16 MiB). Lists are typed by hand or
// exported from a spreadsheet; a larger file is refused with a message
// rather than held in memory as millions of lines.
inline constexpr uint64_t kMaxListFileBytes = uint64_t(16) << 20;

// Each reader appends the file's lines, in file order, to the caller's list
// (which is not cleared) and returns 0. A file that cannot be read, is larger
// than kMaxListFileBytes or is not valid text returns 1, appends nothing and,
// when asked, gives a message that the caller can show:
// The list file "<path>" <what is wrong>.
ErrorCode ReadListFile(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);
ErrorCode ReadUtf16Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);
ErrorCode ReadUtf8Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);

// True when the file's first two bytes are FF FE or FE FF; false when it cannot be read.
bool HasUtf16ByteOrderMark(const IDFile& file);

PMString GetFilePath(const IDFile& file);

// How a tool's reading of a list file ended.
enum class ListFileRead {
    kRead,       // at least one line
    kNoLines,    // read, but without a line: the tool has nothing to do with it
    kFailed,     // not read: missing, not a regular file, too large, not valid text
    kCancelled,  // no file chosen
};

// A list file read for a tool, each line handed to `line` as it is decoded
// (lists too long to keep a string per line). `what` is the file as the tool
// knows it ("find/change list", "value file", ...), and a message reads:
// The <what> "<path>" <what is wrong>.
// Anything but kRead gives a message; the lines handed over are then not to be used.
ListFileRead ReadListFile(const IDFile& file, std::string_view what, const listfile::LineSink& line, PMString* error);

// Asks for a list file (CSV and text filters, then all documents) and reads it
// as above, with the file in `chosen`. A file that gives no line shows its
// message in an error alert.
ListFileRead ChooseAndReadListFile(std::string_view what, const listfile::LineSink& line, IDFile* chosen = nullptr);
