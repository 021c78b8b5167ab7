#pragma once
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentIDs.h"

// A host utility interface, reached as Utils<IFoo>()->Operation(...).
// Null when no host runs or the utility is missing.
template <class T>
class Utils {
public:
    Utils() : fPtr(CreateObject<T>(kUtilsBoss)) {}
    T* operator->() const { return fPtr.get(); }
    explicit operator bool() const { return bool(fPtr); }
    T* get() const { return fPtr.get(); }

private:
    InterfacePtr<T> fPtr;
};
