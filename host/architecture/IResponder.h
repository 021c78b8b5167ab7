#pragma once
// Responders: plug-in services that the host calls when it sends a signal
// (a new or opened document, a save, a changed page item). A provider class
// declared in resources as a "responder" service carries the service-provider
// interface, which lists the signal IDs it answers, and the responder, which
// the host calls with the signal manager. Each provider class is made once per
// session and kept until the session ends, so what its boss carries (an
// observer it attached) lives as long.
#include "host/architecture/ArchitectureIDs.h"
#include "host/base/HostAPI.h"
#include "host/base/K2Vector.h"
#include "host/core/CPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_IK2SERVICEPROVIDER = 0xF00013;
constexpr PMIID IID_IRESPONDER = 0xF00014;
constexpr PMIID IID_ISIGNALMGR = 0xF00015;
constexpr ImplementationID kSignalMgrImpl = 0xF00012;
constexpr ClassID kSignalMgrBoss = 0xF00012;

// Signals (service IDs) the host sends.
constexpr ServiceID kAfterNewDocSignalResponderService = 0xE0C;
constexpr ServiceID kAfterOpenDocSignalResponderService = 0xE0F;
constexpr ServiceID kAfterSaveDocSignalResponderService = 0x13A02;
constexpr ServiceID kPageItemChangedSignalResponderService = 0x2C01;

class IK2ServiceProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IK2SERVICEPROVIDER;
    virtual void GetName(PMString* name) = 0;
    virtual ServiceID GetServiceID() = 0;
    virtual bool16 IsDefaultServiceProvider() = 0;
    virtual int32_t GetInstantiationPolicy() = 0;
    virtual bool16 HasMultipleIDs() const = 0;
    virtual void GetServiceIDs(K2Vector<ServiceID>& ids) = 0;
};

// What a signal carries: its service ID; the data of the signal are further
// interfaces of the signal manager's boss (a document 0xE1E, a page item 0x2C23).
class ISignalMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISIGNALMGR;
    virtual ServiceID GetServiceID() const = 0;
    virtual void SetServiceID(ServiceID id) = 0;
};

class IResponder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESPONDER;
    virtual void Respond(ISignalMgr* signalMgr) = 0;
};

// Bases: a provider of one service, and a responder that does nothing.
class CServiceProvider : public CPMUnknown<IK2ServiceProvider> {
public:
    using InterfaceType = IK2ServiceProvider;
    using CPMUnknown::CPMUnknown;
    void GetName(PMString* name) override {
        if (name) *name = PMString();
    }
    ServiceID GetServiceID() override { return ServiceID(0); }
    bool16 IsDefaultServiceProvider() override { return 0; }
    int32_t GetInstantiationPolicy() override { return 0; }
    bool16 HasMultipleIDs() const override { return 0; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.push_back(GetServiceID()); }
};

class CResponder : public CPMUnknown<IResponder> {
public:
    using InterfaceType = IResponder;
    using CPMUnknown::CPMUnknown;
    void Respond(ISignalMgr*) override {}
};
