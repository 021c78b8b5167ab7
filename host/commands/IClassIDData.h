#pragma once
// One class ID of a command (0x16C).
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ICLASSIDDATA = 0x16C;
constexpr ImplementationID kClassIDDataImpl = 0xF00230;

class IClassIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLASSIDDATA;
    virtual void Set(ClassID cls) = 0;
    virtual ClassID GetClassID() const = 0;
};
