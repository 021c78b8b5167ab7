#pragma once
// IDs of subjects and observers and of the service registry: what every
// module of the host may use, below documents, text, selections and the user
// interface.
#include "host/base/IDs.h"

constexpr PMIID IID_ISUBJECT = 0x119;
constexpr PMIID IID_IOBSERVER = 0x11A;
constexpr PMIID IID_ISERVICEREGISTRY = 0x120;

constexpr ImplementationID kSubjectImpl = 0xF40003;
constexpr ImplementationID kServiceRegistryImpl = 0xF4000F;
