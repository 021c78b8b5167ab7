/*
 * Opens a workbook package from a file or from memory and hands out its parts under size, ratio
 * and checksum limits. Both ways of opening end in Open, which checks the whole directory before
 * anything is inflated, keeps three small parts as strings in the workbook and attaches the
 * archive for later reads. Probing a sheet for a row and streaming a part go back to that archive,
 * and each read runs through XlsxArchive::Stream, where the limits on inflated data are enforced.
 * The archive also holds what outlasts one read: the total inflated so far, the probes' answers
 * and the first error, which stops later streaming.
 */
#include "xlsx/XlsxWorkbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "xlsx/SheetRowProbe.h"
#include "xlsx/XmlStream.h"

namespace xlsx {

namespace {

constexpr std::string_view kWorksheetPrefix = "xl/worksheets/sheet";
constexpr std::string_view kWorksheetSuffix = ".xml";
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
// A probe inflates in small steps: the first row of a sheet usually comes
// within a few KiB, and nothing past the deciding step is inflated.
constexpr std::size_t kProbeChunkBytes = std::size_t{1} << 10;

// Discarding closes the archive without writing anything back, and releases the source it reads
// from.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
// inflateEnd frees what zlib allocated, delete the z_stream itself. Stream hands over an inflater
// only after inflateInit2 succeeded, so this does not meet an uninitialised one.
struct InflateEnder {
    void operator()(z_stream* stream) const {
        inflateEnd(stream);
        delete stream;
    }
};

// What the directory says of one entry.
struct EntryRecord {
    // The position in the directory, by which Stream opens the entry. Size and checksum are what
    // the directory declares; Stream holds the real data against them.
    zip_uint64_t index = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool stored = false;
};

// What tells one file from another, and a file from itself changed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // The change time is compared too, because a program can set the modification time back after
    // rewriting a file.
    timespec modified{}, changed{};
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// No archive is attached, so StreamPart on such a workbook returns this error at once.
XlsxWorkbook Failed(XlsxError error) {
    XlsxWorkbook workbook;
    workbook.error = error;
    return workbook;
}

}  // namespace

// The open archive behind a workbook, changed by reads even through a const workbook. The
// inflater, buffers and running total are shared without a lock, so reads of one archive must not
// overlap, and a sink must not start another read of it.
class XlsxArchive {
public:
    // Takes the archive over; `bytes` holds the data of an archive in memory.
    XlsxArchive(zip_t* archive, std::vector<char> bytes, std::uint64_t fileBytes, const XlsxLimits& limits)
        : fBytes(std::move(bytes)), fArchive(archive), fLimits(limits) {
        // What all reads together may inflate: the file size times the ratio, held at UINT64_MAX
        // instead of wrapping, and raised to the floor so that tiny files still open. With a ratio
        // of 100 and a floor of 1 MiB, a 1,000-byte file gets 1,048,576 bytes, not 100,000.
        // maxRatio must not be 0, as it divides here.
        const std::uint64_t byFile =
            std::max(fileBytes > UINT64_MAX / limits.maxRatio ? UINT64_MAX : fileBytes * limits.maxRatio,
                     limits.ratioFloorBytes);
        fTotalLimit = std::min(limits.maxTotalBytes, byFile);
    }

    // Checks every record of the directory; nothing is inflated.
    XlsxError ReadDirectory();

    // Streams an entry through `sink` until the sink has enough (returns
    // false) or the entry ends; `ended` tells which. At the end the size and
    // checksum are checked.
    XlsxError Stream(const EntryRecord& entry, std::size_t step, const std::function<bool(std::string_view)>& sink,
                     bool& ended);

    // The whole entry, or why not; an absent entry gives an empty optional.
    XlsxError ReadWhole(std::string_view name, std::optional<std::string>& bytes);

