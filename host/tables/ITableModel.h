#pragma once
#include "host/base/HostAPI.h"
// A table: a grid of rows and columns owned by a story, anchored in its main
// text at an object-replacement character (U+FFFC). Its cells cover the grid;
// a cell is named by its anchor (its top-left address) and covers a GridArea
// (more than one address when merged). Each cell's text is a thread of the
// story, ending in the cell's end mark. Deleting the anchor deletes the table;
// copying text that holds the anchor copies the table.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"
#include "host/text/ITextModel.h"

class ICellContent;
class ITableModel;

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
    CellIterator end() const { return CellIterator(this, GridAddress{GetTotalRows().count, 0}); }   // 41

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
