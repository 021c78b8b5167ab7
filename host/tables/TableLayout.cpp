// A table's pieces as its story's composition lays them out, and the widths
// its columns take.
#include <algorithm>
#include <optional>

#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/tables/ITableColumnWidths.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableLayout.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/TableGrid.h"
#include "host/text/ITextFrame.h"
#include "host/text/detail/StoryComposition.h"

namespace {

// The pieces of the table, in order.
std::vector<ComposedPiece> PiecesOf(const UIDRef& table) {
    // Empty when the table no longer exists or has no model, so callers need no error case of
    // their own.
    std::vector<ComposedPiece> out;
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    if (!model) return out;
    // The composition covers the whole story, with the pieces of all its tables together, hence
    // the filter by table below. The order is kept, so a piece's number is its place among this
    // table's pieces only.
    StoryCompositionRef c = ComposeStory(model->GetStoryRef());
    for (const ComposedPiece& p : c->pieces)
        if (p.table == table.GetUID()) out.push_back(p);
    return out;
}

// Gives a copy, which stays good after the composition is let go. The number is tested against the
// pieces of this moment, because a piece object may outlive a layout that had more of them.
std::optional<ComposedPiece> PieceOf(const UIDRef& table, int32_t n) {
    std::vector<ComposedPiece> pieces = PiecesOf(table);
    if (n < 0 || size_t(n) >= pieces.size()) return std::nullopt;
    return pieces[size_t(n)];
}

// The frame answers for one piece of its table.
class PieceFrame : public CPMUnknown<ITableFrame> {
public:
    using InterfaceType = ITableFrame;
    using CPMUnknown::CPMUnknown;
    ITableModel* QueryModel() const override {
        const UIDRef t = GetModelRef();
        return t.ExistsInDB() ? Instantiate<ITableModel>(t) : nullptr;
    }
    // The piece holds its frame and the number of a column in it. That pair is turned into the
    // column's UID and then into the column object, with null as the answer when a step finds
    // nothing.
    ITextColumn* QueryFrameColumn() const override {
        auto p = Piece();
        if (!p) return nullptr;
        IDataBase* db = GetModelRef().GetDataBase();
        InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, p->frame})};
        const UID column = frame ? frame->GetNthColumnUID(p->column) : kInvalidUID;
        return column != kInvalidUID ? Instantiate<ITextColumn>({db, column}) : nullptr;
    }
    int32_t GetRowCount() const override {
        auto p = Piece();
        return p ? int32_t(p->rows.size()) : 0;
    }
    // Lists the rows this piece shows, each with its number in the table, whether it is a body
    // row, and its height.
    TablePieceRows GetRows() const override {
        TablePieceRows out;
        if (auto p = Piece())
            for (const ComposedPiece::Row& r : p->rows)
                out.push_back({r.row, r.body ? bool16(1) : bool16(0), r.height});
        return out;
    }
    // Without a piece this and the outer bounds are a default rectangle, not an error.
    PMRect GetInnerBounds() const override {
        auto p = Piece();
        return p ? p->inner : PMRect();
    }
    PMRect GetOuterBounds() const override {
        auto p = Piece();
        return p ? p->outer : PMRect();
    }

protected:
    // The derived classes differ here and in GetModelRef only. It is asked anew on each call, so
    // the answers follow the text as it is composed now.
    virtual std::optional<ComposedPiece> Piece() const = 0;
};

// On the table: its first piece.
class TableFrame : public PieceFrame {
public:
    using PieceFrame::PieceFrame;
    UIDRef GetModelRef() const override { return GetUIDRef(this); }

private:
    std::optional<ComposedPiece> Piece() const override { return PieceOf(GetModelRef(), 0); }
};

// On a piece object: the table and the piece's number.
class TablePiece : public PieceFrame {
public:
    using PieceFrame::PieceFrame;
    UIDRef GetModelRef() const override { return fTable; }
    // Must be called before the object is used: until then it has no table to answer for.
    // QueryPiece does this right after making it.
    void Set(const UIDRef& table, int32_t n) {
        fTable = table;
        fIndex = n;
    }

private:
    std::optional<ComposedPiece> Piece() const override { return PieceOf(fTable, fIndex); }
    UIDRef fTable;
    int32_t fIndex = 0;
};