    // The match is exact, letter case included. The pointer stays good for the archive's life,
    // since the map is filled only by ReadDirectory.
    const EntryRecord* Find(std::string_view name) const {
        const auto it = fRecords.find(std::string(name));
        return it == fRecords.end() ? nullptr : &it->second;
    }
    const XlsxLimits& Limits() const { return fLimits; }
    XlsxError Error() const { return fError; }
    const std::string& ErrorPart() const { return fErrorPart; }
    // The first error stays, with its part; later ones are dropped. None is ignored, so callers
    // can pass on any result unchecked.
    void Fail(XlsxError error, std::string_view part) {
        if (fError != XlsxError::None || error == XlsxError::None) return;
        fError = error;
        fErrorPart = part;
    }
    // Answers already given, by part name.
    std::unordered_map<std::string, bool>& Probed() { return fProbed; }
    // The file read from; none for bytes in memory.
    std::optional<FileIdentity> identity;

private:
    std::vector<char> fBytes;  // declared first: the archive reads from it until it is closed
    std::unique_ptr<zip_t, ArchiveCloser> fArchive;
    XlsxLimits fLimits;
    std::uint64_t fTotalLimit = 0;
    // Grows over the archive's whole life: a part read twice counts twice.
    std::uint64_t fTotal = 0;
    std::unordered_map<std::string, EntryRecord> fRecords;
    std::unordered_map<std::string, bool> fProbed;
    XlsxError fError = XlsxError::None;
    std::string fErrorPart;
    std::unique_ptr<z_stream, InflateEnder> fInflater;
    std::vector<unsigned char> fIn, fOut;
};

// Fills fRecords or refuses the archive as a whole: one encrypted or unsupported entry is enough,
// even if no reader would ask for it.
XlsxError XlsxArchive::ReadDirectory() {
    const zip_int64_t count = zip_get_num_entries(fArchive.get(), 0);
    if (count <= 0) return XlsxError::NoEntries;
    // Checked before the reserve, so that the entry limit also bounds the memory taken here.
    if (static_cast<std::uint64_t>(count) > fLimits.maxEntries) return XlsxError::TooManyEntries;
    fRecords.reserve(static_cast<std::size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw names are the bytes as stored, without a guess at their encoding, and part names are
        // compared with those bytes.
        if (zip_stat_index(fArchive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return XlsxError::Damaged;
        const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        const bool knownMethod = (stat.valid & ZIP_STAT_COMP_METHOD) &&
                                 (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
        if (encrypted || !knownMethod) return XlsxError::Unsupported;
        // Stream cannot verify an entry without a declared size and checksum.
        if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_CRC)) return XlsxError::Damaged;
        // Two entries of one name would leave it open which one is the part.
        const EntryRecord record{i, stat.size, stat.crc, stat.comp_method == ZIP_CM_STORE};
        if (!fRecords.emplace(stat.name, record).second) return XlsxError::DuplicateName;
    }
    return XlsxError::None;
}

// Each round refills the input if needed, produces at most `step` bytes, checks the limits and
// only then calls the sink. Chunks point into a shared buffer that the next round overwrites. They
// are passed on before the checksum is known, so what a sink gathered counts only if None is
// returned with `ended` set.
XlsxError XlsxArchive::Stream(const EntryRecord& entry, std::size_t step,
                              const std::function<bool(std::string_view)>& sink, bool& ended) {
    ended = false;
    // The compressed bytes, inflated here, so that the ratio is checked
    // against what was consumed so far rather than the entry's whole size.
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(fArchive.get(), entry.index, ZIP_FL_COMPRESSED));
    if (!file) return XlsxError::Damaged;
    // One inflater and one pair of buffers serve every entry read.
    if (!entry.stored) {
        // The negative window size means raw deflate, which is how zip stores it, without a zlib
        // header. The reset in the other branch also sets total_in back to 0, which the ratio
        // check below relies on.
        if (!fInflater) {
            auto inflater = std::make_unique<z_stream>();
            if (inflateInit2(inflater.get(), -MAX_WBITS) != Z_OK) return XlsxError::Damaged;
            fInflater.reset(inflater.release());
        } else if (inflateReset(fInflater.get()) != Z_OK) {
            return XlsxError::Damaged;
        }
    }
    z_stream scratch{};
    z_stream& zs = entry.stored ? scratch : *fInflater;
    // An earlier read that its sink stopped can leave unused input behind. Without this line the
    // first round would skip the read and inflate bytes of the other entry.
    zs.avail_in = 0;
    if (fIn.size() < step) fIn.resize(step);
    if (fOut.size() < step) fOut.resize(step);
    unsigned char* const in = fIn.data();
    unsigned char* const out = fOut.data();
    std::uint64_t consumed = 0, produced = 0;
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    bool inputEnded = false;
    for (;;) {
        // One piece of deflated input may yield many pieces of output, so it is refilled only once
        // used up. A stored entry is copied whole each round and needs new input every time.
        if (entry.stored || zs.avail_in == 0) {
            const zip_int64_t got = zip_fread(file.get(), in, step);
            if (got < 0) return XlsxError::Damaged;
            inputEnded = got == 0;
            consumed += static_cast<std::uint64_t>(got);
            zs.next_in = in;
            zs.avail_in = static_cast<uInt>(got);
        }
        std::size_t n = 0;
        bool streamEnd = false;
        if (entry.stored) {
            n = zs.avail_in;
            std::copy_n(in, n, out);
            zs.avail_in = 0;
            // A stored entry ends with the read that returns nothing, so its last chunk is empty.
            streamEnd = inputEnded;
        } else {
            zs.next_out = out;
            zs.avail_out = static_cast<uInt>(step);
            // Z_BUF_ERROR means no progress was possible. That is harmless while input can still
            // come, and a truncated entry once it has ended.
            const int status = inflate(&zs, Z_NO_FLUSH);
            n = step - zs.avail_out;
            if (status == Z_STREAM_END) {
                streamEnd = true;
            } else if (status == Z_BUF_ERROR && inputEnded) {
                return XlsxError::Damaged;  // the data ends before the stream does
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                return XlsxError::Damaged;
            }
        }
        produced += n;
        fTotal += n;
        // These checks come before the sink sees the chunk. An entry declared as 1,000 bytes that
        // inflates to 1,024 in the first round is refused with nothing passed on.
        if (produced > entry.size) return XlsxError::SizeMismatch;
        if (produced > fLimits.maxEntryBytes) return XlsxError::EntryTooLarge;
        if (fTotal > fTotalLimit) return XlsxError::TotalTooLarge;
        const std::uint64_t used = entry.stored ? consumed : zs.total_in;
        // Below the floor any ratio passes, since short repetitive data compresses very well. The
        // division drops the remainder: with a maxRatio of 100, 2,050,000 bytes from 20,400 give
        // 100 and pass, while 2,060,400 give 101 and fail.
        if (produced > fLimits.ratioFloorBytes && produced / std::max<std::uint64_t>(used, 1) > fLimits.maxRatio)
            return XlsxError::RatioTooHigh;
        const std::string_view chunk(reinterpret_cast<const char*>(out), n);
        crc = static_cast<std::uint32_t>(crc32(crc, out, static_cast<uInt>(n)));
        if (streamEnd) {
            if (produced != entry.size) return XlsxError::SizeMismatch;
            if (crc != entry.crc) return XlsxError::Damaged;
            ended = true;
            // The sink's answer no longer matters here, and the chunk may be empty.
            sink(chunk);
            return XlsxError::None;
        }
        // A round may consume input without producing output, and the sink is not called for that.
        // When the sink stops the read, the result is None with `ended` false, and size and
        // checksum stay unchecked.
        if (n > 0 && !sink(chunk)) return XlsxError::None;
    }
}

XlsxError XlsxArchive::ReadWhole(std::string_view name, std::optional<std::string>& bytes) {
    bytes.reset();
    const EntryRecord* entry = Find(name);
    if (!entry) return XlsxError::None;
    // The declared size is tested first, so the reserve below is bounded; Stream then refuses data
    // beyond that size.
    if (entry->size > std::min(fLimits.maxPartBytes, fLimits.maxKeptPartBytes)) return XlsxError::PartTooLarge;
    std::string whole;
    whole.reserve(static_cast<std::size_t>(entry->size));
    bool ended = false;
    const XlsxError error = Stream(
        *entry, kChunkBytes,
        [&](std::string_view chunk) {
            whole.append(chunk);
            return true;
        },
        ended);
    if (error != XlsxError::None) return error;
    bytes = std::move(whole);
    return XlsxError::None;
}

namespace {

// Owns `zip` from the first line on, so each early return closes it. A kept part that is absent is
// simply left out of the entries, while one that cannot be read fails the opening.
XlsxWorkbook Open(zip_t* zip, std::vector<char> bytes, std::uint64_t fileBytes, const XlsxLimits& limits,
                  std::optional<FileIdentity> identity = std::nullopt) {
    auto archive = std::make_shared<XlsxArchive>(zip, std::move(bytes), fileBytes, limits);
    archive->identity = identity;
    if (const XlsxError error = archive->ReadDirectory(); error != XlsxError::None) return Failed(error);
    XlsxWorkbook workbook;
    for (const std::string_view part : {kAppPropertiesPart, kWorkbookPart, kWorkbookRelationshipsPart}) {
        std::optional<std::string> whole;
        if (const XlsxError error = archive->ReadWhole(part, whole); error != XlsxError::None) return Failed(error);
        if (whole) workbook.entries.emplace(part, std::move(*whole));
    }
    workbook.valid = true;
    workbook.error = XlsxError::None;
    workbook.archive = std::move(archive);
    return workbook;
}

}  // namespace

std::string WorksheetPartName(std::int32_t n) {
    return std::string(kWorksheetPrefix) + std::to_string(n) + std::string(kWorksheetSuffix);
}

XlsxWorkbook OpenXlsxWorkbookFromMemory(std::string_view bytes, const XlsxLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) return Failed(XlsxError::FileTooLarge);
    // The archive reads from this copy later on, so the caller's bytes may go after the call.
    // Moving the vector into the archive keeps its storage, and with it the pointer given to the
    // source.
    std::vector<char> copy(bytes.begin(), bytes.end());
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(copy.data(), copy.size(), 0, &zipError);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    zip_error_fini(&zipError);
    if (!zip) {
        // A successful open takes the source over; after a failed one it is still ours to free.
        if (source) zip_source_free(source);
        return Failed(XlsxError::NotZip);
    }
    return Open(zip, std::move(copy), bytes.size(), limits);
}

