#pragma once
#include "host/core/IDs.h"

// IDs of tables. Host numbers where the plug-ins name them; the module's
// private IDs lie at 0xF4F000.

// Interfaces.
constexpr PMIID IID_ITABLEMODEL = 0xB606;          // on a table
constexpr PMIID IID_ITABLELIST = 0xB62D;           // on a story
constexpr PMIID IID_ITABLETEXTCONTAINER = 0xB650;  // on a table

// Implementations.
constexpr ImplementationID kTableModelImpl = 0xF4F001;
constexpr ImplementationID kTableListImpl = 0xF4F002;
constexpr ImplementationID kTableTextContainerImpl = 0xF4F003;

// Boss classes.
constexpr ClassID kTableModelBoss = 0xF4F001;
