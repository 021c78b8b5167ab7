// Tables as objects anchored in text: deleting the anchor deletes the table,
// copying it copies the table; row and column deletions over merged cells;
// the table selection; tables laid out in their frames.
#include <functional>
#include <sstream>

#include "host/commands/CmdUtils.h"
#include "host/render/detail/SvgWriter.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableAnchor.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/ITableUtils.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"
#include "host/text/detail/StoryComposition.h"
#include "tests/support/TextFixture.h"

namespace {

class TableAnchorsTest : public TextDocument {
protected:
    InterfacePtr<ITableModel> Grid(const UIDRef& table) {
        return InterfacePtr<ITableModel>{Instantiate<ITableModel>(table)};
    }
    InterfacePtr<ITableTextContainer> Cells(const UIDRef& table) {
        return InterfacePtr<ITableTextContainer>{Instantiate<ITableTextContainer>(table)};
    }
    // The text of the cell anchored at the address, without its end mark; "<none>" for no anchor.
    std::u16string CellText(const UIDRef& table, GridAddress at) {
        auto grid = Grid(table);
        if (!grid->IsAnchor(at)) return u"<none>";
        int32_t start = -1;
        int32_t length = Cells(table)->GetCellTextRange(grid->GetCellArea(at), &start);
        InterfacePtr<ITextModel> model(Cells(table)->QueryTextModel());
        return model->GetText(start, length - 1).str();
    }
    // A table whose cells say where they are ("r,c").
    UIDRef Table(const UIDRef& frame, int32_t index, int32_t rows, int32_t cols, int32_t header = 0,
                 int32_t footer = 0) {
        UIDRef table = Tables::InsertTable(Story(frame), index, rows, cols, header, footer);
        auto grid = Grid(table);
        for (int32_t r = rows - 1; r >= 0; --r)
            for (int32_t c = cols - 1; c >= 0; --c) {
                std::string text = std::to_string(r) + "," + std::to_string(c);
                Model(frame)->DoInsert(Cells(table)->GetCellTextStart(grid->GetGridID({r, c})),
                                       TextScrap{WideString(text), {}, {}});
            }
        return table;
    }
    // Runs the edit as one undoable step.
    template <class F>
    void Step(F&& edit) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString("step"));
        edit();
        CmdUtils::EndCommandSequence(sequence);
    }
    // Every cell's thread is where the model says, and the story has no other thread.
    void ExpectThreadsInStep(const UIDRef& frame, const std::vector<UIDRef>& tables) {
        int32_t threads = 1;
        for (const UIDRef& t : tables) {
            auto grid = Grid(t);
            threads += grid->GetCellCount();
            EXPECT_TRUE(GetTableGrid(grid.get())->Valid());
            for (int32_t n = 0; n < grid->GetCellCount(); ++n) {
                int32_t start = -1;
                const GridArea area = grid->GetCellArea(grid->GetGridAddress(grid->GetNthCellID(n)));
                EXPECT_GT(Cells(t)->GetCellTextRange(area, &start), 0);
                UID owner = kInvalidUID;
                Model(frame)->GetStoryThread(start, nullptr, nullptr, &owner);
                EXPECT_EQ(owner, t.GetUID());
            }
        }
        EXPECT_EQ(Model(frame)->GetThreadCount(), threads);
    }
};

