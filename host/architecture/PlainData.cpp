// The plain data interfaces' implementations, named for resource files.
#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/core/detail/ResourceDefinitions.h"

namespace {

class BoolData : public CPMUnknown<IBoolData> {
public:
    using InterfaceType = IBoolData;
    using CPMUnknown::CPMUnknown;
    // Any nonzero value is stored as 1, so Set(5) is read back as 1 and callers may compare the
    // results of two Get calls.
    void Set(bool16 v) override { fValue = v ? 1 : 0; }
    bool16 Get() const override { return fValue; }

private:
    bool16 fValue = 0;
};

class UIDData : public CPMUnknown<IUIDData> {
public:
    using InterfaceType = IUIDData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& ref) override { fRef = ref; }
    UIDRef GetRef() const override { return fRef; }

private:
    // Relies on the default constructor of UIDRef for the invalid reference that the interface
    // promises before the first Set.
    UIDRef fRef;
};

class StringData : public CPMUnknown<IStringData> {
public:
    using InterfaceType = IStringData;
    using CPMUnknown::CPMUnknown;
    void Set(const PMString& value) override { fValue = value; }
    PMString GetString() const override { return fValue; }

private:
    PMString fValue;
};

class RealNumberData : public CPMUnknown<IRealNumberData> {
public:
    using InterfaceType = IRealNumberData;
    using CPMUnknown::CPMUnknown;
    void Set(PMReal value) override { fValue = value; }
    PMReal GetRealNumber() const override { return fValue; }

private:
    // Set here so that reading before any Set gives 0.
    PMReal fValue = 0;
};

// Registers each class under its implementation ID, the ID that a resource file pairs with an
// interface ID of its choice.
HOST_IMPLEMENTATION(BoolData, kBoolDataImpl);
HOST_IMPLEMENTATION(UIDData, kUIDDataImpl);
HOST_IMPLEMENTATION(StringData, kStringDataImpl);
HOST_IMPLEMENTATION(RealNumberData, kRealNumberDataImpl);

// The argument serves as text, as value and as part of the variable's name:
// BM_SYMBOL(kBoolDataImpl) defines gSymbol_kBoolDataImpl("kBoolDataImpl", kBoolDataImpl). A new
// data class needs a line for its interface ID and one for its implementation ID.
#define BM_SYMBOL(name) HostResourceSymbol gSymbol_##name(#name, name)
BM_SYMBOL(IID_IBOOLDATA);
BM_SYMBOL(IID_IUIDDATA);
BM_SYMBOL(IID_ISTRINGDATA);
BM_SYMBOL(IID_IREALNUMBERDATA);
BM_SYMBOL(kBoolDataImpl);
BM_SYMBOL(kUIDDataImpl);
BM_SYMBOL(kStringDataImpl);
BM_SYMBOL(kRealNumberDataImpl);
#undef BM_SYMBOL

}  // namespace
