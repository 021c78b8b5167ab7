#pragma once
#include "host/base/HostAPI.h"
// Page items anchored in text. The anchor command (class 0x20A) attaches a
// page item to a U+FFFC of a story's main text that anchors nothing yet: an
// anchored-object holder (class 0x262) stands at the anchor, its hierarchy's
// only child being the page item. Deleting the U+FFFC deletes the holder, the
// item and, for a text frame, its story.
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"

constexpr ClassID kAnchorItemCmdBoss = 0x20A;  // data: 0x1015 the index, 0x1004 the page item; items: the story
constexpr ClassID kAnchoredObjectBoss = 0x262;

// Private IDs.
constexpr ImplementationID kAnchorItemCmdImpl = 0xF4A040;

namespace HOST_API AnchoredItems {
// The page item anchored at the index of the story; kInvalidUIDRef when none.
UIDRef ItemAt(const UIDRef& story, int32_t index);
// Inserts U+FFFC at the index and anchors the item there (host code, the
// runner and tests); the holder, or kInvalidUIDRef when that fails.
UIDRef AnchorItem(const UIDRef& story, int32_t index, const UIDRef& item);
}  // namespace AnchoredItems
