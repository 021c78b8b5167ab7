#pragma once
// The update check: the session's update flag, the two idle tasks and the
// start-up service that installs the first.
#include <cstdint>
#include <string_view>

#include "host/core/IPMUnknown.h"

// What the idle tasks answer while the host is busy: run again when the
// application flags change.
constexpr uint32_t kRunWhenFlagsChange = 0xFFFFFFFE;
// Application flags during which neither idle task works (0x2 alone does not stop them).
constexpr uint32_t kIdleBlockingFlags = 0xD;
constexpr uint32_t kUpdateCheckDelay = 3000;
constexpr uint32_t kUpdateButtonDelay = 1000;

inline bool IdleFlagsBlock(uint32_t flags) { return (flags & kIdleBlockingFlags) != 0; }
// Whether the published text names another build: only exactly the tag, byte
// for byte and without a line break, is this build.
inline bool VersionDiffers(std::string_view published, std::string_view buildTag) {
    return !(published.size() == 10 && published == buildTag);
}

// The update flag (kBrindlemaxUpdateFlagIID on the session).
class IPersistBoolData : public IPMUnknown {
public:
    virtual void Set(bool16 value) = 0;
    virtual bool16 Get() const = 0;
};
