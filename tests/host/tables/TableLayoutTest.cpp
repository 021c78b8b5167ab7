// Tables laid out across frames: pieces in threaded frames and frame
// columns, repeated header and footer rows, row sizes and column widths,
// vertical stories, split cells, cell contents and objects anchored in cells.
#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/tables/ICellContent.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableColumnWidths.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableLayout.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "tests/support/TextFixture.h"

namespace {

// Builds tables in frames of known size and checks where their rows land, how high they become and
// what happens to the cells' contents. ThreeFrames links three frames and puts a table of fixed
// 20-high rows into their story, so the expected breaks can be worked out by hand. Pieces then
// writes the layout as strings, while Piece and ColumnAt fetch single pieces and columns for
// closer checks. Later tests use one frame of their own for columns, vertical text, row growth,
// splitting, cell values and anchored frames.
class TableLayoutTest : public TextDocument {
protected:
    ErrorCode Link(const UIDRef& a, const UIDRef& b) {
        return Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)},
                                               {fDB, TextFrames::GetTextFrameUID(b)}, 0);
    }
    // Three threaded frames, 100 wide and `height` high, one above the next; a
    // table of `rows` rows (one header row) and 2 columns in the story, every
    // row exactly 20 high.
    UIDRef ThreeFrames(double height, int32_t rows, const std::u16string& text = u"") {
        // The names A, B and C matter: Pieces prints them. The text goes into A, whose story then
        // runs through B and C once they are linked.
        fFrames = {Frame({0, 0, 100, height}, text, "A"), Frame({0, 200, 100, 200 + height}, u"", "B"),
                   Frame({0, 400, 100, 400 + height}, u"", "C")};
        EXPECT_EQ(Link(fFrames[0], fFrames[1]), kSuccess);
        EXPECT_EQ(Link(fFrames[1], fFrames[2]), kSuccess);
        // Inserting at the text's length puts the anchor after the given text but before the
        // story's closing paragraph end. With "ab\r" the anchor stands at index 3.
        const UIDRef table = Tables::InsertTable(Story(fFrames[0]), int32_t(text.size()), rows, 2, 1, 0);
        FixRows(table, 0, rows, 20);
        return table;
    }
    // The height alone would be a minimum that text can push up, so automatic growth is switched
    // off as well. A failed ASSERT in here leaves this helper but lets the calling test go on.
    void FixRows(const UIDRef& table, int32_t first, int32_t count, PMReal height) {
        InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
        ASSERT_EQ(commands->ResizeRows({first, count}, &height), kSuccess);
        ASSERT_EQ(RowAttribute(table, first, count, kRowAutoGrowAttrBoss, int32_t(0)), kSuccess);
    }
    // Gives kFailure before any command is made if the attribute can't be created, refuses the
    // value or can't be added to the list; otherwise the result is the command's own.
    ErrorCode RowAttribute(const UIDRef& table, int32_t first, int32_t count, ClassID cls, const TextAttrValue& v) {
        InterfacePtr<ITextAttribute> attr{CreateObject<ITextAttribute>(cls)};
        auto list = std::make_shared<AttributeBossList>();
        if (!attr || !attr->SetValue(v) || !list->ApplyAttribute(attr.get())) return kFailure;
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyRowAttrCmdBoss)};
        // The command carries its input in its own data interfaces, so the rows, the attributes
        // and the table must be set before it is processed.
        InterfacePtr<ITableRowRangeData>(cmd.get(), IID_ITABLEROWRANGEDATA)->Set(first, count);
        InterfacePtr<ITableAttrListData>(cmd.get(), IID_ITABLEATTRLISTDATA)->Set(list);
        cmd->SetItemList(UIDList(table));
        return CmdUtils::ProcessCommand(cmd);
    }
    // Each piece as "frame:column rows", a repeated row starred.
    std::vector<std::string> Pieces(const UIDRef& table) {
        std::vector<std::string> out;
        InterfacePtr<ITableLayout> layout{Instantiate<ITableLayout>(table)};
        for (int32_t n = 0; n < layout->GetPieceCount(); ++n) {
            InterfacePtr<ITablePiece> piece{layout->QueryPiece(n)};
            InterfacePtr<ITextColumn> column{piece->QueryFrameColumn()};
            // The name comes from the frame item that holds the column, so two columns of one
            // frame share a name and differ in the number after the colon.
            InterfacePtr<IPageItemName> name{Instantiate<IPageItemName>(column->GetFrameItemRef())};
            std::string s = name->GetName().ToUTF8() + ":" + std::to_string(column->GetColumnIndex());
            EXPECT_EQ(piece->GetRowCount(), int32_t(piece->GetRows().size()));
            // The star stands for a row whose body flag is off. The header bears it in the first
            // piece too, and also when it is shown once and not repeated.
            for (const TablePieceRow& r : piece->GetRows()) s += " " + std::to_string(r.row) + (r.body ? "" : "*");
            out.push_back(s);
        }
        // One past the last piece must answer null, not fail.
        EXPECT_EQ(layout->QueryPiece(layout->GetPieceCount()), nullptr);
        return out;
    }
    InterfacePtr<ITablePiece> Piece(const UIDRef& table, int32_t n) {
        InterfacePtr<ITableLayout> layout{Instantiate<ITableLayout>(table)};
        return InterfacePtr<ITablePiece>{layout->QueryPiece(n)};
    }
    // The frame serves to find the story, so any frame of the thread will do. The index counts
    // through the whole story, cell texts included; the answer is null where the text is overset.
    InterfacePtr<ITextColumn> ColumnAt(const UIDRef& frame, int32_t index) {
        InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(Story(frame))};
        return InterfacePtr<ITextColumn>{frames->QueryFrameContaining(index, 0)};
    }
    // Filled by ThreeFrames in thread order A, B, C; it stays empty in tests that make their own
    // frame.
    std::vector<UIDRef> fFrames;
};

