#pragma once
// How the table tools read and change cells: the first GREP match in a
// range, a cell's text, the cell at a text index, a table's text range, the
// table and cell styles, and columns and row kinds through the table's
// commands. Error codes: 0 success, 1 a missing interface or command, else
// the host command's own code.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/ITextModel.h"

// Runs the find command of the class over the scope until its first match
// that holds text (empty matches are passed over), written to `found` (start
// -1 and end -1 when there is none). The search is ended before returning,
// so that the next scope is searched on its own.
int32_t FindFirstMatch(ClassID findCommand, IPMUnknown* scope, RangeData& found);
// The first match of the GREP pattern in the range of the story text (any
// interface of it) whose text carries both styles (UID 0: any); the flags as
// for GrepFindAllInRange. Returns the final reset's result (0); 1 when the
// options, the scope or the search fail.
int32_t GrepFindFirstInRange(RangeData& found, const WideString& pattern, const IPMUnknown* story,
                             const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                             bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                             bool16 flag8);

// The cell's text without its end mark, code point by code point.
WideString GetCellText(const ITableTextContainer* cells, const ITextModel* story, const GridArea& area);
// The cell whose text holds the index; (-1, -1) outside tables.
GridAddress GetCellAddressAtTextIndex(const ITextModel* story, int32_t index);
// [start, start + length) of all the table's cell texts and its story; a
// range starting at -1 when the table has no text.
RangeData GetTableTextRange(const UIDRef& table, UIDRef* story = nullptr);

UID GetTableStyleUID(const ITableModel* table);
UID GetCellStyleUID(const ITableModel* table, const GridAddress& cell);
int32_t ApplyCellStyleToArea(const UIDRef& table, const UIDRef& cellStyle, const GridArea& area, bool16 clearOverrides);
int32_t ApplyCellStyleAtAddress(const UIDRef& table, const UIDRef& cellStyle, const GridAddress& cell,
                                bool16 clearOverrides);
int32_t ApplyTableStyle(const UIDRef& table, const UIDRef& tableStyle, bool16 clearOverrides);

int32_t DeleteTableColumns(const UIDRef& table, const ColRange& columns);
// Row kinds. Each returns 0 without a change where the change would take the
// last body row (a header reaching the body's end, a footer starting at or
// before its start) or where the rows are of the kind already.
int32_t MakeHeaderRows(const UIDRef& table, const RowRange& rows);
int32_t MakeFooterRows(const UIDRef& table, const RowRange& rows);
int32_t MakeBodyRows(const UIDRef& table, const RowRange& rows);
