/*
 * Looks points up under a tolerant equality by hashing grid cells into an open-addressed table.
 * Add files a point under the cell it lies in, while Find probes the cells around the key and
 * compares the points themselves, so a hash collision costs time but gives no false match.
 * PointSet keeps its points in a list and uses their positions there as ids.
 */
#include "brindlemax/drawing/geometry/PointKey.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

// Wider than the tolerance, so a point within it of a key lies in the key's
// cell or a neighbouring one.
constexpr double kCellSize = 1e-7;
// Stays below the largest 64-bit integer, about 9.22e18, since casting a double outside that range
// is undefined.
constexpr double kCellLimit = 4e18;

std::int64_t CellOf(double v) {
    double c = std::floor(v / kCellSize);
    if (!(c > -kCellLimit)) c = -kCellLimit;  // also NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<std::int64_t>(c);
}

std::int64_t Truncate(double v) {
    double t = std::trunc(v);
    if (!(t > -kCellLimit)) t = -kCellLimit;
    if (t > kCellLimit) t = kCellLimit;
    return static_cast<std::int64_t>(t);
}

}  // namespace

bool PointKeyEqual(Point2 a, Point2 b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

std::uint64_t HashCombine64(std::uint64_t h, std::int64_t value) {
    constexpr std::uint64_t m = 0xC6A4A7935BD1E995ULL;
    std::uint64_t k = static_cast<std::uint64_t>(value);
    k *= m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
    h += 0xE6546B64ULL;
    return h;
}

std::uint64_t PointKeyHash(Point2 p) {
    const double ix = std::trunc(p.x);
    const double iy = std::trunc(p.y);
    std::uint64_t h = 0;
    h = HashCombine64(h, Truncate(ix));
    h = HashCombine64(h, Truncate(iy));
    h = HashCombine64(h, Truncate((p.x - ix) * 1e9));
    h = HashCombine64(h, Truncate((p.y - iy) * 1e9));
    return h;
}

namespace {

std::size_t CellHash(std::int64_t cellX, std::int64_t cellY) {
    return static_cast<std::size_t>(HashCombine64(HashCombine64(0, cellX), cellY));
}

}  // namespace

void PointIndex::Place(const Slot& slot) {
    // The mask works as a modulo only for a power of two. The table is kept at most half full, so
    // the probe below meets an empty slot; an id of kNotFound would read as empty.
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = CellHash(CellOf(slot.point.x), CellOf(slot.point.y)) & mask;
    while (fSlots[i].id != kNotFound) i = (i + 1) & mask;
    fSlots[i] = slot;
}

void PointIndex::Rehash(std::size_t slots) {
    std::vector<Slot> old = std::move(fSlots);
    fSlots.assign(slots, Slot{});
    for (const Slot& s : old) {
        if (s.id != kNotFound) Place(s);
    }
}

void PointIndex::Reserve(std::size_t n) {
    std::size_t slots = 64;
    while (slots < 2 * n) slots *= 2;
    if (slots > fSlots.size()) Rehash(slots);
}

void PointIndex::Add(Point2 p, std::size_t id) {
    if ((fCount + 1) * 2 > fSlots.size()) Rehash(std::max<std::size_t>(64, fSlots.size() * 2));
    Place({p, id});
    ++fCount;
}

std::size_t PointIndex::Find(Point2 p) const {
    // The table may have no slots yet, and the mask below would then wrap round.
    if (fCount == 0) return kNotFound;
    // Twice the tolerance keeps the probe range on the safe side of rounding.
    const std::int64_t x0 = CellOf(p.x - 2 * kTolerance), x1 = CellOf(p.x + 2 * kTolerance);
    const std::int64_t y0 = CellOf(p.y - 2 * kTolerance), y1 = CellOf(p.y + 2 * kTolerance);
    const std::size_t mask = fSlots.size() - 1;
    std::size_t best = kNotFound;
    // The range of 4e-8 is narrower than a cell of 1e-7, so usually one or two cells per axis are
    // probed: x = 1.01e-7 covers cells 0 and 1.
    for (std::int64_t cx = x0; cx <= x1; ++cx) {
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
            // Every equal point in the probe run counts, whatever its cell.
            for (std::size_t i = CellHash(cx, cy) & mask; fSlots[i].id != kNotFound; i = (i + 1) & mask) {
                if (fSlots[i].id < best && PointKeyEqual(fSlots[i].point, p)) best = fSlots[i].id;
            }
        }
    }
    return best;
}

void PointIndex::Clear() {
    fSlots.clear();
    fCount = 0;
}

bool PointSet::Insert(Point2 p) {
    // Equality is not transitive: after 0, a point at 0.9e-8 is refused, yet one at 1.8e-8 is then
    // taken, since only held points count.
    if (Contains(p)) return false;
    fIndex.Add(p, fPoints.size());
    fPoints.push_back(p);
    return true;
}

void PointSet::Clear() {
    fPoints.clear();
    fIndex.Clear();
}

}  // namespace geometry
