#include "tests/brindlemax/drawing/GeometryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace geometry::testing {

CanonicalTile Canonical(const PointList& tile) {
    std::vector<std::pair<std::int64_t, std::int64_t>> corners;
    for (Point2 p : tile) corners.emplace_back(std::llround(p.x * 1e6), std::llround(p.y * 1e6));
    std::sort(corners.begin(), corners.end());
    CanonicalTile key;
    for (auto [x, y] : corners) {
        key.push_back(x);
        key.push_back(y);
    }
    return key;
}

std::map<CanonicalTile, int> TileMultiset(const PolygonList& tiles) {
    std::map<CanonicalTile, int> set;
    for (const PointList& t : tiles) ++set[Canonical(t)];
    return set;
}

std::size_t CountCoincidentTiles(const PolygonList& tiles) {
    std::size_t n = 0;
    for (const auto& [key, count] : TileMultiset(tiles)) n += count > 1 ? count : 0;
    return n;
}

double Distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double SignedArea(const PointList& polygon) {
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5;
}

bool ContainsPoint(const PointList& polygon, Point2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Coverage SampleCoverage(const PolygonList& tiles, const Rect2& area, int samples, std::uint32_t seed) {
    // Tiles bucketed by the grid cells their boxes reach.
    constexpr int kGrid = 64;
    const double cw = area.Width() / kGrid, ch = area.Height() / kGrid;
    std::vector<std::vector<std::size_t>> cells(kGrid * kGrid);
    auto cellX = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - area.left) / cw)), 0, kGrid - 1); };
    auto cellY = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - area.top) / ch)), 0, kGrid - 1); };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        double x0 = tiles[i][0].x, x1 = x0, y0 = tiles[i][0].y, y1 = y0;
        for (Point2 p : tiles[i]) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (x1 < area.left || x0 > area.right || y1 < area.top || y0 > area.bottom) continue;
        for (int cx = cellX(x0); cx <= cellX(x1); ++cx) {
            for (int cy = cellY(y0); cy <= cellY(y1); ++cy) cells[cy * kGrid + cx].push_back(i);
        }
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(area.left, area.right), uy(area.top, area.bottom);
    Coverage c{1 << 30, 0};
    for (int s = 0; s < samples; ++s) {
        const Point2 p{ux(rng), uy(rng)};
        int count = 0;
        for (std::size_t i : cells[cellY(p.y) * kGrid + cellX(p.x)]) count += ContainsPoint(tiles[i], p) ? 1 : 0;
        c.minCount = std::min(c.minCount, count);
        c.maxCount = std::max(c.maxCount, count);
    }
    return c;
}

bool AllEdgesHaveLength(const PolygonList& tiles, double length, bool allowZero) {
    for (const PointList& t : tiles) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double d = Distance(t[i], t[(i + 1) % t.size()]);
            if (allowZero && d < 1e-6 * length) continue;
            if (std::fabs(d - length) > 1e-6 * length) return false;
        }
    }
    return true;
}

}  // namespace geometry::testing
