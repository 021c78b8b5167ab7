#pragma once
#include "host/core/Host.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentIDs.h"

// A host utility interface, reached as Utils<IFoo>()->Operation(...).
// Null when no host runs or the utility is missing.
template <class T>
class Utils {
public:
    Utils() {
        Host* host = Host::Current();
        IPMUnknown* boss = host ? host->Model().CreateObject(kUtilsBoss) : nullptr;
        if (!boss) return;
        fPtr = InterfacePtr<T>(boss, T::kDefaultIID);
        boss->Release();
    }
    T* operator->() const { return fPtr.get(); }
    explicit operator bool() const { return bool(fPtr); }
    T* get() const { return fPtr.get(); }

private:
    InterfacePtr<T> fPtr;
};
