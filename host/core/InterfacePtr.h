#pragma once
#include <utility>

#include "host/core/IPMUnknown.h"

// Holds one reference to an interface and releases it at scope end.
template <class T>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Adopts a pointer that already carries a reference.
    explicit InterfacePtr(T* adopted) : fPtr(adopted) {}
    // Queries an object for an interface.
    InterfacePtr(const IPMUnknown* object, PMIID iid)
        : fPtr(object ? static_cast<T*>(object->QueryInterface(iid)) : nullptr) {}
    InterfacePtr(const IPMUnknown* object) : InterfacePtr(object, T::kDefaultIID) {}
    InterfacePtr(const InterfacePtr& other) : fPtr(other.fPtr) {
        if (fPtr) fPtr->AddRef();
    }
    InterfacePtr(InterfacePtr&& other) noexcept : fPtr(std::exchange(other.fPtr, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr other) noexcept {
        std::swap(fPtr, other.fPtr);
        return *this;
    }
    ~InterfacePtr() {
        if (fPtr) fPtr->Release();
    }

    T* get() const { return fPtr; }
    T* operator->() const { return fPtr; }
    T& operator*() const { return *fPtr; }
    explicit operator bool() const { return fPtr != nullptr; }
    operator T*() const { return fPtr; }
    // Gives up the reference to the caller.
    T* forget() { return std::exchange(fPtr, nullptr); }
    void reset(T* adopted = nullptr) { InterfacePtr(adopted).swap(*this); }
    void swap(InterfacePtr& other) noexcept { std::swap(fPtr, other.fPtr); }

private:
    T* fPtr = nullptr;
};