XlsxWorkbook OpenXlsxWorkbook(const std::filesystem::path& file, const XlsxLimits& limits) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return Failed(XlsxError::FileUnreadable);
    if (!std::filesystem::is_regular_file(status)) return Failed(XlsxError::NotRegularFile);
    // Opened without waiting, and checked again once open: a name swapped for
    // a pipe in between must not block the read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(XlsxError::FileUnreadable);
    struct stat st;
    // Non-blocking mode served only the open; it is taken off once the descriptor is known to be a
    // regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return Failed(XlsxError::NotRegularFile);
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size > limits.maxFileBytes) {
        ::close(fd);
        return Failed(XlsxError::FileTooLarge);
    }
    // From here the stream owns the descriptor, and once the source exists it owns the stream.
    // Each failure below therefore releases just the outermost owner.
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        return Failed(XlsxError::FileUnreadable);
    }
    // Read in place: the directory, then only the parts asked for. The
    // length is fixed now, so a file that grows is read no further. The
    // archive keeps the file open until it goes.
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_filep_create(stream, 0, static_cast<zip_int64_t>(size), &zipError);
    if (!source) {
        zip_error_fini(&zipError);
        std::fclose(stream);
        return Failed(XlsxError::FileUnreadable);
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    const int code = zip_error_code_zip(&zipError);
    zip_error_fini(&zipError);
    if (!zip) {
        zip_source_free(source);
        return Failed(code == ZIP_ER_OPEN || code == ZIP_ER_READ ? XlsxError::FileUnreadable : XlsxError::NotZip);
    }
    // The identity comes from the open descriptor, so it describes the file being read even if the
    // name now leads elsewhere.
    return Open(zip, {}, size, limits, IdentityOf(st));
}

