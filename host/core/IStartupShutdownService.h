#pragma once
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

// A service the host starts with itself and stops when it ends.
class IStartupShutdownService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTARTUPSHUTDOWN;
    virtual void Startup() = 0;   // 3
    virtual void Shutdown() = 0;  // 4
};
