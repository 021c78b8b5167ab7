// The names that resource definitions may use for the module's IDs.
#include "host/commands/CommandIDs.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/IEventHandler.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/UIIDs.h"

namespace {
// Makes one static object per ID, constructed during static initialization. #name turns the
// constant's exact spelling into the text that definitions write, so renaming a constant renames
// it for them too. The object's name is built from the ID's, so listing an ID twice does not
// compile.
#define BM_SYMBOL(name) HostResourceSymbol gSymbol_##name(#name, name)
BM_SYMBOL(IID_ICONTROLVIEW);
BM_SYMBOL(IID_IBOOLEANCONTROLDATA);
BM_SYMBOL(IID_ITEXTCONTROLDATA);
BM_SYMBOL(IID_IPANELCONTROLDATA);
BM_SYMBOL(IID_IWIDGETPARENT);
BM_SYMBOL(IID_ICOUNTERCONTROLDATA);
BM_SYMBOL(IID_ITRISTATECONTROLDATA);
BM_SYMBOL(IID_ISELECTABLEDIALOGSWITCHER);
BM_SYMBOL(IID_IDIALOGCREATOR);
BM_SYMBOL(IID_IDROPDOWNLISTCONTROLLER);
BM_SYMBOL(IID_ITEXTVALUE);
BM_SYMBOL(IID_ITREEVIEWCONTROLLER);
BM_SYMBOL(IID_ITREEVIEWMGR);
BM_SYMBOL(IID_ITREEVIEWHIERARCHYADAPTER);
BM_SYMBOL(IID_ISTRINGLISTDATA);
BM_SYMBOL(IID_IDIALOG);
BM_SYMBOL(IID_IDIALOGCONTROLLER);
BM_SYMBOL(IID_IPANELCREATOR);
BM_SYMBOL(IID_ITREEVIEWWIDGETMGR);
// Classes that a view description can give as a widget's "class" by name.
BM_SYMBOL(kGenericPanelWidgetBoss);
BM_SYMBOL(kDialogBoss);
BM_SYMBOL(kButtonWidgetBoss);
BM_SYMBOL(kCheckBoxWidgetBoss);
BM_SYMBOL(kRadioButtonWidgetBoss);
BM_SYMBOL(kTextEditWidgetBoss);
BM_SYMBOL(kNumberEditWidgetBoss);
BM_SYMBOL(kCounterWidgetBoss);
BM_SYMBOL(kDropDownListWidgetBoss);
BM_SYMBOL(kStaticTextWidgetBoss);
BM_SYMBOL(kTreeViewWidgetBoss);
BM_SYMBOL(kTreeNodeWidgetBoss);
BM_SYMBOL(kSelectableDialogSwitcherWidgetBoss);
BM_SYMBOL(kPanelViewBoss);
BM_SYMBOL(kOKButtonWidgetID);
BM_SYMBOL(kCancelButtonWidgetID);
BM_SYMBOL(kSelectionListWidgetID);
// These last five are not defined in UIIDs.h itself, so the other includes have to keep bringing
// them in.
BM_SYMBOL(kStyleDropDownWidgetBoss);
BM_SYMBOL(IID_ITIP);
BM_SYMBOL(IID_IEVENTHANDLER);
BM_SYMBOL(IID_IINTDATA);
BM_SYMBOL(kIntDataImpl);
}  // namespace
