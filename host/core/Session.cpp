/*
 * Provides the host's session, application and active context objects, binds each to its boss
 * class, and gives access to the first two through the current host. The session makes the active
 * context when it is first asked for and holds it until its own end.
 */
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class Session : public CPMUnknown<ISession> {
public:
    using InterfaceType = ISession;
    using CPMUnknown::CPMUnknown;
    ~Session() override {
        if (fContext) fContext->Release();
    }
    IActiveContext* GetActiveContext() const override {
        // Without a current host, or if creation fails, the result is null and the next call tries
        // again.
        if (!fContext)
            if (Host* host = Host::Current())
                if (IPMUnknown* boss = host->Model().CreateObject(kActiveContextBoss)) {
                    fContext = static_cast<IActiveContext*>(boss->QueryInterface(IID_IACTIVECONTEXT));
                    // Drops the reference from creation; the one from QueryInterface keeps the
                    // boss alive until the destructor releases it.
                    boss->Release();
                }
        return fContext;
    }

private:
    mutable IActiveContext* fContext = nullptr;  // one reference
};

class ActiveContext : public CPMUnknown<IActiveContext> {
public:
    using InterfaceType = IActiveContext;
    using CPMUnknown::CPMUnknown;
};

class Application : public CPMUnknown<IApplication> {
public:
    using InterfaceType = IApplication;
    using CPMUnknown::CPMUnknown;
};

HOST_IMPLEMENTATION(Session, kSessionImpl);
HOST_IMPLEMENTATION(Application, kApplicationImpl);
HOST_IMPLEMENTATION(ActiveContext, kActiveContextImpl);
HostClassAddIn gActiveContextClass(kActiveContextBoss, "kActiveContextBoss",
                                   {{IID_IACTIVECONTEXT, kActiveContextImpl}});
HostClassAddIn gSessionClass(kSessionBoss, "kSessionBoss", {{IID_ISESSION, kSessionImpl}});
HostClassAddIn gApplicationClass(kApplicationBoss, "kApplicationBoss", {{IID_IAPPLICATION, kApplicationImpl}});

}  // namespace

// Null when no host is current. No reference is added for the caller.
ISession* GetExecutionContextSession() {
    Host* host = Host::Current();
    return host ? host->GetSession() : nullptr;
}

IApplication* GetExecutionContextApplication() {
    Host* host = Host::Current();
    return host ? host->GetApplication() : nullptr;
}
