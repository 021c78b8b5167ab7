#pragma once
// The one ID table of the main plug-in: every ID is the plug-in ID 0x2E4D00
// plus an offset, declared once here by name. Each ID space is its own C++
// type, so one number may serve as an interface, a class and an action.
#include "host/core/IDs.h"
#include "lexorin/LexorinIDs.h"

constexpr PluginID kBrindlemaxPluginID = 0x2E4D00;
constexpr uint32_t kBrindlemaxPrefix = 0x2E4D00;

// ---- Implementations ----
constexpr ImplementationID kBrindlemaxChineseNumberConverterImpl = 0x2E4D40;
constexpr ImplementationID kBrindlemaxChineseNUMberConverterImpl = 0x2E4D41;

// ---- Interfaces ----

// ---- Boss classes ----
constexpr ClassID kBrindlemaxChineseNumberConverterBoss = 0x2E4D40;
constexpr ClassID kBrindlemaxChineseNUMberConverterBoss = 0x2E4D41;

// ---- Actions ----

// ---- Widgets ----

// ---- Resources ----

// ---- Tree-node types ----

// ---- Persistent-data keys ----
