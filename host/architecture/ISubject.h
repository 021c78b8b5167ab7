#pragma once
#include "host/architecture/ArchitectureIDs.h"
#include "host/core/IPMUnknown.h"

class ISubject;

// Told of changes of the subjects it is attached to (0x11A).
class IObserver : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBSERVER;
    virtual void AutoAttach() = 0;
    virtual void AutoDetach() = 0;
    virtual void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) = 0;
};

// Tells its observers of changes (0x119). An observer is attached per
// (protocol, attachment interface); the subject holds no reference to it, so
// an observer detaches before it goes.
class ISubject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISUBJECT;
    virtual void AttachObserver(IPMUnknown* observer, PMIID protocol, PMIID attachment = IID_IOBSERVER) = 0;
    virtual void DetachObserver(IPMUnknown* observer, PMIID protocol, PMIID attachment = IID_IOBSERVER) = 0;
    virtual bool16 IsAttached(IPMUnknown* observer, PMIID protocol, PMIID attachment = IID_IOBSERVER) const = 0;
    virtual int32_t CountObservers() const = 0;
    // Calls Update of every observer attached for the protocol, in attachment order.
    virtual void Change(MessageID change, PMIID protocol, void* changedBy = nullptr) = 0;
};