TEST_F(TableLayoutTest, RowsRunOnThroughThreadedFramesInPieces) {
    struct Case {
        const char* what;
        double height;
        int32_t rows;
        bool repeat;
        std::vector<std::string> pieces;
    };
    // At 59 high, the header leaves 39, room for one row of 20, so three frames show rows 1 to 3
    // and rows 4 to 6 have no piece. At 60, each frame takes two rows beside the header, which is
    // just enough for the six body rows.
    const Case cases[] = {
        // 60 holds the header and two rows exactly: the last row stays.
        {"exact fill", 60, 7, true, {"A:0 0* 1 2", "B:0 0* 3 4", "C:0 0* 5 6"}},
        {"a row more than fits", 59, 7, true, {"A:0 0* 1", "B:0 0* 2", "C:0 0* 3"}},
        {"header once", 60, 7, false, {"A:0 0* 1 2", "B:0 3 4 5", "C:0 6"}},
        {"one frame", 200, 4, true, {"A:0 0* 1 2 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, not per case, so it is called again here before
        // the next three frames are made at the same place.
        SetUp();
        const UIDRef table = ThreeFrames(c.height, c.rows);
        if (!c.repeat) {
            ASSERT_TRUE(Tables::SetRepeatedRows(table, 0, 0));
        }
        // With no repeated rows, B has room for three body rows instead of two, and C is left with
        // row 6 alone. Row 0 is still a header row, hence its star in A.
        EXPECT_EQ(Pieces(table), c.pieces);
    }
}

TEST_F(TableLayoutTest, PiecesTellWhereTheyStandAndWhatFollowsThem) {
    // The story reads a, b, paragraph end, anchor, paragraph end, which puts the anchor at index 3
    // and the text after the table at 4.
    const UIDRef table = ThreeFrames(62, 5, u"ab\r");
    ASSERT_TRUE(Tables::SetBorder(table, 1));
    // "ab" takes a line (14.4): below it the border, the header and row 1 fit.
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"A:0 0* 1", "B:0 0* 2 3", "C:0 0* 4"}));
    InterfacePtr<ITablePiece> second = Piece(table, 1);
    // The border counts towards the height: 1 + 3 * 20 + 1 fills B's 62 exactly. The inner bounds
    // lie one unit inside on each side, and the rows share those 60.
    EXPECT_EQ(second->GetOuterBounds(), PMRect(0, 200, 100, 262));
    EXPECT_EQ(second->GetInnerBounds(), PMRect(1, 201, 99, 261));
    for (const TablePieceRow& r : second->GetRows()) EXPECT_DOUBLE_EQ(r.GetHeight(), 20);
    // The table's own frame answers as its first piece; its anchor's column is A's.
    InterfacePtr<ITableFrame> own{Instantiate<ITableFrame>(table)};
    // The header and row 1, the two rows shown in A.
    EXPECT_EQ(own->GetRowCount(), 2);
    EXPECT_EQ(InterfacePtr<ITextColumn>(own->QueryFrameColumn())->GetFrameItemRef(), fFrames[0]);
    EXPECT_EQ(ColumnAt(fFrames[0], 3)->GetFrameItemRef(), fFrames[0]);
    // A cell's text lies in the column of the piece that shows its row; the
    // text after the table in the last piece's.
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    EXPECT_EQ(ColumnAt(fFrames[0], cells->GetCellTextStart(model->GetGridID({3, 1})))->GetFrameItemRef(), fFrames[1]);
    // One before the end of the main text is index 4, between the anchor and the closing paragraph
    // end, so "z" directly follows the table.
    ASSERT_EQ(Model(fFrames[0])->Insert(Model(fFrames[0])->GetPrimaryStoryThreadSpan() - 1, WideString(u"z")),
              kSuccess);
    // The piece in C takes 1 + 20 + 20 + 1 = 42 of 62, which leaves 20 for a line of 14.4.
    EXPECT_EQ(ColumnAt(fFrames[0], 4)->GetFrameItemRef(), fFrames[2]);
    // Rows that no frame takes are not shown; the text after them is overset.
    FixRows(table, 3, 1, 45);
    // Row 3 doesn't fit under row 2 in B and moves to C. There the border, header and row need 67
    // of 62, yet the row is placed all the same; row 4 then finds no frame.
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"A:0 0* 1", "B:0 0* 2", "C:0 0* 3"}));
    EXPECT_EQ(ColumnAt(fFrames[0], 4), nullptr);
}

