#pragma once
#include "host/core/HostAPI.h"
// The state of a table model of this host, for the module's own commands,
// copies and layout.
#include <vector>

#include "host/tables/ITableModel.h"

struct HOST_API TableCell {
    GridArea area;
    GridID id = kInvalidGridID;
    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct HOST_API TableGrid {
    UID story = kInvalidUID;
    int32_t rows = 0, cols = 0, headerRows = 0, footerRows = 0;
    GridID nextID = 0;
    std::vector<TableCell> cells;  // in the order of their text threads
    // The cells tile the grid exactly, with distinct numbers below the next one.
    bool Valid() const;
};

// The grid of a table model of this host; null for any other object.
HOST_API const TableGrid* GetTableGrid(const ITableModel* model);
// Replaces the grid: a direct edit, rolled back with the open sequence.
HOST_API void SetTableGrid(ITableModel* model, TableGrid grid);

// Where the table's cell threads begin in its story: the thread number of its
// first cell; -1 when the table has no text there.
HOST_API int32_t FirstCellThread(const UIDRef& table);
