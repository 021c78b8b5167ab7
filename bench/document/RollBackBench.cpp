// Rolling back a sequence restores only what the sequence changed: moving one
// item and rolling back should cost the same in a document of 100 page items
// as in one of 10,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "bench/BenchTiming.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "tools/hostrun/Step.h"

namespace {

// A document of n small rectangles on its first spread; answers the first.
UIDRef FillDocument(int n) {
    IDocument* doc = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(doc);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    UIDRef first;
    for (int i = 0; i < n; ++i) {
        double x = (i % 100) * 6, y = (i / 100) * 6;
        UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 5, y + 5))});
        if (i == 0) first = item;
    }
    return first;
}

// Moves the item in a sequence, then times the roll-back alone.
double MoveAndRollBack(const UIDRef& item) {
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    TransformOperation move{PMMatrix::Translation(3, 0), 0, 0};
    Utils<ITransformUtils>()->TransformItems(UIDList(item), {}, {}, move, 2);
    CmdUtils::EndCommandSequence(sequence);
    auto start = std::chrono::steady_clock::now();
    CmdUtils::RollBackCommandSequence(sequence, mark);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RollBackOneMove(benchmark::State& state) {
    Host host;
    UIDRef item = FillDocument(int(state.range(0)));
    for (auto _ : state) state.SetIterationTime(MoveAndRollBack(item));
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_RollBackOneMove)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both sizes in one run: the counter is the large document's roll-back time
// over the small one's; near 1 when the cost follows the change.
void BM_RollBackRatio(benchmark::State& state) {
    Host host;
    UIDRef small = FillDocument(100);
    UIDRef large = FillDocument(10000);
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        double s = MoveAndRollBack(small);
        double l = MoveAndRollBack(large);
        smallTime += s;
        largeTime += l;
        state.SetIterationTime(s + l);
    }
    state.counters["large_over_small"] = bench::Ratio(largeTime, smallTime);
}
BENCHMARK(BM_RollBackRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each item made in a step of its own, as a script of the runner's add-item
// steps makes them (the user's path), and bare beside it (a sequence around
// the item's making): ten times the steps take about ten times as long when
// a step's end costs what the step changed, not the history before it.
void BM_StepsOneAfterAnother(benchmark::State& state) {
    const auto* addItem = hostrun::FindStep("add-item");
    if (!addItem) {
        state.SkipWithError("the runner has no add-item step");
        return;
    }
    double seconds[2][2] = {};  // [bare][large]
    for (auto _ : state) {
        for (const bool bare : {false, true})
            for (const int n : {10'000, 100'000}) {
                Host host;
                IDocument* doc = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
                InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
                const UIDRef layer = GetContentLayer({GetDataBase(doc), spreads->GetNthSpreadUID(0)});
                std::ostringstream printed;
                bench::Stopwatch watch;
                for (int i = 0; i < n; ++i) {
                    const double x = (i % 100) * 6, y = (i / 100) * 6;
                    if (!bare) {
                        hostrun::PlayStep(*addItem,
                                          boost::json::object{{"step", "add-item"}, {"bounds", {x, y, x + 5, y + 5}}},
                                          printed);
                        continue;
                    }
                    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
                    CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 5, y + 5))});
                    CmdUtils::EndCommandSequence(sequence);
                }
                seconds[bare][n == 100'000] += watch.CPU();
            }
    }
    state.counters["steps_100k_cpu_s"] = seconds[0][1];
    state.counters["large_over_small"] = bench::Ratio(seconds[0][1], seconds[0][0]);
    state.counters["bare_steps_100k_cpu_s"] = seconds[1][1];
    state.counters["bare_large_over_small"] = bench::Ratio(seconds[1][1], seconds[1][0]);
}
BENCHMARK(BM_StepsOneAfterAnother)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
