#pragma once
#include "host/core/HostAPI.h"
// A table: a grid of rows and columns owned by a story, anchored in its main
// text at an object-replacement character (U+FFFC). Its cells cover the grid;
// a cell is named by its anchor (its top-left address) and covers a GridArea
// (more than one address when merged). Each cell's text is a thread of the
// story, ending in the cell's end mark.
#include "host/core/IPMUnknown.h"
#include "host/document/UIDRef.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"
#include "host/text/ITextModel.h"

class ITableModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEMODEL;

    // The story that holds the table's text.
    virtual UIDRef GetStoryRef() const = 0;
    // Header rows come first, footer rows last, body rows between them.
    virtual RowRange GetHeaderRows() const = 0;
    virtual RowRange GetBodyRows() const = 0;
    virtual RowRange GetFooterRows() const = 0;
    virtual RowRange GetTotalRows() const = 0;
    virtual ColRange GetTotalCols() const = 0;
    // Whether the address is the top-left address of a cell.
    virtual bool16 IsAnchor(const GridAddress& address) const = 0;
    // The area of the cell that covers the address; empty outside the grid.
    virtual GridArea GetCellArea(const GridAddress& address) const = 0;
    // The number of the cell that covers the address; kInvalidGridID outside the grid.
    virtual GridID GetGridID(const GridAddress& address) const = 0;
    // The anchor of the cell with the number; (-1, -1) for none.
    virtual GridAddress GetGridAddress(GridID id) const = 0;
    // The cells in the order of their text threads.
    virtual int32_t GetCellCount() const = 0;
    virtual GridID GetNthCellID(int32_t n) const = 0;
    virtual int32_t GetCellIndex(GridID id) const = 0;

    // A new table's content: rows x cols cells of one address each (direct edit).
    virtual void Init(UID story, int32_t rows, int32_t cols) = 0;
};

// The text of a table (0xB650): where its cells' threads lie in the story.
class ITableTextContainer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLETEXTCONTAINER;
    // The story's text model, with a reference; null when the story is gone.
    virtual ITextModel* QueryTextModel() const = 0;
    // The text of all cells: start and length; false (both -1) when it has none.
    virtual bool16 GetTextRange(int32_t* start, int32_t* length) const = 0;
    // The text start of the cell with the number; -1 for none.
    virtual int32_t GetCellTextStart(GridID id) const = 0;
    // The length of the text of the cell anchored at the area's top-left
    // address, its end mark included, and its start; 0 (start -1) for none.
    virtual int32_t GetCellTextRange(const GridArea& area, int32_t* start) const = 0;
};

// The tables of a story (0xB62D), in the order they were made.
class ITableList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELIST;
    virtual int32_t GetModelCount() const = 0;
    virtual UID GetNthModelUID(int32_t n) const = 0;
    virtual void AddModel(UID table) = 0;
    virtual void RemoveModel(UID table) = 0;
};

// Making tables (host code, tests and the runner).
namespace HOST_API Tables {
// The end mark of every cell's text.
constexpr char16_t kEndOfCellChar = kTextChar_CR;
// The most cells a table may have.
constexpr int32_t kMaxCells = 10000;
// Inserts a table of rows x cols empty cells into the story: its anchor
// character goes at the index of the main text, its cells' threads after
// every other thread. Answers the table; kInvalidUIDRef, with nothing
// changed, for a story that does not exist, an index outside the main text
// (its end mark's index is allowed: the anchor goes before it), fewer than
// one row or column, or more than kMaxCells cells. A direct edit: inside an
// open command sequence it rolls back with it.
UIDRef InsertTable(const UIDRef& story, int32_t index, int32_t rows, int32_t cols);
}  // namespace Tables
