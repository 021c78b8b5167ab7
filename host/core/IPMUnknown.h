#pragma once
#include "host/base/IDs.h"

// The base of every host interface. Operations 0 to 2.
class IPMUnknown {
public:
    virtual IPMUnknown* QueryInterface(PMIID iid) const = 0;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

protected:
    virtual ~IPMUnknown() = default;
    friend class Boss;
};
