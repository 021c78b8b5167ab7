/*
 * Fixes the numbers by which the user interface's interfaces, messages, widgets, services, classes
 * and implementations are known. The kinds are told apart by their ID types, so a number has to be
 * unique only within its kind: 0x602 is at once IID_IBOOLEANCONTROLDATA, kOKButtonWidgetID and
 * kIntNodeType. Resource definitions reach the constants by the names that UISymbols.cpp lists, or
 * by plain number, so a changed value also affects descriptions that hold the number.
 */
#pragma once
#include "host/architecture/ArchitectureIDs.h"
#include "host/base/IDs.h"

// IDs of the host's dialogs, panels, widgets and tree views. Numbers that the
// plug-ins name are those numbers; the module's private IDs lie at 0xF40000.

// Interfaces.
constexpr PMIID IID_IDIALOGMGR = 0x11C;
constexpr PMIID IID_ICONTROLVIEW = 0x601;
constexpr PMIID IID_IBOOLEANCONTROLDATA = 0x602;
constexpr PMIID IID_ITEXTCONTROLDATA = 0x603;
// The way down a widget tree: searches and tree walks query it for children, and a view
// description with "children" fails for a class without it.
constexpr PMIID IID_IPANELCONTROLDATA = 0x607;
// The way up: UIDriver climbs by it to test containers and to find an event handler.
constexpr PMIID IID_IWIDGETPARENT = 0x60B;
constexpr PMIID IID_ICOUNTERCONTROLDATA = 0x60E;
// Shared by check boxes and radio buttons; the class, not this interface, tells the two apart.
constexpr PMIID IID_ITRISTATECONTROLDATA = 0x62B;
constexpr PMIID IID_ISELECTABLEDIALOGSWITCHER = 0x62C;
constexpr PMIID IID_IDIALOGCREATOR = 0x62E;
constexpr PMIID IID_IDROPDOWNLISTCONTROLLER = 0x636;
constexpr PMIID IID_ISTRINGLISTCONTROLDATA = 0x637;
constexpr PMIID IID_ITEXTVALUE = 0x639;
// Range limits of a number field, filled from "min" and "max" in a view description.
constexpr PMIID IID_ITEXTVALUERANGE = 0x638;
constexpr PMIID IID_ITREEVIEWCONTROLLER = 0x66A;
constexpr PMIID IID_ITREEVIEWMGR = 0x66B;
constexpr PMIID IID_ITREEVIEWHIERARCHYADAPTER = 0x673;
constexpr PMIID IID_ITREENODEIDDATA = 0x671;
constexpr PMIID IID_IBOOLLISTDATA = 0x1021;
constexpr PMIID IID_IUIDLISTDATA = 0x1006;
constexpr PMIID IID_IREALLISTDATA = 0x1026;
constexpr PMIID IID_ISTRINGLISTDATA = 0x102B;
constexpr PMIID IID_IINTLISTDATA = 0x1351A;
constexpr PMIID IID_IWIDGETUTILS = 0x17E02;
// The private interface numbers start here. 0xF40008 is taken by IID_IUIRESOURCESTORE in
// ViewResources.cpp and 0xF40032 by the tip data below, so a new interface has to avoid those as
// well.
constexpr PMIID IID_IDIALOG = 0xF40001;
constexpr PMIID IID_IDIALOGCONTROLLER = 0xF40002;
constexpr PMIID IID_IPANELMGR = 0xF40003;
constexpr PMIID IID_IPANELCREATOR = 0xF40004;
constexpr PMIID IID_ITREEVIEWWIDGETMGR = 0xF40005;
constexpr PMIID IID_IDIALOGOPENPROTOCOL = 0xF40007;
constexpr PMIID IID_IPANELUTILS = 0x682;

// Changes.
constexpr MessageID kTrueStateMessage = 0x768;  // clicked, or switched on
constexpr MessageID kTreeSelectionChangedMessage = 0x76B;
constexpr MessageID kDialogOpenedMessage = 0x793;
constexpr MessageID kFalseStateMessage = 0x767;  // switched off
// Private messages count in their own space: 0xF40002 is also kDialogBoss and
// IID_IDIALOGCONTROLLER.
constexpr MessageID kTextChangedMessage = 0xF40002;
constexpr MessageID kValueChangedMessage = 0xF40003;
constexpr MessageID kPopupChangedMessage = 0xF40004;

