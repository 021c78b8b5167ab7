#pragma once
#include <cstddef>

#include "host/core/IDs.h"
#include "host/core/IPMUnknown.h"

// What a plug-in gives the host for each implementation it brings.
using CreateProc = IPMUnknown* (*)(IPMUnknown* boss);
using DestroyProc = void (*)(IPMUnknown* object);
using SizeProc = size_t (*)();
using EntryProc = void (*)();

// One record of a plug-in's factory list. Records link themselves into the
// plug-in's own list at static initialisation; a new record becomes the head.
struct FactoryRecord {
    FactoryRecord(FactoryRecord*& head, ImplementationID id, CreateProc create, DestroyProc destroy,
                  SizeProc size, EntryProc further = nullptr)
        : implementation(id), create(create), destroy(destroy), size(size), further(further), next(head) {
        head = this;
    }

    ImplementationID implementation;
    CreateProc create;
    DestroyProc destroy;
    SizeProc size;
    EntryProc further;
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
    FactoryRecord* next;
};

// The create, destroy and size functions of an implementation class that is
// constructed from its boss and serves one interface.
template <class Class, class Interface>
struct ImplementationFactory {
    static IPMUnknown* Create(IPMUnknown* boss) { return static_cast<Interface*>(new Class(boss)); }
    static void Destroy(IPMUnknown* object) { delete static_cast<Class*>(static_cast<Interface*>(object)); }
    static size_t Size() { return sizeof(Class); }
};
