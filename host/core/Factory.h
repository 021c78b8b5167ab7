#pragma once
#include <cstddef>

#include "host/core/IDs.h"

class IPMUnknown;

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
