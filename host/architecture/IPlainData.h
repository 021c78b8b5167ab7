#pragma once
// The host's plain data interfaces: one value each, held by commands, widgets
// and any boss a plug-in binds them on (resource files bind any interface ID
// to these implementations, as the adornment data objects do).
//
//     ["kBrindlemaxGlyABCDataIID", "kBoolDataImpl"]
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_IBOOLDATA = 0x1003;
constexpr PMIID IID_IUIDDATA = 0x1004;
constexpr PMIID IID_ISTRINGDATA = 0x1007;
constexpr PMIID IID_IREALNUMBERDATA = 0x1008;

constexpr ImplementationID kBoolDataImpl = 0xF4A00D;
constexpr ImplementationID kUIDDataImpl = 0xF4D041;
constexpr ImplementationID kStringDataImpl = 0xF40021;
constexpr ImplementationID kRealNumberDataImpl = 0xF40022;

// A boolean (0x1003); false when made.
class IBoolData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOLDATA;
    virtual void Set(bool16 value) = 0;
    virtual bool16 Get() const = 0;
};

// A UIDRef (0x1004): a database and a UID; kInvalidUIDRef when made.
class IUIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIDDATA;
    virtual void Set(const UIDRef& ref) = 0;
    virtual UIDRef GetRef() const = 0;
    UID GetItemUID() const { return GetRef().GetUID(); }
};

// A PMString (0x1007); empty when made.
class IStringData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTRINGDATA;
    virtual void Set(const PMString& value) = 0;
    virtual PMString GetString() const = 0;
};

// A real number (0x1008); 0 when made.
class IRealNumberData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IREALNUMBERDATA;
    virtual void Set(PMReal value) = 0;
    virtual PMReal GetRealNumber() const = 0;
};
