// The user event under way and the work put off until it has been handled.
#include "host/ui/detail/UIEvents.h"

#include <deque>

namespace {
int gDepth = 0;
std::deque<std::function<void()>> gAfter;
}  // namespace

UIEvents::Scope::Scope() { ++gDepth; }

UIEvents::Scope::~Scope() {
    if (gDepth > 1) {
        --gDepth;
        return;
    }
    // Work done now is still part of this event: what it puts off runs in this loop too.
    while (!gAfter.empty()) {
        std::function<void()> task = std::move(gAfter.front());
        gAfter.pop_front();
        task();
    }
    --gDepth;
}

void UIEvents::AfterEvent(std::function<void()> task) {
    if (gDepth == 0)
        task();
    else
        gAfter.push_back(std::move(task));
}
