#pragma once
// The arithmetic of fitting a table to its frame: column widths shared
// among the columns, and free frame space spread over rows. Pure: lengths in
// points in, lengths out.
#include <cstdint>
#include <vector>

namespace tables {

// Widths a column may take; tested with a small tolerance.
bool ColumnWidthInRange(double width);
// Whether a spread row height is too large (above 200 mm).
bool SpreadRowHeightTooLarge(double height);

// How the width is shared among the columns.
enum class WidthSharing { kEqual = 0, kProportional = 1, kAddDifference = 2 };

// The width each of `columns` columns gets when the table, whose border
// takes `border` of its extent, fills `target`.
double PerColumnWidth(double target, double border, int32_t columns);

// The new widths, in column order: all `perColumn` (equal); the total
// shared in proportion to the present widths (proportional); or each
// present width plus an equal share of what the table lacks, its extent
// being `extent` with the border (add the difference). Empty when nothing
// changes: a difference below 1e-8, or no present width to share by.
std::vector<double> SharedWidths(WidthSharing how, double perColumn, const std::vector<double>& present, double extent,
                                 double border);

// Whether free space of a piece is spread: more than 1e-8, and no more than
// the largest space the user allows.
bool SpreadsFreeSpace(double space, double largest);
// A row's height after spreading: its share of the space over the piece's
// body rows, added to its present height. No body row gives infinity.
double SpreadRowHeight(double space, int32_t bodyRows, double present);

}  // namespace tables
