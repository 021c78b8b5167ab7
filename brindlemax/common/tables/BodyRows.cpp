/*
 * Judges row deletions by intersecting row ranges as plain numbers, without a table object.
 */
#include "brindlemax/common/tables/BodyRows.h"

#include <algorithm>

namespace tables {

bool TakesEveryBodyRow(const Rows& body, const Rows& rows) {
    const int32_t start = std::max(body.start, rows.start);
    const int32_t end = std::min(body.start + body.count, rows.start + rows.count);
    return start == body.start && std::max(end - start, 0) == body.count;
}

RowSplit PlanRowSplit(int32_t header, int32_t footer, int32_t total, int32_t row) {
    const Rows body{header, total - header - footer};
    RowSplit plan;
    // With 1 header row, no footer, 5 rows and a split at row 1, the original would lose rows 1 to
    // 4, the whole body, and is refused; the copy loses row 0 and is not.
    plan.original = {row, total - row};
    plan.copy = {0, row};
    plan.originalRefused = TakesEveryBodyRow(body, plan.original);
    plan.copyRefused = TakesEveryBodyRow(body, plan.copy);
    return plan;
}

}  // namespace tables
