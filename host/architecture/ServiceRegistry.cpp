// The session's service registry (0x120).
#include <map>
#include <vector>

#include <boost/json/value.hpp>

#include "host/architecture/IServiceRegistry.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/HostLog.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"

namespace {

// The head is a static inside a function so that it is ready when a static object of another
// source file registers first. It is returned by reference so that the constructor can replace it.
HostServiceKind*& HostKinds() {
    static HostServiceKind* head = nullptr;
    return head;
}

HostServiceProvider*& HostProviders() {
    static HostServiceProvider* head = nullptr;
    return head;
}

class ServiceRegistry : public CPMUnknown<IServiceRegistry> {
public:
    using InterfaceType = IServiceRegistry;
    using CPMUnknown::CPMUnknown;
    void AddServiceProvider(ServiceID service, ClassID provider) override {
        fAdded.push_back({service, provider});
        // A list found earlier may now lack this provider, so all of them are looked up again on
        // demand.
        fFound.clear();
    }
    int32_t GetServiceProviderCount(ServiceID service) const override { return int32_t(Providers(service).size()); }
    IPMUnknown* QueryServiceProviderByClassID(ServiceID service, ClassID provider) const override {
        for (ClassID c : Providers(service))
            if (c == provider) return Create(c);
        hostlog::Add("no provider of class " + std::to_string(provider.Get()) + " for service " +
                     std::to_string(service.Get()));
        return nullptr;
    }
    IPMUnknown* QueryNthServiceProvider(ServiceID service, int32_t n) const override {
        const std::vector<ClassID>& all = Providers(service);
        // An index below 0 or past the end gives null without a log entry.
        return n >= 0 && n < int32_t(all.size()) ? Create(all[size_t(n)]) : nullptr;
    }

private:
    // Every command asks for the responders of a signal: the providers of a
    // service are looked up once while no plug-in loads and none is added.
    const std::vector<ClassID>& Providers(ServiceID service) const {
        Host* host = Host::Current();
        const size_t plugins = host ? host->Plugins().size() : 0;
        // The lists hold for one host and one number of plug-ins; a change in either discards them
        // all.
        if (host != fFoundHost || plugins != fFoundPlugins) {
            fFound.clear();
            fFoundHost = host;
            fFoundPlugins = plugins;
        }
        // Adds an empty list on the first request. A service without providers is therefore
        // remembered too, and not searched for again.
        auto [it, added] = fFound.try_emplace(service);
        if (!added) return it->second;
        std::vector<ClassID>& out = it->second;
        // The order sets the index for QueryNthServiceProvider: plug-ins first, then providers
        // added by call, then those of host modules. Repeats are kept, so a class declared twice
        // counts twice.
        if (host)
            for (const Host::LoadedPlugin& p : host->Plugins())
                for (const ServiceDefinition& s : p.resources.services)
                    if (ServiceOfKind(s.kind) == service) out.push_back(s.boss);
        for (const auto& [s, c] : fAdded)
            if (s == service) out.push_back(c);
        for (const HostServiceProvider* h = HostProviders(); h; h = h->next)
            if (h->service == service) out.push_back(h->provider);
        return out;
    }
    static IPMUnknown* Create(ClassID c) { return CreateObject<IPMUnknown>(c, IID_IUNKNOWN); }
    std::vector<std::pair<ServiceID, ClassID>> fAdded;
    // Being a map, it keeps the reference returned by Providers valid while other services are
    // added, but not after a clear. It is mutable because const queries fill it.
    mutable std::map<ServiceID, std::vector<ClassID>> fFound;
    mutable const Host* fFoundHost = nullptr;
    mutable size_t fFoundPlugins = 0;
};

HOST_IMPLEMENTATION(ServiceRegistry, kServiceRegistryImpl);
HostClassAddIn gSessionRegistry(kSessionBoss, nullptr, {{IID_ISERVICEREGISTRY, kServiceRegistryImpl}});
HostResourceSymbol gSubjectIID("IID_ISUBJECT", IID_ISUBJECT);
HostResourceSymbol gObserverIID("IID_IOBSERVER", IID_IOBSERVER);

}  // namespace

// Links itself in at the head, so the latest declared comes first in the list. The list stores the
// bare address and nothing unlinks it, so such an object must last as long as the registry is
// used.
HostServiceProvider::HostServiceProvider(ServiceID s, ClassID p) : service(s), provider(p), next(HostProviders()) {
    HostProviders() = this;
}

// Keeps the pointer to the text, not a copy, so the text must live as long as this object; a
// string literal does.
HostServiceKind::HostServiceKind(const char* kind, ServiceID service)
    : kind(kind), service(service), next(HostKinds()) {
    HostKinds() = this;
}

ServiceID ServiceOfKind(const std::string& kind) {
    // Registered words are tried first, so a word starting with "0x" would win over the number.
    for (const HostServiceKind* k = HostKinds(); k; k = k->next)
        if (kind == k->kind) return k->service;
    // Tests the start of the text only: "0xE0C" goes on to be resolved, while "0X0E0C" and unknown
    // words give 0.
    if (kind.rfind("0x", 0) != 0) return ServiceID(0);
    try {
        return ServiceID(IDResolver(IDSymbols())(boost::json::value(kind)));
    } catch (const std::exception&) {
        // Text that the resolver rejects with an exception counts as an unknown kind, so one bad
        // entry does not stop the search in Providers.
        return ServiceID(0);
    }
}
