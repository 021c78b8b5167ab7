#pragma once
// List files (find-and-change pairs, data-merge lists, ruby dictionaries):
// read whole and cut into lines. The callers give the lines their meaning.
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
// than kMaxListFileBytes or is not valid text returns 1, appends nothing and, when asked, gives a message that
// the caller can show.
ErrorCode ReadListFile(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);
ErrorCode ReadUtf16Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);
ErrorCode ReadUtf8Lines(const IDFile& file, K2Vector<WideString>& lines, PMString* error = nullptr);
// The same, each line handed to `line` as it is decoded, for lists too long
// to keep a string per line. After a failure the lines handed over are not to be used.
ErrorCode ReadListFile(const IDFile& file, const listfile::LineSink& line, PMString* error = nullptr);

// True when the file's first two bytes are FF FE or FE FF; false when it cannot be read.
bool HasUtf16ByteOrderMark(const IDFile& file);

PMString GetFilePath(const IDFile& file);

// Asks for a list file (CSV and text filters, then all documents) and reads
// it into the list as ReadListFile does; true when a file was chosen and
// read, with the file in `chosen`. A file that cannot be read shows its
// message as an error alert and gives false, as a cancel does.
bool16 ChooseAndReadListFile(K2Vector<WideString>& lines, IDFile* chosen = nullptr);
bool16 ChooseAndReadListFile(const listfile::LineSink& line, IDFile* chosen = nullptr);
