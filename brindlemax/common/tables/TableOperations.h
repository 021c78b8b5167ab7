#pragma once
// Table building blocks: empty rows and columns, deleting rows and whole
// tables, copying a table after itself, splitting a table at the selected
// cell's row or column, and putting tables in paragraphs of their own. The
// table menu actions and the table tools call them inside their command
// sequences. Statuses: 0 success; 1 a missing interface or a failed step;
// 2 (DeleteTableRows) a deletion refused because it would take every body
// row; or a host command's own code. A caller rolls its sequence back on any
// other status than 0.
#include "host/base/UIDRef.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"

// Whether every cell anchored in the row (column) is empty: its text holds
// nothing, or (with whiteSpace) only white space, LF and CR, and the table
// utilities' cell test finds nothing else in it. A table without columns
// (rows) is empty everywhere.
bool16 IsRowEmpty(const ITableModel* table, int32_t row, bool16 whiteSpace);
bool16 IsColumnEmpty(const ITableModel* table, int32_t column, bool16 whiteSpace);

// Deletes the rows through the table's commands; 2, deleting nothing, when
// they hold every body row.
int32_t DeleteTableRows(const UIDRef& table, const RowRange& rows);
// Deletes the table's anchor from its story, which deletes the table.
int32_t DeleteTable(const UIDRef& table);
// Deletes the empty rows (the whole table when every row is empty), then the
// empty columns, from the last to the first.
int32_t DeleteEmptyRowsAndColumns(const UIDRef& table);
// Puts a copy of the table in a new paragraph right after it; `copy` is the
// copy (kInvalidUIDRef when none could be found).
int32_t DuplicateTableAfter(const UIDRef& table, UIDRef& copy);
// Splits the table of the selected cell: the original keeps the columns
// (rows) before the cell's, the copy after it the cell's column (row) and
// those after it. A split that would leave a half without body rows shows
// "不允许拆分表头、表尾" once.
int32_t SplitTableAtColumn();
int32_t SplitTableAtRow();
// Puts a carriage return after the table's anchor and before it (not at the
// story's start) where there is none.
int32_t IsolateTable(ITextModel* story, const ITableModel* table);
// IsolateTable for every table of the story, the last first.
int32_t IsolateStoryTables(ITextModel* story);
