// Clear Space, Remove Empty Frames, fit overflow, Single Page and PTI.
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/shell/frames/FrameCleanUp.h"
#include "brindlemax/shell/frames/StoryCleanUp.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IGeometry.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "tests/support/FramesFixture.h"

namespace {

// Adds a way to read a table cell's text, which lives in the story's text model along with the
// main text.
class CleanUpTest : public FramesTest {
protected:
    std::u16string CellText(const UIDRef& table, GridAddress at) {
        InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
        InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
        InterfacePtr<ITextModel> model(cells->QueryTextModel());
        // Filled in by the call below, which returns the length and hands back the start through
        // the pointer. The range includes the mark that ends the cell, so the cell texts expected
        // in these tests end in a return.
        int32_t start = -1;
        const int32_t length = cells->GetCellTextRange(grid->GetCellArea(at), &start);
        return model->GetText(start, length).str();
    }
};

TEST_F(CleanUpTest, ClearSpaceWithNothingSelectedCleansEveryStory) {
    UIDRef a = Frame({0, 0, 300, 200}, u"  ab \t\r   \r\u2000cd\uFEFF\r\rxy");
    // U+3000 at the end counts as a blank and goes, unlike the U+2000 kept in the first story.
    UIDRef b = Frame({0, 300, 300, 500}, u"\uFEFFq\u3000");
    UIDRef table = Tables::InsertTable(Story(a), 3, 1, 1);  // inside "ab": it gets paragraphs of its own
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    // The cell holds an end mark already, so it now reads " x \r\r": blanks at both edges and an
    // empty last paragraph.
    Model(a)->DoInsert(cells->GetCellTextStart(0), TextScrap{WideString(u" x \r"), {}, {}});
    RunAction(kBrindlemaxClearSpaceActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Clear Space"));
    // Edge blanks, the blank paragraph, the empty one and U+FEFF go; U+2000 stays.
    EXPECT_EQ(Model(a)->GetText(0, Model(a)->GetPrimaryStoryThreadSpan()).str(), u"a\r\uFFFC\rb\r\u2000cd\rxy\r");
    // Both blanks and the extra return are gone; what remains is the cell's own end mark.
    EXPECT_EQ(CellText(table, {0, 0}), u"x\r");
    EXPECT_EQ(Text(b), u"q\r");
}

TEST_F(CleanUpTest, ClearSpaceOfASelectionKeepsFeffAndOtherStories) {
    UIDRef a = Frame({0, 0, 300, 100}, u" a\uFEFFb ");
    UIDRef b = Frame({0, 200, 300, 300}, u" other ");
    Select({a});
    // InSequence hands back the action's result: 0 for success and 1 for a refusal in these tests.
    ASSERT_EQ(InSequence(ClearSpace), 0);
    EXPECT_EQ(Text(a), u"a\uFEFFb\r");
    EXPECT_EQ(Text(b), u" other \r");
    // A text selection cleans its story; a table selection the table's story.
    GetSelectionState()->SelectText(Story(b), RangeData(1, 1));
    ASSERT_EQ(InSequence(ClearSpace), 0);
    EXPECT_EQ(Text(b), u"other\r");
    // The text is " c " and the table goes in after the last blank. The trim drops the leading
    // blank, but the other still has the table behind it in the same paragraph. Once the table
    // gets its own paragraph, "c " ends in a blank that this run no longer visits.
    UIDRef c = Frame({0, 400, 300, 500}, u" c ");
    UIDRef table = Tables::InsertTable(Story(c), 3, 1, 1);
    GetSelectionState()->SelectTableCell(table, {0, 0});
    ASSERT_EQ(InSequence(ClearSpace), 0);
    // Blanks go first, then the table gets its paragraph: the blank before it was no edge yet.
    EXPECT_EQ(Model(c)->GetText(0, 5).str(), u"c \r\uFFFC\r");
}

TEST_F(CleanUpTest, ClearSpaceFindsFramesInGroupsAndEachStoryOnce) {
    UIDRef a = Frame({0, 0, 60, 15}, u"  one two three four  ");
    UIDRef b = Frame({0, 50, 60, 65});
    // Linking makes the two frames show one story.
    Link(a, b);
    UIDRef c = Frame({100, 0, 160, 15}, u" c ");
    UIDRef picture = Rect({200, 0, 260, 60});
    // The text frame is reachable only through the group, next to a picture that has no story.
    UIDRef group = GroupItems([&] {
        UIDList items(fDB);
        items.Append(c.GetUID());
        items.Append(picture.GetUID());
        return items;
    }());
    UIDList items(fDB);
    for (const UIDRef& r : {a, b, group}) items.Append(r.GetUID());
    UIDList stories(fDB);
    CollectSelectedStories(items, stories);
    // The linked pair counts once, the group is opened, and the stories come in the order in which
    // they were met.
    EXPECT_EQ(std::vector<UID>(stories.begin(), stories.end()),
              (std::vector<UID>{Story(a).GetUID(), Story(c).GetUID()}));
    GetSelectionState()->SelectItems(items);
    ASSERT_EQ(InSequence(ClearSpace), 0);
    EXPECT_EQ(Text(a), u"one two three four\r");
    EXPECT_EQ(Text(c), u"c\r");
}

TEST_F(CleanUpTest, EmptyLastParagraphsLoseTheReturnBeforeTheirEndMark) {
    struct Case {
        std::u16string text, after;
    };
    // A story closes with a return of its own, so "\r\r" is three empty paragraphs at the start
    // and must shrink to the single closing return. In "a\r\r\rb" the two empty paragraphs between
    // the letters go, which leaves "a\rb\r". The empty story already has only its end mark and
    // stays as it is.
    for (const Case& c :
         {Case{u"ab\r", u"ab\r\r"}, Case{u"a\r\r\rb", u"a\rb\r"}, Case{u"\r\r", u"\r"}, Case{u"", u"\r"}}) {
        UIDRef frame = Frame({0, 0, 300, 100}, c.text);
        ASSERT_EQ(RunInCommandSequence([&] { return DeleteEmptyParagraphs(Model(frame).get()); }, PMString("t")), 0);
        EXPECT_EQ(Text(frame), c.after == u"ab\r\r" ? u"ab\r" : c.after) << Text(frame).size();
    }
    // A cell whose last paragraph is empty keeps its end-of-cell mark.
    UIDRef frame = Frame({0, 0, 300, 100}, u"t");
    UIDRef table = Tables::InsertTable(Story(frame), 0, 1, 2);
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    // The start of a cell is asked for right before each insertion, because text added to one cell
    // moves those after it.
    Model(frame)->DoInsert(cells->GetCellTextStart(1), TextScrap{WideString(u"\r\r"), {}, {}});
    Model(frame)->DoInsert(cells->GetCellTextStart(0), TextScrap{WideString(u"x\r"), {}, {}});
    // Trimming removes empty paragraphs as well: three returns in the second cell become one.
    ASSERT_EQ(RunInCommandSequence([&] { return TrimParagraphWhiteSpace(Model(frame).get()); }, PMString("t")), 0);
    EXPECT_EQ(CellText(table, {0, 0}), u"x\r");
    EXPECT_EQ(CellText(table, {0, 1}), u"\r");
}

TEST_F(CleanUpTest, ARefusedDeletionLeavesTheDocumentAsItWas) {
    Frame({0, 0, 300, 100}, u" a \r b \r");
    const std::string before = Dump();
    // The text has four edge blanks and an empty last paragraph, so cleaning it takes more than
    // one deletion, and whatever went before the refused one must be rolled back.
    CommandFailures::Set(kDeleteTextCmdBoss, 2);
    EXPECT_EQ(InSequence(ClearSpace), 1);
    // The injected failure is global and would otherwise reach later commands.
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
    GetDocumentList()->CloseDocument(fDocument);
    // With its document closed, the action has nothing to work on and reports 1.
    EXPECT_EQ(InSequence(ClearSpace), 1);
}

TEST_F(CleanUpTest, RemoveEmptyFramesDeletesTheFramesAfterTheText) {
    // Six wide characters a line, one line a frame: the text ends in frame 2 of 4.
    std::vector<UIDRef> frames;
    // Only the first frame gets text. At 72 wide and 15 high a frame shows one line of six
    // characters, so the eight given here leave two for the second frame.
    for (int i = 0; i < 4; ++i)
        frames.push_back(Frame({0, i * 50.0, 72, i * 50.0 + 15}, i == 0 ? u"一二三四五六七八" : u""));
    // Each frame continues the one before it, making one chain of four.
    for (size_t i = 1; i < 4; ++i) Link(frames[i - 1], frames[i]);
    // The rest of the test depends on the text ending in this frame.
    ASSERT_EQ(Shown(frames[1]), u"七八\r");
    // One selected frame stands for its whole chain.
    Select({frames[0]});
    RunAction(kBrindlemaxRemoveEmptyFramesActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Remove Empty Frames"));
    EXPECT_TRUE(frames[1].ExistsInDB());
    EXPECT_FALSE(frames[2].ExistsInDB());
    EXPECT_FALSE(frames[3].ExistsInDB());

    // A story without text: every frame goes.
    UIDRef e1 = Frame({200, 0, 260, 15}), e2 = Frame({200, 50, 260, 65});
    Link(e1, e2);
    // A text selection leads to the same frames as selecting one of them.
    GetSelectionState()->SelectText(Story(e1), RangeData(0, 0));
    ASSERT_EQ(InSequence(RemoveEmptyFrames), 0);
    EXPECT_FALSE(e1.ExistsInDB());
    EXPECT_FALSE(e2.ExistsInDB());

    // A picture among the selection, nothing selected, a cancelled bar: 1, nothing changed.
    UIDRef f = Frame({300, 0, 360, 15}), g = Frame({300, 50, 360, 65});
    Link(f, g);
    const std::string before = Dump();
    Select({f, Rect({0, 0, 5, 5})});
    // Taken after Select, because the rectangle made in its argument is itself a change to the
    // document.
    const std::string withPicture = Dump();
    EXPECT_EQ(InSequence(RemoveEmptyFrames), 1);
    EXPECT_EQ(Dump(), withPicture);
    GetSelectionState()->Clear();
    EXPECT_EQ(InSequence(RemoveEmptyFrames), 1);
    Select({f});
    // Cancels the progress bar with this title at position 1, so that the action is broken off
    // while it deletes frames.
    ProgressBars::CancelAt(PMString("deleteitem"), 1);
    EXPECT_EQ(InSequence(RemoveEmptyFrames), 1);
    EXPECT_TRUE(g.ExistsInDB());
}

TEST_F(CleanUpTest, FitOverflowFitsTheLastFrameOfOversetStories) {
    UIDRef fits = Frame({0, 0, 300, 100}, u"short");
    const std::string before = Dump();
    // Without overset text the action still succeeds, but it must leave no undo step behind.
    ASSERT_EQ(InSequence(FitOverflowingFrames), 0);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    // A line is 14.4 high, so each 15-high frame shows one of the three paragraphs and "c" is
    // overset.
    UIDRef a = Frame({0, 200, 300, 215}, u"a\rb\rc"), b = Frame({0, 300, 300, 315});
    Link(a, b);
    RunAction(kBrindlemaxFitOverflowActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("fit overflow"));
    // The last frame grows to its two lines, 28.8. The first frame of the chain and the story that
    // already fits keep their heights.
    EXPECT_NEAR(Bounds(b).Height(), 2 * 14.4, 1e-9);
    EXPECT_EQ(Bounds(a).Height(), 15);
    EXPECT_EQ(Shown(b), u"b\rc\r");
    EXPECT_EQ(Bounds(fits).Height(), 100);
}

TEST_F(CleanUpTest, SinglePageSplitsTwoPageSpreadsOfTheChosenPages) {
    AddPage(fSpread);                                    // spread 0: pages 0 and 1
    AddSpread(GetDocumentRef(fDB), 1);                   // spread 1: page 2
    UIDRef spread3 = AddSpread(GetDocumentRef(fDB), 3);  // spread 2: pages 3..5
    // The second page starts at 600, so this item lies 50 to the right of its edge and belongs to
    // the part that moves.
    UIDRef onSecond = Rect({650, 100, 700, 150});
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // Takes page numbers counted through the document and turns them into UIDs at the time of the
    // call.
    auto choose = [&](std::initializer_list<int32_t> numbers) {
        UIDList chosen(fDB);
        for (int32_t n : numbers) chosen.Append(pages->GetNthPageUID(n));
        GetDocumentList()->SetChosenPages(fDocument, chosen);
    };
    // No chosen page is a success that does nothing, unlike a selection the action cannot handle.
    choose({});
    EXPECT_EQ(InSequence(MakeSinglePageSpreads), 0);
    const std::string before = Dump();
    choose({2, 3});  // a single page, then a spread of three: fails
    EXPECT_EQ(InSequence(MakeSinglePageSpreads), 1);
    EXPECT_EQ(Dump(), before);
    // Pages 0 and 1 share the spread to be split; page 2 already stands alone and must not cause a
    // failure.
    choose({0, 1, 2});
    // The move's own failure is the result, whatever the arrangement does after it.
    CommandFailures::Set(kMovePagesToNewSpreadCmdBoss, 0, 5);
    EXPECT_EQ(InSequence(MakeSinglePageSpreads), 5);
    CommandFailures::Clear();
    // The failure comes inside the sequence, so nothing of the attempt may remain.
    EXPECT_EQ(Dump(), before);
    RunAction(kBrindlemaxSinglePageActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Single Page"));
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    // Three spreads became four: the first gave up its second page, and the other two were left as
    // they were.
    ASSERT_EQ(spreads->GetSpreadCount(), 4);
    for (int32_t s = 0; s < 3; ++s)
        EXPECT_EQ(
            InterfacePtr<ISpread> {
                Instantiate<ISpread>({fDB, spreads->GetNthSpreadUID(s)})
            } -> GetNumPages(),
            1);
    const UIDRef second(fDB, pages->GetNthPageUID(1));
    // Alone on its spread, the page moves from 600 to 0, and the item goes along from 650 to 50.
    // The vertical distance is taken from the page's top, so the check does not depend on where
    // the new spread lies.
    EXPECT_EQ(Bounds(second).Left(), 0);
    EXPECT_EQ(Bounds(onSecond).Left(), 50);
    EXPECT_EQ(Bounds(onSecond).Top() - Bounds(second).Top(), 100);
    // The spread of three pages was not chosen and is still the last.
    EXPECT_EQ(spreads->GetNthSpreadUID(3), spread3.GetUID());
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(InSequence(MakeSinglePageSpreads), 0);  // the deleted page's choice is gone too
}

TEST_F(CleanUpTest, PageToItem) {
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef page(fDB, pages->GetNthPageUID(0));  // 600 x 800
    // An item that covers its page already changes nothing.
    UIDRef cover = Rect({0, 0, 600, 800});
    Select({cover});
    const std::string before = Dump();
    ASSERT_EQ(InSequence(FitPageToItem), 0);
    EXPECT_EQ(Dump(), before);
    // Deleted so that it does not take part in the moves below.
    DeletePageItem(cover);
    // An item of the page's size elsewhere: the page's items move so that it covers the page.
    UIDRef same = Rect({50, 60, 650, 860}), other = Rect({10, 10, 20, 20});
    Select({same});
    ASSERT_EQ(InSequence(FitPageToItem), 0);
    // The item was at (50,60), so everything on the page shifts by (-50,-60). That takes the other
    // item from (10,10) to (-40,-50), while the page itself stays.
    EXPECT_EQ(Bounds(same), PMRect(0, 0, 600, 800));
    EXPECT_EQ(Bounds(other), PMRect(-40, -50, -30, -40));
    EXPECT_EQ(Bounds(page), PMRect(0, 0, 600, 800));
    // Another size: the page takes it, its top-left kept, then the items move.
    UIDRef small = Rect({100, 200, 400, 500});
    Select({small});
    RunAction(kBrindlemaxFitPageToItemActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("PTI"));
    // Only the selected item sets the new size, 300 by 300. The shift of (-100,-200) then brings
    // that item onto the page.
    EXPECT_EQ(Bounds(page), PMRect(0, 0, 300, 300));
    EXPECT_EQ(Bounds(small), PMRect(0, 0, 300, 300));
    // Nothing selected, or an item on no spread's page: 1.
    GetSelectionState()->Clear();
    EXPECT_EQ(InSequence(FitPageToItem), 1);
    // Far from the page, so there is no page to fit to this item.
    Select({Rect({5000, 5000, 5010, 5010})});
    EXPECT_EQ(InSequence(FitPageToItem), 1);
}

}  // namespace
