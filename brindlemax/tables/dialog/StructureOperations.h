#pragma once
// Operations on the structure of tables: empty rows and columns, tables in
// paragraphs of their own, merged cells split, a table style, rows or
// columns equal to the one before, and cells carried into empty ones.
// Statuses: 0 success, 1 failure (the dialog rolls its sequence back).
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/tables/ITableModel.h"
#include "host/ui/IPanelControlData.h"

int32_t DeleteEmptyOfTargets(IPanelControlData* panel);
int32_t IsolateTablesOfTargets(IPanelControlData* panel);
int32_t UnmergeCellsOfTargets(IPanelControlData* panel);
int32_t ApplyTableStyleToTargets(IPanelControlData* panel);
// Rows (columns) of the selected cells' table that repeat the one before go,
// so each run keeps its first; the table's last body row stays.
int32_t DeleteEqualRowsOrColumns(IPanelControlData* panel);
int32_t CarryCells(IPanelControlData* panel);

int32_t IsolateTableOf(const UIDRef& table);
// Splits every cell merged over more than one row or column.
int32_t UnmergeCells(const UIDRef& table);
// Both addresses anchor text cells (not graphic cells) of equal text.
bool16 CellsEqual(const ITableModel* table, const GridAddress& a, const GridAddress& b);
// Each empty cell of the selected columns (rows) takes what the last cell
// with text before it holds, walking down (up) each column or along (back
// along) each row; the walk ends at the first address inside a merged cell.
int32_t CarryDownColumns(const UIDRef& table, const GridArea& selection);
int32_t CarryUpColumns(const UIDRef& table, const GridArea& selection);
int32_t CarryAlongRows(const UIDRef& table, const GridArea& selection);
int32_t CarryBackAlongRows(const UIDRef& table, const GridArea& selection);
