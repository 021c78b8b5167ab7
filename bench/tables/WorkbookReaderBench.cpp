// Sheet names of 50-sheet workbooks of about 20, 40 and 200 MB, written to a
// temporary file when the benchmark starts. The reader inflates the workbook
// part, its relationships and each worksheet only up to its first row, so it
// should cost within 10 times of reading xl/workbook.xml alone with libzip,
// whatever the cell data weighs.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/tables/workbook/WorkbookReader.h"

namespace {

using namespace bm::tables;

// BM_SheetNames checks and the workbook text both depend on this count: ReadNames accepts a read
// only if it yields exactly this many names.
constexpr int kSheets = 50;
// The sheet markup repeats this width as literals, the T in "A1:T" and the 20 in "1:20", so the
// three must change together. Column letters are a single character counted from 'A', which holds
// up to 26 columns.
constexpr int kColumns = 20;

// One worksheet of random numbers, made as libzip reads it, so that no
// sheet is held whole in memory.
class SheetSource {
public:
    SheetSource(int rows, std::uint32_t seed) : fRows(rows), fRandom(seed) {}

    // libzip drives one sheet through this callback, with state being the SheetSource given to
    // zip_source_function. It opens the source, reads until a read returns 0, then closes it.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* self = static_cast<SheetSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN: self->Restart(); return 0;
        case ZIP_SOURCE_READ: return static_cast<zip_int64_t>(self->Read(static_cast<char*>(data), length));
        case ZIP_SOURCE_CLOSE: return 0;
        // zip_stat_init marks no field as valid, so libzip is told no size in advance; the length
        // of a sheet is known only once its last row has been made.
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
        // The object is made with new in WriteWorkbook and belongs to libzip from then on; this is
        // the one place that deletes it.
        case ZIP_SOURCE_FREE: delete self; return 0;
        // Seeking is not among the listed commands, since rows are made front to back and not
        // kept. The -1 ends the variable argument list.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return -1;
        }
    }

private:
    // Puts the source back before its first row, with the opening markup already pending, so Read
    // hands that out before it asks for any row.
    void Restart() {
        fRow = 0;
        fPending = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                   R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                   R"(<dimension ref="A1:T)" +
                   std::to_string(fRows) + R"("/><sheetData>)";
        fAt = 0;
        fEnded = false;
    }

    // Fills the buffer across row borders. With length 10 and 4 bytes pending, it copies 4, makes
    // the next row, copies 6 of it and leaves fAt at 6 for the next call. Fewer bytes than asked
    // come back only when the sheet runs out, and 0 after that.
    std::size_t Read(char* data, std::size_t length) {
        std::size_t written = 0;
        while (written < length) {
            if (fAt == fPending.size()) {
                // Checked only once the pending text is used up, so the closing tags set together
                // with fEnded still go out.
                if (fEnded) break;
                NextRow();
            }
            const std::size_t n = std::min(length - written, fPending.size() - fAt);
            std::copy_n(fPending.data() + fAt, n, data + written);
            fAt += n;
            written += n;
        }
        return written;
    }

    // Replaces the pending text, so it may be called only when all of it has been copied. After
    // the last row it supplies the closing tags instead; with 0 rows that happens on the first
    // call.
    void NextRow() {
        fPending.clear();
        fAt = 0;
        if (fRow == fRows) {
            fPending = "</sheetData></worksheet>";
            fEnded = true;
            return;
        }
        // Rows count from 1, so the increment comes first: the first row holds cells A1 to T1.
        const std::string row = std::to_string(++fRow);
        fPending += "<row r=\"" + row + "\" spans=\"1:20\">";
        std::uniform_int_distribution<int> value(0, 99999999);
        for (int c = 0; c < kColumns; ++c)
            fPending += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + row + "\"><v>" +
                        std::to_string(value(fRandom)) + "</v></c>";
        fPending += "</row>";
    }

    int fRows;
    int fRow = 0;
    std::mt19937 fRandom;
    // Holds one row or the opening or closing markup; fAt is the number of its bytes already
    // handed out and never exceeds its size.
    std::string fPending;
    std::size_t fAt = 0;
    bool fEnded = false;
};

