// Session-script steps on the widgets inside one row of a tree view (a row's
// buttons and boxes), as a user works them.
#include "host/core/InterfacePtr.h"
#include "host/ui/IControlView.h"
#include "host/ui/ITreeView.h"
#include "host/ui/detail/UIDriver.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// The row widget of a shown tree view's row (numbered from 0), with a reference.
IControlView* QueryRow(Step& step) {
    const WidgetID tree = step.Id<WidgetID>("widget");
    const int32_t row = step.Int("row", 0, INT32_MAX);
    InterfacePtr<ITreeViewMgr> mgr(uidriver::FindWidget(nullptr, tree), IID_ITREEVIEWMGR);
    if (!mgr) throw StepError("no tree view " + step.Text("widget") + " is shown");
    IControlView* widget = mgr->QueryWidgetFromNode(mgr->GetNthNode(row));
    if (!widget) throw StepError("the tree view has no row " + std::to_string(row));
    return widget;
}

void Check(const uidriver::Result& result) {
    if (!result) throw StepError(result.Problem());
}

void ClickInRow(Step& step) {
    InterfacePtr<IControlView> row(QueryRow(step));
    Check(uidriver::Click(row.get(), step.Id<WidgetID>("button")));
}
HOSTRUN_STEP("click-in-row", ClickInRow, R"("widget": TREE, "row": 1, "button": W
clicks a button in a row of a tree view (rows numbered from 0, a title row included))");

void TypeInRow(Step& step) {
    InterfacePtr<IControlView> row(QueryRow(step));
    Check(uidriver::SetText(row.get(), step.Id<WidgetID>("field"), step.Text("text")));
}
HOSTRUN_STEP("type-in-row", TypeInRow, R"("widget": TREE, "row": 1, "field": W, "text": "12.5"
types a text into a box in a row of a tree view)");

}  // namespace

}  // namespace hostrun
