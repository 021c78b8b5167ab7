#pragma once
#include <vector>

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMRect.h"
#include "host/tables/TableIDs.h"

class ITableModel;
class ITextColumn;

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
