// Penrose generators: cost per tile at several sizes, and the ratio of the
// cost per tile between two sizes (about 1 when the cost grows linearly).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/drawing/geometry/Deflation.h"
#include "brindlemax/drawing/geometry/P1Tiling.h"
#include "brindlemax/drawing/geometry/P3RegionTilings.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"

namespace geometry {
namespace {

const Rect2 kItem{0, 0, 300, 200};

// The whole deflation of the start wheel by generation count, into a list
// kept from run to run, as a tiling keeps its list across generations.
void BM_Deflation(benchmark::State& state) {
    const int generations = static_cast<int>(state.range(0));
    const std::vector<RobinsonTriangle> wheel = MakeStartWheel(kItem);
    std::vector<RobinsonTriangle> out;
    for (auto _ : state) DeflateTriangles(wheel, generations, out);
    state.counters["triangles"] = static_cast<double>(out.size());
    state.counters["per_triangle"] = benchmark::Counter(
        static_cast<double>(out.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Deflation)->DenseRange(6, 13, 1)->Unit(benchmark::kMillisecond);

// Each generation's deflation time over the one before: about phi squared,
// within 20%, from generation 6 to 13. "worst" is the largest deviation from
// phi squared, as a fraction of it. Argument 0: into a list kept from run to
// run; 1: into a new list each run, as a generator makes it (the large
// generations then take their memory from the heap again every time).
void BM_DeflationGenerationRatios(benchmark::State& state) {
    constexpr int kFirst = 6, kLast = 13;
    const bool newList = state.range(0) != 0;
    const std::vector<RobinsonTriangle> wheel = MakeStartWheel(kItem);
    std::vector<RobinsonTriangle> kept;
    std::map<int, double> seconds;
    auto deflate = [&](int g) {
        if (!newList) return DeflateTriangles(wheel, g, kept);
        std::vector<RobinsonTriangle> out;
        DeflateTriangles(wheel, g, out);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state) {
        // Rounds over all generations, the shortest run of each kept: a
        // neighbour's load then touches every generation alike.
        for (int round = 0; round < 15; ++round) {
            for (int g = kFirst - 1; g <= kLast; ++g) {
                const double t = ::bench::ShortestRun([&] { deflate(g); }, g < 11 ? 5 : 1);
                seconds[g] = round == 0 ? t : std::min(seconds[g], t);
            }
        }
    }
    const double phi2 = kGoldenRatio * kGoldenRatio;
    double worst = 0;
    for (int g = kFirst; g <= kLast; ++g) {
        const double ratio = seconds[g] / seconds[g - 1];
        state.counters["g" + std::to_string(g)] = ratio;
        worst = std::max(worst, std::fabs(ratio - phi2) / phi2);
    }
    state.counters["worst"] = worst;
}
BENCHMARK(BM_DeflationGenerationRatios)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Whole generators over the item, by edge: the tiles they return.
template <PolygonList (*Build)(const Rect2&, double, PolygonList*, PolygonList*)>
void BM_P3Tiling(benchmark::State& state) {
    const double edge = static_cast<double>(state.range(0)) / 10;
    std::size_t tiles = 0;
    for (auto _ : state) tiles = Build(kItem, edge, nullptr, nullptr).size();
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["per_tile"] = benchmark::Counter(
        static_cast<double>(tiles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_P3Tiling<BuildTriangleTilingEven>)->Arg(100)->Arg(40)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P3Tiling<BuildRhombTilingEven>)->Arg(100)->Arg(40)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P3Tiling<BuildMergedTilingOdd>)->Arg(100)->Arg(40)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_MergedRegionTiling(benchmark::State& state) {
    const double edge = static_cast<double>(state.range(0)) / 10;
    std::size_t tiles = 0;
    for (auto _ : state) tiles = BuildMergedRegionTilingEven(kItem, edge).size();
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["per_tile"] = benchmark::Counter(
        static_cast<double>(tiles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MergedRegionTiling)->Arg(100)->Arg(40)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_P3TilingGrowth(benchmark::State& state) {
    std::size_t small = 0, large = 0;
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime = ::bench::ShortestRun([&] { small = BuildRhombTilingEven(kItem, 4).size(); });
        largeTime = ::bench::ShortestRun([&] { large = BuildRhombTilingEven(kItem, 1).size(); });
    }
    const double work = static_cast<double>(large) / static_cast<double>(small);
    state.counters["time_ratio"] = largeTime / smallTime;
    state.counters["size_ratio"] = work;
    state.counters["time_per_tile_ratio"] = largeTime / smallTime / work;
}
BENCHMARK(BM_P3TilingGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// P1 growth by the bounds' area over the squared edge (edge 8, sides 3:2).
Rect2 P1Bounds(double areaOverEdgeSquared, double edge) {
    const double area = areaOverEdgeSquared * edge * edge;
    const double height = std::sqrt(area / 1.5);
    return {0, 0, 1.5 * height, height};
}

void BM_P1Growth(benchmark::State& state) {
    const Rect2 bounds = P1Bounds(static_cast<double>(state.range(0)), 8);
    std::size_t tiles = 0;
    for (auto _ : state) tiles = GrowPentagonCentredTiling(bounds, 8).size();
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["per_tile"] = benchmark::Counter(
        static_cast<double>(tiles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_P1Growth)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

void BM_P1GrowthGrowth(benchmark::State& state) {
    std::size_t small = 0, large = 0;
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime = ::bench::ShortestRun([&] { small = GrowStarCentredTiling(P1Bounds(1 << 12, 8), 8).size(); });
        largeTime = ::bench::ShortestRun([&] { large = GrowStarCentredTiling(P1Bounds(1 << 15, 8), 8).size(); });
    }
    const double work = static_cast<double>(large) / static_cast<double>(small);
    state.counters["time_ratio"] = largeTime / smallTime;
    state.counters["size_ratio"] = work;
    state.counters["time_per_tile_ratio"] = largeTime / smallTime / work;
}
BENCHMARK(BM_P1GrowthGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace geometry