TEST_F(TableLayoutTest, ARowTallerThanAFrameStandsAloneAndATableInOversetTextHasNoPiece) {
    const UIDRef table = ThreeFrames(60, 4);
    // Row 2 fits no frame, so it is moved once, out of A, and then stands in B below the header
    // although both need 120 of 60. Row 3 goes on to C.
    FixRows(table, 2, 1, 100);
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"A:0 0* 1", "B:0 0* 2", "C:0 0* 3"}));
    // Text that fills all three frames pushes the table into overset text.
    ASSERT_EQ(Model(fFrames[0])->Insert(0, WideString(std::u16string(40, u'\r'))), kSuccess);
    // A frame of 60 holds four lines of 14.4, so the three take twelve of the forty empty
    // paragraphs and the anchor, now at index 40, is never reached.
    EXPECT_TRUE(Pieces(table).empty());
    EXPECT_EQ(ColumnAt(fFrames[0], 40), nullptr);
    InterfacePtr<ITableFrame> own{Instantiate<ITableFrame>(table)};
    // A table without pieces still has its own frame interface; it answers a null column and empty
    // bounds.
    EXPECT_EQ(own->QueryFrameColumn(), nullptr);
    EXPECT_TRUE(own->GetOuterBounds().IsEmpty());
}

TEST_F(TableLayoutTest, FrameColumnsTakeTextAndTablePiecesInTurn) {
    const UIDRef frame = Frame({0, 0, 210, 60}, u"", "F");
    ASSERT_TRUE(TextFrames::SetColumns(frame, 2, 10));
    EXPECT_FALSE(TextFrames::SetColumns(frame, 0, 10));
    // The width of 210 less the gap of 10 gives two columns of 100. The refused count of zero just
    // before must not have disturbed them.
    EXPECT_EQ(TextFrames::GetColumnBoxes({fDB, TextFrames::GetTextFrameUID(frame)}),
              (std::vector<PMRect>{PMRect(0, 0, 100, 60), PMRect(110, 0, 210, 60)}));
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 5, 2, 1, 0);
    FixRows(table, 0, 5, 20);
    // Columns take pieces as threaded frames do: each holds the header and two rows of 20, and the
    // header is repeated in the second.
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"F:0 0* 1 2", "F:1 0* 3 4"}));
    EXPECT_EQ(Piece(table, 1)->GetInnerBounds(), PMRect(110, 0, 210, 60));
    // Each column object answers its box and span.
    InterfacePtr<ITextFrameColumn> textFrame = Column(frame);
    ASSERT_EQ(textFrame->GetColumnCount(), 2);
    InterfacePtr<ITextColumn> second{Instantiate<ITextColumn>({fDB, textFrame->GetNthColumnUID(1)})};
    EXPECT_EQ(second->GetColumnIndex(), 1);
    EXPECT_EQ(second->GetInnerBounds(), PMRect(110, 0, 210, 60));
    EXPECT_EQ(second->GetTextFrameUID(), TextFrames::GetTextFrameUID(frame));
    // The story's end follows the table in the second column; a cell's
    // text lies in the column that shows its row.
    EXPECT_EQ(second->TextStart(), 2);
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    EXPECT_EQ(ColumnAt(frame, cells->GetCellTextStart(model->GetGridID({4, 0})))->GetColumnIndex(), 1);
    // The anchor itself belongs to the column where the table starts, even though the table runs
    // on into the next.
    EXPECT_EQ(ColumnAt(frame, 0)->GetColumnIndex(), 0);
    // Back to one column: the table runs over.
    ASSERT_TRUE(TextFrames::SetColumns(frame, 1, 0));
    // No second column or linked frame is left to take rows 3 and 4, so they have no piece.
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"F:0 0* 1 2"}));
}

