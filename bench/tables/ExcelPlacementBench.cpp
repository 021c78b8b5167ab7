// Placing a sheet of 2,000 and one of 20,000 rows by 10 columns from the
// table dialog's import, end to end: the sheet name set by script, the host's
// import of the sheet into a new frame, the merge into the selected frame's
// story. The table limits are raised for it. Printed: microseconds per cell at
// both sizes and their ratio (at most 1.5).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/BenchTiming.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/tables/excel/ExcelPlacement.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableModel.h"
#include "tests/support/LinkedPlugIn.h"

namespace {

constexpr int32_t kColumns = 10;

void Add(zip_t* archive, const char* name, const std::string& data) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error(name);
}

// A workbook of one sheet "S", rows x 10: a shared string in the first
// column, numbers in the others.
std::filesystem::path WriteWorkbook(int32_t rows) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("bm_place_" + std::to_string(::getpid()) + "_" + std::to_string(rows) + ".xlsx");
    std::string sheet = R"(<?xml version="1.0" encoding="UTF-8"?><worksheet><sheetData>)";
    std::string strings = R"(<?xml version="1.0" encoding="UTF-8"?><sst>)";
    for (int32_t r = 1; r <= rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>" +
                 std::to_string(r - 1) + "</v></c>";
        strings += "<si><t>item " + std::to_string(r) + "</t></si>";
        for (int32_t c = 1; c < kColumns; ++c)
            sheet += std::string("<c r=\"") + char('A' + c) + std::to_string(r) + "\"><v>" + std::to_string(r * c) +
                     "</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    strings += "</sst>";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    const std::string app = R"(<?xml version="1.0"?><Properties><Application>Microsoft Excel</Application></Properties>)";
    const std::string book = R"(<?xml version="1.0"?><workbook><sheets><sheet name="S" sheetId="1"/></sheets></workbook>)";
    Add(archive, "docProps/app.xml", app);
    Add(archive, "xl/workbook.xml", book);
    Add(archive, "xl/worksheets/sheet1.xml", sheet);
    Add(archive, "xl/sharedStrings.xml", strings);
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    return path;
}

// Seconds per cell of placing the sheet into a selected frame of a new document.
double PerCell(int32_t rows) {
    const std::filesystem::path file = WriteWorkbook(rows);
    Tables::SetLimits({rows, kColumns, rows * kColumns});
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                        {RectanglePath(PMRect(20, 20, 500, 700))});
    GetSelectionState()->SelectItems(UIDList(frame));
    ExcelWorkbookLists lists;
    lists.readable.push_back(WideString(file.string()));
    lists.sheets.push_back({WideString(u"S")});
    bench::Stopwatch watch;
    const int32_t status = RunInCommandSequence([&] { return ImportExcelWorkbooks(lists); }, PMString("Table"));
    const double seconds = watch.CPU();
    std::filesystem::remove(file);
    GetDocumentList()->CloseDocument(document);
    if (status != 0) throw std::runtime_error("the sheet was not placed");
    return seconds / (double(rows) * kColumns);
}

void BM_PlaceSheet(benchmark::State& state) {
    Host host;
    RegisterLinkedImplementations(host);
    double small = 0, large = 0;
    for (auto _ : state) {
        small = PerCell(2'000);
        large = PerCell(20'000);
    }
    state.counters["us_per_cell_20k"] = small * 1e6;
    state.counters["us_per_cell_200k"] = large * 1e6;
    state.counters["ratio_200k_over_20k"] = bench::Ratio(large, small);
}
BENCHMARK(BM_PlaceSheet)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
