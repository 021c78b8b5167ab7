#pragma once
#include <string>
#include "host/base/HostAPI.h"

#include "host/architecture/ArchitectureIDs.h"
#include "host/core/IPMUnknown.h"

// The session's service registry (0x120): which boss classes provide a service.
// Plug-ins declare providers in their resources ("services" with the kind
// "dialog-creator", or a service ID as the kind); the host may add its own.
class IServiceRegistry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISERVICEREGISTRY;
    virtual void AddServiceProvider(ServiceID service, ClassID provider) = 0;
    virtual int32_t GetServiceProviderCount(ServiceID service) const = 0;
    // 3: a new object of the provider class, when that class provides the service.
    virtual IPMUnknown* QueryServiceProviderByClassID(ServiceID service, ClassID provider) const = 0;
    virtual IPMUnknown* QueryNthServiceProvider(ServiceID service, int32_t n) const = 0;
};

// A provider that a host module declares for every session, at static
// initialisation (as HOST_IMPLEMENTATION records are).
struct HOST_API HostServiceProvider {
    HostServiceProvider(ServiceID service, ClassID provider);
    ServiceID service;
    ClassID provider;
    HostServiceProvider* next;
};

// A word that resource definitions may write as a service's "kind" for a
// service ID of a host module ("dialog-creator"); recorded at static initialisation.
struct HOST_API HostServiceKind {
    HostServiceKind(const char* kind, ServiceID service);
    const char* kind;
    ServiceID service;
    HostServiceKind* next;
};

// The service a resource "services" kind names: a HostServiceKind word, or a
// service ID as "0x..."; 0 for any other kind.
HOST_API ServiceID ServiceOfKind(const std::string& kind);
