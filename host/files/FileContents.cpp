/*
 * Reads, replaces and copies whole files through POSIX descriptors. Both writers fill a temporary
 * file next to the target and rename it into place as the last step, so a failure before that
 * leaves the old file as it was and removes the temporary one. ReplaceFileContents first follows
 * links with ResolveLinks, while CopyFile renames over the path it was given. Failures are
 * reported through Fail with the errno text, which has to be fetched before another system call
 * can change it.
 */
#include "host/files/FileContents.h"

#include "host/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string Reason() { return std::strerror(errno); }

std::string NotRegularFile(const fs::path& file) { return file.string() + " is not a regular file"; }

// Owns one descriptor and closes it on every way out. It may hold -1 from a failed open, which
// callers test with Get().
class Descriptor {
public:
    explicit Descriptor(int fd) : fFd(fd) {}
    ~Descriptor() {
        if (fFd >= 0) ::close(fFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fFd; }
    // Closes now, so that a failing close is seen.
    bool Close() {
        // Forgets the number before closing, so that the destructor does not close it a second
        // time, when it might already belong to another file.
        int fd = fFd;
        fFd = -1;
        return ::close(fd) == 0;
    }

private:
    int fFd;
};

// write may take fewer bytes than it is offered: if 60 of 100 go, the next turn offers the
// remaining 40 from offset 60. An interrupted call is repeated, and empty contents succeed at
// once.
bool WriteAll(int fd, std::string_view contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// What a new file gets: what the process would give any file it makes.
mode_t NewFileMode() {
    // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

fs::path ResolveLinks(const fs::path& file, std::string* error) {
    fs::path at = file;
    // Turns 0 to 40 make 41 looks, so a file behind exactly 40 links is still found.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        // A path where nothing exists is not a link either and comes back as it stands, which lets
        // a save create a new file, even through a link whose target is not there yet.
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        fs::path target = fs::read_symlink(at, ec);
        if (ec) return Fail(error, file.string() + ": " + ec.message()), fs::path();
        // A relative link counts from the folder that holds it: /a/b pointing to c/d leads to
        // /a/c/d.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return Fail(error, file.string() + ": too many symbolic links"), fs::path();
}

// contents is set only on success; a failure leaves it untouched and says why in status and error,
// each of which may be null.
bool ReadRegularFile(const fs::path& file, size_t cap, std::string* contents, std::string* error,
                     FileReadStatus* status) {
    auto fail = [&](FileReadStatus why, std::string text) {
        if (status) *status = why;
        return Fail(error, std::move(text));
    };
    // Not blocking: opening a pipe must not wait for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        return fail(errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kCannotRead,
                    "cannot read " + file.string() + ": " + Reason());
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below even if the path is changed meanwhile.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return fail(FileReadStatus::kCannotRead, "cannot read " + file.string() + ": " + Reason());
    if (!S_ISREG(info.st_mode)) return fail(FileReadStatus::kNotRegular, NotRegularFile(file));
    auto tooLarge = [&] {
        return fail(FileReadStatus::kTooLarge, file.string() + " is larger than " + std::to_string(cap) + " bytes");
    };
    // Refuses by the reported size before anything is read or reserved; the check inside the loop
    // covers a size that has changed since.
    if (uintmax_t(info.st_size) > cap) return tooLarge();
    std::string text;
    text.reserve(size_t(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileReadStatus::kCannotRead, "cannot read " + file.string() + ": " + Reason());
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + size_t(n) > cap) return tooLarge();
        text.append(buffer, size_t(n));
    }
    if (contents) *contents = std::move(text);
    if (status) *status = FileReadStatus::kRead;
    return true;
}

bool ReplaceFileContents(const fs::path& file, const std::string& contents, std::string* error) {
    // Hands everything over as a single piece.
    return ReplaceFileContents(
        file, [&](const auto& put, std::string*) { return put(contents); }, error);
}

bool ReplaceFileContents(const fs::path& file, const ContentsWriter& write, std::string* error) {
    fs::path target = ResolveLinks(file, error);
    if (target.empty()) return false;
    struct stat old {};
    // Only a missing file may go on as new; any other lstat failure, such as a folder that may not
    // be searched, ends the save.
    bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Fail(error, "cannot write " + file.string() + ": " + Reason());
    if (exists && !S_ISREG(old.st_mode)) return Fail(error, NotRegularFile(file));

    // A fresh name that nothing else can have put there (not a link planted beside the target).
    std::string temp = target.string() + ".XXXXXX";
    // mkstemp writes the chosen name into temp, which the unlink and rename below use. The file
    // has to stand in the target's folder, because rename does not work across file systems.
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.Get() < 0) return Fail(error, "cannot write " + file.string() + ": " + Reason());
    // mkstemp makes the file readable and writable by its owner alone, so the mode is worked out
    // here and set once the contents are written.
    mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
    std::string refused, reason;
    const auto put = [&](std::string_view piece) {
        // The first failure sticks: later pieces are refused without a write, and its reason is
        // kept.
        if (!reason.empty()) return false;
        if (!WriteAll(fd.Get(), piece)) reason = Reason();
        return reason.empty();
    };
    const bool whole = write(put, &refused);
    // The writer gave up by itself, so its own words are the error. If a piece failed to be
    // written, reason is set and the save ends further down, even when the writer answered true.
    if (!whole && reason.empty()) {
        ::unlink(temp.c_str());
        return Fail(error, refused);
    }
    if (reason.empty() && ::fchmod(fd.Get(), mode) != 0) reason = Reason();
    // Closes in any case, but a failing close gives the reason only when nothing failed earlier.
    if (!fd.Close() && reason.empty()) reason = Reason();
    if (!reason.empty()) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + file.string() + ": " + reason);
    }
    // The old contents go only once the new ones are whole.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Taken before the unlink, which may set errno anew.
        reason = Reason();
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + file.string() + ": " + reason);
    }
    return true;
}

// Copies the bytes and the permission bits, answering 1 or 0 with no reason. A link at the source
// is followed; a link at the target is itself replaced by the new file.
bool16 FileUtils::CopyFile(const IDFile& source, const IDFile& target) {
    const fs::path& to = target.GetPath();
    if (to.empty()) return 0;
    Descriptor in(::open(source.GetPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat from {};
    if (in.Get() < 0 || ::fstat(in.Get(), &from) != 0 || !S_ISREG(from.st_mode)) return 0;
    struct stat there {};
    // A folder at the target is refused before any temporary file is made.
    if (::lstat(to.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return 0;
    // A fresh name that nothing else can have put there: no link beside the target is followed.
    std::string temp = to.string() + ".XXXXXX";
    Descriptor out(::mkstemp(temp.data()));
    if (out.Get() < 0) return 0;
    // copied carries the outcome through to the rename: a failed chmod skips the loop, and a
    // failed write ends it.
    bool copied = ::fchmod(out.Get(), from.st_mode & 0777) == 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // 0 is the end of the source and means success; a negative count is a read error.
            copied = n == 0;
            break;
        }
        copied = WriteAll(out.Get(), std::string_view(buffer, size_t(n)));
    }
    // The old file goes only once the copy is whole.
    if (!out.Close() || !copied || ::rename(temp.c_str(), to.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    return 1;
}
