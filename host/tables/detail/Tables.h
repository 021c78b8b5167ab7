#pragma once
// Making tables, and the session's table settings and test hooks: the
// embedding API of tests, the runner and host code (plug-ins make tables
// through commands).
#include "host/base/HostAPI.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMTypes.h"
#include "host/tables/TableTypes.h"
#include "host/text/ITextModel.h"

// How large a table may be: settings of the session, which tests, the runner
// and benchmarks may change. A table's whole grid is one image per change, so
// its cells are bounded.
struct TableLimits {
    // The most any of the three may be set to: what one table of the host
    // holds in memory (grid, cell threads, the image an undo keeps) within a
    // few hundred megabytes.
    static constexpr int32_t kMost = 1'000'000;
    int32_t maxRows = 10000;
    int32_t maxColumns = 10000;
    int32_t maxCells = 10000;
    bool Allow(int32_t rows, int32_t cols) const {
        return rows >= 1 && cols >= 1 && rows <= maxRows && cols <= maxColumns && int64_t(rows) * cols <= maxCells;
    }
    // Each from 1 to kMost.
    bool Valid() const {
        return maxRows >= 1 && maxColumns >= 1 && maxCells >= 1 && maxRows <= kMost && maxColumns <= kMost &&
               maxCells <= kMost;
    }
};

namespace HOST_API Tables {
// The end mark of every cell's text.
constexpr char16_t kEndOfCellChar = kTextChar_CR;
// The settings in force (the defaults when no host runs), and changing them;
// limits that are not Valid are refused (false), the settings staying as
// they were.
TableLimits GetLimits();
bool SetLimits(const TableLimits& limits);
// Inserts a table of rows x cols empty cells into the story, the first rows
// header rows and the last footer rows: its anchor character goes at the
// index of the main text, its cells' threads after every other thread.
// Answers the table; kInvalidUIDRef, with nothing changed, for a story that
// does not exist, an index outside the main text (its end mark's index is
// allowed: the anchor goes before it), fewer than one row or column, more
// than the limits allow, or header and footer rows that leave no body row. A
// direct edit: inside an open command sequence it rolls back with it.
UIDRef InsertTable(const UIDRef& story, int32_t index, int32_t rows, int32_t cols, int32_t headerRows = 0,
                   int32_t footerRows = 0);
// Merges the cells that the area covers into one (its top-left cell, which
// keeps its text); the other cells' texts go. False, with nothing changed,
// when the area leaves the grid, covers one cell only or cuts a cell. A
// direct edit.
bool MergeCells(const UIDRef& table, const GridArea& area);
// Test hook of the cell test of the table utilities; kept by the session.
void SetCellHoldsOnlyText(const UIDRef& table, GridID cell, bool16 onlyText);
// Test hook: the cell becomes a graphic cell (kGraphicCellContentBoss) or a text cell again; kept by the session.
void SetGraphicCell(const UIDRef& table, GridID cell, bool16 graphic);
// Whether header and footer rows repeat in every piece (both do in a new
// table), and the border around each piece (0 in a new table): direct edits.
bool SetRepeatedRows(const UIDRef& table, bool16 header, bool16 footer);
bool SetBorder(const UIDRef& table, PMReal border);
}  // namespace Tables
