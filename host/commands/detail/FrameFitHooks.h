#pragma once
#include <functional>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"

// Fitting a frame to its content (0x2C56): a frame whose content is not its
// children (a text frame shows a story) is fitted by the module that owns the
// content. A hook answers true when the frame was its to fit.
using FrameFitHook = std::function<bool(const UIDRef& frame)>;

// Entered at static initialisation by each module.
struct HOST_API FrameFitHookRecord {
    explicit FrameFitHookRecord(FrameFitHook hook);
};

namespace HOST_API FrameFitHooks {
// True when a hook fitted the frame.
bool Fit(const UIDRef& frame);
}  // namespace FrameFitHooks
