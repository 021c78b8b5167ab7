#include "host/core/CPMUnknown.h"
#include "host/core/detail/Host.h"
#include "host/core/ISession.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class Session : public CPMUnknown<ISession> {
public:
    using InterfaceType = ISession;
    using CPMUnknown::CPMUnknown;
};

class Application : public CPMUnknown<IApplication> {
public:
    using InterfaceType = IApplication;
    using CPMUnknown::CPMUnknown;
};

HOST_IMPLEMENTATION(Session, kSessionImpl);
HOST_IMPLEMENTATION(Application, kApplicationImpl);
HostClassAddIn gSessionClass(kSessionBoss, "kSessionBoss", {{IID_ISESSION, kSessionImpl}});
HostClassAddIn gApplicationClass(kApplicationBoss, "kApplicationBoss", {{IID_IAPPLICATION, kApplicationImpl}});

}  // namespace

ISession* GetExecutionContextSession() {
    Host* host = Host::Current();
    return host ? host->GetSession() : nullptr;
}

IApplication* GetExecutionContextApplication() {
    Host* host = Host::Current();
    return host ? host->GetApplication() : nullptr;
}
