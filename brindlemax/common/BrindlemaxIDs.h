#pragma once
// The typed constants of the main plug-in's ID table (BrindlemaxIDs.def, where
// IDs are added). Each ID space is its own C++ type, so one number may serve
// as an interface, a class and an action.
#include "host/core/IDTable.h"
#include "lexorin/LexorinIDs.h"

#define IDROW_PLUGIN(name, number) constexpr PluginID name = number;
#define IDROW(name, space, number) constexpr space name = IDOfRow<space>(kBrindlemaxPluginID, number);
#define IDROW_REUSED(name, space, number) IDROW(name, space, number)
#include "brindlemax/common/BrindlemaxIDs.def"
#undef IDROW_PLUGIN
#undef IDROW
#undef IDROW_REUSED
