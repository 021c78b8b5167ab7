// The table dialog's find tests over one table of 8 columns: 125 rows (1,000
// cells) and 1,250 rows (10,000 cells, the most a table may have). Each cell
// is searched on its own range, and each match is mapped back to its cell, so
// what one cell costs must not grow with the table. Printed: microseconds per
// cell at both sizes and their ratio (at most 1.5), for each test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bench/BenchTiming.h"
#include "bench/FrameStory.h"
#include "brindlemax/tables/dialog/TableOperations.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextModel.h"

namespace {

constexpr int32_t kColumns = 8;

// A table of rows x 8 cells, every cell holding a little text; every
// seventh holds an "x" among digits.
UIDRef MakeTable(IDocument* document, int32_t rows) {
    InterfacePtr<ITextModel> model = bench::NewFrameStory(document);
    const UIDRef table = Tables::InsertTable(GetUIDRef(model.get()), 0, rows, kColumns, 1, 1);
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    for (int32_t n = rows * kColumns; n-- > 0;) {
        const std::string text = n % 7 == 3 ? "12x" + std::to_string(n) : "cell " + std::to_string(n);
        model->DoInsert(cells->GetCellTextStart(grid->GetNthCellID(n)), TextScrap{WideString(text), {}, {}});
    }
    return table;
}

// Seconds per cell of one test over a new table of rows x 8 cells.
double PerCell(int32_t rows, const std::function<int32_t(const UIDRef&)>& test) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    const UIDRef table = MakeTable(document, rows);
    // The thread's CPU time, the best of three: other work on a shared machine does not count.
    double seconds = 1e300;
    for (int run = 0; run < 3; ++run) {
        bench::Stopwatch watch;
        benchmark::DoNotOptimize(test(table));
        seconds = std::min(seconds, watch.CPU());
    }
    GetDocumentList()->CloseDocument(document);
    return seconds / (rows * kColumns);
}

void Measure(benchmark::State& state, const std::function<int32_t(const UIDRef&)>& test) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = PerCell(125, test);
        large = PerCell(1'250, test);
    }
    state.counters["us_per_cell_1k"] = small * 1e6;
    state.counters["us_per_cell_10k"] = large * 1e6;
    state.counters["ratio_10k_over_1k"] = bench::Ratio(large, small);
}

const CellSearch kAnyText{WideString(u".+"), {}, {}, kInvalidUID, kInvalidUID};
const CellSearch kMarked{WideString(u"\\dx"), {}, {}, kInvalidUID, kInvalidUID};
const CellSearch kNothing{WideString(u"zz"), {}, {}, kInvalidUID, kInvalidUID};

void BM_MatchingCells(benchmark::State& state) {
    Measure(state, [](const UIDRef& table) {
        std::vector<GridAddress> cells;
        return CollectMatchingCells(cells, table, kAnyText);
    });
}
void BM_MatchingRows(benchmark::State& state) {
    Measure(state, [](const UIDRef& table) {
        std::vector<tables::Span> rows;
        return CollectMatchingRows(rows, table, kMarked);
    });
}
void BM_MatchingColumns(benchmark::State& state) {
    Measure(state, [](const UIDRef& table) {
        std::vector<tables::Span> columns;
        return CollectMatchingColumns(columns, table, kNothing);
    });
}
void BM_TableHasMatchingCell(benchmark::State& state) {
    Measure(state, [](const UIDRef& table) {
        bool16 found = 0;
        return TableHasMatchingCell(found, table, kNothing);
    });
}
BENCHMARK(BM_MatchingCells)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MatchingRows)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MatchingColumns)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TableHasMatchingCell)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