TEST_F(TableLayoutTest, AVerticalStoryStacksRowsLeftwardsFromTheRightEdge) {
    const UIDRef frame = Frame({0, 0, 60, 100}, u"", "V");
    // The direction belongs to the story, not to the frame or the table. From here on, row heights
    // are measured across the frame and column widths down it.
    InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(frame), IID_IVERTICALSTORY) } -> Set(true);
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 4, 2, 1, 0);
    FixRows(table, 0, 4, 20);
    // 60 across holds the header and two rows; the columns share the height.
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"V:0 0* 1 2"}));
    EXPECT_EQ(Piece(table, 0)->GetInnerBounds(), PMRect(0, 0, 60, 100));
    // In a vertical story the frame's columns divide its height: two of 50, one above the other.
    ASSERT_TRUE(TextFrames::SetColumns(frame, 2, 0));
    EXPECT_EQ(Pieces(table), (std::vector<std::string>{"V:0 0* 1 2", "V:1 0* 3"}));
    // The header and row 3 need 40 across, counted from the right edge: 60 - 40 = 20 is the left
    // side. The second column starts at 50 down.
    EXPECT_EQ(Piece(table, 1)->GetInnerBounds(), PMRect(20, 50, 60, 100));
}

TEST_F(TableLayoutTest, RowsGrowToTheirTextFromTheirSetHeightUpToTheirMaximum) {
    const UIDRef frame = Frame({0, 0, 100, 500});
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 1, 2);
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    ASSERT_EQ(Model(frame)->Insert(cells->GetCellTextStart(model->GetGridID({0, 0})), WideString(u"a\rb\rc")),
              kSuccess);
    const double text = 3 * 14.4 + 4;  // three lines and the insets
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    // Asks for the piece anew on each call, so the height comes from the layout after the latest
    // change.
    auto height = [&] { return double(Piece(table, 0)->GetRows()[0].GetHeight()); };
    EXPECT_NEAR(height(), text, 1e-9);
    PMReal h = 80;
    ASSERT_EQ(commands->ResizeRows({0, 1}, &h), kSuccess);
    // The set height of 80 exceeds the 47.2 that the text needs, so it holds.
    EXPECT_NEAR(height(), 80, 1e-9);
    h = 10;
    ASSERT_EQ(commands->ResizeRows({0, 1}, &h), kSuccess);
    // A set height of 10 is below the text's 47.2, and the row grows to the text.
    EXPECT_NEAR(height(), text, 1e-9);
    ASSERT_EQ(RowAttribute(table, 0, 1, kRowAutoGrowAttrBoss, int32_t(0)), kSuccess);
    // With growth off the set height is exact, even though the three lines no longer fit.
    EXPECT_NEAR(height(), 10, 1e-9);
    ASSERT_EQ(RowAttribute(table, 0, 1, kRowAutoGrowAttrBoss, int32_t(1)), kSuccess);
    ASSERT_EQ(RowAttribute(table, 0, 1, kRowMaxHeightAttrBoss, 30.0), kSuccess);
    // Growth is on again and the text still asks for 47.2, but the maximum stops the row at 30.
    EXPECT_NEAR(height(), 30, 1e-9);
    // Refused, nothing changed.
    const std::string before = Dump();
    h = 2;
    EXPECT_NE(commands->ResizeRows({0, 1}, &h), kSuccess);
    // The table has a single row, so row 1 lies outside it, as does the second row of the range
    // {0, 2} below.
    EXPECT_NE(commands->ResizeRows({1, 1}, &h), kSuccess);
    EXPECT_NE(RowAttribute(table, 0, 1, kRowMaxHeightAttrBoss, 1.0), kSuccess);
    EXPECT_NE(RowAttribute(table, 0, 2, kRowAutoGrowAttrBoss, int32_t(1)), kSuccess);
    EXPECT_EQ(Dump(), before);
    // Widths: set ones hold, the others share what is left.
    InterfacePtr<ITableColumnWidths> widths{Instantiate<ITableColumnWidths>(table)};
    PMReal w = 0;
    // The arguments after the result are the first column and the number of columns. Neither width
    // is set yet, so each column has half of the frame's 100.
    widths->GetColumnWidth(&w, 1, 1);
    EXPECT_DOUBLE_EQ(w, 50);
    PMReal set = 30;
    ASSERT_EQ(commands->ResizeCols({0, 1}, &set), kSuccess);
    widths->GetColumnWidth(&w, 0, 1);
    EXPECT_DOUBLE_EQ(w, 30);
    widths->GetColumnWidth(&w, 1, 1);
    // The first column keeps its 30 and the other takes 100 - 30, so the table still fills the
    // frame.
    EXPECT_DOUBLE_EQ(w, 70);
    EXPECT_EQ(Piece(table, 0)->GetInnerBounds().Width(), 100);
}

