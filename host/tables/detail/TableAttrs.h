#pragma once
#include "host/base/HostAPI.h"
// Streaming of table and cell attribute maps (styles and overrides), and a
// table's whole styling for copies of the table.
#include <map>

#include "host/document/IPMStream.h"
#include "host/tables/ITableStyles.h"

HOST_API void XferTableAttributes(IPMStream* s, TableAttrMap& map);

struct TableStyling {
    UID tableStyle = kInvalidUID;
    TableAttrMap tableOverrides;
    struct Cell {
        UID style = kInvalidUID;  // kInvalidUID: the cell tree's root style
        TableAttrMap overrides;
    };
    std::map<GridID, Cell> cells;  // by cell number
};
// The table's styling; empty for an object that is no table of this host.
HOST_API TableStyling GetTableStyling(const UIDRef& table);
// Replaces it: a direct edit.
HOST_API void SetTableStyling(const UIDRef& table, const TableStyling& styling);
