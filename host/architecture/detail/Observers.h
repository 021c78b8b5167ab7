#pragma once
#include "host/base/HostAPI.h"
#include "host/base/IDs.h"

// How many observers are attached to any subject under the protocol: a
// change that many objects would tell (every text command) is not looked up
// at all while nobody listens.
HOST_API int32_t ObserversAttached(PMIID protocol);