TEST_F(TableAnchorsTest, DeletingTheAnchorDeletesTheTableAndUndoBringsItBack) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"ab");
    UIDRef table = Table(frame, 1, 2, 2);
    std::string before = Dump();
    ASSERT_EQ(Model(frame)->GetAnchoredObject(1), table.GetUID());
    Step([&] { ASSERT_EQ(Model(frame)->Delete(0, 2), kSuccess); });
    EXPECT_FALSE(table.ExistsInDB());
    EXPECT_EQ(Text(frame), u"b\r");
    EXPECT_EQ(Model(frame)->GetThreadCount(), 1);
    EXPECT_EQ(
        InterfacePtr<ITableList> { Instantiate<ITableList>(Story(frame)) } -> GetModelCount(), 0);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CellText(table, {1, 0}), u"1,0");

    // A story that goes takes its tables along.
    Step([&] { DeletePageItem(frame); });
    EXPECT_FALSE(table.ExistsInDB());
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(TableAnchorsTest, CopyingTheAnchorCopiesTheTable) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"ab");
    UIDRef table = Table(frame, 1, 2, 3, 1, 0);
    std::string before = Dump();
    auto model = Model(frame);
    Step([&] {
        TextScrap scrap = model->Copy(RangeData(1, 2));
        ASSERT_EQ(scrap.objects.size(), 1u);
        ASSERT_EQ(model->Paste(3, scrap), kSuccess);
    });
    Utils<ITextUtils> utils;
    InterfacePtr<IPMUnknown> object(utils->QueryAnchoredObject(model.get(), 3));
    ASSERT_TRUE(object);
    EXPECT_EQ(GetClass(object.get()), kTableModelBoss);
    InterfacePtr<ITableFrame> tableFrame(object.get(), IID_ITABLEFRAME);
    const UIDRef copy = tableFrame->GetModelRef();
    EXPECT_NE(copy, table);
    EXPECT_EQ(Grid(copy)->GetHeaderRows().count, 1);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(CellText(copy, {r, c}), CellText(table, {r, c}));
    InterfacePtr<ITableTextRange> range(object.get(), IID_ITABLETEXTRANGE);
    EXPECT_EQ(range->GetRange(), RangeData(3, 4));
    int32_t start = 0, length = 0;
    EXPECT_TRUE(InterfacePtr<ITableAnchor>(object.get(), IID_ITABLEANCHOR)->GetAnchorRange(&start, &length));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 1);
    ExpectThreadsInStep(frame, {table, copy});
    // Pasted into a cell or a note, the anchor comes without its table: tables stand in the main text.
    const UIDRef note = Footnotes::InsertFootnote(Story(frame), 0, WideString(u"n"));
    ASSERT_TRUE(note.ExistsInDB());
    int32_t inNote = 0;
    model->FindOwnedThread(note.GetUID(), 0, &inNote, nullptr);
    for (const int32_t at : {Cells(copy)->GetCellTextStart(0), inNote + 1}) {
        Step([&] { ASSERT_EQ(model->Paste(at, model->Copy(RangeData(2, 3))), kSuccess); });
        EXPECT_EQ(model->GetText(at, 1).str(), u"\uFFFC");
        EXPECT_EQ(model->GetAnchoredObject(at), kInvalidUID);
        EXPECT_EQ(
            InterfacePtr<ITableList> { Instantiate<ITableList>(Story(frame)) } -> GetModelCount(), 2);
        ASSERT_TRUE(UndoHistory::Undo());
    }
    ASSERT_TRUE(UndoHistory::Undo());
    // Text without an anchor copies no table; an index that anchors nothing answers none.
    EXPECT_TRUE(model->Copy(RangeData(0, 1)).objects.empty());
    EXPECT_EQ(utils->QueryAnchoredObject(model.get(), 0), nullptr);

    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    EXPECT_FALSE(copy.ExistsInDB());
}

// The story's table list follows the anchors in the text, whichever way a
// table comes in (made, pasted) and wherever it lands; undo takes it out again.
TEST_F(TableAnchorsTest, TheTableListKeepsTheOrderOfTheAnchors) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"abcd");
    Table(frame, 3, 1, 1);
    auto model = Model(frame);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"made before", [&] { ASSERT_TRUE(Tables::InsertTable(Story(frame), 1, 1, 1).ExistsInDB()); }},
        {"pasted first", [&] { ASSERT_EQ(model->Paste(0, model->Copy(RangeData(4, 5))), kSuccess); }},
        {"pasted between", [&] { ASSERT_EQ(model->Paste(3, model->Copy(RangeData(0, 1))), kSuccess); }},
        {"made last", [&] { ASSERT_TRUE(Tables::InsertTable(Story(frame), 8, 1, 1).ExistsInDB()); }},
    };
    for (const auto& [what, edit] : steps) {
        SCOPED_TRACE(what);
        const std::string before = Dump();
        Step(edit);
        InterfacePtr<ITableList> list{Instantiate<ITableList>(Story(frame))};
        std::vector<int32_t> anchors;
        for (int32_t n = 0; n < list->GetModelCount(); ++n)
            anchors.push_back(model->GetAnchorIndex(list->GetNthModelUID(n)));
        std::vector<int32_t> inText;
        for (int32_t at = model->GetNextAnchorIndex(0); at >= 0 && at < model->GetPrimaryStoryThreadSpan();
             at = model->GetNextAnchorIndex(at + 1))
            inText.push_back(at);
        EXPECT_EQ(anchors, inText);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        Step(edit);
    }
}

