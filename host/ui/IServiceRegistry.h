#pragma once
#include <string>

#include "host/core/IPMUnknown.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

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
struct HostServiceProvider {
    HostServiceProvider(ServiceID service, ClassID provider);
    ServiceID service;
    ClassID provider;
    HostServiceProvider* next;
};

// The service a resource "services" kind names: "dialog-creator", or a
// service ID; 0 for any other kind.
ServiceID ServiceOfKind(const std::string& kind);

// The widget utilities (0x17E02 on the session).
class IWidgetUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDGETUTILS;
    // Brings a view and its children into their normal state before observers attach.
    virtual void PrepareView(IControlView* view) = 0;
};
