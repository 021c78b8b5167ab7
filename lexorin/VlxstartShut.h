#pragma once
#include "host/core/CPMUnknown.h"
#include "host/core/IStartupShutdownService.h"

// The reading plug-in starts and stops nothing.
class VlxstartShut : public CPMUnknown<IStartupShutdownService> {
public:
    using CPMUnknown::CPMUnknown;
    void Startup() override {}
    void Shutdown() override {}
};
