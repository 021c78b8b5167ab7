// Voronoi and Delaunay diagrams by point count and outline size, and beside
// them CGAL's bare triangulation and diagram of the same points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/drawing/BenchTiming.h"
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

namespace geometry {
namespace {

const Rect2 kBounds{0, 0, 600, 600};

UniformSource Seeded(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// A circle inscribed in the bounds, sampled at m points.
PolygonList Circle(int m) {
    PointList path;
    for (int i = 0; i < m; ++i) {
        const double a = 2 * 3.141592653589793 * i / m;
        path.push_back({300 + 300 * std::cos(a), 300 + 300 * std::sin(a)});
    }
    return {path};
}

std::size_t Ours(const PolygonList& outline, int count) {
    PolygonList cells;
    const PolygonList triangles = BuildVoronoiDelaunay(outline, kBounds, count, &cells, Seeded(1));
    return triangles.size() + cells.size();
}

// The same sites as Ours, drawn beforehand.
PointList Sites(const PolygonList& outline, int count) {
    PointList sites = FlattenOutline(outline);
    const PointList inner = DrawPointsInside(sites, kBounds, count, Seeded(1));
    sites.insert(sites.end(), inner.begin(), inner.end());
    return sites;
}

void BM_Voronoi(benchmark::State& state) {
    const PolygonList outline = Circle(64);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Ours(outline, count));
    state.counters["per_point"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Voronoi)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_VoronoiBare(benchmark::State& state) {
    const PointList sites = Sites(Circle(64), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BareDiagramChecksum(sites));
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(sites.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoronoiBare)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Our diagram against CGAL's bare one of the same sites: ratio <= 2.
void BM_VoronoiVersusBare(benchmark::State& state) {
    const PolygonList outline = Circle(static_cast<int>(state.range(1)));
    const int count = static_cast<int>(state.range(0));
    const PointList sites = Sites(outline, count);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        ours = bench::ShortestRun([&] { benchmark::DoNotOptimize(Ours(outline, count)); });
        bare = bench::ShortestRun([&] { benchmark::DoNotOptimize(BareDiagramChecksum(sites)); });
    }
    state.counters["ratio_to_bare"] = ours / bare;
}
BENCHMARK(BM_VoronoiVersusBare)
    ->Args({1000, 64})
    ->Args({10000, 64})
    ->Args({100000, 64})
    ->Args({10000, 4096})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// By outline size at 10,000 random points: the inside test reads only the
// outline at each point's height.
void BM_VoronoiOutline(benchmark::State& state) {
    const PolygonList outline = Circle(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Ours(outline, 10000));
}
BENCHMARK(BM_VoronoiOutline)->RangeMultiplier(8)->Range(64, 32768)->Unit(benchmark::kMillisecond);

// Cost per n log n between 10,000 and 100,000 points, ours and CGAL's bare
// diagram of the same sites (whose own growth sets what can be reached).
void BM_VoronoiGrowth(benchmark::State& state) {
    const PolygonList outline = Circle(64);
    const PointList smallSites = Sites(outline, 10000), largeSites = Sites(outline, 100000);
    double small = 0, large = 0, bareSmall = 0, bareLarge = 0;
    for (auto _ : state) {
        small = bench::ShortestRun([&] { benchmark::DoNotOptimize(Ours(outline, 10000)); });
        large = bench::ShortestRun([&] { benchmark::DoNotOptimize(Ours(outline, 100000)); });
        bareSmall = bench::ShortestRun([&] { benchmark::DoNotOptimize(BareDiagramChecksum(smallSites)); });
        bareLarge = bench::ShortestRun([&] { benchmark::DoNotOptimize(BareDiagramChecksum(largeSites)); });
    }
    const double nlogn = bench::NLogN(100064) / bench::NLogN(10064);
    state.counters["time_ratio"] = large / small;
    state.counters["size_ratio"] = 10;
    state.counters["time_per_nlogn_ratio"] = large / small / nlogn;
    state.counters["bare_time_per_nlogn_ratio"] = bareLarge / bareSmall / nlogn;
}
BENCHMARK(BM_VoronoiGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace geometry
