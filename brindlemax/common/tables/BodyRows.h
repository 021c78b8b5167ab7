#pragma once
// Which row deletions a table allows: a table keeps at least one body row
// (the rows between its header and footer rows), so a deletion that would
// take every body row is refused, and splitting a table at a row is refused
// when one half would keep no body row. Rows are [start, start + count).
#include <cstdint>

namespace tables {

struct Rows {
    int32_t start = 0;
    int32_t count = 0;
    friend bool operator==(const Rows&, const Rows&) = default;
};

// Whether the deletion of `rows` takes every body row: the rows it shares
// with the body are the body (same start and count).
bool TakesEveryBodyRow(const Rows& body, const Rows& rows);

// Splitting a table of `total` rows (the first `header` rows header rows,
// the last `footer` footer rows) at `row` (from 1): the original keeps the
// rows above, the copy the row and those below. What each deletes, and
// whether each deletion is refused.
struct RowSplit {
    Rows original, copy;
    bool originalRefused = false, copyRefused = false;
};
RowSplit PlanRowSplit(int32_t header, int32_t footer, int32_t total, int32_t row);

}  // namespace tables
