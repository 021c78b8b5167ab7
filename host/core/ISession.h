#pragma once
#include "host/core/HostAPI.h"
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ISESSION = 0xF00003;
constexpr PMIID IID_IAPPLICATION = 0xF00004;
constexpr ImplementationID kSessionImpl = 0xF00003;
constexpr ImplementationID kApplicationImpl = 0xF00004;

// The session: one per run of the host; plug-ins add their interfaces to it.
class ISession : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISESSION;
};

class IApplication : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLICATION;
};

// The session and application of the running host, or null when none runs.
// No reference is added.
HOST_API ISession* GetExecutionContextSession();
HOST_API IApplication* GetExecutionContextApplication();
