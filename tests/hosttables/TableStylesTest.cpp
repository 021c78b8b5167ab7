// Table and cell styles: the two trees, a table's styles and overrides, the
// cell walk, and the commands that clear overrides and apply cell styles.
#include <boost/json.hpp>

#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/detail/DataBase.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/detail/Tables.h"
#include "host/text/detail/StyleTrees.h"
#include "tests/text/TextFixture.h"

namespace {

// Gives each test a fresh document whose story "ab" holds a table of three rows and three columns,
// inserted at text position 1, between the two letters.
class TableStylesTest : public TextDocument {
protected:
    // The base class goes first because the frame and story are made in its document. If the
    // insertion fails, the assertion keeps the test body from running.
    void SetUp() override {
        TextDocument::SetUp();
        fTable = Tables::InsertTable(Story(Frame({0, 0, 200, 100}, u"ab")), 1, 3, 3);
        ASSERT_NE(fTable, kInvalidUIDRef);
    }
    void TearDown() override {
        // Some tests make commands fail on purpose; what those left behind is dropped before the
        // base class tears down.
        CommandFailures::Clear();
        TextDocument::TearDown();
    }
    // The interface is asked for anew at each call, so no test depends on a pointer held across
    // commands or undo.
    InterfacePtr<ITableStyleData> Data() { return InterfacePtr<ITableStyleData>{Instantiate<ITableStyleData>(fTable)}; }
    InterfacePtr<ITableModel> Model() { return InterfacePtr<ITableModel>{Instantiate<ITableModel>(fTable)}; }
    // Gives kInvalidUID when the tree of that kind has no such name. A style inside a group is
    // found by its full path.
    UID Style(PMIID kind, const char16_t* name) { return TableStyles::FindStyle(fDB, kind, WideString(name)); }
    // Lists full paths in the order of the tree walk. The kind selects the table style tree or the
    // cell style tree, and the root itself does not appear in the result.
    std::vector<std::u16string> Names(PMIID kind) {
        InterfacePtr<IStyleGroupManager> mgr(TableStyles::QueryGroupManager(fDB, kind));
        std::vector<std::u16string> out;
        for (UID uid : TextStyles::WalkTree(fDB, mgr->GetRootHierarchyUID()))
            out.push_back(InterfacePtr<IStyleHierarchy> {
                Instantiate<IStyleHierarchy>({fDB, uid})
            } -> GetFullPath()
                              .str());
        return out;
    }
    // The command takes its input from separate interfaces: the table as the item list, then the
    // area, the clear flag and the style. They must be set before processing, and the command's
    // error code is handed back unchanged.
    ErrorCode ApplyCellStyle(UID style, const GridArea& area, bool clear) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyCellStyleCmdBoss)};
        cmd->SetItemList(UIDList(fTable));
        InterfacePtr<ITableAreaData>(cmd.get(), IID_ITABLEAREADATA)->Set(area);
        InterfacePtr<IBoolData>(cmd.get(), IID_IBOOLDATA)->Set(clear);
        InterfacePtr<IUIDData>(cmd.get(), IID_IUIDDATA)->Set({fDB, style});
        return CmdUtils::ProcessCommand(cmd);
    }
    ErrorCode ClearTableOverrides(const GridArea& area) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kClearTableOverridesCmdBoss)};
        cmd->SetItemList(UIDList(fTable));
        InterfacePtr<ITableAreaData>(cmd.get(), IID_ITABLEAREADATA)->Set(area);
        return CmdUtils::ProcessCommand(cmd);
    }
    // Runs the edit as one undoable step.
    template <class F>
    void Step(F&& edit) {
        // Whatever the edit runs ends up in one sequence, so a single Undo takes it back.
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString("step"));
        // An ASSERT inside the edit returns from the lambda only, so the sequence is still ended
        // and the test continues after the step.
        edit();
        CmdUtils::EndCommandSequence(sequence);
    }
    UIDRef fTable;
};

