#pragma once
// Command 0x6256 ties page items to a target (an arrow to what it points
// at): each item of its list but the last keeps the last one's UID and the
// integer of the command's data (0x1002), saved with the item and undone with
// the command. It fails, changing nothing, for fewer than two items or an item
// that does not exist.
#include <optional>

#include "host/base/HostAPI.h"
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"

constexpr ClassID kSetItemTargetCmdBoss = 0x6256;

struct ItemTarget {
    UID target = kInvalidUID;
    int32_t kind = 0;
};

// What the command left on the item; none when it was never tied.
HOST_API std::optional<ItemTarget> GetItemTarget(const UIDRef& item);
