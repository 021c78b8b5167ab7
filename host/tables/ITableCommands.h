#pragma once
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"

// The table's commands (0xB63B). Each processes one host command: it joins
// the open sequence, and a refused or failing one changes nothing.
class ITableCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECOMMANDS;
    // Deletes the rows, with the cells that lie wholly in them and their
    // text; a merged cell that reaches past them loses only those rows.
    // Header and footer counts shrink with their rows. Refused: a range
    // outside the table, empty, or holding every row.
    virtual ErrorCode DeleteRows(const RowRange& rows) = 0;  // 7
    // The same for columns.
    virtual ErrorCode DeleteColumns(const ColRange& columns) = 0;  // 9
    // Row kinds. Header rows stand together at the top and footer rows at
    // the bottom, so a range joins its kind with the rows between: the
    // header becomes rows 0 to the range's end (the range must start inside
    // the header or right after it), the footer the rows from the range's
    // start (the range must reach the footer or the last row), and the body
    // takes the range with the header rows after its start and the footer
    // rows before its end. Rows already of the kind stay as they are.
    // Refused: a range outside the table or empty, a change that leaves no
    // body row, or a new boundary that cuts a merged cell.
    // Splits the merged cell at the address into cells of one address each:
    // the anchor keeps the text, the others are new and empty. Refused for
    // an address of a cell of one address.
    virtual ErrorCode SplitCell(const GridAddress& address) = 0;  // 11
    // Sets the height of the rows (points, kSmallestRowHeight to
    // kLargestRowHeight, else refused): with auto-grow on, the least height.
    virtual ErrorCode ResizeRows(const RowRange& rows, const PMReal* height) = 0;  // 14
    // Sets the width of the columns (kSmallestColumnWidth to kLargestColumnWidth).
    virtual ErrorCode ResizeCols(const ColRange& cols, const PMReal* width) = 0;  // 15
    virtual ErrorCode MakeHeaderRows(const RowRange& rows) = 0;                   // 38
    virtual ErrorCode MakeFooterRows(const RowRange& rows) = 0;                   // 39
    virtual ErrorCode MakeBodyRows(const RowRange& rows) = 0;                     // 40
};
