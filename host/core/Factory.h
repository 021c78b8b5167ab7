#pragma once
#include <cstddef>
#include <new>

#include "host/core/BlockPool.h"

#include "host/base/IDs.h"
#include "host/core/IPMUnknown.h"

// What a plug-in gives the host for each implementation it brings.
using CreateProc = IPMUnknown* (*)(IPMUnknown* boss);
using DestroyProc = void (*)(IPMUnknown* object);
using SizeProc = size_t (*)();
using EntryProc = void (*)();

// One record of a plug-in's factory list. Records link themselves into the
// plug-in's own list at static initialisation; a new record becomes the head.
struct FactoryRecord {
    FactoryRecord(FactoryRecord*& head, ImplementationID id, CreateProc create, DestroyProc destroy, SizeProc size,
                  EntryProc further = nullptr)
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
// Objects take their block from the host's pool: a page item has a dozen of
// them, made and dropped together by the thousand.
template <class Class, class Interface = typename Class::InterfaceType>
struct ImplementationFactory {
    static_assert(alignof(Class) <= alignof(std::max_align_t), "the pool's blocks have the default alignment");
    static IPMUnknown* Create(IPMUnknown* boss) {
        void* block = BlockPool::Take(sizeof(Class));
        try {
            return static_cast<Interface*>(::new (block) Class(boss));
        } catch (...) {
            BlockPool::Give(block, sizeof(Class));
            throw;
        }
    }
    static void Destroy(IPMUnknown* object) {
        Class* made = static_cast<Class*>(static_cast<Interface*>(object));
        made->~Class();
        BlockPool::Give(made, sizeof(Class));
    }
    static size_t Size() { return sizeof(Class); }
};

// The factory list of the module (the host library, a plug-in, a test
// program) that this code is linked into: each module has its own.
[[gnu::visibility("hidden")]] inline FactoryRecord*& ModuleFactoryHead() {
    static FactoryRecord* head = nullptr;
    return head;
}

#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)

// The one way to register an implementation, in the host and in plug-ins:
// adds the factory of Class (constructed from its boss, serving
// Class::InterfaceType) under the implementation ID to the module's list,
// which the host enters into its object model, or a plug-in hands the host
// when it registers. An optional last argument is the record's further entry.
//     HOST_IMPLEMENTATION(FindChangeDialogObserver, kBrindlemaxFindChangeDialogObserverImpl);
#define HOST_IMPLEMENTATION(Class, id, ...)                                                                     \
    static FactoryRecord HOST_CONCAT(gFactoryRecord_, __COUNTER__)(                                             \
        ModuleFactoryHead(), id, &ImplementationFactory<Class>::Create, &ImplementationFactory<Class>::Destroy, \
        &ImplementationFactory<Class>::Size __VA_OPT__(, ) __VA_ARGS__)
