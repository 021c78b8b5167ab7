// Rows and columns chosen by their position.
#include <cmath>

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/tables/dialog/RowOperations.h"
#include "brindlemax/tables/dialog/TableDialogWidgets.h"
#include "brindlemax/tables/dialog/TableOperations.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/tables/ITableModel.h"

namespace {

// Cuts the fraction off and holds the value between 0 and 1000000000, so that the conversion to
// int32_t stays in range: 2.9 gives 2, -3 gives 0 and 5e9 gives 1000000000.
int32_t ReadCount(IPanelControlData* panel, WidgetID box) {
    const double value = std::trunc(double(GetWidgetTextValue(panel, box)));
    return value < 0 ? 0 : value > 1e9 ? 1000000000 : int32_t(value);
}

// The radios are tested in the order last, single, pattern. If none of them is set, the
// first-count box supplies `n` and the choice keeps the default of NumberRequest. Only the boxes
// of the chosen group are read; the other fields keep their defaults too.
tables::NumberRequest ReadRequest(IPanelControlData* panel, const NumberGroupWidgets& w) {
    tables::NumberRequest r;
    if (GetWidgetBool(panel, w.last)) {
        r.choice = tables::NumberChoice::kLast;
        r.n = ReadCount(panel, w.lastCount);
    } else if (GetWidgetBool(panel, w.single)) {
        r.choice = tables::NumberChoice::kSingle;
        r.n = ReadCount(panel, w.singleNumber);
    } else if (GetWidgetBool(panel, w.pattern)) {
        r.choice = tables::NumberChoice::kPattern;
        r.start = ReadCount(panel, w.patternStart);
        r.skip = ReadCount(panel, w.patternSkip);
        r.size = ReadCount(panel, w.patternSize);
        r.endMargin = ReadCount(panel, w.patternEnd);
    } else {
        r.n = ReadCount(panel, w.firstCount);
    }
    return r;
}

using RangesStep = std::function<TableStep(const UIDRef&, const std::vector<tables::Span>&)>;

// For each target table with a model: its ranges of rows (columns) by the
// group's choice, then the step over them.
int32_t ByNumber(IPanelControlData* panel, const NumberGroupWidgets& group, bool rows, const RangesStep& act) {
    // The request is read once and is the same for all tables, while the ranges are worked out per
    // table because each has its own row or column count.
    const tables::NumberRequest request = ReadRequest(panel, group);
    return ForEachTable(ScopeTables(panel, group.scope), false, [&](const UIDRef& table) {
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
        // A table without a model is passed over and does not fail the run.
        if (!model) return TableStep::kNext;
        const int32_t total = rows ? model->GetTotalRows().count : model->GetTotalCols().count;
        std::vector<tables::Span> ranges;
        // Only kRanges leaves the switch and reaches the step. kSkip passes over this table and
        // goes on with the next, whereas kEnd asks for the whole run to stop.
        switch (tables::ChooseByNumber(request, total, ranges)) {
        case tables::NumberOutcome::kEnd: return TableStep::kStop;
        case tables::NumberOutcome::kSkip: return TableStep::kNext;
        case tables::NumberOutcome::kRanges: break;
        }
        return act(table, ranges);
    });
}

}  // namespace

int32_t DeleteRowsByNumber(IPanelControlData* panel) { return ByNumber(panel, kRowNumberGroup, true, DeleteRowRanges); }

int32_t ConvertRowsByNumber(IPanelControlData* panel) {
    const RowConversion how =
        ReadRowConversion(panel,
                          {kBrindlemaxTableRowNumHeaderWidgetID, kBrindlemaxTableRowNumBodyWidgetID,
                           kBrindlemaxTableRowNumFooterWidgetID},
                          kBrindlemaxTableRowNumApplyStyleBoxWidgetID, kBrindlemaxTableRowNumApplyStyleWidgetID);
    // The conversion was read from the panel beforehand and is captured, so ByNumber only has to
    // supply the table and its ranges.
    return ByNumber(panel, kRowNumberGroup, true, [&](const UIDRef& table, const std::vector<tables::Span>& ranges) {
        return ConvertRowRanges(table, ranges, how);
    });
}

// The false makes ByNumber count columns instead of rows; it has to agree with the step, which
// takes its ranges as column indexes.
int32_t DeleteColumnsByNumber(IPanelControlData* panel) {
    return ByNumber(panel, kColNumberGroup, false, DeleteColumnRanges);
}

int32_t StyleColumnsByNumber(IPanelControlData* panel) {
    const UIDRef style(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, kBrindlemaxTableColNumApplyStyleWidgetID));
    return ByNumber(panel, kColNumberGroup, false, [&](const UIDRef& table, const std::vector<tables::Span>& ranges) {
        return StyleColumnRanges(table, ranges, style);
    });
}
