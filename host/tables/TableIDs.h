#pragma once
#include "host/core/IDs.h"

// IDs of tables. Host numbers where the plug-ins name them; the module's
// private IDs lie at 0xF4F000.

// Interfaces.
constexpr PMIID IID_ITABLEMODEL = 0xB606;          // on a table
constexpr PMIID IID_ITABLEUTILS = 0xB624;          // on the utilities boss
constexpr PMIID IID_ITABLELIST = 0xB62D;           // on a story
constexpr PMIID IID_ITABLEFRAME = 0xB62E;          // on a table
constexpr PMIID IID_ITABLECOMMANDS = 0xB63B;       // on a table
constexpr PMIID IID_ITABLEANCHOR = 0xB64F;         // on a table
constexpr PMIID IID_ITABLETEXTCONTAINER = 0xB650;  // on a table
constexpr PMIID IID_ITABLETEXTRANGE = 0x26C;       // on a table (ITextContainerRange)
constexpr PMIID IID_ITABLEROWSCMDDATA = 0xF4F001;  // on the commands that delete rows and columns
constexpr PMIID IID_ITABLECELLTESTS = 0xF4F002;    // on the session: what tests say of cells
constexpr PMIID IID_ITABLELIMITS = 0xF4F0A0;       // on the session: the size settings of tables

// Implementations.
constexpr ImplementationID kTableModelImpl = 0xF4F001;
constexpr ImplementationID kTableListImpl = 0xF4F002;
constexpr ImplementationID kTableTextContainerImpl = 0xF4F003;
constexpr ImplementationID kTableFrameImpl = 0xF4F004;
constexpr ImplementationID kTableCommandsImpl = 0xF4F005;
constexpr ImplementationID kTableAnchorImpl = 0xF4F006;
constexpr ImplementationID kTableTextRangeImpl = 0xF4F007;
constexpr ImplementationID kTableUtilsImpl = 0xF4F008;
constexpr ImplementationID kTableRowsCmdDataImpl = 0xF4F009;
constexpr ImplementationID kDeleteTableRowsCmdImpl = 0xF4F00A;
constexpr ImplementationID kDeleteTableColumnsCmdImpl = 0xF4F00B;
constexpr ImplementationID kTableCellTestsImpl = 0xF4F00C;
constexpr ImplementationID kTableLimitsImpl = 0xF4F0A0;
constexpr ImplementationID kTableStyleAttributesImpl = 0xF4F00D;
constexpr ImplementationID kTableStyleDataImpl = 0xF4F00E;
constexpr ImplementationID kTableAreaDataImpl = 0xF4F00F;
constexpr ImplementationID kClearTableOverridesCmdImpl = 0xF4F010;
constexpr ImplementationID kApplyCellStyleCmdImpl = 0xF4F011;
constexpr ImplementationID kMakeHeaderRowsCmdImpl = 0xF4F020;
constexpr ImplementationID kMakeFooterRowsCmdImpl = 0xF4F021;
constexpr ImplementationID kMakeBodyRowsCmdImpl = 0xF4F022;
constexpr ImplementationID kApplyTableStyleCmdImpl = 0xF4F023;
constexpr ImplementationID kTableStyleUtilsImpl = 0xF4F024;

// Boss classes. A table is the object anchored in its story's text.
constexpr ClassID kTableModelBoss = 0xB651;
constexpr ClassID kDeleteTableRowsCmdBoss = 0xF4F002;
constexpr ClassID kDeleteTableColumnsCmdBoss = 0xF4F003;
constexpr ClassID kTableStyleBoss = 0xF4F004;  // a table or cell style
constexpr ClassID kMakeHeaderRowsCmdBoss = 0xF4F020;
constexpr ClassID kMakeFooterRowsCmdBoss = 0xF4F021;
constexpr ClassID kMakeBodyRowsCmdBoss = 0xF4F022;
constexpr ClassID kApplyTableStyleCmdBoss = 0xF4F023;