TEST_F(TableAnchorsTest, DeletingRowsAndColumnsAcrossAMergedCell) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Table(frame, 0, 5, 3, 1, 1);
    // Rows 1 and 2 of columns 0 and 1 become one cell; the others' texts go.
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(1, 0, 3, 2)));
    EXPECT_FALSE(Tables::MergeCells(table, GridArea(1, 1, 3, 3)));  // cuts the merged cell
    EXPECT_FALSE(Tables::MergeCells(table, GridArea(0, 0, 1, 1)));  // one cell
    auto grid = Grid(table);
    EXPECT_EQ(grid->GetCellArea({2, 1}), GridArea(1, 0, 3, 2));
    EXPECT_EQ(CellText(table, {1, 0}), u"1,0");
    ExpectThreadsInStep(frame, {table});
    const std::string before = Dump();
    InterfacePtr<ITableCommands> commands(grid.get(), IID_ITABLECOMMANDS);

    // The merged cell's first row goes: it keeps its text and one row.
    ASSERT_EQ(commands->DeleteRows({1, 1}), kSuccess);
    EXPECT_EQ(grid->GetTotalRows().count, 4);
    EXPECT_EQ(grid->GetCellArea({1, 0}), GridArea(1, 0, 2, 2));
    EXPECT_EQ(CellText(table, {1, 0}), u"1,0");
    EXPECT_EQ(CellText(table, {1, 2}), u"2,2");
    EXPECT_EQ(CellText(table, {2, 2}), u"3,2");
    ExpectThreadsInStep(frame, {table});
    // A column through it narrows it.
    ASSERT_EQ(commands->DeleteColumns({1, 1}), kSuccess);
    EXPECT_EQ(grid->GetCellArea({1, 0}), GridArea(1, 0, 2, 1));
    EXPECT_EQ(CellText(table, {3, 1}), u"4,2");
    ExpectThreadsInStep(frame, {table});
    // Header and footer rows go with their rows.
    ASSERT_EQ(commands->DeleteRows({3, 1}), kSuccess);
    ASSERT_EQ(commands->DeleteRows({0, 1}), kSuccess);
    EXPECT_EQ(grid->GetHeaderRows().count, 0);
    EXPECT_EQ(grid->GetFooterRows().count, 0);
    EXPECT_EQ(grid->GetTotalRows().count, 2);
    ExpectThreadsInStep(frame, {table});

    // Refused, changing nothing: every row, no rows, rows or columns outside the table.
    const std::string now = Dump();
    for (ErrorCode e :
         {commands->DeleteRows({0, 2}), commands->DeleteRows({1, 0}), commands->DeleteRows({2, 1}),
          commands->DeleteRows({-1, 1}), commands->DeleteColumns({0, 2}), commands->DeleteColumns({2, 1})})
        EXPECT_NE(e, kSuccess);
    EXPECT_EQ(Dump(), now);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);

    // Several rows at once, ending inside a merged cell and past it.
    UIDRef tall = Table(frame, 0, 5, 2);
    ASSERT_TRUE(Tables::MergeCells(tall, GridArea(0, 0, 3, 1)));
    InterfacePtr<ITableCommands> tallCommands{Instantiate<ITableCommands>(tall)};
    ASSERT_EQ(tallCommands->DeleteRows({1, 3}), kSuccess);
    EXPECT_EQ(Grid(tall)->GetCellArea({0, 0}), GridArea(0, 0, 1, 1));
    EXPECT_EQ(CellText(tall, {1, 0}), u"4,0");
    EXPECT_EQ(CellText(tall, {0, 1}), u"0,1");
    ExpectThreadsInStep(frame, {table, tall});
}

TEST_F(TableAnchorsTest, HeaderAndFooterRowsLeaveABodyRow) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    EXPECT_EQ(Tables::InsertTable(Story(frame), 0, 3, 1, 2, 1), kInvalidUIDRef);
    EXPECT_EQ(Tables::InsertTable(Story(frame), 0, 3, 1, -1, 0), kInvalidUIDRef);
    UIDRef table = Tables::InsertTable(Story(frame), 0, 4, 1, 2, 1);
    EXPECT_EQ(Grid(table)->GetBodyRows(), (RowRange{2, 1}));
    EXPECT_EQ(Grid(table)->GetFooterRows(), (RowRange{3, 1}));
}

TEST_F(TableAnchorsTest, TheTableSelectionHoldsARectangleOfCells) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Table(frame, 0, 3, 3);
    GetSelectionState()->SelectTableCells(table, GridArea(1, 0, 3, 2));
    Utils<ISelectionUtils> utils;
    InterfacePtr<IPMUnknown> selection(utils->QueryActiveTableSelection());
    InterfacePtr<ITableTarget> target(selection.get(), IID_ITABLETARGET);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetTable(), table);
    EXPECT_EQ(target->GetGridArea(), GridArea(1, 0, 3, 2));
    EXPECT_EQ(target->GetGridAddress(), (GridAddress{1, 0}));
    utils->DeselectAll();
    EXPECT_EQ(utils->QueryActiveTableSelection(), nullptr);
    EXPECT_EQ(GetSelectionState()->GetKind(), ISelectionState::kNothing);
}

