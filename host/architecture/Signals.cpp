// Responders, found by the service IDs their providers list, and the signal
// manager handed to them.
#include "host/architecture/detail/Signals.h"

#include <algorithm>

#include "host/architecture/IServiceRegistry.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"

namespace {

// The same number serves as service, interface and implementation ID: each kind has its own type,
// so the three can't clash.
constexpr ServiceID kResponderService = 0xF00016;
constexpr PMIID IID_IRESPONDERS = 0xF00016;
constexpr ImplementationID kRespondersImpl = 0xF00016;

// Carries the signal's ID to the responders. Its ID is 0 until SendSignals sets it, which happens
// before any responder is called.
class SignalMgr : public CPMUnknown<ISignalMgr> {
public:
    using InterfaceType = ISignalMgr;
    using CPMUnknown::CPMUnknown;
    ServiceID GetServiceID() const override { return fID; }
    void SetServiceID(ServiceID id) override { fID = id; }

private:
    ServiceID fID{0};
};

// The session's responders: one object per provider class, made on the
// first signal and kept while the session lasts.
class IResponders : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESPONDERS;
    virtual std::vector<IPMUnknown*> For(ServiceID signal) = 0;
};

// Pairs each provider index with its object and the signals it answers, so a later signal needs
// only a search of fMade.
class Responders : public CPMUnknown<IResponders> {
public:
    using InterfaceType = IResponders;
    using CPMUnknown::CPMUnknown;
    ~Responders() override {
        // Each entry holds one reference to its object, given back here, last made first.
        for (auto it = fMade.rbegin(); it != fMade.rend(); ++it) it->object->Release();
    }
    // The pointers come in registry order without a reference of their own: they stay good while
    // this object lives, so callers must not release them.
    std::vector<IPMUnknown*> For(ServiceID signal) override {
        InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
        std::vector<IPMUnknown*> out;
        if (!registry) return out;
        // The count is read anew for each signal, so providers added since the last one are made
        // now.
        const int32_t n = registry->GetServiceProviderCount(kResponderService);
        for (int32_t i = 0; i < n; ++i) {
            Made* made = Provider(*registry, i);
            if (made && std::find(made->ids.begin(), made->ids.end(), signal) != made->ids.end())
                out.push_back(made->object);
        }
        return out;
    }

private:
    struct Made {
        int32_t index;
        IPMUnknown* object;
        K2Vector<ServiceID> ids;
    };
    // The result points into fMade, and a later call that adds an entry may move it. For is done
    // with each one before asking for the next.
    Made* Provider(IServiceRegistry& registry, int32_t index) {
        for (Made& m : fMade)
            if (m.index == index) return &m;
        IPMUnknown* object = registry.QueryNthServiceProvider(kResponderService, index);
        // A failure is not stored, so the same index is tried again at the next signal.
        if (!object) return nullptr;
        Made made{index, object, {}};
        InterfacePtr<IK2ServiceProvider> provider(object, IID_IK2SERVICEPROVIDER);
        // An object without the provider interface is still stored, with no IDs: it matches no
        // signal and is not made again.
        if (provider) {
            if (provider->HasMultipleIDs())
                provider->GetServiceIDs(made.ids);
            else
                made.ids.push_back(provider->GetServiceID());
        }
        fMade.push_back(std::move(made));
        return &fMade.back();
    }
    std::vector<Made> fMade;
};

HOST_IMPLEMENTATION(SignalMgr, kSignalMgrImpl);
HOST_IMPLEMENTATION(Responders, kRespondersImpl);
HostClassAddIn gSignalMgr(kSignalMgrBoss, "kSignalMgrBoss", {{IID_ISIGNALMGR, kSignalMgrImpl}});
HostClassAddIn gSessionResponders(kSessionBoss, nullptr, {{IID_IRESPONDERS, kRespondersImpl}});
HostServiceKind gResponderKind("responder", kResponderService);
HostResourceSymbol gProviderIID("IID_IK2SERVICEPROVIDER", IID_IK2SERVICEPROVIDER);
HostResourceSymbol gResponderIID("IID_IRESPONDER", IID_IRESPONDER);

std::vector<IPMUnknown*> RespondersOf(ServiceID signal) {
    InterfacePtr<IResponders> responders(GetExecutionContextSession(), IID_IRESPONDERS);
    return responders ? responders->For(signal) : std::vector<IPMUnknown*>();
}

}  // namespace

// The test itself makes any responder objects that don't exist yet.
bool HasResponders(ServiceID signal) { return !RespondersOf(signal).empty(); }

void SendSignal(ServiceID signal, ClassID signalMgrClass, const std::function<void(IPMUnknown*)>& fill) {
    // SendSignals calls its fill untested, so an empty one is caught in this wrapper.
    SendSignals(signal, signalMgrClass, 1, [&](IPMUnknown* boss, size_t) {
        if (fill) fill(boss);
    });
}

void SendSignals(ServiceID signal, ClassID signalMgrClass, size_t count,
                 const std::function<void(IPMUnknown*, size_t)>& fill) {
    // This is a list of its own: a responder that sends another signal may grow fMade without
    // disturbing the loops below.
    const std::vector<IPMUnknown*> responders = RespondersOf(signal);
    if (responders.empty() || count == 0) return;
    Host* host = Host::Current();
    InterfacePtr<IPMUnknown> boss(host ? host->Model().CreateObject(signalMgrClass) : nullptr);
    InterfacePtr<ISignalMgr> mgr(boss.get(), IID_ISIGNALMGR);
    if (!mgr) return;
    mgr->SetServiceID(signal);
    // One boss serves all rounds, so data that fill doesn't overwrite carries over to the next.
    // With count 3 and two responders, fill runs 3 times and Respond up to 6.
    for (size_t i = 0; i < count; ++i) {
        fill(boss.get(), i);
        for (IPMUnknown* object : responders) {
            InterfacePtr<IResponder> responder(object, IID_IRESPONDER);
            if (responder) responder->Respond(mgr);
        }
    }
}
