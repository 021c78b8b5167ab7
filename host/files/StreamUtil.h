#pragma once
// Streams of bytes: files read or written, and data a document keeps. A
// stream remembers its first failure: once it has failed (or read past the
// end) it stays so, and a caller checks the state after its reads and
// writes rather than each call.
#include <cstdint>
#include <memory>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/IDs.h"
#include "host/strings/IDFile.h"

class IByteStream {
public:
    enum StreamState : int32_t { kStreamStateGood = 0, kStreamStateEOF = 1, kStreamStateFailure = 2 };
    virtual ~IByteStream() = default;
    virtual bool16 IsReading() const = 0;
    // Reads up to count bytes; the number read. Fewer than asked means the
    // end (state EOF) or a failure. Writing streams read nothing and fail.
    virtual int32_t Read(uint8_t* buffer, int32_t count) = 0;
    // Writes the bytes; the number written. Fewer than asked means a failure.
    // Reading streams write nothing and fail.
    virtual int32_t Write(const uint8_t* data, int32_t count) = 0;
    virtual StreamState GetStreamState() const = 0;
    // Ends the stream; a writing stream's bytes are all on disk once it
    // returns true. False (and state failure) when that is not so. Closing
    // again does nothing; the destructor closes an open stream.
    virtual bool16 Close() = 0;
};

namespace HOST_API StreamUtil {
// Modes of a file stream for writing: out (always), append or truncate, and
// exclusive: the file is made new, and any name already there (a file, a
// folder, a symbolic link, even one that leads nowhere) makes it fail.
enum FileOpenMode : int32_t { kOpenOut = 0x2, kOpenApp = 0x4, kOpenTrunc = 0x8, kOpenExclusive = 0x10 };
// A stream that reads a regular file (a link to one is followed); null for
// anything else or a file that cannot be opened.
std::unique_ptr<IByteStream> CreateFileStreamRead(const IDFile& file);
// A stream that writes the file, made with the permissions any new file
// gets; null when it cannot be opened. Type and creator are the four-letter
// codes of systems that keep them; this host keeps neither.
std::unique_ptr<IByteStream> CreateFileStreamWrite(const IDFile& file, int32_t mode, uint32_t type, uint32_t creator);
// A stream that reads the bytes.
std::unique_ptr<IByteStream> CreateMemoryStreamRead(std::shared_ptr<const std::vector<uint8_t>> bytes);
}  // namespace StreamUtil