// Widget IDs of the host's own buttons.
constexpr WidgetID kDefaultWidgetId = 0;
// The same in each dialog that has such a button, so a lookup needs the dialog as its root to be
// unambiguous.
constexpr WidgetID kOKButtonWidgetID = 0x602;
constexpr WidgetID kCancelButtonWidgetID = 0x603;
constexpr WidgetID kSelectionListWidgetID = 0x607;

// Services.
constexpr ServiceID kDialogCreatorService = 0x698;

// Node types.
constexpr NodeType kIntNodeType = 0x602;

// Boss classes of widgets, dialogs and panels.
constexpr ClassID kGenericPanelWidgetBoss = 0xF40001;
constexpr ClassID kDialogBoss = 0xF40002;
constexpr ClassID kButtonWidgetBoss = 0xF40003;
constexpr ClassID kCheckBoxWidgetBoss = 0xF40004;
// UIDriver compares a widget's class and its ancestors with this one. A radio button class not
// derived from it would toggle like a check box when clicked.
constexpr ClassID kRadioButtonWidgetBoss = 0xF40005;
constexpr ClassID kTextEditWidgetBoss = 0xF40006;
constexpr ClassID kNumberEditWidgetBoss = 0xF40007;
constexpr ClassID kCounterWidgetBoss = 0xF40008;
constexpr ClassID kDropDownListWidgetBoss = 0xF40009;
constexpr ClassID kStaticTextWidgetBoss = 0xF4000A;
constexpr ClassID kTreeViewWidgetBoss = 0xF4000B;
constexpr ClassID kTreeNodeWidgetBoss = 0xF4000C;
constexpr ClassID kSelectableDialogSwitcherWidgetBoss = 0xF4000D;
constexpr ClassID kPanelViewBoss = 0xF4000E;

// Implementations.
constexpr ImplementationID kControlViewImpl = 0xF40001;
constexpr ImplementationID kPanelControlDataImpl = 0xF40002;
// 0xF40003 is not used in this list, and 0xF40020 belongs to the resource store in
// ViewResources.cpp.
constexpr ImplementationID kWidgetParentImpl = 0xF40004;
constexpr ImplementationID kTextControlDataImpl = 0xF40005;
constexpr ImplementationID kBooleanControlDataImpl = 0xF40006;
constexpr ImplementationID kTriStateControlDataImpl = 0xF40007;
constexpr ImplementationID kTextValueImpl = 0xF40008;
constexpr ImplementationID kCounterControlDataImpl = 0xF40009;
constexpr ImplementationID kDropDownListControllerImpl = 0xF4000A;
constexpr ImplementationID kStringListControlDataImpl = 0xF4000B;
constexpr ImplementationID kDialogImpl = 0xF4000C;
constexpr ImplementationID kDialogMgrImpl = 0xF4000D;
constexpr ImplementationID kPanelMgrImpl = 0xF4000E;
constexpr ImplementationID kTreeViewControllerImpl = 0xF40010;
constexpr ImplementationID kTreeViewMgrImpl = 0xF40011;
constexpr ImplementationID kStringListDataImpl = 0xF40012;
constexpr ImplementationID kBoolListDataImpl = 0xF40013;
constexpr ImplementationID kUIDListDataImpl = 0xF40014;
constexpr ImplementationID kIntListDataImpl = 0xF40015;
constexpr ImplementationID kRealListDataImpl = 0xF40016;
constexpr ImplementationID kWidgetUtilsImpl = 0xF40017;
constexpr ImplementationID kDialogControllerImpl = 0xF40018;
constexpr ImplementationID kDialogObserverImpl = 0xF40019;
constexpr ImplementationID kDefaultTreeViewAdapterImpl = 0xF4001A;
constexpr ImplementationID kDefaultTreeViewWidgetMgrImpl = 0xF4001B;
constexpr ImplementationID kDefaultSwitcherImpl = 0xF4001C;
constexpr ImplementationID kPanelUtilsImpl = 0xF4001D;
constexpr ImplementationID kTreeNodeIDDataImpl = 0xF4001E;
constexpr ImplementationID kTextValueRangeImpl = 0xF40058;
// A widget's tip as its view resource gives it ("tip"): the text (0x1007) under
// a private interface, and the tip (ITip) that answers it translated.
constexpr PMIID IID_IRESOURCETIPDATA = 0xF40032;
// The same number as the interface above, which is no clash because implementations are a separate
// kind.
constexpr ImplementationID kResourceTipImpl = 0xF40032;
