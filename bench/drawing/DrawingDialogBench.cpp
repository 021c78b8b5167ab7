// The drawing dialog end to end, through its buttons, page items included:
// a Voronoi diagram of a circle (Delaunay triangles and colour on) of 1,000
// and of 10,000 random points, and a coloured rhomb tiling of about 5,000
// and about 50,000 tiles; then each undone. Making, filling, grouping and
// undoing an item must cost the same among many items as among few: printed
// are the CPU microseconds per item drawn (and per item undone) at both sizes,
// medians of several rounds, and their ratio, large over small (at most 1.5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/commands/CmdUtils.h"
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
Cost ClickAndUndo(bool voronoi, double side, double value) {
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
    bench::Stopwatch draw;
    uidriver::Click(d, button);
    const double drawn = draw.CPU();
    Cost cost;
    cost.items = CountItems(db, layer.GetUID()) - 1;
    if (UndoHistory::StepCount() == steps + 1) {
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
void Report(benchmark::State& state, bool voronoi, double smallSide, double largeSide, double smallValue,
            double largeValue) {
    Host host;
    RegisterLinkedImplementations(host);
    AddInProcessResources(BuiltBrindlemaxResources());
    constexpr int kRounds = 5;
    std::vector<double> smallDraw, largeDraw, smallUndo, largeUndo;
    int64_t smallItems = 0, largeItems = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            const Cost small = ClickAndUndo(voronoi, smallSide, smallValue);
            const Cost large = ClickAndUndo(voronoi, largeSide, largeValue);
            smallItems = small.items, largeItems = large.items;
            smallDraw.push_back(small.drawPerItem), smallUndo.push_back(small.undoPerItem);
            largeDraw.push_back(large.drawPerItem), largeUndo.push_back(large.undoPerItem);
        }
    }
    const double sd = bench::Median(smallDraw), ld = bench::Median(largeDraw);
    const double su = bench::Median(smallUndo), lu = bench::Median(largeUndo);
    state.counters["items_small"] = double(smallItems);
    state.counters["items_large"] = double(largeItems);
    state.counters["us_per_item_small"] = sd * 1e6;
    state.counters["us_per_item_large"] = ld * 1e6;
    state.counters["ratio_draw"] = sd > 0 ? ld / sd : 0;
    state.counters["us_undo_per_item_small"] = su * 1e6;
    state.counters["us_undo_per_item_large"] = lu * 1e6;
    state.counters["ratio_undo"] = su > 0 ? lu / su : 0;
}

void BM_VoronoiOfACircle(benchmark::State& state) { Report(state, true, 400, 400, 1'000, 10'000); }
BENCHMARK(BM_VoronoiOfACircle)->Iterations(1)->Unit(benchmark::kSecond);

// About 81 square points a tile at the edge 10.
void BM_ColouredRhombTiling(benchmark::State& state) {
    Report(state, false, std::sqrt(5'000 * 81.0), std::sqrt(50'000 * 81.0), 10, 10);
}
BENCHMARK(BM_ColouredRhombTiling)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
