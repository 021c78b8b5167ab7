#include "host/document/detail/StoryChangeHooks.h"

namespace {
// Constant-initialised: records of other modules may be entered before this
// module's own static initialisation.
constinit StoryChangeHookRecord* gFirst = nullptr;
constinit StoryChangeHookRecord* gLast = nullptr;
}  // namespace

StoryChangeHookRecord::StoryChangeHookRecord(StoryChangeHook hook) : hook(hook) {
    (gLast ? gLast->next : gFirst) = this;
    gLast = this;
}

void StoryChangeHooks::Run(const StoryChange& change) {
    for (const StoryChangeHookRecord* r = gFirst; r; r = r->next) r->hook(change);
}
