// Sheet names of a 50-sheet workbook of about 20 MB, built at start-up.
// The reader should cost little more than inflating the entries: the
// worksheet parts are only probed up to their first row.
#include "brindlemax/tables/workbook/WorkbookReader.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace bm::tables;

constexpr int kSheets = 50;
constexpr int kRowsPerSheet = 2200;
constexpr int kColumns = 20;

std::string SheetXml(std::mt19937& random) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                      R"(<dimension ref="A1:T2200"/><sheetData>)";
    std::uniform_int_distribution<int> value(0, 99999999);
    for (int r = 1; r <= kRowsPerSheet; ++r) {
        const std::string row = std::to_string(r);
        xml += "<row r=\"" + row + "\" spans=\"1:20\">";
        for (int c = 0; c < kColumns; ++c)
            xml += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + row + "\"><v>" +
                   std::to_string(value(random)) + "</v></c>";
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

std::string BuildWorkbook() {
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back("docProps/app.xml", "<Properties><Application>Microsoft Excel</Application></Properties>");
    std::string workbook = "<workbook><sheets>";
    for (int n = 1; n <= kSheets; ++n)
        workbook += "<sheet name=\"Sheet" + std::to_string(n) + "\" sheetId=\"" + std::to_string(n) + "\"/>";
    parts.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    std::mt19937 random(2024);
    for (int n = 1; n <= kSheets; ++n) parts.emplace_back(WorksheetPartName(n), SheetXml(random));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : parts) {
        const zip_int64_t index =
            zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data.data(), data.size(), 0), 0);
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    std::string bytes;
    zip_source_open(target);
    char buffer[1 << 16];
    for (zip_int64_t got; (got = zip_source_read(target, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

struct Workbook {
    std::string bytes = BuildWorkbook();
    std::string path = "/tmp/bm_workbook_bench_" + std::to_string(::getpid()) + ".xlsx";
    Workbook() {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~Workbook() { std::remove(path.c_str()); }
};

const Workbook& TheWorkbook() {
    static const Workbook workbook;
    return workbook;
}

void BM_ReadExcelSheetNames(benchmark::State& state) {
    const Workbook& workbook = TheWorkbook();
    std::vector<std::u16string> names;
    for (auto _ : state) {
        if (!ReadExcelSheetNames(workbook.path, names) || names.size() != kSheets)
            state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(names.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(workbook.bytes.size()));
    state.counters["file_MB"] = static_cast<double>(workbook.bytes.size()) / 1e6;
}

// Baseline: inflating every entry with libzip and nothing else.
void BM_InflateOnly(benchmark::State& state) {
    const Workbook& workbook = TheWorkbook();
    std::vector<char> buffer(std::size_t{64} << 10);
    for (auto _ : state) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(workbook.bytes.data(), workbook.bytes.size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        std::uint64_t total = 0;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
            for (zip_int64_t got; (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
                total += static_cast<std::uint64_t>(got);
            zip_fclose(entry);
        }
        zip_discard(archive);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(workbook.bytes.size()));
}

// The questions alone, on a workbook already open: independent of cell data.
void BM_GetSheetNamesOfOpenWorkbook(benchmark::State& state) {
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(TheWorkbook().bytes);
    for (auto _ : state) {
        const bool excel = IsExcelWorkbook(workbook);
        auto names = GetSheetNames(workbook);
        benchmark::DoNotOptimize(excel);
        benchmark::DoNotOptimize(names.data());
    }
}

BENCHMARK(BM_ReadExcelSheetNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetSheetNamesOfOpenWorkbook)->Unit(benchmark::kMicrosecond);

}  // namespace
