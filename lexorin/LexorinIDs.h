#pragma once
// The typed constants of the reading plug-in's ID table (LexorinIDs.def).
#include "host/core/IDTable.h"

#define IDROW_PLUGIN(name, number) constexpr PluginID name = number;
#define IDROW(name, space, number) constexpr space name = IDOfRow<space>(kLexorinPluginID, number);
#define IDROW_REUSED(name, space, number) IDROW(name, space, number)
#include "lexorin/LexorinIDs.def"
#undef IDROW_PLUGIN
#undef IDROW
#undef IDROW_REUSED
