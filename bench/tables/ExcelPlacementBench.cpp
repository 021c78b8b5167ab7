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
// Then imports past what one import may place, and a part with a long
// comment.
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
#include "host/core/detail/HostLog.h"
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
// shared strings; with `sameSheets`, that many more sheets name the first
// sheet's part.
std::filesystem::path WriteBook(const std::string& tag, const std::vector<std::string>& sheets,
                                const std::vector<std::string>& shared, size_t sameSheets = 0) {
    const auto path =
        std::filesystem::temp_directory_path() / ("bm_place_" + std::to_string(::getpid()) + "_" + tag + ".xlsx");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    // The archive reads the buffers when it closes.
    std::vector<std::string> keep;
    keep.push_back(std::string(kHead) + "<Properties><Application>Microsoft Excel</Application></Properties>");
    Add(archive, "docProps/app.xml", keep.back());
    std::string book = std::string(kHead) + "<workbook xmlns:r=\"r\"><sheets>";
    std::string rels = std::string(kHead) + "<Relationships>";
    const size_t count = sheets.size() + sameSheets;
    for (size_t n = 1; n <= count; ++n) {
        const std::string id = std::to_string(n);
        book += "<sheet name=\"S" + id + "\" sheetId=\"" + id + "\" r:id=\"r" + id + "\"/>";
        rels += "<Relationship Id=\"r" + id + "\" Type=\"x/worksheet\" Target=\"worksheets/sheet" +
                std::to_string(n > sheets.size() ? 1 : n) + ".xml\"/>";
    }
    keep.push_back(book + "</sheets></workbook>");
    Add(archive, "xl/workbook.xml", keep.back());
    keep.push_back(rels + "</Relationships>");
    Add(archive, "xl/_rels/workbook.xml.rels", keep.back());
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

// Random letters: they deflate too little for the archive's ratio limit to
// stop them.
std::string Letters(size_t n) {
    std::string letters(n, 'a');
    uint32_t seed = 7;
    for (char& c : letters) c = char('a' + ((seed = seed * 1664525u + 1013904223u) >> 24) % 26);
    return letters;
}

// Whether the host's last word was that the import passed what one import
// may place.
bool RefusedAsAWhole() {
    const std::vector<std::string>& lines = hostlog::Lines();
    return !lines.empty() && lines.back().find("than one import may place") != std::string::npos;
}

// Imports meant to pass what one import may place, each refused as it
// would pass it: 200 sheets whose four cells repeat one shared string of
// 1 Mi characters (the fifth sheet passes the 16 Mi units of text), and
// 1,000 sheets naming one 100 x 100 part (the 101st passes the million
// cells). Printed: CPU seconds and the growth of the peak resident size in
// MB of each; the goal is under 10 s and 1,000 MB.
void BM_ImportBoundedAsAWhole(benchmark::State& state) {
    Host host;
    RegisterLinkedImplementations(host);
    const std::string four = SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>0</v></c>)"
                                      R"(<c r="C1" t="s"><v>0</v></c><c r="D1" t="s"><v>0</v></c></row>)");
    std::string grid;
    for (int r = 1; r <= 100; ++r) {
        grid += "<row>";
        for (int c = 1; c <= 100; ++c) grid += "<c><v>" + std::to_string(r) + "</v></c>";
        grid += "</row>";
    }
    auto names = [](int count) {
        K2Vector<WideString> all;
        for (int n = 1; n <= count; ++n) all.push_back(WideString("S" + std::to_string(n)));
        return all;
    };
    double text = 0, cells = 0, textMB = 0, cellsMB = 0;
    bool placed = false;
    int refusals = 0;
    for (auto _ : state) {
        double before = PeakMB();
        placed |= Import(WriteBook("text", std::vector<std::string>(200, four), {Letters(size_t(1) << 20)}), names(200),
                         text);
        textMB = PeakMB() - before;
        refusals += RefusedAsAWhole();
        before = PeakMB();
        placed |= Import(WriteBook("cells", {SheetXml(grid)}, {}, 999), names(1000), cells);
        cellsMB = PeakMB() - before;
        refusals += RefusedAsAWhole();
    }
    if (placed || refusals != 2) throw std::runtime_error("an import past the limits was not refused by them");
    state.counters["s_text_200_sheets"] = text;
    state.counters["MB_text_200_sheets"] = textMB;
    state.counters["s_cells_1000_sheets"] = cells;
    state.counters["MB_cells_1000_sheets"] = cellsMB;
}
BENCHMARK(BM_ImportBoundedAsAWhole)->Iterations(1)->Unit(benchmark::kSecond);

// A sheet part holding one long comment, named by two sheets: refused at
// the token limit, not scanned again for every piece inflated nor for the
// second sheet. Printed: CPU seconds for a comment of 8 and of 64 MiB (both
// refused after the first MiB; the goal is well under 10 s).
void BM_ImportLongComment(benchmark::State& state) {
    Host host;
    RegisterLinkedImplementations(host);
    double small = 0, large = 0;
    bool placed = false;
    for (auto _ : state) {
        for (auto [mib, seconds] : {std::pair<size_t, double*>{8, &small}, {64, &large}}) {
            const std::string part = std::string(kHead) + "<worksheet><sheetData><row><c><v>1</v></c></row>" +
                                     "</sheetData><!--" + Letters((mib << 20) - 200) + "--></worksheet>";
            placed |= Import(WriteBook("comment", {part}, {}, 1), {WideString(u"S1"), WideString(u"S2")}, *seconds);
        }
    }
    if (placed) throw std::runtime_error("a comment past the token limit was placed");
    state.counters["s_comment_8MiB"] = small;
    state.counters["s_comment_64MiB"] = large;
}
BENCHMARK(BM_ImportLongComment)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