class TableLayout : public CPMUnknown<ITableLayout> {
public:
    using InterfaceType = ITableLayout;
    using CPMUnknown::CPMUnknown;
    int32_t GetPieceCount() const override { return int32_t(PiecesOf(GetUIDRef(this)).size()); }
    ITablePiece* QueryPiece(int32_t n) const override {
        // The count comes from the current composition, so a number past the last piece gives null
        // before an object is made.
        if (n < 0 || n >= GetPieceCount()) return nullptr;
        InterfacePtr<ITableFrame> piece{CreateObject<ITableFrame>(kTablePieceBoss)};
        // Set belongs to the implementation and not to the interface, so the class itself is
        // needed here.
        auto* impl = dynamic_cast<TablePiece*>(piece.get());
        if (!impl) return nullptr;
        impl->Set(GetUIDRef(this), n);
        // Gives up this pointer's hold without releasing the object, so the caller now owns the
        // reference.
        return piece.forget();
    }
};

class TableColumnWidths : public CPMUnknown<ITableColumnWidths> {
public:
    using InterfaceType = ITableColumnWidths;
    using CPMUnknown::CPMUnknown;
    // The width is 0 until something better is found, and it stays 0 for a column outside the
    // table or a table with no piece.
    void GetColumnWidth(PMReal* width, int32_t column, int32_t) const override {
        if (!width) return;
        *width = 0;
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        const TableGrid* grid = GetTableGrid(model.get());
        if (!grid || column < 0 || column >= grid->cols) return;
        // A width above 0 was set and is returned as it is. 0 marks a column that shares what is
        // left over.
        if (grid->colWidths[size_t(column)] > 0) {
            *width = grid->colWidths[size_t(column)];
            return;
        }
        // A share of what the set widths leave of the first piece.
        auto p = PieceOf(GetUIDRef(this), 0);
        if (!p) return;
        InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({GetUIDRef(this).GetDataBase(), p->frame})};
        const std::vector<PMRect> boxes = TextFrames::GetColumnBoxes({GetUIDRef(this).GetDataBase(), p->frame});
        if (!frame || size_t(p->column) >= boxes.size()) return;
        InterfacePtr<IBoolData> vertical{Instantiate<IBoolData>(model->GetStoryRef(), IID_IVERTICALSTORY)};
        const PMRect& box = boxes[size_t(p->column)];
        // In a vertical story the columns of the table run along the height of the box. The border
        // is taken off once at each end.
        double left = (vertical && vertical->Get() ? box.Height() : box.Width()) - 2 * grid->border;
        // With a box 300 wide, no border and widths of 100, 0 and 0, left ends at 200 and shared
        // at 2, so each open column is 100 wide. Set widths larger than the box give 0, not a
        // negative width.
        int32_t shared = 0;
        for (double w : grid->colWidths) {
            if (w > 0)
                left -= w;
            else
                ++shared;
        }
        *width = std::max(0.0, left) / std::max(shared, 1);
    }
};

HOST_IMPLEMENTATION(TableFrame, kTableFrameImpl);
HOST_IMPLEMENTATION(TablePiece, kTablePieceImpl);
HOST_IMPLEMENTATION(TableLayout, kTableLayoutImpl);
HOST_IMPLEMENTATION(TableColumnWidths, kTableColumnWidthsImpl);
HostClassAddIn gPiece(kTablePieceBoss, "kTablePieceBoss", {{IID_ITABLEFRAME, kTablePieceImpl}});
// The null name marks an addition: the table boss gets its name, and most of its interfaces, where
// the table model is registered.
HostClassAddIn gTableLayout(kTableModelBoss, nullptr,
                            {{IID_ITABLELAYOUT, kTableLayoutImpl}, {IID_ITABLECOLUMNWIDTHS, kTableColumnWidthsImpl}});

}  // namespace
