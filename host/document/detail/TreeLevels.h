#pragma once
#include <cstdint>
#include <string>
#include "host/base/HostAPI.h"

#include "host/base/UIDList.h"

// How deep page items may nest. Spread, layer, items and what the items hold
// (a group's items, a frame's content, a text frame's text and its columns)
// stand in one chain of parents; a document with a chain longer than this
// does not open, so no edit makes one. Deeper than anyone groups, shallow
// enough for every walk down a tree.
constexpr int32_t kMostItemLevels = 1000;

// The objects in the chain of parents from the object up, counting it; 0 for
// kInvalidUID.
HOST_API int32_t LevelsAbove(const UIDRef& object);
// The levels that the item and what it holds take: 1 for an item that holds
// nothing.
HOST_API int32_t LevelsBelow(const UIDRef& item);
// Whether the items, put under the parent (UID 0: under none) with `between`
// new levels in between (a new group: 1), keep every chain within
// kMostItemLevels.
HOST_API bool FitUnder(const UIDRef& parent, const UIDList& items, int32_t between = 0);
// What an edit that would pass the limit is refused with.
HOST_API std::string TooDeepProblem();
