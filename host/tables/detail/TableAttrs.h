#pragma once
#include "host/core/HostAPI.h"
// Streaming of table and cell attribute maps (styles and overrides).
#include "host/document/IPMStream.h"
#include "host/tables/ITableStyles.h"

HOST_API void XferTableAttributes(IPMStream* s, TableAttrMap& map);
