#pragma once
#include "host/base/HostAPI.h"
// The state of a table model of this host, for the module's own commands,
// copies and layout.
#include <functional>
#include <vector>

#include "host/tables/ICellContent.h"
#include "host/tables/ITableModel.h"

struct HOST_API TableCell {
    GridArea area;
    GridID id = kInvalidGridID;
    friend bool operator==(const TableCell&, const TableCell&) = default;
};

// What sizes a row: its set height, grown to its text when it may grow,
// never above its maximum.
struct HOST_API TableRowSize {
    double height = 0;
    int32_t grow = 1;
    double maximum = Tables::kLargestRowHeight;
    friend bool operator==(const TableRowSize&, const TableRowSize&) = default;
};

struct HOST_API TableGrid {
    UID story = kInvalidUID;
    int32_t rows = 0, cols = 0, headerRows = 0, footerRows = 0;
    GridID nextID = 0;
    std::vector<TableCell> cells;        // in the order of their text threads
    std::vector<TableRowSize> rowSizes;  // one per row
    std::vector<double> colWidths;       // one per column; 0 shares the frame column's width
    // Header and footer rows shown in every piece, or only in the first
    // (header) and last (footer); the border around each piece.
    int16_t repeatHeader = 1, repeatFooter = 1;
    double border = 0;
    // The cells tile the grid exactly, with distinct numbers below the next
    // one; one size per row and one width per column.
    bool Valid() const;
    // Rows and columns within the limits (Tables::GetLimits), header and
    // footer rows within the rows, a next number of 0 or more.
    bool CountsValid() const;
    // Default sizes for rows and columns that have none.
    void FillSizes();
};

// The grid of a table model of this host; null for any other object.
HOST_API const TableGrid* GetTableGrid(const ITableModel* model);
// Replaces the grid: a direct edit, rolled back with the open sequence.
HOST_API void SetTableGrid(ITableModel* model, TableGrid grid);
// Changes rows' and columns' sizes and the piece settings in place (the
// edit must leave cells and counts alone): a direct edit.
HOST_API void EditTableSizes(ITableModel* model, const std::function<void(TableGrid&)>& edit);

// Where the table's cell threads begin in its story: the thread number of its
// first cell; -1 when the table has no text there.
HOST_API int32_t FirstCellThread(const UIDRef& table);

// The table model's cell contents (ITableModel operations 36, 49, 53, 70).
HOST_API ClassID CellContentType(const ITableModel* model, const GridAddress& at);
HOST_API ICellContent* QueryCellContent(const ITableModel* model, const GridAddress& at);
HOST_API CellValue ReadCellValue(const ITableModel* model, const GridArea& area);
HOST_API ErrorCode WriteCellValue(const UIDRef& table, const GridAddress& at, int32_t parts, const CellValue& value);
