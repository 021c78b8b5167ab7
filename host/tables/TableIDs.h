#pragma once
#include "host/base/IDs.h"

// IDs of tables. Host numbers where the plug-ins name them; the module's
// private IDs lie at 0xF4F000.

// Interfaces.
constexpr PMIID IID_ITABLEMODEL = 0xB606;            // on a table
constexpr PMIID IID_ITABLEUTILS = 0xB624;            // on the utilities boss
constexpr PMIID IID_ITABLELIST = 0xB62D;             // on a story
constexpr PMIID IID_ITABLEFRAME = 0xB62E;            // on a table
constexpr PMIID IID_ITABLECOMMANDS = 0xB63B;         // on a table
constexpr PMIID IID_ITABLEANCHOR = 0xB64F;           // on a table
constexpr PMIID IID_ITABLETEXTCONTAINER = 0xB650;    // on a table
constexpr PMIID IID_ITABLETEXTRANGE = 0x26C;         // on a table (ITextContainerRange)
constexpr PMIID IID_ITABLEROWSCMDDATA = 0xF4F001;    // on the commands that delete rows and columns
constexpr PMIID IID_ITABLECELLTESTS = 0xF4F002;      // on the session: what tests say of cells
constexpr PMIID IID_ITABLELAYOUT = 0xB65F;           // on a table: its pieces
constexpr PMIID IID_ITABLECOLUMNWIDTHS = 0xB61E;     // on a table
constexpr PMIID IID_ITABLEATTRINT32 = 0xB602;        // the value of a table attribute
constexpr PMIID IID_ITABLEATTRREAL = 0xB614;         // the value of a table attribute
constexpr PMIID IID_ITABLEROWRANGEDATA = 0xB607;     // on the row attribute commands
constexpr PMIID IID_ITABLEATTRLISTDATA = 0xB604;     // on the row attribute commands
constexpr PMIID IID_ICELLCONTENT = 0xF4F004;         // on a cell's content object
constexpr PMIID IID_ITABLECELLVALUEDATA = 0xF4F005;  // on the command that writes a cell
constexpr PMIID IID_IGRAPHICCELLS = 0xF4F006;        // on the session: cells a test made graphic
constexpr PMIID IID_ITABLELIMITS = 0xF4F0A0;         // on the session: the size settings of tables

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
constexpr ImplementationID kTableLayoutImpl = 0xF4F025;
constexpr ImplementationID kTablePieceImpl = 0xF4F026;
constexpr ImplementationID kTableColumnWidthsImpl = 0xF4F027;
constexpr ImplementationID kTableAttrInt32Impl = 0xF4F028;
constexpr ImplementationID kTableAttrRealImpl = 0xF4F029;
constexpr ImplementationID kTableAttributeImpl = 0xF4F02A;
constexpr ImplementationID kTableRowRangeDataImpl = 0xF4F02B;
constexpr ImplementationID kTableAttrListDataImpl = 0xF4F02C;
constexpr ImplementationID kApplyRowAttrCmdImpl = 0xF4F02D;
constexpr ImplementationID kSplitCellCmdImpl = 0xF4F02E;
constexpr ImplementationID kResizeRowsCmdImpl = 0xF4F02F;
constexpr ImplementationID kResizeColsCmdImpl = 0xF4F030;
constexpr ImplementationID kCellContentImpl = 0xF4F031;
constexpr ImplementationID kCellValueDataImpl = 0xF4F032;
constexpr ImplementationID kSetCellValueCmdImpl = 0xF4F033;
constexpr ImplementationID kGraphicCellsImpl = 0xF4F034;

// Boss classes. A table is the object anchored in its story's text.
constexpr ClassID kTableModelBoss = 0xB651;
constexpr ClassID kDeleteTableRowsCmdBoss = 0xF4F002;
constexpr ClassID kDeleteTableColumnsCmdBoss = 0xF4F003;
constexpr ClassID kTableStyleBoss = 0xF4F004;  // a table or cell style
constexpr ClassID kMakeHeaderRowsCmdBoss = 0xF4F020;
constexpr ClassID kMakeFooterRowsCmdBoss = 0xF4F021;
constexpr ClassID kMakeBodyRowsCmdBoss = 0xF4F022;
constexpr ClassID kApplyTableStyleCmdBoss = 0xF4F023;
// A piece of a table (the part one frame column shows), made when asked.
constexpr ClassID kTablePieceBoss = 0xF4F005;
// Row attributes, applied through 0xB6A0 or 0xB66C: whether a row grows to
// its text (0xB602 value: 0 it keeps its set height, else it grows), and its
// maximum height (0xB614 value, points).
constexpr ClassID kRowAutoGrowAttrBoss = 0xB69F;
constexpr ClassID kRowMaxHeightAttrBoss = 0xB66F;
constexpr ClassID kApplyRowAttrCmdBoss = 0xB6A0;
constexpr ClassID kApplyRowCellAttrCmdBoss = 0xB66C;
constexpr ClassID kSplitCellCmdBoss = 0xF4F024;
constexpr ClassID kResizeRowsCmdBoss = 0xF4F025;
constexpr ClassID kResizeColsCmdBoss = 0xF4F026;
constexpr ClassID kSetCellValueCmdBoss = 0xF4F027;
// Cell contents: text (every cell, unless a test says otherwise) and graphic cells.
constexpr ClassID kTextCellContentBoss = 0xF4F006;
constexpr ClassID kGraphicCellContentBoss = 0x10468;