TEST_F(TableLayoutTest, SplittingAMergedCellKeepsItsTextInItsAnchor) {
    const UIDRef frame = Frame({0, 0, 200, 300});
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 3, 3);
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    ASSERT_EQ(Model(frame)->Insert(cells->GetCellTextStart(model->GetGridID({0, 0})), WideString(u"m")), kSuccess);
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(0, 0, 2, 2)));
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    // The cell at {2, 2} was never merged, so there is nothing to split.
    EXPECT_NE(commands->SplitCell({2, 2}), kSuccess);
    // The address need not be the cell's anchor: {1, 1} is the far corner of the area merged from
    // {0, 0}.
    ASSERT_EQ(commands->SplitCell({1, 1}), kSuccess);
    EXPECT_EQ(model->GetCellCount(), 9);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(model->GetCellArea({r, c}), GridArea(r, c, r + 1, c + 1));
    int32_t start = -1;
    // Lengths include the cell's end mark: "m" and the mark make 2. The cell split off at {1, 1}
    // has the mark alone, hence 1.
    EXPECT_EQ(cells->GetCellTextRange(model->GetCellArea({0, 0}), &start), 2);
    EXPECT_EQ(cells->GetCellTextRange(model->GetCellArea({1, 1}), &start), 1);
}

TEST_F(TableLayoutTest, CellContentsAreReadAndWrittenWithTheirStyle) {
    const UIDRef frame = Frame({0, 0, 200, 300});
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 2, 2);
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    ASSERT_EQ(Model(frame)->Insert(cells->GetCellTextStart(model->GetGridID({0, 0})), WideString(u"xy")), kSuccess);
    InterfacePtr<ICellContent> full{model->QueryCellContentBoss({0, 0})}, empty{model->QueryCellContentBoss({1, 0})};
    EXPECT_FALSE(full->IsEmpty());
    EXPECT_TRUE(empty->IsEmpty());
    // The table has rows 0 and 1, so row 2 answers null here and a failure when a value is written
    // to it below.
    EXPECT_EQ(model->QueryCellContentBoss({2, 0}), nullptr);
    const CellValue value = model->GetCellValue(GridArea(0, 0, 1, 1));
    // The value leaves out the cell's end mark, so it can be written to another cell without
    // adding a paragraph.
    EXPECT_EQ(value.text.text.str(), u"xy");
    ASSERT_EQ(model->SetCellValue({1, 0}, kCellValueAll, value), kSuccess);
    EXPECT_EQ(model->GetCellValue(GridArea(1, 0, 2, 1)).text.text.str(), u"xy");
    EXPECT_NE(model->SetCellValue({2, 0}, kCellValueAll, value), kSuccess);
    // A graphic cell is never empty.
    EXPECT_EQ(model->GetCellContentType({1, 1}), kTextCellContentBoss);
    // Takes the cell's ID, while the model's content calls take its address.
    Tables::SetGraphicCell(table, model->GetGridID({1, 1}), 1);
    EXPECT_EQ(model->GetCellContentType({1, 1}), kGraphicCellContentBoss);
    EXPECT_FALSE(InterfacePtr<ICellContent> { model->QueryCellContentBoss({1, 1}) } -> IsEmpty());
}

