#pragma once
#include "host/core/Factory.h"
#include "host/core/IPMUnknown.h"

// The head of the plug-in's factory list; each implementation class adds its
// record at static initialisation with BM_REGISTER_IMPLEMENTATION.
FactoryRecord*& BrindlemaxFactoryHead();

#define BM_CONCAT_INNER(a, b) a##b
#define BM_CONCAT(a, b) BM_CONCAT_INNER(a, b)

// Registers Class, which implements Interface, under the implementation ID.
#define BM_REGISTER_IMPLEMENTATION(Class, Interface, implementationID)                                   \
    static FactoryRecord BM_CONCAT(gFactoryRecord_, Class)(                                               \
        BrindlemaxFactoryHead(), implementationID, &ImplementationFactory<Class, Interface>::Create,              \
        &ImplementationFactory<Class, Interface>::Destroy, &ImplementationFactory<Class, Interface>::Size)
