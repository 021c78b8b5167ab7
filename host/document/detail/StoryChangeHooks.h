#pragma once
#include "host/base/UIDRef.h"

// One change of a story's text or attributes, told as it is made: by a
// command, by a direct edit of the text model, or by a roll-back or undo.
// Text: [start, start + removed) went and `inserted` characters now stand at
// start (one of the two is 0). Attributes: [start, start + length) changed.
struct StoryChange {
    UIDRef story;
    int32_t start = 0;
    int32_t removed = 0;
    int32_t inserted = 0;
    int32_t length = 0;  // attributes only
    bool text = true;
};

// What other host modules do on each change (the selection follows the text,
// the composition goes stale from the change on). Stories belong to the text
// module; the hooks live here so that modules below it can take part. A hook
// must not change the document. Plain functions: every command runs them.
using StoryChangeHook = void (*)(const StoryChange&);

// Entered at static initialisation by each module; the hooks run in the
// order they were entered.
struct StoryChangeHookRecord {
    explicit StoryChangeHookRecord(StoryChangeHook hook);
    StoryChangeHook hook;
    StoryChangeHookRecord* next = nullptr;
};

namespace StoryChangeHooks {
void Run(const StoryChange& change);
}
