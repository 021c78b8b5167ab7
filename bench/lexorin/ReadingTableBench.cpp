/*
 * Times the reading table in two ways: building it from nothing, and reading one field per code
 * point from the loaded plug-in, both reported also as items per second.
 */
#include <benchmark/benchmark.h>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "lexorin/ILexorinData.h"
#include "lexorin/Rubydata.h"

namespace {

void BM_BuildReadingTable(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh table each iteration, so the time covers its construction and its destruction.
        Rubydata table(nullptr);
        benchmark::DoNotOptimize(table.Table().data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Rubydata::kEntryCount));
}
BENCHMARK(BM_BuildReadingTable)->Unit(benchmark::kMillisecond);

// Every code point of the block, one field each, through the session's interface.
void BM_LookUpAllThroughTheSession(benchmark::State& state) {
    Host host;
    // Loading and starting stay ahead of the timed loop and do not count.
    host.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so");
    host.Start();
    InterfacePtr<ILexorinData> data(GetExecutionContextSession());
    // Without the interface the run ends as an error, before the loop would call through a null
    // pointer.
    if (!data) {
        state.SkipWithError("the reading plug-in did not load");
        return;
    }
    for (auto _ : state)
        for (uint32_t cp = Rubydata::kFirstCodePoint; cp <= Rubydata::kLastCodePoint; ++cp)
            benchmark::DoNotOptimize(data->GetPinyin(cp));
    state.SetItemsProcessed(state.iterations() * int64_t(Rubydata::kRowCount));
}
BENCHMARK(BM_LookUpAllThroughTheSession)->Unit(benchmark::kMillisecond);

}  // namespace
