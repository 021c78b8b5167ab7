#include "brindlemax/drawing/geometry/InsertionOrder.h"

#include <algorithm>
#include <array>

namespace geometry {

namespace {

constexpr int kRoundBits = 3;
constexpr std::size_t kFirstRoundMin = 16;  // points of the first round, at least
constexpr int kCellBits = 16;               // grid cells per axis: 2^16

// A well-mixed 32-bit hash of a point's place.
std::uint32_t Mix(std::uint32_t i) {
    i ^= i >> 16;
    i *= 0x7feb352du;
    i ^= i >> 15;
    i *= 0x846ca68bu;
    i ^= i >> 16;
    return i;
}

// The 16 low bits of v, one in every second place.
std::uint32_t Spread(std::uint32_t v) {
    v &= 0xFFFFu;
    v = (v | v << 8) & 0x00FF00FFu;
    v = (v | v << 4) & 0x0F0F0F0Fu;
    v = (v | v << 2) & 0x33333333u;
    v = (v | v << 1) & 0x55555555u;
    return v;
}

// The grid cell of v on an axis from `low` with `scale` cells per unit:
// differences too large for a double (and so NaN cells) fall in cell 0.
std::uint32_t Cell(double v, double low, double scale) {
    const double q = (v - low) * scale;
    constexpr double last = (1u << kCellBits) - 1;
    return q >= 0 ? static_cast<std::uint32_t>(q <= last ? q : last) : 0;
}

struct Axis {
    double low, scale;
};

Axis AxisOf(double low, double high) {
    const double extent = high - low;
    return {low, extent > 0 ? ((1u << kCellBits) - 1) / extent : 0.0};
}

}  // namespace

std::vector<std::uint32_t> InsertionOrder(std::span<const Point2> points) {
    const std::size_t n = points.size();
    std::vector<std::uint32_t> order(n);
    if (n == 0) return order;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (Point2 p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const Axis ax = AxisOf(minX, maxX), ay = AxisOf(minY, maxY);
    // The last round holds three in four points, the one before three in
    // four of the rest: rounds are added while the first keeps its minimum.
    int lastRound = 0;
    for (std::size_t m = n; m / 4 >= kFirstRoundMin && lastRound < (1 << kRoundBits) - 1; m /= 4) ++lastRound;
    // Records of key (round, then Z-order cell, less its 3 lowest bits) and
    // place, sorted by the key 11 bits at a time.
    std::vector<std::uint64_t> records(n), spare(n);
    constexpr int kDigitBits = 11, kDigits = 3;
    std::array<std::array<std::uint32_t, (1 << kDigitBits) + 1>, kDigits> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t round = lastRound, h = Mix(static_cast<std::uint32_t>(i));
        while (round > 0 && (h & 3) == 0) --round, h >>= 2;
        const std::uint32_t z =
            Spread(Cell(points[i].x, ax.low, ax.scale)) | Spread(Cell(points[i].y, ay.low, ay.scale)) << 1;
        const std::uint32_t key = round << (32 - kRoundBits) | z >> kRoundBits;
        records[i] = std::uint64_t{key} << 32 | i;
        for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (d * kDigitBits) & ((1 << kDigitBits) - 1)) + 1];
    }
    for (int d = 0; d < kDigits; ++d) {
        auto& c = counts[d];
        if (std::count(c.begin(), c.end(), 0u) >= static_cast<long>(c.size()) - 1) continue;  // one digit for all
        for (std::size_t k = 1; k < c.size(); ++k) c[k] += c[k - 1];
        const int shift = 32 + d * kDigitBits;
        for (std::uint64_t r : records) spare[c[r >> shift & ((1 << kDigitBits) - 1)]++] = r;
        records.swap(spare);
    }
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(records[i]);
    return order;
}

}  // namespace geometry
