#pragma once
#include "host/base/HostAPI.h"
// A table: a grid of rows and columns owned by a story, anchored in its main
// text at an object-replacement character (U+FFFC). Its cells cover the grid;
// a cell is named by its anchor (its top-left address) and covers a GridArea
// (more than one address when merged). Each cell's text is a thread of the
// story, ending in the cell's end mark. Deleting the anchor deletes the table;
// copying text that holds the anchor copies the table.
#include "host/core/IPMUnknown.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMRect.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"

class ITableModel;
class ICellContent;
class ITextColumn;

// What a cell holds, as read and written through the table model.
struct CellValue {
    TextScrap text;
    UID cellStyle = kInvalidUID;
};
constexpr int32_t kCellValueText = 1, kCellValueStyle = 2, kCellValueAll = 31;

// Walks the anchors (top-left addresses) of a table's cells row by row, each
// row left to right, so a merged cell comes once. The end is the address
// (rows, 0). Valid while the table's grid stays as it is.
class HOST_API CellIterator {
public:
    CellIterator() = default;
    // At the first anchor at or after the address in that order.
    CellIterator(const ITableModel* table, const GridAddress& at);
    const GridAddress& operator*() const { return fAt; }
    const GridAddress* operator->() const { return &fAt; }
    CellIterator& operator++();
    friend bool operator==(const CellIterator& a, const CellIterator& b) { return a.fAt == b.fAt; }

private:
    void SkipToAnchor();
    const ITableModel* fTable = nullptr;
    GridAddress fAt;
};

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
    // The whole grid: (0, 0, rows, columns).
    GridArea GetTotalArea() const {  // 11
        return GridArea(0, 0, GetTotalRows().count, GetTotalCols().count);
    }
    CellIterator begin() const { return CellIterator(this, GridAddress{0, 0}); }  // 39
    // The iterator at the first anchor at or after the address.
    CellIterator GetCellIteratorAt(const GridAddress& at) const { return CellIterator(this, at); }  // 40
    CellIterator end() const { return CellIterator(this, GridAddress{GetTotalRows().count, 0}); }  // 41

    // The cells in the order of their text threads.
    virtual int32_t GetCellCount() const = 0;
    virtual GridID GetNthCellID(int32_t n) const = 0;
    virtual int32_t GetCellIndex(GridID id) const = 0;

    // A new table's content: rows x cols cells of one address each, the
    // first rows header rows and the last footer rows (direct edit).
    virtual void Init(UID story, int32_t rows, int32_t cols, int32_t headerRows = 0, int32_t footerRows = 0) = 0;

    // The content object of the cell that covers the address (ICellContent,
    // with a reference); null outside the grid.
    virtual ICellContent* QueryCellContentBoss(const GridAddress& address) const = 0;  // 36
    // What the cell anchored at the area's top-left address holds: its text
    // (with its attributes, without the end mark) and its cell style.
    virtual CellValue GetCellValue(const GridArea& area) const = 0;  // 49
    // Writes into the cell anchored at the address what `parts` names of the
    // value (kCellValueText, kCellValueStyle; kCellValueAll both), as one
    // command; refused for an address that anchors no cell.
    virtual ErrorCode SetCellValue(const GridAddress& address, int32_t parts, const CellValue& value) = 0;  // 53
    // The class of the cell's content: kTextCellContentBoss, or
    // kGraphicCellContentBoss for a cell a test made a graphic cell; 0
    // outside the grid.
    virtual ClassID GetCellContentType(const GridAddress& address) const = 0;  // 70
};

// A cell's content object (class kTextCellContentBoss or kGraphicCellContentBoss).
class ICellContent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICELLCONTENT;
    virtual GridAddress GetAddress() const = 0;
    // Whether the cell holds no text (a graphic cell never does).
    virtual bool16 IsEmpty() const = 0;  // 40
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

// The table's commands (0xB63B). Each processes one host command: it joins
// the open sequence, and a refused or failing one changes nothing.
class ITableCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECOMMANDS;
    // Deletes the rows, with the cells that lie wholly in them and their
    // text; a merged cell that reaches past them loses only those rows.
    // Header and footer counts shrink with their rows. Refused: a range
    // outside the table, empty, or holding every row.
    virtual ErrorCode DeleteRows(const RowRange& rows) = 0;        // 7
    // The same for columns.
    virtual ErrorCode DeleteColumns(const ColRange& columns) = 0;  // 9
    // Row kinds. Header rows stand together at the top and footer rows at
    // the bottom, so a range joins its kind with the rows between: the
    // header becomes rows 0 to the range's end (the range must start inside
    // the header or right after it), the footer the rows from the range's
    // start (the range must reach the footer or the last row), and the body
    // takes the range with the header rows after its start and the footer
    // rows before its end. Rows already of the kind stay as they are.
    // Refused: a range outside the table or empty, a change that leaves no
    // body row, or a new boundary that cuts a merged cell.
    // Splits the merged cell at the address into cells of one address each:
    // the anchor keeps the text, the others are new and empty. Refused for
    // an address of a cell of one address.
    virtual ErrorCode SplitCell(const GridAddress& address) = 0;  // 11
    // Sets the height of the rows (points, kSmallestRowHeight to
    // kLargestRowHeight, else refused): with auto-grow on, the least height.
    virtual ErrorCode ResizeRows(const RowRange& rows, const PMReal* height) = 0;  // 14
    // Sets the width of the columns (kSmallestColumnWidth to kLargestColumnWidth).
    virtual ErrorCode ResizeCols(const ColRange& cols, const PMReal* width) = 0;  // 15
    virtual ErrorCode MakeHeaderRows(const RowRange& rows) = 0;    // 38
    virtual ErrorCode MakeFooterRows(const RowRange& rows) = 0;    // 39
    virtual ErrorCode MakeBodyRows(const RowRange& rows) = 0;      // 40
};

