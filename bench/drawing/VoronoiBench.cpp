// Voronoi and Delaunay diagrams: the whole generator by point count and
// outline size, the diagram of given sites against CGAL's triangulation of
// the same sites alone and against the cells read through CGAL's
// Voronoi_diagram_2 adaptor, and the peak memory at a million points.
//
// With BM_VORONOI_POINTS_DIR set, the sites of each size are written there
// (points-N.f64: x and y of each as little-endian doubles) for the
// d3-delaunay peer script beside this file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"
#include "brindlemax/drawing/geometry/reference/VoronoiAdaptorCells.h"

namespace geometry {
namespace {

const Rect2 kBounds{0, 0, 1000, 1000};

UniformSource Seeded(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// A circle inscribed in the bounds, sampled at m points.
PolygonList Circle(int m) {
    PointList path;
    for (int i = 0; i < m; ++i) {
        const double a = 2 * kPi * i / m;
        path.push_back({500 + 500 * std::cos(a), 500 + 500 * std::sin(a)});
    }
    return {path};
}

// The n sites of the comparisons: the bounds' corners as the outline (five
// samples, the first repeated) and random points inside.
struct Sites {
    PointList outline;
    PointList inner;
};

const Sites& SitesOf(int n) {
    static std::map<int, Sites> cache;
    auto [it, added] = cache.try_emplace(n);
    if (added) {
        it->second.outline = FlattenOutline({{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}});  // as CellPolygons
        const int inner = n - static_cast<int>(it->second.outline.size());                    // n sites in all
        it->second.inner = DrawPointsInside(it->second.outline, kBounds, inner, Seeded(static_cast<std::uint32_t>(n)));
        if (const char* dir = std::getenv("BM_VORONOI_POINTS_DIR")) {
            std::ofstream out(std::string(dir) + "/points-" + std::to_string(n) + ".f64", std::ios::binary);
            for (const PointList* list : {&it->second.outline, &it->second.inner})
                for (Point2 p : *list) out.write(reinterpret_cast<const char*>(&p), sizeof p);
        }
    }
    return it->second;
}

std::size_t Cells(const Sites& s) {
    const VoronoiDelaunayDiagram d = ComputeVoronoiDelaunay(s.outline, s.inner, kBounds, true);
    return d.triangles.size() + d.cells.corners.size();
}

// The user's path: the generator with the bounds' corners as the outline and
// n - 5 random points drawn inside (the sites of SitesOf(n), drawn alike),
// giving one polygon per cell and per triangle, as the drawing dialog asks.
// What the peer script sets beside d3-delaunay's clipped Voronoi cells of the
// same points.
std::size_t CellPolygons(int n) {
    const PolygonList corners{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
    const int inner = n - static_cast<int>(FlattenOutline(corners).size());
    PolygonList cells;
    const PolygonList triangles =
        BuildVoronoiDelaunay(corners, kBounds, inner, &cells, Seeded(static_cast<std::uint32_t>(n)));
    return triangles.size() + cells.size();
}

void BM_VoronoiCellPolygons(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    if (std::getenv("BM_VORONOI_POINTS_DIR")) SitesOf(n);  // the same points, written for the peer script
    for (auto _ : state) benchmark::DoNotOptimize(CellPolygons(n));
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoronoiCellPolygons)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// The diagram of given sites in flat arrays, cells included.
void BM_VoronoiCells(benchmark::State& state) {
    const Sites& sites = SitesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Cells(sites));
    state.counters["per_point"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoronoiCells)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Ratios in one run: the diagram over CGAL's triangulation of the same sites
// alone (bound 1.3), and the cells through the adaptor over the direct ones.
// The two are timed in turn in several rounds on the thread's CPU clock and
// the medians compared, so that a burst of load on a shared machine weighs on
// one round and not on the ratio; small sizes repeat each operation so that a
// round lasts some milliseconds.
void BM_VoronoiRatios(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Sites& sites = SitesOf(n);
    const int repeats = std::max(1, 20000 / n);
    const int rounds = n >= 1000000 ? 7 : n >= 100000 ? 9 : 15;
    // Seconds per run of f, over `repeats` runs.
    auto cpu = [repeats](auto&& f) {
        const ::bench::Stopwatch clock;
        for (int i = 0; i < repeats; ++i) f();
        return clock.CPU() / repeats;
    };
    std::vector<double> ours, triangulation, adaptor;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(cpu([&] { benchmark::DoNotOptimize(Cells(sites)); }));
            triangulation.push_back(
                cpu([&] { benchmark::DoNotOptimize(TriangulationChecksum(sites.outline, sites.inner)); }));
            if (r < 3)  // the adaptor is slow and only compared
                adaptor.push_back(cpu(
                    [&] { benchmark::DoNotOptimize(reference::AdaptorCells(sites.outline, sites.inner, kBounds)); }));
        }
    }
    const double o = ::bench::Median(ours), t = ::bench::Median(triangulation);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["triangulation_ms"] = t * 1e3;
    state.counters["ratio_to_triangulation"] = o / t;  // bound 1.3
    state.counters["adaptor_over_ours"] = ::bench::Median(adaptor) / o;
}
BENCHMARK(BM_VoronoiRatios)->RangeMultiplier(10)->Range(1000, 1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
// Peak resident memory of the process over one diagram of a million sites,
// through the call that gives a polygon per cell (argument 1, the user's
// path) or through the flat arrays (0). Run it alone in a fresh process: the
// figure is the process's whole peak, as a peer's maximum resident size is,
// and a heap that keeps what it has used would carry an earlier diagram's.
long ReadStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

void BM_VoronoiPeakMemory(benchmark::State& state) {
    constexpr int kSites = 1000000;
    const bool polygons = state.range(0) != 0;
    long before = 0, peak = 0;
    for (auto _ : state) {
        before = ReadStatusKiB("VmRSS:");
        benchmark::DoNotOptimize(polygons ? CellPolygons(kSites) : Cells(SitesOf(kSites)));
        peak = ReadStatusKiB("VmHWM:");
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    state.counters["before_MB"] = static_cast<double>(before) / 1024;
}
BENCHMARK(BM_VoronoiPeakMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole generator (random points drawn inside a sampled circle) by
// count, and by outline size at 10,000 points.
std::size_t Generator(const PolygonList& outline, int count) {
    PolygonList cells;
    const PolygonList triangles = BuildVoronoiDelaunay(outline, kBounds, count, &cells, Seeded(1));
    return triangles.size() + cells.size();
}

void BM_VoronoiGenerator(benchmark::State& state) {
    const PolygonList outline = Circle(64);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Generator(outline, count));
}
BENCHMARK(BM_VoronoiGenerator)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_VoronoiOutline(benchmark::State& state) {
    const PolygonList outline = Circle(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Generator(outline, 10000));
}
BENCHMARK(BM_VoronoiOutline)->RangeMultiplier(8)->Range(64, 32768)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace geometry
