#pragma once
// Grid types of tables. GridAddress (row, column) is the selection's.
#include <cstdint>

#include "host/selection/SelectionTypes.h"

// Rows [top, bottom) by columns [left, right).
struct GridArea {
    int32_t topRow = 0;
    int32_t leftCol = 0;
    int32_t bottomRow = 0;
    int32_t rightCol = 0;
    GridArea() = default;
    GridArea(int32_t top, int32_t left, int32_t bottom, int32_t right)
        : topRow(top), leftCol(left), bottomRow(bottom), rightCol(right) {}
    bool IsEmpty() const { return bottomRow <= topRow || rightCol <= leftCol; }
    bool Contains(const GridAddress& a) const {
        return a.row >= topRow && a.row < bottomRow && a.col >= leftCol && a.col < rightCol;
    }
    GridAddress TopLeft() const { return {topRow, leftCol}; }
    friend bool operator==(const GridArea&, const GridArea&) = default;
};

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
