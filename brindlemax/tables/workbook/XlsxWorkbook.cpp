/*
 * Opens an .xlsx archive and reduces it to the little that is asked of it later. The file is read
 * into memory under a size cap and handed to libzip, then ReadEntries goes through the entries by
 * index and InflateEntry unpacks each one in chunks, testing the limits as bytes arrive. An
 * entry's bytes go to a string, to a row probe or nowhere, but they are inflated and checked in
 * all three cases. The first error ends the run, and the caller then gets a workbook holding that
 * error and no parts.
 */
#include "brindlemax/tables/workbook/XlsxWorkbook.h"

#include "brindlemax/tables/workbook/SheetRowProbe.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace bm::tables {

namespace {

constexpr std::string_view kWorksheetPrefix = "xl/worksheets/sheet";
constexpr std::string_view kWorksheetSuffix = ".xml";
// Limits are tested after each chunk, so a read passes a cap by at most this much before it stops.
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

struct ArchiveCloser {
    // Closes the archive without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Starts from a fresh workbook, so parts gathered before the error do not reach the caller.
XlsxWorkbook Failed(XlsxError error) {
    XlsxWorkbook workbook;
    workbook.error = error;
    return workbook;
}

// What stands between prefix and suffix is not checked, so the match does not depend on a number
// being there.
bool IsWorksheetPart(std::string_view name) {
    return name.starts_with(kWorksheetPrefix) && name.ends_with(kWorksheetSuffix);
}

// Where the bytes of one entry go: kept whole, probed for a row, or dropped.
struct EntrySink {
    std::string* kept = nullptr;
    SheetRowProbe* probe = nullptr;
};

// Inflates one entry, checking each chunk against the limits as it arrives.
XlsxError InflateEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const XlsxLimits& limits,
                       std::uint64_t& total, std::vector<char>& buffer, EntrySink sink) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return XlsxError::Damaged;
    // An unknown stored size becomes 0 and is divided as 1 below, so such an entry fails the
    // default ratio once it is past the floor.
    const std::uint64_t stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    std::uint64_t inflated = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (got < 0) return XlsxError::Damaged;
        if (got == 0) break;
        const auto n = static_cast<std::uint64_t>(got);
        inflated += n;
        // Shared by all entries of the archive through the reference, unlike `inflated`, which
        // starts anew for each.
        total += n;
        if (inflated > limits.maxEntryBytes) return XlsxError::EntryTooLarge;
        if (total > limits.maxTotalBytes) return XlsxError::TotalTooLarge;
        // With the defaults, 2 MiB out of 10,000 stored bytes gives 209 and is refused. The
        // division drops the fraction, so 200.9 still passes.
        if (inflated > limits.ratioFloorBytes && inflated / std::max<std::uint64_t>(stored, 1) > limits.maxRatio)
            return XlsxError::RatioTooHigh;
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        if (sink.kept) {
            // Tested before appending, so the kept string never grows past the cap.
            if (sink.kept->size() + n > limits.maxPartBytes) return XlsxError::PartTooLarge;
            sink.kept->append(chunk);
        }
        // Once the probe has its answer it is fed no more, but the loop goes on so that size,
        // ratio and checksum cover the whole entry.
        if (sink.probe && !sink.probe->Decided()) sink.probe->Feed(chunk);
    }
    // A checksum mismatch shows at the end of the data: in the last read or here.
    if (zip_fclose(entry.release()) != 0) return XlsxError::Damaged;
    if ((stat.valid & ZIP_STAT_SIZE) && inflated != stat.size) return XlsxError::SizeMismatch;
    return XlsxError::None;
}

XlsxError ReadEntries(zip_t* archive, const XlsxLimits& limits, XlsxWorkbook& workbook) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Covers libzip's -1 as well as an empty archive, and makes the unsigned casts below valid.
    if (count <= 0) return XlsxError::NoEntries;
    if (static_cast<std::uint64_t>(count) > limits.maxEntries) return XlsxError::TooManyEntries;
    std::unordered_set<std::string> seen;
    std::vector<char> buffer(kChunkBytes);
    std::uint64_t total = 0;
    // By index, so that every entry is read once, whatever its name.
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw names come back as the stored bytes, without conversion, so the duplicate test and
        // the part comparisons work on exactly what the package holds.
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return XlsxError::Damaged;
        std::string name = stat.name;
        // Two entries of one name would leave it open which one is the part.
        if (!seen.insert(name).second) return XlsxError::DuplicateName;
        // A field of the stat record means something only when its valid bit is set; an entry that
        // states no compression method is refused as unsupported.
        const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        const bool knownMethod = (stat.valid & ZIP_STAT_COMP_METHOD) &&
                                 (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
        if (encrypted || !knownMethod) return XlsxError::Unsupported;

        // New for each entry, since the sink merely points at them.
        std::string kept;
        SheetRowProbe probe;
        EntrySink sink;
        if (name == kAppPropertiesPart || name == kWorkbookPart)
            sink.kept = &kept;
        else if (IsWorksheetPart(name))
            sink.probe = &probe;
        if (const XlsxError error = InflateEntry(archive, i, stat, limits, total, buffer, sink);
            error != XlsxError::None)
            return error;
        // Reached only after the entry passed every check; the name is moved from here, so it must
        // not be used afterwards.
        if (sink.kept)
            workbook.entries.emplace(std::move(name), std::move(kept));
        else if (sink.probe && probe.HasRow())
            workbook.sheetsWithRows.insert(std::move(name));
    }
    return XlsxError::None;
}

}  // namespace

std::string WorksheetPartName(std::int32_t n) {
    return std::string(kWorksheetPrefix) + std::to_string(n) + std::string(kWorksheetSuffix);
}

XlsxWorkbook OpenXlsxWorkbookFromMemory(std::string_view bytes, const XlsxLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) return Failed(XlsxError::FileTooLarge);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the buffer with the caller and libzip does not copy it, so `bytes` must outlive
    // the archive, which closes when this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr);
    zip_error_fini(&zipError);
    if (!archive) {
        // An opened archive owns its source; after a failed open it still belongs to us.
        if (source) zip_source_free(source);
        return Failed(XlsxError::NotZip);
    }
    XlsxWorkbook workbook;
    workbook.error = ReadEntries(archive.get(), limits, workbook);
    if (workbook.error != XlsxError::None) return Failed(workbook.error);
    workbook.valid = true;
    return workbook;
}

XlsxWorkbook OpenXlsxWorkbook(const std::filesystem::path& file, const XlsxLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Spares reading a file already known to be too large. When the size cannot be had, the cap in
    // the loop does the work.
    if (!ec && size > limits.maxFileBytes) return Failed(XlsxError::FileTooLarge);
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failed(XlsxError::FileUnreadable);
    // Read with a cap rather than trusting the size: the file may grow.
    std::string bytes;
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    std::vector<char> buffer(kChunkBytes);
    // The last read comes up short and fails, yet its bytes count: 150,000 bytes arrive as 65,536,
    // 65,536 and 18,928.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limits.maxFileBytes) return Failed(XlsxError::FileTooLarge);
    }
    // Reaching the end sets the eof and fail bits but not this one, which stands for a real read
    // error.
    if (in.bad()) return Failed(XlsxError::FileUnreadable);
    return OpenXlsxWorkbookFromMemory(std::string_view(bytes), limits);
}

}  // namespace bm::tables
