#pragma once
// What the table tools measure of a table laid out in its frames: its
// anchor, its pieces (one per frame column it runs through), the frame
// columns and their bounds, and the row attributes and heights they set.
#include <vector>

#include "host/base/UIDRef.h"
#include "host/core/InterfacePtr.h"
#include "host/geometry/PMRect.h"
#include "host/tables/ITableFrame.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

// The table's anchor range in its story (start -1 when anchored nowhere) and the story.
RangeData GetTableAnchorRange(const UIDRef& table, UIDRef* story);
// The width of the column; 0 when the table has no column widths.
PMReal GetColumnWidth(const UIDRef& table, int32_t column);
// The table's pieces in order.
std::vector<InterfacePtr<ITablePiece>> CollectTablePieces(const UIDRef& table);
// The n-th piece; null past the end.
InterfacePtr<ITablePiece> GetTablePieceRef(const UIDRef& table, int32_t n);
// The frame column holding the piece; null when none.
InterfacePtr<ITextColumn> GetTablePieceFrame(const ITablePiece* piece);
bool16 IsVerticalStory(const ITextModel* story);
// The frame column holding the text index; null when it is overset.
InterfacePtr<ITextColumn> GetColumnAtTextIndex(const ITextModel* story, int32_t index);
// Pasteboard bounds; empty without geometry.
PMRect GetItemOuterBounds(const UIDRef& item);
PMRect GetItemInnerBounds(const UIDRef& item);
// A rectangle's extent along the rows of a table: its height, or its width
// in vertical text.
PMReal Extent(const PMRect& r, bool16 vertical);
// Table commands operation 14 over the one row.
ErrorCode SetRowHeight(const UIDRef& table, int32_t row, const PMReal* height);
// Applies a row attribute of the class with the value over the rows
// through command 0xB6A0 (flag set) or 0xB66C; the command's error code, 1
// when the attribute or the command cannot be had.
ErrorCode ApplyRowIntAttribute(const UIDRef& table, int32_t firstRow, int32_t count, const int32_t* value,
                               const ClassID* attribute, bool16 flag);
ErrorCode ApplyRowValueAttribute(const UIDRef& table, int32_t firstRow, int32_t count, const PMReal* value,
                                 const ClassID* attribute, bool16 flag);