// False for a workbook read from memory, which has no identity, and for a file that is gone. As
// the change time counts, a mere change of permissions also makes the file a different one.
bool IsSameFile(const XlsxWorkbook& workbook, const std::filesystem::path& file) {
    const XlsxArchive* archive = workbook.archive.get();
    struct stat st;
    return workbook.valid && archive && archive->identity && ::stat(file.c_str(), &st) == 0 &&
           IdentityOf(st) == *archive->identity;
}

// Answers are remembered per part, so asking again inflates nothing.
bool SheetPartHasRow(const XlsxWorkbook& workbook, const std::string& part) {
    XlsxArchive* archive = workbook.archive.get();
    if (!workbook.valid || !archive) return false;
    if (const auto known = archive->Probed().find(part); known != archive->Probed().end()) return known->second;
    const EntryRecord* entry = archive->Find(part);
    if (!entry) return false;
    SheetRowProbe probe;
    const std::uint64_t budget = archive->Limits().maxProbeBytes;
    std::uint64_t fed = 0;
    // Both flags are needed: the last chunk may end the entry and still reach past the budget.
    // With a budget of 1,500, chunks of 1,024 are fed as 1,024 and 476 bytes, and `cut` records
    // that the rest went unseen.
    bool ended = false, cut = false;
    const XlsxError error = archive->Stream(
        *entry, kProbeChunkBytes,
        [&](std::string_view chunk) {
            // No byte past the budget is looked at.
            cut = cut || chunk.size() > budget - fed;
            chunk = chunk.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), budget - fed)));
            probe.Feed(chunk);
            fed += chunk.size();
            return !probe.Decided() && fed < budget;
        },
        ended);
    // A failed read answers false, and its error is kept in the archive for ReadError to tell it
    // from an empty sheet. That answer is remembered as well.
    bool hasRow = false;
    if (error != XlsxError::None)
        archive->Fail(error, part);
    else if (probe.Decided())
        hasRow = probe.HasRow();
    else
        hasRow = cut || !ended;  // still undecided after the budget: taken as holding rows
    archive->Probed().emplace(part, hasRow);
    return hasRow;
}

