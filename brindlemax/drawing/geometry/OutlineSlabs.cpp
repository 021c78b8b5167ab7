#include "brindlemax/drawing/geometry/OutlineSlabs.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

PointList WithoutRepeats(std::span<const Point2> outline) {
    PointList ring;
    ring.reserve(outline.size());
    for (Point2 p : outline) {
        if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    return ring;
}

// Enough strips that each holds a few vertices, but not so many that the
// edges crossing every strip dominate: about as many strips as vertices over
// the number of edges a horizontal line crosses.
std::size_t StripCount(const PointList& ring, double height) {
    if (ring.size() < 3 || !(height > 0)) return 1;
    double rise = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) rise += std::fabs(ring[(i + 1) % ring.size()].y - ring[i].y);
    const double crossings = std::max(1.0, rise / height);
    return std::clamp<std::size_t>(static_cast<std::size_t>(ring.size() / crossings), 1, ring.size());
}

}  // namespace

OutlineSlabs::OutlineSlabs(std::span<const Point2> outline) {
    const PointList ring = WithoutRepeats(outline);
    if (ring.empty()) return;
    auto [lo, hi] = std::minmax_element(ring.begin(), ring.end(), [](Point2 a, Point2 b) { return a.y < b.y; });
    const double minY = lo->y, maxY = hi->y;
    const std::size_t count = StripCount(ring, maxY - minY);
    fLimits.resize(count + 1);
    for (std::size_t k = 0; k <= count; ++k) {
        fLimits[k] = std::min(maxY, minY + (maxY - minY) * static_cast<double>(k) / static_cast<double>(count));
    }
    fLimits.back() = maxY;
    fSlabs.resize(count);
    // A vertex stays in every strip that its two edges reach: there it lies in
    // the strip, or one of its edges leaves the run it ends.
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double a = ring[(i + n - 1) % n].y, b = ring[i].y, c = ring[(i + 1) % n].y;
        const double low = std::min({a, b, c}), high = std::max({a, b, c});
        const auto first = std::lower_bound(fLimits.begin() + 1, fLimits.end(), low) - (fLimits.begin() + 1);
        const auto last = std::upper_bound(fLimits.begin(), fLimits.end() - 1, high) - fLimits.begin() - 1;
        for (auto k = first; k <= last; ++k) fSlabs[k].push_back(ring[i]);
    }
}

const PointList* OutlineSlabs::SlabAt(double y) const {
    if (fSlabs.empty() || !(y >= fLimits.front() && y <= fLimits.back())) return nullptr;
    const std::size_t last = fSlabs.size() - 1;
    const double span = fLimits.back() - fLimits.front();
    std::size_t k = span > 0 ? static_cast<std::size_t>(std::min<double>(
                                   last, std::floor((y - fLimits.front()) / span * static_cast<double>(fSlabs.size()))))
                             : 0;
    // The estimate may be off by one where rounding meets a strip limit.
    while (k > 0 && y < fLimits[k]) --k;
    while (k < last && y > fLimits[k + 1]) ++k;
    return &fSlabs[k];
}

}  // namespace geometry
