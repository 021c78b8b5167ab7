#pragma once
#include "host/base/IDs.h"

// IDs of the host's own interfaces, implementations and boss classes. Where a
// plug-in names a host ID, it is that number; the host's private IDs lie at
// 0xF00000 and above, where no plug-in ID lives.

constexpr PluginID kHostPluginID = 0xF00000;

// Interfaces.
constexpr PMIID IID_IUNKNOWN = 0x132;  // the base interface: answers the boss itself
constexpr PMIID IID_IIMPLEMENTATIONREGISTRY = 0x104;
constexpr PMIID IID_IPLUGIN = 0xF00001;
constexpr PMIID IID_ISTARTUPSHUTDOWN = 0xF00002;

// Implementations.
constexpr ImplementationID kImplementationRegistryImpl = 0xF00001;

// Boss classes.
constexpr ClassID kSessionBoss = 0xF00001;
constexpr ClassID kApplicationBoss = 0xF00002;
constexpr ClassID kActiveContextBoss = 0xF00003;
// The utilities boss: each module adds its utility interfaces to it
// (Utils<T>, document/Utils.h).
constexpr ClassID kUtilsBoss = 0xF00120;
