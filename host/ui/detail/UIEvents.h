#pragma once
#include "host/base/HostAPI.h"
// The user event under way: each driver action (a click, a typed text, a
// dialog opened) is one event. Work put off until after the current event
// runs when the outermost event ends, in the order it was put off.
#include <functional>

namespace HOST_API UIEvents {
// An event under way for the scope's lifetime.
class HOST_API Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
// Runs the task once the current event has been handled; at once when none is under way.
void AfterEvent(std::function<void()> task);
}  // namespace UIEvents
