#pragma once
#include "host/core/IDs.h"

// IDs of the reading plug-in: its plug-in ID 0x1E5D00 plus an offset.
constexpr PluginID kLexorinPluginID = 0x1E5D00;
constexpr PMIID kLexorinDataIID = 0x1E5D00;
constexpr ImplementationID kLexorinRubydataImpl = 0x1E5D00;
constexpr ImplementationID kLexorinVlxstartShutImpl = 0x1E5D01;
constexpr ClassID kLexorinStartupShutdownBoss = 0x1E5D00;