// A workbook of 50 sheets of `rows` rows each, as Excel lays it out: the
// sheets named through the workbook's relationships.
std::filesystem::path WriteWorkbook(int rows) {
    // The process id and the row count keep files of parallel runs and of different sizes apart.
    const auto path = std::filesystem::temp_directory_path() /
                      ("bm_workbook_bench_" + std::to_string(::getpid()) + "_" + std::to_string(rows) + ".xlsx");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    std::vector<std::string> texts;
    // The sources made below point into these strings without copying them. Reserving room for all
    // three parts keeps push_back from moving the strings, which would leave earlier pointers
    // dangling.
    texts.reserve(3);
    std::string workbook =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string rels = "<Relationships>";
    for (int n = 1; n <= kSheets; ++n) {
        // The id joins the two parts: for n = 3, Sheet3 carries rId3, and the relationship rId3
        // leads to worksheets/sheet3.xml.
        const std::string id = "rId" + std::to_string(n);
        workbook += "<sheet name=\"Sheet" + std::to_string(n) + "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"" +
                    id + "\"/>";
        rels += "<Relationship Id=\"" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                std::to_string(n) + ".xml\"/>";
    }
    const std::pair<const char*, std::string> parts[] = {
        {"docProps/app.xml", "<Properties><Application>Microsoft Excel</Application></Properties>"},
        {"xl/workbook.xml", workbook + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"},
    };
    for (const auto& [name, text] : parts) {
        texts.push_back(text);
        zip_file_add(archive, name, zip_source_buffer(archive, texts.back().data(), texts.back().size(), 0), 0);
    }
    for (int n = 1; n <= kSheets; ++n) {
        // Each sheet gets a seed of its own, 2025 to 2074, so the sheets differ from one another
        // yet their seeds are the same in every run.
        zip_source_t* source = zip_source_function(archive, &SheetSource::Callback, new SheetSource(rows, 2024 + n));
        const zip_int64_t index = zip_file_add(archive, WorksheetPartName(n).c_str(), source, 0);
        // Level 1 is deflate's fastest, which keeps the writing of millions of cells short.
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
    }
    // The parts are read and compressed here, not when they are added, so texts must live until
    // this call returns.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    return path;
}

// Rows per sheet for about 20, 40 and 200 MB.
const std::filesystem::path& Workbook(int megabytes) {
    struct Files {
        std::map<int, std::filesystem::path> paths;
        ~Files() {
            for (const auto& [size, path] : paths) std::filesystem::remove(path);
        }
    };
    // Each size is written on first request and shared by the later benchmarks; the destructor
    // removes the files when the program exits. Map entries stay in place as others are added, so
    // returned references remain valid.
    static Files files;
    auto [it, added] = files.paths.try_emplace(megabytes);
    // 20, 40 and 200 give 2,200, 4,400 and 22,000 rows per sheet; the smallest workbook thus has
    // 50 x 2,200 x 20 = 2.2 million cells.
    if (added) it->second = WriteWorkbook(megabytes * 110);
    return it->second;
}

// Throws on a failed read or a wrong count, so that a reader that gives up early cannot pass for a
// fast one.
std::size_t ReadNames(const std::filesystem::path& path) {
    std::vector<std::u16string> names;
    if (!ReadExcelSheetNames(path, names) || names.size() != kSheets) throw std::runtime_error("unexpected answer");
    return names.size();
}

// The floor: xl/workbook.xml alone, read with libzip from the file.
std::size_t ReadWorkbookPartOnly(const std::filesystem::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    zip_file_t* file = zip_fopen(archive, "xl/workbook.xml", 0);
    char buffer[1 << 16];
    std::size_t total = 0;
    for (zip_int64_t got; (got = zip_fread(file, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(got);
    zip_fclose(file);
    zip_discard(archive);
    return total;
}

void BM_ReadExcelSheetNames(benchmark::State& state) {
    // Fetched before the timed loop, so writing the workbook is not counted.
    const auto& path = Workbook(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadNames(path));
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_WorkbookPartOnly(benchmark::State& state) {
    const auto& path = Workbook(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadWorkbookPartOnly(path));
}

// Both in one run: the reader over the floor (bound 10).
void BM_SheetNamesOverWorkbookPart(benchmark::State& state) {
    const auto& path = Workbook(static_cast<int>(state.range(0)));
    double names = 0, floor = 0;
    for (auto _ : state) {
        // Both sides repeat over the same file within one iteration, so the ratio compares
        // shortest runs taken under like conditions.
        names = bench::ShortestRun([&] { benchmark::DoNotOptimize(ReadNames(path)); }, 21);
        floor = bench::ShortestRun([&] { benchmark::DoNotOptimize(ReadWorkbookPartOnly(path)); }, 21);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["names_ms"] = names * 1e3;
    state.counters["workbook_part_ms"] = floor * 1e3;
    state.counters["ratio"] = names / floor;
}

BENCHMARK(BM_ReadExcelSheetNames)->Arg(20)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookPartOnly)->Arg(20)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);
// One iteration is enough, because the body already repeats each reading itself.
BENCHMARK(BM_SheetNamesOverWorkbookPart)->Arg(20)->Arg(40)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
