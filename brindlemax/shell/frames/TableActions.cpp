/*
 * Applies one operation to each table of the front document, stopping at the first failure or
 * cancellation. ForEachTable gathers the tables and drives the progress bar, while DeleteNull and
 * SplitTextAndTables supply only the step for one table. The action rows at the end bind these two
 * to menu actions, together with two split operations that are registered directly, without the
 * loop.
 */
#include "brindlemax/shell/frames/TableActions.h"

#include <functional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/Utils.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"

namespace {

// Runs the step on every table of the front document under the bar "Table".
int32_t ForEachTable(const std::function<int32_t(const UIDRef& table)>& step) {
    // With no front document the list stays empty, the loop body never runs and the result is 0.
    Utils<IFrontDocumentUtils> utils;
    IDocument* document = utils ? utils->GetFrontDocument() : nullptr;
    UIDList tables;
    if (document) CollectDocumentTables(tables, GetUIDRef(document));
    RangeProgressBar bar(PMString("Table"), 0, tables.Length() - 1, true);
    for (int32_t i = 0; i < tables.Length(); ++i) {
        bar.SetPosition(i);
        // Cancellation is tested before the step, so a table is either processed in full or left
        // alone. Whatever nonzero status a step gives becomes 1, and tables already changed are
        // not restored here.
        if (bar.WasCancelled() || step(tables.GetRef(i)) != 0) return 1;
    }
    return 0;
}

}  // namespace

int32_t DeleteNull() { return ForEachTable(DeleteEmptyRowsAndColumns); }

int32_t SplitTextAndTables() {
    return ForEachTable([](const UIDRef& table) {
        InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
        InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
        InterfacePtr<ITableModel> model(cells.get(), IID_ITABLEMODEL);
        // Both interfaces are needed: the story holding the table and the table's own model.
        if (!story || !model) return 1;
        return IsolateTable(story.get(), model.get());
    });
}

BM_ACTION_ROW(kBrindlemaxRemoveEmptyRowsColumnsActionID, "deletenull", DeleteNull, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSplitTableColumnsActionID, "chaifenlie", SplitTableAtColumn, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSplitTableRowsActionID, "chaifenhang", SplitTableAtRow, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSplitTextAndTableActionID, "splittextandtable", SplitTextAndTables,
              ActionRunner::kSequenceAfterTransform);
