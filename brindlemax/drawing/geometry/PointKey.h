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
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Add(Point2 p, std::size_t id);
  // The smallest id stored under a point equal to p, or npos.
  std::size_t Find(Point2 p) const;
  void Clear();
  // Room for n points without rehashing.
  void Reserve(std::size_t n);

 private:
  struct Slot {
    Point2 point;
    std::size_t id = npos;  // npos: empty
  };
  void Rehash(std::size_t slots);
  void Place(const Slot& slot);

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// A set of points under the tolerant equality; Insert keeps the first of two
// equal points.
class PointSet {
 public:
  // False when an equal point is held already.
  bool Insert(Point2 p);
  bool Contains(Point2 p) const { return index_.Find(p) != PointIndex::npos; }
  std::size_t Count(Point2 p) const { return Contains(p) ? 1 : 0; }
  std::size_t Size() const { return points_.size(); }
  bool Empty() const { return points_.empty(); }
  void Clear();
  // The held points in insertion order.
  const PointList& Points() const { return points_; }

 private:
  PointList points_;
  PointIndex index_;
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
    Values(const std::vector<T>& all, std::span<const std::size_t> members) : all_(&all), members_(members) {}
    std::size_t size() const { return members_.size(); }
    const T& operator[](std::size_t i) const { return (*all_)[members_[i]]; }
    std::vector<T> ToVector() const {
      std::vector<T> out;
      out.reserve(size());
      for (std::size_t i : members_) out.push_back((*all_)[i]);
      return out;
    }

   private:
    const std::vector<T>* all_;
    std::span<const std::size_t> members_;
  };
  struct Group {
    Point2 key;
    Values values;
  };

  // Room for n values without reallocating; the groups grow as they come.
  void Reserve(std::size_t n) {
    groupOf_.reserve(n);
    values_.reserve(n);
  }

  void Insert(Point2 key, T value) {
    std::size_t g = index_.Find(key);
    if (g == PointIndex::npos) {
      g = keys_.size();
      keys_.push_back(key);
      counts_.push_back(0);
      index_.Add(key, g);
    }
    ++counts_[g];
    groupOf_.push_back(g);
    values_.push_back(std::move(value));
  }

  // How many values are filed under points equal to key.
  std::size_t Count(Point2 key) const {
    const std::size_t g = index_.Find(key);
    return g == PointIndex::npos ? 0 : counts_[g];
  }

  // Valid until the next Insert.
  std::vector<Group> Groups() const {
    std::vector<std::size_t> start(keys_.size() + 1, 0);
    for (std::size_t g = 0; g < keys_.size(); ++g) start[g + 1] = start[g] + counts_[g];
    members_.resize(values_.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < groupOf_.size(); ++i) members_[next[groupOf_[i]]++] = i;
    std::vector<Group> groups;
    groups.reserve(keys_.size());
    for (std::size_t g = 0; g < keys_.size(); ++g) {
      const std::span<const std::size_t> members = std::span<const std::size_t>(members_).subspan(start[g], counts_[g]);
      groups.push_back({keys_[g], Values(values_, members)});
    }
    return groups;
  }

 private:
  std::vector<Point2> keys_;
  std::vector<std::size_t> counts_;
  std::vector<std::size_t> groupOf_;
  std::vector<T> values_;
  mutable std::vector<std::size_t> members_;
  PointIndex index_;
};

}  // namespace geometry