TEST_F(TableAnchorsTest, ATableIsLaidOutInItsAnchorsFrame) {
    UIDRef frame = Frame({10, 20, 210, 400}, u"a\r\rb");
    UIDRef table = Tables::InsertTable(Story(frame), 2, 2, 2);
    auto model = Model(frame);
    const int32_t cell11 = Cells(table)->GetCellTextStart(Grid(table)->GetGridID({1, 1}));
    model->DoInsert(cell11, TextScrap{WideString(u"一二三四五六七八九十一二"), {}, {}});
    const StoryComposition c = *ComposeStory(Story(frame));
    // Lines: "a", the table's, "b", then the cells' (the empty ones one line each).
    ASSERT_EQ(c.cells.size(), 4u);
    const double row0 = 1.2 * 12 + 2 * kCellInset,
                 row1 = 2 * 1.2 * 12 + 2 * kCellInset;  // 12 wide chars in 96 pt: two lines
    EXPECT_EQ(c.cells[0].box, PMRect(10, 34.4, 110, 34.4 + row0));
    EXPECT_EQ(c.cells[3].box, PMRect(110, 34.4 + row0, 210, 34.4 + row0 + row1));
    const ComposedLine* block = nullptr;
    const ComposedLine* after = nullptr;
    std::vector<const ComposedLine*> inCell;
    for (const ComposedLine& l : c.lines) {
        if (l.start == 2) block = &l;
        if (l.start == 4) after = &l;
        if (l.start >= cell11 && l.start < cell11 + 13) inCell.push_back(&l);
    }
    ASSERT_TRUE(block && after);
    EXPECT_EQ(block->span, 2);  // the anchor and its paragraph end
    const auto [firstRun, endRun] = c.RunsOfLine(size_t(block - c.lines.data()));
    EXPECT_EQ(firstRun, endRun);  // the anchor draws nothing of its own
    EXPECT_DOUBLE_EQ(block->bounds.Height(), row0 + row1);
    EXPECT_DOUBLE_EQ(after->bounds.Top(), block->bounds.Bottom());
    ASSERT_EQ(inCell.size(), 2u);
    EXPECT_TRUE(inCell[0]->inCell);
    EXPECT_EQ(inCell[0]->frame, TextFrames::GetTextFrameUID(frame));
    EXPECT_EQ(inCell[0]->bounds.Left(), 110 + kCellInset);
    EXPECT_EQ(inCell[1]->bounds.Top(), inCell[0]->bounds.Bottom());
    // A line iterator reaches a cell's line from its index.
    InterfacePtr<IComposedLines> lines{Instantiate<IComposedLines>(Story(frame))};
    std::unique_ptr<ComposedLineIterator> it(lines->NewLineIterator(cell11 + 11));
    ComposedLine line;
    ASSERT_TRUE(it->Next(&line));
    EXPECT_EQ(line.start, inCell[1]->start);
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    EXPECT_NE(svg.str().find("<rect x=\"110\""), std::string::npos) << svg.str();
    EXPECT_NE(svg.str().find("一二三四五六七八"), std::string::npos);
    EXPECT_EQ(svg.str().find("\xEF\xBF\xBC"), std::string::npos);  // the anchor shows its table, not itself

    // A cell's text moves the text after the table.
    model->Insert(cell11, WideString(u"一二三四五六七八"));
    EXPECT_GT(ComposeStory(Story(frame))->lines[2].bounds.Top(), after->bounds.Top());

    // A table taller than its only frame shows the rows that fit; the text
    // after it is overset.
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(Story(frame))};
    EXPECT_FALSE(frames->IsOverset());
    UIDRef small = Frame({300, 0, 400, 40}, u"z");
    Tables::InsertTable(Story(small), 0, 3, 1);
    EXPECT_EQ(ComposeStory(Story(small))->oversetStart, 1);
    ASSERT_EQ(ComposeStory(Story(small))->pieces.size(), 1u);
    EXPECT_EQ(ComposeStory(Story(small))->pieces[0].rows.size(), 2u);
    EXPECT_TRUE(InterfacePtr<IFrameList> { Instantiate<IFrameList>(Story(small)) } -> IsOverset());
}

TEST_F(TableAnchorsTest, TheCellTestAnswersWhatATestSays) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Table(frame, 0, 1, 2);
    Utils<ITableUtils> utils;
    auto grid = Grid(table);
    EXPECT_TRUE(utils->CellHoldsOnlyText(grid.get(), 1));
    Tables::SetCellHoldsOnlyText(table, 1, 0);
    EXPECT_FALSE(utils->CellHoldsOnlyText(grid.get(), 1));
    EXPECT_TRUE(utils->CellHoldsOnlyText(grid.get(), 0));
    Tables::SetCellHoldsOnlyText(table, 1, 1);
    EXPECT_TRUE(utils->CellHoldsOnlyText(grid.get(), 1));
}

}  // namespace