// An absent part returns None with `found` false. A sink that stops early also gives None, with
// `found` true.
XlsxError StreamPart(const XlsxWorkbook& workbook, const std::string& part,
                     const std::function<bool(std::string_view)>& sink, bool& found) {
    found = false;
    XlsxArchive* archive = workbook.archive.get();
    if (!workbook.valid || !archive) return workbook.error;
    // A failure recorded earlier, even by a probe of another part, is returned again without
    // reading.
    if (archive->Error() != XlsxError::None) return archive->Error();
    const EntryRecord* entry = archive->Find(part);
    if (!entry) return XlsxError::None;
    found = true;
    XlsxError error = XlsxError::None;
    bool ended = false;
    if (entry->size > archive->Limits().maxPartBytes)
        error = XlsxError::PartTooLarge;
    else
        error = archive->Stream(*entry, kChunkBytes, sink, ended);
    archive->Fail(error, part);
    return error;
}

// The reason the opening failed, or else the first error a later read recorded.
XlsxError ReadError(const XlsxWorkbook& workbook) {
    if (!workbook.valid) return workbook.error;
    return workbook.archive ? workbook.archive->Error() : XlsxError::None;
}

std::string ReadErrorPart(const XlsxWorkbook& workbook) {
    return workbook.valid && workbook.archive ? workbook.archive->ErrorPart() : std::string();
}

// Lets the parsers record a fault found in a part's content, such as nesting too deep, beside the
// archive's own errors.
void NoteReadError(const XlsxWorkbook& workbook, XlsxError error, const std::string& part) {
    if (workbook.valid && workbook.archive) workbook.archive->Fail(error, part);
}

namespace {

// Whole MiB are written short: 4,194,304 gives "4 MiB", 1,500,000 gives "1500000 bytes".
std::string Size(std::uint64_t bytes) {
    return bytes % (std::uint64_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                 : std::to_string(bytes) + " bytes";
}

}  // namespace

// Pass the limits the workbook was opened with, because the text quotes them and the error itself
// carries no numbers. None gives an empty string.
std::string XlsxErrorText(XlsxError error, const XlsxLimits& limits, const std::string& part) {
    using E = XlsxError;
    switch (error) {
    case E::None: break;
    case E::FileUnreadable: return "the file cannot be read";
    case E::FileTooLarge: return "a file larger than " + Size(limits.maxFileBytes);
    case E::NotRegularFile: return "not a regular file";
    case E::NotZip: return "not a zip archive";
    case E::NoEntries: return "an archive without entries";
    case E::TooManyEntries: return "more than " + std::to_string(limits.maxEntries) + " entries";
    case E::DuplicateName: return "two entries of one name";
    case E::Unsupported: return "an encrypted entry or an unknown compression";
    case E::Damaged: return "damaged archive data";
    case E::SizeMismatch: return "an entry of another size than the archive declares";
    case E::EntryTooLarge: return "an entry larger than " + Size(limits.maxEntryBytes);
    case E::TotalTooLarge: return "entries larger together than the archive limit";
    case E::RatioTooHigh: return "an entry compressed more than " + std::to_string(limits.maxRatio) + " to 1";
    case E::PartTooLarge:
        return "a part larger than " + Size(limits.maxPartBytes) + " (the workbook's own parts " +
               Size(limits.maxKeptPartBytes) + ")";
    case E::PartTooDeep:
        return "XML nested deeper than " + std::to_string(kMaxXmlDepth) + " elements in the part \"" + part + "\"";
    }
    return "";
}

}  // namespace xlsx
