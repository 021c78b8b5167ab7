#pragma once
// Sending a signal to the responders (host/architecture/IResponder.h).
#include <functional>

#include "host/architecture/IResponder.h"
#include "host/base/HostAPI.h"

// Whether any responder of the session answers the signal (a cheap test
// before building a signal's data).
HOST_API bool HasResponders(ServiceID signal);
// Makes a signal manager of the class (kSignalMgrBoss or one that adds data
// interfaces), lets `fill` set its data, and calls every responder that
// answers the signal, in load order.
HOST_API void SendSignal(ServiceID signal, ClassID signalMgrClass, const std::function<void(IPMUnknown*)>& fill);
// The same signal for each of `count` things, one manager after another
// filled by `fill` with the thing's number: the responders are found once.
HOST_API void SendSignals(ServiceID signal, ClassID signalMgrClass, size_t count,
                          const std::function<void(IPMUnknown*, size_t)>& fill);
