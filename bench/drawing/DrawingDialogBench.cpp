// The drawing dialog end to end, through its buttons, page items included:
// a Voronoi diagram of a circle (Delaunay triangles and colour on) of 1,000
// and of 10,000 random points, and a coloured rhomb tiling of about 5,000
// and about 50,000 tiles; then each undone. Making, filling, grouping and
// undoing an item must cost the same among many items as among few: printed
// are the CPU microseconds per item drawn (and per item undone) at both sizes,
// medians of several rounds, and their ratio, large over small (at most 1.5).
//
// The ratios are taken with the caches emptied before each timed click and
// undo: a few thousand items fit in the last-level cache, ten times as many do
// not, and with warm caches the ratio would measure the cache's size rather
// than the work per item. The ratios with warm caches are printed beside them
// (_warm).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/selection/ISelection.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"

namespace {

// Every page item below the parent.
int64_t CountItems(IDataBase* db, UID parent) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, parent})};
    int64_t n = 0;
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) n += 1 + CountItems(db, h->GetChildUID(i));
    return n;
}

struct Cost {
    double drawPerItem = 0, undoPerItem = 0;
    int64_t items = 0;
};

// One click of the button over a new shape of the given kind and size, then
// an undo; seconds of CPU per item made.
Cost ClickAndUndo(bool voronoi, double side, double value, bool cold) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    const PMRect box(0, 0, side, side);
    const UIDRef shape = CreatePageItem(layer, kSplineItemBoss, {voronoi ? OvalPath(box) : RectanglePath(box)});
    GetSelectionState()->SelectItems(UIDList(shape));
    IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxMathGlyDialogRsrcID, IDialog::kModeless,
                                      kBrindlemaxMathGlyOpenPanelWidgetID);
    if (voronoi) {
        uidriver::PickTreeRow(d, kSelectionListWidgetID, 1);
        uidriver::SetValue(d, kBrindlemaxMathGlyVoronoiDensityWidgetID, 4);
        uidriver::SetValue(d, kBrindlemaxMathGlyVoronoiCountWidgetID, value);
        uidriver::SetChecked(d, kBrindlemaxMathGlyVoronoiColourCheckWidgetID, true);
        uidriver::SetChecked(d, kBrindlemaxMathGlyDelaunayCheckWidgetID, true);
    } else {
        uidriver::Click(d, kBrindlemaxMathGlyPenroseRhombEvenRadioWidgetID);
        uidriver::SetValue(d, kBrindlemaxMathGlyPenroseEdgeWidgetID, value);
        uidriver::SetChecked(d, kBrindlemaxMathGlyPenroseColourCheckWidgetID, true);
    }
    const WidgetID button = voronoi ? kBrindlemaxMathGlyVoronoiButtonWidgetID : kBrindlemaxMathGlyPenroseButtonWidgetID;
    const int32_t steps = UndoHistory::StepCount();
    if (cold) bench::EvictCaches();
    bench::Stopwatch draw;
    uidriver::Click(d, button);
    const double drawn = draw.CPU();
    Cost cost;
    cost.items = CountItems(db, layer.GetUID()) - 1;
    if (UndoHistory::StepCount() == steps + 1) {
        if (cold) bench::EvictCaches();
        bench::Stopwatch undo;
        UndoHistory::Undo();
        cost.undoPerItem = undo.CPU() / double(cost.items);
        cost.drawPerItem = drawn / double(cost.items);
    }
    if (d) d->Close();
    GetDocumentList()->CloseDocument(document);
    return cost;
}

// Small and large in turn over several rounds, the medians compared, so that
// a burst of load on a shared machine weighs on one round and not on the ratio.
struct Medians {
    double smallDraw = 0, largeDraw = 0, smallUndo = 0, largeUndo = 0;
    int64_t smallItems = 0, largeItems = 0;
};

Medians Rounds(bool voronoi, double smallSide, double largeSide, double smallValue, double largeValue, bool cold) {
    constexpr int kRounds = 5;
    std::vector<double> smallDraw, largeDraw, smallUndo, largeUndo;
    Medians m;
    for (int r = 0; r < kRounds; ++r) {
        const Cost small = ClickAndUndo(voronoi, smallSide, smallValue, cold);
        const Cost large = ClickAndUndo(voronoi, largeSide, largeValue, cold);
        m.smallItems = small.items, m.largeItems = large.items;
        smallDraw.push_back(small.drawPerItem), smallUndo.push_back(small.undoPerItem);
        largeDraw.push_back(large.drawPerItem), largeUndo.push_back(large.undoPerItem);
    }
    m.smallDraw = bench::Median(smallDraw), m.largeDraw = bench::Median(largeDraw);
    m.smallUndo = bench::Median(smallUndo), m.largeUndo = bench::Median(largeUndo);
    return m;
}

// Small and large in turn over several rounds, the medians compared, so that
// a burst of load on a shared machine weighs on one round and not on the ratio.
void Report(benchmark::State& state, bool voronoi, double smallSide, double largeSide, double smallValue,
            double largeValue) {
    Host host;
    RegisterLinkedImplementations(host);
    AddInProcessResources(BuiltBrindlemaxResources());
    Medians cold, warm;
    for (auto _ : state) {
        cold = Rounds(voronoi, smallSide, largeSide, smallValue, largeValue, true);
        warm = Rounds(voronoi, smallSide, largeSide, smallValue, largeValue, false);
    }
    state.counters["items_small"] = double(cold.smallItems);
    state.counters["items_large"] = double(cold.largeItems);
    state.counters["us_per_item_small"] = cold.smallDraw * 1e6;
    state.counters["us_per_item_large"] = cold.largeDraw * 1e6;
    state.counters["ratio_draw"] = bench::Ratio(cold.largeDraw, cold.smallDraw);
    state.counters["us_undo_per_item_small"] = cold.smallUndo * 1e6;
    state.counters["us_undo_per_item_large"] = cold.largeUndo * 1e6;
    state.counters["ratio_undo"] = bench::Ratio(cold.largeUndo, cold.smallUndo);
    state.counters["ratio_draw_warm"] = bench::Ratio(warm.largeDraw, warm.smallDraw);
    state.counters["ratio_undo_warm"] = bench::Ratio(warm.largeUndo, warm.smallUndo);
}

void BM_VoronoiOfACircle(benchmark::State& state) { Report(state, true, 400, 400, 1'000, 10'000); }
BENCHMARK(BM_VoronoiOfACircle)->Iterations(1)->Unit(benchmark::kSecond);

// About 81 square points a tile at the edge 10.
void BM_ColouredRhombTiling(benchmark::State& state) {
    Report(state, false, std::sqrt(5'000 * 81.0), std::sqrt(50'000 * 81.0), 10, 10);
}
BENCHMARK(BM_ColouredRhombTiling)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
