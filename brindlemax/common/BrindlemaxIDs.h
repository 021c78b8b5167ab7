#pragma once
// The one ID table of the main plug-in: every ID is the plug-in ID 0x2E4D00
// plus an offset, declared once here by name. Each ID space is its own C++
// type, so one number may serve as an interface, a class and an action.
#include "host/core/IDs.h"
#include "lexorin/LexorinIDs.h"

constexpr PluginID kBrindlemaxPluginID = 0x2E4D00;
constexpr uint32_t kBrindlemaxPrefix = 0x2E4D00;

// ---- Implementations ----
constexpr ImplementationID kBrindlemaxVlxActionComponentImpl = 0x2E4D00;
constexpr ImplementationID kBrindlemaxDPKCmpTVWidgetMgrImpl = 0x2E4D05;
constexpr ImplementationID kBrindlemaxDPKCmpTreeViewAdapterImpl = 0x2E4D06;
constexpr ImplementationID kBrindlemaxPageitemTVWidgetMgrImpl = 0x2E4D10;
constexpr ImplementationID kBrindlemaxPageitemTreeViewAdapterImpl = 0x2E4D11;
constexpr ImplementationID kBrindlemaxChineseNumberConverterImpl = 0x2E4D40;
constexpr ImplementationID kBrindlemaxChineseNUMberConverterImpl = 0x2E4D41;
constexpr ImplementationID kBrindlemaxGlobleObserverImpl = 0x2E4D46;

// ---- Interfaces ----

// ---- Boss classes ----
constexpr ClassID kBrindlemaxActionComponentBoss = 0x2E4D00;
constexpr ClassID kBrindlemaxChineseNumberConverterBoss = 0x2E4D40;
constexpr ClassID kBrindlemaxChineseNUMberConverterBoss = 0x2E4D41;

// ---- Actions ----
constexpr ActionID kBrindlemaxOpenShopPageActionID = 0x2E4D00;
constexpr ActionID kBrindlemaxShowToolPaletteActionID = 0x2E4D04;
constexpr ActionID kBrindlemaxClearSpaceActionID = 0x2E4D0B;
constexpr ActionID kBrindlemaxFitTextFrameWidthActionID = 0x2E4D10;
constexpr ActionID kBrindlemaxLinkTextFramesActionID = 0x2E4D11;
constexpr ActionID kBrindlemaxSplitTextFramesActionID = 0x2E4D12;
constexpr ActionID kBrindlemaxBreakTextFramesActionID = 0x2E4D13;
constexpr ActionID kBrindlemaxSinglePageActionID = 0x2E4D14;
constexpr ActionID kBrindlemaxRemoveEmptyFramesActionID = 0x2E4D15;
constexpr ActionID kBrindlemaxFitOverflowActionID = 0x2E4D16;
constexpr ActionID kBrindlemaxSplitTableRowsActionID = 0x2E4D17;
constexpr ActionID kBrindlemaxSplitTableColumnsActionID = 0x2E4D18;
constexpr ActionID kBrindlemaxRemoveEmptyRowsColumnsActionID = 0x2E4D19;
constexpr ActionID kBrindlemaxSplitTextAndTableActionID = 0x2E4D1A;
constexpr ActionID kBrindlemaxAddContextMenusActionID = 0x2E4D1B;
constexpr ActionID kBrindlemaxRemoveContextMenusActionID = 0x2E4D1C;
constexpr ActionID kBrindlemaxContextMenuSeparatorActionID = 0x2E4D1D;
constexpr ActionID kBrindlemaxFitPageToItemActionID = 0x2E4D21;

// ---- Widgets ----
constexpr WidgetID kBrindlemaxDPKCmpNodeTextWidgetID = 0x2E4D20;
constexpr WidgetID kBrindlemaxPageItemTreeNodeTextWidgetID = 0x2E4D67;

// ---- Resources ----
// The page-item tree's node widget; 5600 is the data-merge dialog.
constexpr RsrcID kBrindlemaxPageItemTreeNodeWidgetRsrcID = 5610;
constexpr RsrcID kBrindlemaxDPKCmpNodeWidgetRsrcID = 8000;

// ---- Tree-node types ----
constexpr NodeType kBrindlemaxStylistNodeType = 0x2E4D06;

// ---- Persistent-data keys ----
