#pragma once
#include <functional>
#include <span>
#include <utility>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"

class DataBase;

// Work that other host modules do as the outermost command sequence ends
// (also the sequence of a command processed outside every sequence): it runs
// while the sequence's changes are still recorded, so what it changes joins
// that undo step and rolls back with it. It learns the objects the sequence
// changed; it must not end or roll back sequences.
using SequenceEndHook = std::function<void(std::span<const std::pair<DataBase*, UID>> changed)>;

// Entered at static initialisation by each module.
struct HOST_API SequenceEndHookRecord {
    explicit SequenceEndHookRecord(SequenceEndHook hook);
};

namespace HOST_API SequenceEndHooks {
void Run(std::span<const std::pair<DataBase*, UID>> changed);
}
