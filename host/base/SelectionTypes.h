/*
 * Small value types that say what is selected: a stretch of text, a table cell or a block of
 * cells. Ranges and areas are half-open, so the end is the first position outside, and the
 * constructors store bounds as given, without ordering them.
 */
#pragma once
#include <cstdint>

// A text range [start, end) of one story.
struct RangeData {
    enum Lean : int32_t { kLeanForward = 0, kLeanBack = 1 };
    int32_t start = 0;
    int32_t end = 0;
    Lean lean = kLeanForward;
    RangeData() = default;
    RangeData(int32_t s, int32_t e, Lean l = kLeanForward) : start(s), end(e), lean(l) {}
    int32_t Start(void* = nullptr) const { return start; }
    int32_t End() const { return end; }
    int32_t Length() const { return end - start; }
    // Lean counts too: 3 to 7 leaning forward differs from 3 to 7 leaning back.
    friend bool operator==(const RangeData&, const RangeData&) = default;
};

// Row and column of a table cell.
struct GridAddress {
    // The default -1, -1 lies outside any area whose bounds start at 0 or more.
    int32_t row = -1;
    int32_t col = -1;
    friend bool operator==(const GridAddress&, const GridAddress&) = default;
};

// Rows [top, bottom) by columns [left, right).
struct GridArea {
    int32_t topRow = 0;
    int32_t leftCol = 0;
    int32_t bottomRow = 0;
    int32_t rightCol = 0;
    GridArea() = default;
    GridArea(int32_t top, int32_t left, int32_t bottom, int32_t right)
        : topRow(top), leftCol(left), bottomRow(bottom), rightCol(right) {}
    // Reversed bounds count as empty too, as does an area with rows but no columns.
    bool IsEmpty() const { return bottomRow <= topRow || rightCol <= leftCol; }
    bool Contains(const GridAddress& a) const {
        // An area from row 1 to 3 holds rows 1 and 2, not 3.
        return a.row >= topRow && a.row < bottomRow && a.col >= leftCol && a.col < rightCol;
    }
    GridAddress TopLeft() const { return {topRow, leftCol}; }
    friend bool operator==(const GridArea&, const GridArea&) = default;
};
