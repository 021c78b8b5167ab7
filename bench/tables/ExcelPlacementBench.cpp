// Placing a sheet of 2,000 and one of 20,000 rows by 10 columns from the
// table dialog's import, end to end: the sheet name set by script, the host's
// import of the sheet into a new frame, the merge into the selected frame's
// story. The table limits are raised for it. Printed: microseconds per cell at
// both sizes and their ratio (at most 1.5). Then workbooks of 500 and of
// 3,000 one-cell sheets: microseconds per sheet and their ratio (at most 1.5:
// the workbook is read once, not once per sheet). Then a 100 x 100 grid whose
// every cell is one shared string of 1,000,000 characters, refused by the
// text limit (seconds, and the peak resident size in MB; the string is kept
// once), and the same grid of a 419-character string, just within the limit.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/tables/excel/ExcelPlacement.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/selection/ISelection.h"
#include "host/tables/detail/Tables.h"
#include "tests/support/LinkedPlugIn.h"

namespace {

constexpr int32_t kColumns = 10;

void Add(zip_t* archive, const std::string& name, const std::string& data) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error(name);
}

constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// A workbook by Excel of these sheets ("S1", "S2", ... their parts' XML) and
// shared strings.
std::filesystem::path WriteBook(const std::string& tag, const std::vector<std::string>& sheets,
                                const std::vector<std::string>& shared) {
    const auto path =
        std::filesystem::temp_directory_path() / ("bm_place_" + std::to_string(::getpid()) + "_" + tag + ".xlsx");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    // The archive reads the buffers when it closes.
    std::vector<std::string> keep;
    keep.push_back(std::string(kHead) + "<Properties><Application>Microsoft Excel</Application></Properties>");
    Add(archive, "docProps/app.xml", keep.back());
    std::string book = std::string(kHead) + "<workbook><sheets>";
    for (size_t n = 1; n <= sheets.size(); ++n)
        book += "<sheet name=\"S" + std::to_string(n) + "\" sheetId=\"" + std::to_string(n) + "\"/>";
    keep.push_back(book + "</sheets></workbook>");
    Add(archive, "xl/workbook.xml", keep.back());
    for (size_t n = 1; n <= sheets.size(); ++n)
        Add(archive, "xl/worksheets/sheet" + std::to_string(n) + ".xml", sheets[n - 1]);
    std::string strings = std::string(kHead) + "<sst>";
    for (const std::string& s : shared) strings += "<si><t>" + s + "</t></si>";
    keep.push_back(strings + "</sst>");
    if (!shared.empty()) Add(archive, "xl/sharedStrings.xml", keep.back());
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    return path;
}

std::string SheetXml(const std::string& rows) {
    return std::string(kHead) + "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A workbook of one sheet, rows x 10: a shared string in the first column,
// numbers in the others.
std::filesystem::path WriteWorkbook(int32_t rows) {
    std::string sheet;
    std::vector<std::string> strings;
    for (int32_t r = 1; r <= rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>" +
                 std::to_string(r - 1) + "</v></c>";
        strings.push_back("item " + std::to_string(r));
        for (int32_t c = 1; c < kColumns; ++c)
            sheet += std::string("<c r=\"") + char('A' + c) + std::to_string(r) + "\"><v>" + std::to_string(r * c) +
                     "</v></c>";
        sheet += "</row>";
    }
    return WriteBook(std::to_string(rows), {SheetXml(sheet)}, strings);
}

// CPU seconds of placing the sheets into a selected frame of a new document;
// false when the import failed.
bool Import(const std::filesystem::path& file, const K2Vector<WideString>& sheets, double& seconds) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                        {RectanglePath(PMRect(20, 20, 500, 700))});
    GetSelectionState()->SelectItems(UIDList(frame));
    ExcelWorkbookLists lists;
    lists.readable.push_back(WideString(file.string()));
    lists.sheets.push_back(sheets);
    bench::Stopwatch watch;
    const int32_t status = RunInCommandSequence([&] { return ImportExcelWorkbooks(lists); }, PMString("Table"));
    seconds = watch.CPU();
    std::filesystem::remove(file);
    GetDocumentList()->CloseDocument(document);
    return status == 0;
}

// Seconds per cell of placing the sheet.
double PerCell(int32_t rows) {
    const std::filesystem::path file = WriteWorkbook(rows);
    Tables::SetLimits({rows, kColumns, rows * kColumns});
    double seconds = 0;
    if (!Import(file, {WideString(u"S1")}, seconds)) throw std::runtime_error("the sheet was not placed");
    return seconds / (double(rows) * kColumns);
}

// Seconds per sheet of placing a workbook of one-cell sheets.
double PerSheet(int32_t count) {
    std::vector<std::string> sheets;
    K2Vector<WideString> names;
    for (int32_t n = 1; n <= count; ++n) {
        sheets.push_back(SheetXml("<row><c><v>" + std::to_string(n) + "</v></c></row>"));
        names.push_back(WideString("S" + std::to_string(n)));
    }
    double seconds = 0;
    if (!Import(WriteBook("sheets" + std::to_string(count), sheets, {}), names, seconds))
        throw std::runtime_error("the sheets were not placed");
    return seconds / count;
}

// A 100 x 100 grid whose cells are all one shared string; the seconds of
// its import, and whether it was placed.
bool Grid(size_t length, double& seconds) {
    std::string rows;
    for (int r = 0; r < 100; ++r) {
        rows += "<row>";
        for (int c = 0; c < 100; ++c) rows += R"(<c t="s"><v>0</v></c>)";
        rows += "</row>";
    }
    return Import(WriteBook("grid", {SheetXml(rows)}, {std::string(length, 'x')}), {WideString(u"S1")}, seconds);
}

// The process's peak resident size so far, in MB.
double PeakMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The cost per unit at a small and a large size, and their ratio.
void Scaling(benchmark::State& state, double (*perUnit)(int32_t), int32_t small, int32_t large, const char* smallName,
             const char* largeName, const char* ratioName) {
    Host host;
    RegisterLinkedImplementations(host);
    double few = 0, many = 0;
    for (auto _ : state) {
        few = perUnit(small);
        many = perUnit(large);
    }
    state.counters[smallName] = few * 1e6;
    state.counters[largeName] = many * 1e6;
    state.counters[ratioName] = bench::Ratio(many, few);
}

void BM_PlaceSheet(benchmark::State& state) {
    Scaling(state, PerCell, 2'000, 20'000, "us_per_cell_20k", "us_per_cell_200k", "ratio_200k_over_20k");
}
BENCHMARK(BM_PlaceSheet)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlaceManySheets(benchmark::State& state) {
    Scaling(state, PerSheet, 500, 3'000, "us_per_sheet_500", "us_per_sheet_3000", "ratio_3000_over_500");
}
BENCHMARK(BM_PlaceManySheets)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlaceRepeatedSharedString(benchmark::State& state) {
    Host host;
    RegisterLinkedImplementations(host);
    double refused = 0, within = 0;
    const double before = PeakMB();
    bool placedHuge = true, placedWithin = false;
    for (auto _ : state) {
        placedHuge = Grid(1'000'000, refused);
        placedWithin = Grid(419, within);
    }
    if (placedHuge || !placedWithin) throw std::runtime_error("the text limit did not hold");
    state.counters["s_refused_1M_x_10000"] = refused;
    state.counters["s_placed_419_x_10000"] = within;
    state.counters["peak_MB_growth"] = PeakMB() - before;
}
BENCHMARK(BM_PlaceRepeatedSharedString)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
