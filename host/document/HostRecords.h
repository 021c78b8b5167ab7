#pragma once
#include "host/core/ObjectModel.h"

#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)

// Enters a host implementation class (with a nested InterfaceType) under its ID.
#define HOST_IMPLEMENTATION(Class, id)                                                                  \
    static HostImplementation HOST_CONCAT(gHostImplementation_, Class)(id, HostFactory<Class>::Create, \
                                                                         HostFactory<Class>::Destroy,  \
                                                                         HostFactory<Class>::Size)