// Where the table stands in its story's text (0xB64F).
class ITableAnchor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEANCHOR;
    virtual UIDRef GetStoryRef() const = 0;
    // The story's text model, with a reference; null when the story is gone.
    virtual ITextModel* QueryTextModel() const = 0;
    // The anchor's range in the story: its start and length (1); false (both
    // -1) when the table is anchored nowhere.
    virtual bool16 GetAnchorRange(int32_t* start, int32_t* length) const = 0;
};

// The table's range in its story (0x26C, the text range every text
// container answers): [anchor, anchor + 1); (-1, -1) when it is anchored nowhere.
using ITableTextRange = ITextContainerRange;

// A row of a piece as the piece lists it.
struct TablePieceRow {
    int32_t row = 0;
    bool16 body = 0;  // a body row of the table, not a repeated header or footer row
    PMReal height = 0;
    int32_t GetRowIndex() const { return row; }  // 3
    bool16 IsBodyRow() const { return body; }    // 4
    PMReal GetHeight() const { return height; }  // 11
};
using TablePieceRows = std::vector<TablePieceRow>;

// What the text utilities (0x28A) answer as the object anchored at an index
// is the table itself (class 0xB651); its frame (0xB62E) names the table.
// A table is shown in pieces, one per frame column it runs through; each
// piece is an object with this interface too (made when asked from the
// table's composition), and the table's own answers as its first piece.
class ITableFrame : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEFRAME;
    virtual UIDRef GetModelRef() const = 0;
    // With a reference.
    virtual ITableModel* QueryModel() const = 0;
    // The frame column that holds the piece, with a reference; null when the
    // table is shown nowhere.
    virtual ITextColumn* QueryFrameColumn() const = 0;  // 13
    virtual int32_t GetRowCount() const = 0;            // 29
    // Its rows in order (37 first, 39 end).
    virtual TablePieceRows GetRows() const = 0;
    // Pasteboard bounds: the rows' box, and that box with the table's border;
    // empty when shown nowhere.
    virtual PMRect GetInnerBounds() const = 0;
    virtual PMRect GetOuterBounds() const = 0;
};
using ITablePiece = ITableFrame;

// A table's pieces (0xB65F), one per frame column it runs through, in order.
class ITableLayout : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELAYOUT;
    virtual int32_t GetPieceCount() const = 0;
    // The n-th piece, with a reference; null past the end.
    virtual ITablePiece* QueryPiece(int32_t n) const = 0;
};

// The widths of a table's columns (0xB61E).
class ITableColumnWidths : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECOLUMNWIDTHS;
    // The width of the column: its set width, else its share of the frame
    // column that holds the table's first piece (0 when shown nowhere).
    virtual void GetColumnWidth(PMReal* width, int32_t column, int32_t unused) const = 0;  // 5
};

// The table utilities (0xB624).
class ITableUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEUTILS;
    // Whether the cell holds nothing but its text (no graphic, no other
    // content): true unless a test has said otherwise (Tables::SetCellHoldsOnlyText).
    virtual bool16 CellHoldsOnlyText(const ITableModel* table, GridID cell) const = 0;
};

// How large a table may be: settings of the session, which tests, the runner
// and benchmarks may change. A table's whole grid is one image per change, so
// its cells are bounded.
struct TableLimits {
    int32_t maxRows = 10000;
    int32_t maxColumns = 10000;
    int32_t maxCells = 10000;
    bool Allow(int32_t rows, int32_t cols) const {
        return rows >= 1 && cols >= 1 && rows <= maxRows && cols <= maxColumns && int64_t(rows) * cols <= maxCells;
    }
};

// Making tables (host code, tests and the runner).
namespace HOST_API Tables {
// The end mark of every cell's text.
constexpr char16_t kEndOfCellChar = kTextChar_CR;
// The settings in force (the defaults when no host runs), and changing them.
TableLimits GetLimits();
void SetLimits(const TableLimits& limits);
// Row heights and column widths stay within these (points).
constexpr double kSmallestRowHeight = 3, kLargestRowHeight = 8640;
constexpr double kSmallestColumnWidth = 3, kLargestColumnWidth = 8640;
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
