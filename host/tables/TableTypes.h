#pragma once
// Grid types of tables. GridAddress (row, column) and GridArea are the selection's.
#include <cstdint>

#include "host/selection/SelectionTypes.h"

// A run of rows or columns: start and count.
struct RowRange {
    int32_t start = 0;
    int32_t count = 0;
    friend bool operator==(const RowRange&, const RowRange&) = default;
};
struct ColRange {
    int32_t start = 0;
    int32_t count = 0;
    friend bool operator==(const ColRange&, const ColRange&) = default;
};

// A cell's number in its table; it stays with the cell while rows and
// columns around it change. Numbers are never reused within a table.
using GridID = int32_t;
constexpr GridID kInvalidGridID = -1;

namespace Tables {
// Row heights and column widths stay within these (points).
constexpr double kSmallestRowHeight = 3, kLargestRowHeight = 8640;
constexpr double kSmallestColumnWidth = 3, kLargestColumnWidth = 8640;
}  // namespace Tables
