// File and memory streams of bytes, the test hook that makes file writes
// fail, and the file utilities that look at names on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/files/FileUtils.h"
#include "host/files/StreamUtil.h"
#include "host/files/detail/FileStreamFailures.h"

namespace {

constexpr PMIID IID_IFILESTREAMFAILURES = 0xF42010;
constexpr ImplementationID kFileStreamFailuresImpl = 0xF42010;

// What the test hook asks of writing streams opened from now on (on the session).
struct StreamFailureSettings {
    int64_t writeLimit = -1;  // bytes a stream may write; -1: no limit
    bool failClose = false;
};

class IFileStreamFailures : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFILESTREAMFAILURES;
    virtual StreamFailureSettings& Settings() = 0;
};

class FileStreamFailuresImpl : public CPMUnknown<IFileStreamFailures> {
public:
    using InterfaceType = IFileStreamFailures;
    using CPMUnknown::CPMUnknown;
    StreamFailureSettings& Settings() override { return fSettings; }

private:
    StreamFailureSettings fSettings;
};

InterfacePtr<IFileStreamFailures> Failures() {
    return InterfacePtr<IFileStreamFailures>(GetExecutionContextSession(), IID_IFILESTREAMFAILURES);
}

class FileStream final : public IByteStream {
public:
    FileStream(int fd, bool reading) : fFd(fd), fReading(reading) {
        if (auto f = Failures(); f && !reading) {
            fWriteLimit = f->Settings().writeLimit;
            fFailClose = f->Settings().failClose;
        }
    }
    ~FileStream() override { Close(); }

    bool16 IsReading() const override { return fReading; }
    int32_t Read(uint8_t* buffer, int32_t count) override {
        if (!fReading || fFd < 0 || count < 0 || fState == kStreamStateFailure) return Fail(), 0;
        int32_t done = 0;
        while (done < count) {
            ssize_t n = ::read(fFd, buffer + done, size_t(count - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Fail(), done;
            if (n == 0) {
                fState = kStreamStateEOF;
                break;
            }
            done += int32_t(n);
        }
        return done;
    }
    int32_t Write(const uint8_t* data, int32_t count) override {
        if (fReading || fFd < 0 || count < 0 || fState != kStreamStateGood) return Fail(), 0;
        int32_t allowed = count;
        if (fWriteLimit >= 0) allowed = int32_t(std::clamp<int64_t>(fWriteLimit - fWritten, 0, count));
        int32_t done = 0;
        while (done < allowed) {
            ssize_t n = ::write(fFd, data + done, size_t(allowed - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += int32_t(n);
        }
        fWritten += done;
        if (done < count) Fail();
        return done;
    }
    StreamState GetStreamState() const override { return fState; }
    bool16 Close() override {
        if (fFd < 0) return fState != kStreamStateFailure;
        // Written bytes count only once they are on disk.
        bool ok = fReading || ::fsync(fFd) == 0;
        ok = ::close(fFd) == 0 && ok && !fFailClose;
        fFd = -1;
        if (!ok) Fail();
        return ok && fState != kStreamStateFailure;
    }

private:
    void Fail() { fState = kStreamStateFailure; }
    int fFd;
    bool fReading;
    StreamState fState = kStreamStateGood;
    int64_t fWritten = 0;
    int64_t fWriteLimit = -1;
    bool fFailClose = false;
};

class MemoryStream final : public IByteStream {
public:
    explicit MemoryStream(std::shared_ptr<const std::vector<uint8_t>> bytes) : fBytes(std::move(bytes)) {}
    bool16 IsReading() const override { return 1; }
    int32_t Read(uint8_t* buffer, int32_t count) override {
        if (!fBytes || count < 0 || fState == kStreamStateFailure) return fState = kStreamStateFailure, 0;
        const size_t n = std::min(size_t(count), fBytes->size() - fAt);
        std::copy_n(fBytes->data() + fAt, n, buffer);
        fAt += n;
        if (n < size_t(count)) fState = kStreamStateEOF;
        return int32_t(n);
    }
    int32_t Write(const uint8_t*, int32_t) override { return fState = kStreamStateFailure, 0; }
    StreamState GetStreamState() const override { return fState; }
    bool16 Close() override { return fState != kStreamStateFailure; }

private:
    std::shared_ptr<const std::vector<uint8_t>> fBytes;
    size_t fAt = 0;
    StreamState fState = kStreamStateGood;
};

// What the process would give any file it makes.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

HOST_IMPLEMENTATION(FileStreamFailuresImpl, kFileStreamFailuresImpl);
HostClassAddIn gSessionStreamFailures(kSessionBoss, nullptr, {{IID_IFILESTREAMFAILURES, kFileStreamFailuresImpl}});

// Opens without waiting (a pipe would wait for its other end) and keeps the
// descriptor only for a regular file; one that writes then blocks as files do.
int OpenRegularFile(const IDFile& file, int flags) {
    // Only a file made here needs its mode (two system calls to learn the mask).
    const mode_t mode = (flags & O_CREAT) ? NewFileMode() : 0;
    int fd = ::open(file.GetPath().c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, mode);
    struct stat info {};
    // A regular file ignores O_NONBLOCK: a descriptor that only reads keeps it.
    const bool reads = (flags & O_ACCMODE) == O_RDONLY;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
                    (!reads && ::fcntl(fd, F_SETFL, flags & O_APPEND) != 0))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<IByteStream> StreamUtil::CreateFileStreamRead(const IDFile& file) {
    const int fd = OpenRegularFile(file, O_RDONLY);
    return fd < 0 ? nullptr : std::make_unique<FileStream>(fd, true);
}

std::unique_ptr<IByteStream> StreamUtil::CreateFileStreamWrite(const IDFile& file, int32_t mode, uint32_t, uint32_t) {
    int flags = O_WRONLY | O_CREAT;
    if (mode & kOpenApp)
        flags |= O_APPEND;
    else if (mode & kOpenTrunc)
        flags |= O_TRUNC;
    // O_EXCL with O_CREAT never follows a link: any name there fails it.
    if (mode & kOpenExclusive) flags |= O_EXCL | O_NOFOLLOW;
    const int fd = OpenRegularFile(file, flags);
    return fd < 0 ? nullptr : std::make_unique<FileStream>(fd, false);
}

std::unique_ptr<IByteStream> StreamUtil::CreateMemoryStreamRead(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    return std::make_unique<MemoryStream>(std::move(bytes));
}

void FileStreamFailures::FailWritesAfter(int64_t bytes) {
    if (auto f = Failures()) f->Settings().writeLimit = bytes;
}

void FileStreamFailures::FailClose(bool fail) {
    if (auto f = Failures()) f->Settings().failClose = fail;
}

void FileStreamFailures::Clear() {
    if (auto f = Failures()) f->Settings() = {};
}

bool16 FileUtils::DoesFileExist(const IDFile& file) {
    struct stat info {};
    return !file.IsEmpty() && ::lstat(file.GetPath().c_str(), &info) == 0;
}

bool16 FileUtils::DeleteFile(const IDFile& file) {
    struct stat info {};
    if (file.IsEmpty() || ::lstat(file.GetPath().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
    return ::unlink(file.GetPath().c_str()) == 0;
}
