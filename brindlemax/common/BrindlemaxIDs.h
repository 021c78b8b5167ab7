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
constexpr ImplementationID kBrindlemaxFindChangeDialogControllerImpl = 0x2E4D16;
constexpr ImplementationID kBrindlemaxFindChangeDialogObserverImpl = 0x2E4D17;
constexpr ImplementationID kBrindlemaxOneFindChangeDialogControllerImpl = 0x2E4D18;
constexpr ImplementationID kBrindlemaxOneFindChangeDialogObserverImpl = 0x2E4D19;

// ---- Interfaces ----

// ---- Boss classes ----
constexpr ClassID kBrindlemaxActionComponentBoss = 0x2E4D00;
constexpr ClassID kBrindlemaxChineseNumberConverterBoss = 0x2E4D40;
constexpr ClassID kBrindlemaxChineseNUMberConverterBoss = 0x2E4D41;
constexpr ClassID kBrindlemaxFindChangeDialogBoss = 0x2E4D16;
constexpr ClassID kBrindlemaxOneFindChangeDialogBoss = 0x2E4D18;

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
// The two find-and-change dialogs (5800 and 5900) share these.
constexpr WidgetID kBrindlemaxFindChangeDialogWidgetID = 0x2E4DBA;
constexpr WidgetID kBrindlemaxListImportButtonWidgetID = 0x2E4DBB;
constexpr WidgetID kBrindlemaxListTextWidgetID = 0x2E4DBC;
constexpr WidgetID kBrindlemaxFindChangeTextRadioWidgetID = 0x2E4DBF;
constexpr WidgetID kBrindlemaxFindChangeGrepRadioWidgetID = 0x2E4DC0;
constexpr WidgetID kBrindlemaxFindChangeOption1CheckWidgetID = 0x2E4DC1;
constexpr WidgetID kBrindlemaxFindChangeOption2CheckWidgetID = 0x2E4DC2;
constexpr WidgetID kBrindlemaxFindChangeOption3CheckWidgetID = 0x2E4DC3;
constexpr WidgetID kBrindlemaxFindChangeOption4CheckWidgetID = 0x2E4DC4;
constexpr WidgetID kBrindlemaxFindChangeOption5CheckWidgetID = 0x2E4DC5;
constexpr WidgetID kBrindlemaxFindChangeOption6CheckWidgetID = 0x2E4DC6;
constexpr WidgetID kBrindlemaxFindChangeOption7CheckWidgetID = 0x2E4DC7;
constexpr WidgetID kBrindlemaxFindChangeOption8CheckWidgetID = 0x2E4DC8;
constexpr WidgetID kBrindlemaxFindChangeOption9CheckWidgetID = 0x2E4DC9;
constexpr WidgetID kBrindlemaxParaStyleList1WidgetID = 0x2E4DCA;
constexpr WidgetID kBrindlemaxCharStyleList1WidgetID = 0x2E4DCB;
constexpr WidgetID kBrindlemaxParaStyleList2WidgetID = 0x2E4DCC;
constexpr WidgetID kBrindlemaxCharStyleList2WidgetID = 0x2E4DCD;
constexpr WidgetID kBrindlemaxParaStyleCheck1WidgetID = 0x2E4DCE;
constexpr WidgetID kBrindlemaxCharStyleCheck1WidgetID = 0x2E4DCF;
constexpr WidgetID kBrindlemaxParaStyleCheck2WidgetID = 0x2E4DD0;
constexpr WidgetID kBrindlemaxCharStyleCheck2WidgetID = 0x2E4DD1;
constexpr WidgetID kBrindlemaxScopeDocumentsRadioWidgetID = 0x2E4DD4;
constexpr WidgetID kBrindlemaxScopeStoryRadioWidgetID = 0x2E4DD5;
constexpr WidgetID kBrindlemaxScopeSelectionRadioWidgetID = 0x2E4DD6;

// ---- Resources ----
// The page-item tree's node widget; 5600 is the data-merge dialog.
constexpr RsrcID kBrindlemaxPageItemTreeNodeWidgetRsrcID = 5610;
constexpr RsrcID kBrindlemaxDPKCmpNodeWidgetRsrcID = 8000;
constexpr RsrcID kBrindlemaxFindChangeDialogRsrcID = 5800;
constexpr RsrcID kBrindlemaxOneFindChangeDialogRsrcID = 5900;

// ---- Tree-node types ----
constexpr NodeType kBrindlemaxStylistNodeType = 0x2E4D06;

// ---- Persistent-data keys ----