TEST_F(TableStylesTest, NewDocumentsHaveBuiltInTreesAndNewTablesTheDefaultStyles) {
    EXPECT_EQ(Names(IID_ITABLESTYLEGROUPMANAGER), (std::vector<std::u16string>{u"[No Table Style]", u"[Basic Table]"}));
    EXPECT_EQ(Names(IID_ICELLSTYLEGROUPMANAGER), (std::vector<std::u16string>{u"[None]"}));
    EXPECT_EQ(Data()->GetTableStyle(), Style(IID_ITABLESTYLEGROUPMANAGER, u"[Basic Table]"));
    GridArea area;
    // Starts as true so that the call has to write false for a cell without overrides.
    bool16 overridden = 1;
    EXPECT_EQ(Data()->GetCellStyle({1, 2}, &area, &overridden), Style(IID_ICELLSTYLEGROUPMANAGER, u"[None]"));
    // An area is top, left, bottom, right, with the last two exclusive. Cell (1, 2) alone is
    // therefore (1, 2, 2, 3).
    EXPECT_EQ(area, GridArea(1, 2, 2, 3));
    EXPECT_FALSE(overridden);
    // Row 3 is one past the last. The area still holds the previous cell, so finding it empty
    // proves that the failed lookup reset it.
    EXPECT_EQ(Data()->GetCellStyle({3, 0}, &area), kInvalidUID);
    EXPECT_TRUE(area.IsEmpty());

    // Groups and paths as in the text trees; the kinds do not mix.
    UID group = TableStyles::CreateGroup(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Body"));
    UID cell = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Plain"), group);
    ASSERT_NE(cell, kInvalidUID);
    // U+E00B separates the group from the style name in a path.
    EXPECT_EQ(Style(IID_ICELLSTYLEGROUPMANAGER, u"Body\uE00BPlain"), cell);
    EXPECT_EQ(Style(IID_ITABLESTYLEGROUPMANAGER, u"Plain"), kInvalidUID);
    // Three refusals: a name already taken in that group, a table style under a group of the cell
    // tree, and a kind that belongs to the text styles.
    EXPECT_EQ(TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Plain"), group), kInvalidUID);
    EXPECT_EQ(TableStyles::CreateStyle(fDB, IID_ITABLESTYLEGROUPMANAGER, WideString("X"), group), kInvalidUID);
    EXPECT_EQ(TableStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("X")), kInvalidUID);
}

TEST_F(TableStylesTest, AnAttributeReadsAsItsOverrideElseItsStyle) {
    UID style = TableStyles::CreateStyle(fDB, IID_ITABLESTYLEGROUPMANAGER, WideString("Ruled"));
    InterfacePtr<ITableStyleAttributes> {
        Instantiate<ITableStyleAttributes>({fDB, style})
        } -> SetAttribute(kTableStrokeWeightAttr, 2);
    Data()->SetTableStyle(style);
    EXPECT_EQ(TableStyles::TableAttributeValue(fTable, kTableStrokeWeightAttr), 2.0);
    // Set neither in the style nor on the table, so there is no value at all, which differs from a
    // value of 0.
    EXPECT_EQ(TableStyles::TableAttributeValue(fTable, kTableSpaceBeforeAttr), std::nullopt);
    Data()->SetTableOverride(kTableStrokeWeightAttr, 5);
    // The override 5 wins over the 2 of the style.
    EXPECT_EQ(TableStyles::TableAttributeValue(fTable, kTableStrokeWeightAttr), 5.0);

    // A merged cell has one styling, whatever address names it.
    ASSERT_TRUE(Tables::MergeCells(fTable, GridArea(0, 0, 1, 3)));
    // The merge joins (0, 0), (0, 1) and (0, 2). The override is written through the second, then
    // read through the third and the first.
    const GridAddress at{0, 2};
    EXPECT_TRUE(Data()->SetCellOverride({0, 1}, kCellInsetAttr, 4));
    EXPECT_EQ(TableStyles::TableAttributeValue(fTable, kCellInsetAttr, &at), 4.0);
    bool16 overridden = 0;
    Data()->GetCellStyle({0, 0}, nullptr, &overridden);
    EXPECT_TRUE(overridden);
    // Row 5 is outside the table, so nothing is set and the call says so.
    EXPECT_FALSE(Data()->SetCellOverride({5, 0}, kCellInsetAttr, 4));
}

TEST_F(TableStylesTest, TheCellWalkMeetsEachCellOnceRowByRow) {
    // Rows 0 and 1 of columns 1 and 2 become one cell, which leaves six cells at nine addresses.
    ASSERT_TRUE(Tables::MergeCells(fTable, GridArea(0, 1, 2, 3)));
    auto model = Model();
    EXPECT_EQ(model->GetTotalArea(), GridArea(0, 0, 3, 3));
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (CellIterator it = model->begin(); it != model->end(); ++it) seen.push_back({it->row, it->col});
    // The merged cell is met at its top left address (0, 1); (0, 2), (1, 1) and (1, 2) are
    // skipped.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // Starting at a covered address moves on to the next cell that begins there or later. After
    // (1, 1) comes (1, 2), also covered, so the walk starts at (2, 0).
    EXPECT_EQ(*model->GetCellIteratorAt({1, 1}), (GridAddress{2, 0}));
}

TEST_F(TableStylesTest, ApplyingACellStyle) {
    UID plain = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Plain"));
    UID basic = Style(IID_ITABLESTYLEGROUPMANAGER, u"[Basic Table]");
    ASSERT_TRUE(Tables::MergeCells(fTable, GridArea(0, 0, 2, 1)));
    struct Case {
        const char* what;
        GridArea area;
        UID style;
        bool clear;
        ErrorCode result;
        std::vector<GridAddress> styled;  // the cells that get the style
        bool overridesKept;
    };
    // The first area names (1, 0) and (1, 1). Address (1, 0) belongs to the cell merged from (0,
    // 0) and (1, 0), so that whole cell is styled. The failing cases ask for clearing as well, so
    // a surviving override shows that nothing was done, even where part of the area lies inside
    // the table.
    const std::vector<Case> cases = {
        {"a merged cell met at one of its addresses, overrides kept",
         GridArea(1, 0, 2, 2),
         plain,
         false,
         kSuccess,
         {{0, 0}, {1, 1}},
         true},
        {"overrides cleared", GridArea(0, 0, 1, 1), plain, true, kSuccess, {{0, 0}}, false},
        {"an area leaving the table", GridArea(2, 2, 4, 3), plain, true, kFailure, {}, true},
        {"an empty area", GridArea(1, 1, 1, 1), plain, true, kFailure, {}, true},
        {"a table style", GridArea(0, 0, 1, 1), basic, true, kFailure, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set outside the step, so the undo below does not remove it, and each case starts with
        // one override on the merged cell.
        Data()->SetCellOverride({0, 0}, kCellFillTintAttr, 30);
        const UID before = Data()->GetCellStyle({0, 0});
        Step([&] { EXPECT_EQ(ApplyCellStyle(c.style, c.area, c.clear), c.result); });
        for (const GridAddress& at : c.styled) EXPECT_EQ(Data()->GetCellStyle(at), c.style);
        if (c.styled.empty()) {
            EXPECT_EQ(Data()->GetCellStyle({0, 0}), before);
        }
        // Read through the merged cell's other address, which must show the same overrides as (0,
        // 0).
        EXPECT_EQ(Data()->GetCellOverrides({1, 0}).size(), c.overridesKept ? 1u : 0u);
        // Cell (2, 0) lies in none of the areas, so the style must not spill into it.
        EXPECT_NE(Data()->GetCellStyle({2, 0}), plain);
        if (c.result == kSuccess) {
            // One undo has to bring back both the former style and any override the command
            // cleared.
            ASSERT_TRUE(UndoHistory::Undo());
            EXPECT_EQ(Data()->GetCellStyle({0, 0}), before);
            EXPECT_EQ(Data()->GetCellOverrides({0, 0}).size(), 1u);
        }
    }
}

TEST_F(TableStylesTest, ClearingTableOverridesKeepsTheStyleAndTheCells) {
    const UID style = Data()->GetTableStyle();
    Data()->SetTableOverride(kTableSpaceBeforeAttr, 6);
    Data()->SetCellOverride({1, 1}, kCellInsetAttr, 3);
    // The table has three rows, so an area of four is refused as a whole and the override stays.
    EXPECT_EQ(ClearTableOverrides(GridArea(0, 0, 4, 3)), kFailure);
    EXPECT_EQ(Data()->GetTableOverrides().size(), 1u);
    Step([&] { EXPECT_EQ(ClearTableOverrides(Model()->GetTotalArea()), kSuccess); });
    EXPECT_TRUE(Data()->GetTableOverrides().empty());
    EXPECT_EQ(Data()->GetTableStyle(), style);
    // Only the table's own overrides go; those of its cells are separate.
    EXPECT_EQ(Data()->GetCellOverrides({1, 1}).size(), 1u);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(TableStyles::TableAttributeValue(fTable, kTableSpaceBeforeAttr), 6.0);
}

TEST_F(TableStylesTest, ACopyOfTheTableKeepsItsStyling) {
    UID plain = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Plain"));
    ASSERT_TRUE(Data()->SetCellStyle({2, 2}, plain));
    Data()->SetCellOverride({2, 2}, kCellInsetAttr, 3);
    Data()->SetTableOverride(kTableSpaceBeforeAttr, 6);
    InterfacePtr<ITextModel> text{TextStories::QueryTextModel(Model()->GetStoryRef())};
    // The table occupies the single character at position 1. Copying that range and pasting it at
    // 0 duplicates the table within the story.
    Step([&] { ASSERT_EQ(text->Paste(0, text->Copy(RangeData(1, 2))), kSuccess); });
    InterfacePtr<ITableList> list{Instantiate<ITableList>(Model()->GetStoryRef())};
    ASSERT_EQ(list->GetModelCount(), 2);
    const UIDRef copy(fDB, list->GetNthModelUID(1));
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(copy)};
    EXPECT_EQ(data->GetTableStyle(), Data()->GetTableStyle());
    EXPECT_EQ(data->GetTableOverrides(), Data()->GetTableOverrides());
    EXPECT_EQ(data->GetCellStyle({2, 2}), plain);
    // Comparing the whole map also catches an override that was added or altered on the way.
    EXPECT_EQ(data->GetCellOverrides({2, 2}), (TableAttrMap{{kCellInsetAttr, 3}}));
}

TEST_F(TableStylesTest, StylesAndOverridesGoToFilesAndBack) {
    UID plain = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Plain"));
    ASSERT_EQ(ApplyCellStyle(plain, GridArea(1, 1, 2, 2), false), kSuccess);
    Data()->SetCellOverride({1, 1}, kCellInsetAttr, 3);
    Data()->SetTableOverride(kTableSpaceBeforeAttr, 6);
    std::string error;
    // The document passes through actual JSON text, so both the writer and the parser are
    // exercised.
    auto copy = DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
    ASSERT_NE(copy, nullptr) << error;
    // Equal dumps would also result if both sides left the styling out, so it is read back
    // explicitly below.
    EXPECT_EQ(CanonicalDump(copy.get()), Dump());
    // UIDs survive the round trip, so the table and the style are looked up in the new database
    // under their old ones.
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>({copy.get(), fTable.GetUID()})};
    EXPECT_EQ(data->GetCellStyle({1, 1}), plain);
    EXPECT_EQ(data->GetCellOverrides({1, 1}), (TableAttrMap{{kCellInsetAttr, 3}}));
    EXPECT_EQ(data->GetTableOverrides(), (TableAttrMap{{kTableSpaceBeforeAttr, 6}}));
}

}  // namespace
