#pragma once
#include "host/base/HostAPI.h"
// Making bosses: the public way for plug-ins (and host modules) to make an
// object of a boss class without reaching the host's object model.
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

// A new boss of the class, asked for one of its interfaces: that interface
// with one reference, which the caller releases (the boss lives as long as
// one of its interfaces is held); null when no host runs, for an unknown
// class, or when the class lacks the interface.
HOST_API IPMUnknown* CreateObject(ClassID cls, PMIID iid);

template <class T>
T* CreateObject(ClassID cls, PMIID iid = T::kDefaultIID) {
    return static_cast<T*>(CreateObject(cls, iid));
}

// The boss class of the object behind an interface; 0 for null.
HOST_API ClassID GetClass(const IPMUnknown* object);