TEST_F(TableLayoutTest, AFrameAnchoredInACellGoesWithItsCharacter) {
    const UIDRef frame = Frame({0, 0, 200, 300});
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 2, 2);
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    const int32_t at = cells->GetCellTextStart(model->GetGridID({1, 0}));
    // Made without a parent, as a template is.
    UIDRef note = CreatePageItem({fDB, kInvalidUID}, kTextFrameBoss, {RectanglePath({0, 0, 40, 20})});
    ASSERT_TRUE(note.ExistsInDB());
    // The item doesn't hang in the text directly: a holder object is made for the character and
    // becomes the item's parent.
    const UIDRef holder = AnchoredItems::AnchorItem(Story(frame), at, note);
    ASSERT_TRUE(holder.ExistsInDB());
    EXPECT_EQ(fDB->GetClass(holder.GetUID()), kAnchoredObjectBoss);
    EXPECT_EQ(
        InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(note) } -> GetParentUID(), holder.GetUID());
    OwnedItemList owned;
    Utils<ITextUtils>()->GetOwnedItems(Model(frame).get(), at, 1, owned, 0);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].classID, kAnchoredObjectBoss);
    // A copy of the table copies the frame, its text and its holder's keyed data.
    const int16_t mark = 7;
    InterfacePtr<IKeyedData> { Instantiate<IKeyedData>(holder) } -> SetData(PersistKey(0x42), &mark, sizeof mark);
    Model(note)->DoInsert(0, TextScrap{WideString(u"n"), {}, {}});
    ASSERT_EQ(Model(frame)->Paste(Model(frame)->GetPrimaryStoryThreadSpan() - 1, Model(frame)->Copy(RangeData(0, 1))),
              kSuccess);
    InterfacePtr<ITableList> tables{Instantiate<ITableList>(Story(frame))};
    ASSERT_EQ(tables->GetModelCount(), 2);
    // The pasted anchor comes after the first table's in the text, so the copy is second in the
    // list.
    const UIDRef second(fDB, tables->GetNthModelUID(1));
    InterfacePtr<ITableModel> copied{Instantiate<ITableModel>(second)};
    InterfacePtr<ITableTextContainer> copiedCells{Instantiate<ITableTextContainer>(second)};
    // The copied frame is looked up through the copy's own cell, since its text starts at another
    // index than the original's.
    const UIDRef copyItem =
        AnchoredItems::ItemAt(Story(frame), copiedCells->GetCellTextStart(copied->GetGridID({1, 0})));
    ASSERT_TRUE(copyItem.ExistsInDB());
    EXPECT_NE(copyItem, note);
    EXPECT_EQ(Text(copyItem), u"n\r");
    InterfacePtr<IHierarchy> copyHolder{Instantiate<IHierarchy>(copyItem)};
    auto bytes = InterfacePtr<IKeyedData> {
        Instantiate<IKeyedData>({fDB, copyHolder->GetParentUID()})
        } -> GetData(PersistKey(0x42));
    ASSERT_TRUE(bytes);
    // The size is compared, not the stored number.
    EXPECT_EQ(bytes->size(), sizeof mark);
    // Deleting the character deletes the holder and the frame.
    ASSERT_EQ(Model(frame)->Delete(cells->GetCellTextStart(model->GetGridID({1, 0})), 1), kSuccess);
    EXPECT_FALSE(holder.ExistsInDB());
    EXPECT_FALSE(note.ExistsInDB());
    // The copy has its own holder and frame, which must outlive the originals.
    EXPECT_TRUE(copyItem.ExistsInDB());
}

}  // namespace
