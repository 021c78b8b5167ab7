#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// Points are equal when they differ by less than kTolerance in x and in y.
bool PointKeyEqual(Point2 a, Point2 b);

// Hash of a point's integer parts and truncated billionths. It does not agree
// with PointKeyEqual (two equal points on either side of a billionth hash
// apart), so the containers below do not rely on it for lookups.
std::uint64_t PointKeyHash(Point2 p);

// Folds k into h the way Boost's 64-bit hash_combine does.
std::uint64_t HashCombine64(std::uint64_t h, std::int64_t k);

// Finds a stored point equal (PointKeyEqual) to a key. Points are bucketed in
// a grid whose cells are wider than the tolerance, and a lookup probes every
// cell that a point within the tolerance can fall into, so the lookup agrees
// with the tolerant equality wherever the key lies. An open-addressed table
// keeps the entries in one array.
class PointIndex {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    void Add(Point2 p, std::size_t id);
    // The smallest id stored under a point equal to p, or kNotFound.
    std::size_t Find(Point2 p) const;
    void Clear();
    // Room for n points without rehashing.
    void Reserve(std::size_t n);

private:
    struct Slot {
        Point2 point;
        std::size_t id = kNotFound;  // kNotFound: empty
    };
    void Rehash(std::size_t slots);
    void Place(const Slot& slot);

    std::vector<Slot> fSlots;
    std::size_t fCount = 0;
};

// A set of points under the tolerant equality; Insert keeps the first of two
// equal points.
class PointSet {
public:
    // False when an equal point is held already.
    bool Insert(Point2 p);
    bool Contains(Point2 p) const { return fIndex.Find(p) != PointIndex::kNotFound; }
    std::size_t Count(Point2 p) const { return Contains(p) ? 1 : 0; }
    std::size_t Size() const { return fPoints.size(); }
    bool Empty() const { return fPoints.empty(); }
    void Clear();
    // The held points in insertion order.
    const PointList& Points() const { return fPoints; }

private:
    PointList fPoints;
    PointIndex fIndex;
};

// Values filed under points; values filed under equal points form one group
// and keep their filing order. Groups are visited in the order of their first
// filing.
template <class T>
class PointMultiMap {
public:
    // The values of one group, in filing order.
    class Values {
    public:
        Values(const std::vector<T>& all, std::span<const std::size_t> members) : fAll(&all), fMembers(members) {}
        std::size_t Size() const { return fMembers.size(); }
        const T& operator[](std::size_t i) const { return (*fAll)[fMembers[i]]; }
        std::vector<T> ToVector() const {
            std::vector<T> out;
            out.reserve(Size());
            for (std::size_t i : fMembers) out.push_back((*fAll)[i]);
            return out;
        }

    private:
        const std::vector<T>* fAll;
        std::span<const std::size_t> fMembers;
    };
    struct Group {
        Point2 key;
        Values values;
    };

    // Room for n values without reallocating; the groups grow as they come.
    void Reserve(std::size_t n) {
        fGroupOf.reserve(n);
        fValues.reserve(n);
    }

    void Insert(Point2 key, T value) {
        std::size_t g = fIndex.Find(key);
        if (g == PointIndex::kNotFound) {
            g = fKeys.size();
            fKeys.push_back(key);
            fCounts.push_back(0);
            fIndex.Add(key, g);
        }
        ++fCounts[g];
        fGroupOf.push_back(g);
        fValues.push_back(std::move(value));
    }

    // How many values are filed under points equal to key.
    std::size_t Count(Point2 key) const {
        const std::size_t g = fIndex.Find(key);
        return g == PointIndex::kNotFound ? 0 : fCounts[g];
    }

    // Valid until the next Insert.
    std::vector<Group> Groups() const {
        std::vector<std::size_t> start(fKeys.size() + 1, 0);
        for (std::size_t g = 0; g < fKeys.size(); ++g) start[g + 1] = start[g] + fCounts[g];
        fMembers.resize(fValues.size());
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < fGroupOf.size(); ++i) fMembers[next[fGroupOf[i]]++] = i;
        std::vector<Group> groups;
        groups.reserve(fKeys.size());
        for (std::size_t g = 0; g < fKeys.size(); ++g) {
            const std::span<const std::size_t> members =
                std::span<const std::size_t>(fMembers).subspan(start[g], fCounts[g]);
            groups.push_back({fKeys[g], Values(fValues, members)});
        }
        return groups;
    }

private:
    std::vector<Point2> fKeys;
    std::vector<std::size_t> fCounts;
    std::vector<std::size_t> fGroupOf;
    std::vector<T> fValues;
    mutable std::vector<std::size_t> fMembers;
    PointIndex fIndex;
};

}  // namespace geometry
