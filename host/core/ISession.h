#pragma once
#include "host/base/HostAPI.h"
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ISESSION = 0xF00003;
constexpr PMIID IID_IAPPLICATION = 0xF00004;
constexpr ImplementationID kSessionImpl = 0xF00003;
constexpr ImplementationID kApplicationImpl = 0xF00004;
constexpr PMIID IID_IACTIVECONTEXT = 0xF00005;
constexpr ImplementationID kActiveContextImpl = 0xF00005;

// Where the user works now; its subject (0x119) tells the changes of the
// document list (host/document/IDocumentList.h) as the application's does.
class IActiveContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIVECONTEXT;
};

// The session: one per run of the host; plug-ins add their interfaces to it.
class ISession : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISESSION;
    // The session's one active context; no reference added.
    virtual IActiveContext* GetActiveContext() const = 0;
};

class IApplication : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLICATION;
};

// The session and application of the running host, or null when none runs.
// No reference is added.
HOST_API ISession* GetExecutionContextSession();
HOST_API IApplication* GetExecutionContextApplication();
