// Group and ungroup commands, the spread commands that make single pages,
// the page resize command, spreads and pages at a point, the pages chosen in
// the pages panel, the selection utilities.
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageList.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISpread.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "tests/support/TestDocument.h"

namespace {

// Drives the host's commands for groups, spreads and page sizes as a caller would: create the
// command, fill its data interfaces, process it, then read its item list and the document. Each
// command runs in a sequence of its own, so a successful one is one undo step and tests can count
// back to an earlier dump. The remaining tests ask which spread or page lies at a point and check
// the state kept for chosen pages and selected items.
class PagesAndGroupsTest : public TestDocument {
protected:
    // Works for pages and spreads as well as items, since each has a geometry and a way to the
    // pasteboard.
    PMRect Bounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g->GetBoundingBox(InnerToPasteboardMatrix(item));
    }
    InterfacePtr<ISpreadList> Spreads() { return InterfacePtr<ISpreadList>(fDocument, IID_ISPREADLIST); }
    UIDRef NthSpread(int32_t n) { return {fDB, Spreads()->GetNthSpreadUID(n)}; }
    // Looks the spread up anew on every call, so after a command the index refers to the new order
    // of spreads.
    InterfacePtr<ISpread> SpreadAt(int32_t n) { return InterfacePtr<ISpread>{Instantiate<ISpread>(NthSpread(n))}; }
    // The sequence is closed before the error is returned, also after a failure. A refused command
    // leaves no undo step; the tests below rely on that when they count undos.
    ErrorCode Process(ICommand* cmd) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        ErrorCode e = CmdUtils::ProcessCommand(cmd);
        CmdUtils::EndCommandSequence(sequence);
        return e;
    }
};

TEST_F(PagesAndGroupsTest, GroupAndUngroupCommandsKeepWhereItemsShow) {
    UIDRef a = Rect({10, 10, 20, 20}), b = Rect({30, 10, 40, 20}), c = Rect({50, 10, 60, 20});
    const std::string before = Dump();
    InterfacePtr<ICommand> group{CmdUtils::CreateCommand(kGroupCmdBoss)};
    UIDList items(a);
    items.Append(b.GetUID());
    // The items go in through the group command's own data interface, not through SetItemList as
    // for ungrouping.
    InterfacePtr<IGroupCmdData>(group.get(), IID_IGROUPCMDDATA)->Set(group.get(), items);
    ASSERT_EQ(Process(group.get()), kSuccess);
    // Once processed, the command's item list holds the new group.
    const UIDRef g = group->GetItemList().GetRef(0);
    EXPECT_EQ(fDB->GetClass(g.GetUID()), kGroupItemBoss);
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    // The group takes the place of its members in the stacking order, below c.
    EXPECT_EQ(layer->GetChildIndex(g.GetUID()), 0);
    // The group moves as one; ungrouped, its items stay where they show.
    InterfacePtr<ITransform> { Instantiate<ITransform>(g) } -> SetInnerToParentMatrix(PMMatrix::Translation(5, 7));
    InterfacePtr<ICommand> ungroup{CmdUtils::CreateCommand(kUngroupCmdBoss)};
    ungroup->SetItemList(UIDList(g));
    ASSERT_EQ(Process(ungroup.get()), kSuccess);
    EXPECT_FALSE(g.ExistsInDB());
    // The list that named the group now names the freed items, in the order they were grouped.
    EXPECT_EQ(ungroup->GetItemList(), items);
    // The group's shift of (5, 7) passes to its members: 10 becomes 15 across and 17 down.
    EXPECT_EQ(Bounds(a), PMRect(15, 17, 25, 27));
    EXPECT_EQ(Bounds(b), PMRect(35, 17, 45, 27));
    // The members fill the group's place, which pushes c back from 1 to 2.
    EXPECT_EQ(layer->GetChildIndex(a.GetUID()), 0);
    EXPECT_EQ(layer->GetChildIndex(b.GetUID()), 1);
    EXPECT_EQ(layer->GetChildIndex(c.GetUID()), 2);
    // An item that is no group, or items of two parents, are refused.
    InterfacePtr<ICommand> bad{CmdUtils::CreateCommand(kUngroupCmdBoss)};
    bad->SetItemList(UIDList(c));
    EXPECT_NE(Process(bad.get()), kSuccess);
    // Two undos, for the ungroup and the group; the refused command in between added none.
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_TRUE(UndoHistory::Undo());
    InterfacePtr<ICommand> apart{CmdUtils::CreateCommand(kGroupCmdBoss)};
    UIDList two(a);
    // The spread is not a child of the layer that holds a, so the two have no common parent.
    two.Append(fSpread.GetUID());
    InterfacePtr<IGroupCmdData>(apart.get(), IID_IGROUPCMDDATA)->Set(apart.get(), two);
    EXPECT_NE(Process(apart.get()), kSuccess);
    EXPECT_EQ(Dump(), before);
}

TEST_F(PagesAndGroupsTest, SpreadCommandsMakeTwoPagesTwoSpreads) {
    AddPage(fSpread);  // 600 x 800 each, side by side
    AddSpread(GetDocumentRef(fDB), 1);
    UIDRef left = Rect({100, 100, 200, 200}, "left"), right = Rect({700, 100, 800, 200}, "right");
    // Taken before the move, to measure later how far the lower spread was pushed down.
    const PMRect below = Bounds(NthSpread(1));
    const std::string before = Dump();
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // The UID is kept to show that the move carries over the same page instead of making a copy.
    const UID second = pages->GetNthPageUID(1);

    InterfacePtr<ICommand> move{CmdUtils::CreateCommand(kMovePagesToNewSpreadCmdBoss)};
    // The first page is counted from 1 here: 2, 1 means one page starting with the second.
    InterfacePtr<IMovePagesCmdData>(move.get(), IID_IMOVEPAGESCMDDATA)
        ->Set(fSpread, 2, 1, nullptr, nullptr, kPMPageSizeNeighbor);
    ASSERT_EQ(Process(move.get()), kSuccess);
    ASSERT_EQ(Spreads()->GetSpreadCount(), 3);
    // The command reports the spread it took from, then the spread it made.
    EXPECT_EQ(move->GetItemList().Length(), 2);
    EXPECT_EQ(move->GetItemList().GetRef(0), fSpread);
    EXPECT_EQ(move->GetItemList().GetRef(1), NthSpread(1));
    EXPECT_EQ(SpreadAt(0)->GetNumPages(), 1);
    EXPECT_EQ(SpreadAt(1)->GetNthPageUID(0), second);
    // The order of pages in the document is unchanged, though the page now belongs to another
    // spread.
    EXPECT_EQ(pages->GetNthPageUID(1), second);
    // The page and its item keep their place in their spread, which stands below the first.
    EXPECT_EQ(Bounds({fDB, second}), PMRect(600, 836, 1200, 1636));
    // The item comes along with its page: 100 + 836 = 936.
    EXPECT_EQ(Bounds(right), PMRect(700, 936, 800, 1036));
    EXPECT_EQ(Bounds(left), PMRect(100, 100, 200, 200));
    // The spread that was second is now third, lower by one page height and one gap.
    EXPECT_EQ(Bounds(NthSpread(2)).Top(), below.Top() + 800 + 36);

    InterfacePtr<ICommand> arrange{CmdUtils::CreateCommand(kArrangeSpreadPagesCmdBoss)};
    arrange->SetItemList(move->GetItemList());
    InterfacePtr<IBoolData>(arrange.get(), IID_IBOOLDATA)->Set(false);
    ASSERT_EQ(Process(arrange.get()), kSuccess);
    // Arranging closes the empty place on the left, so the page goes from 600 to 0 and its item
    // from 700 to 100.
    EXPECT_EQ(Bounds({fDB, second}), PMRect(0, 836, 600, 1636));
    EXPECT_EQ(Bounds(right), PMRect(100, 936, 200, 1036));

    // Refused: all pages of a spread, pages it lacks, a move into another spread.
    for (auto [first, count] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{0, 1}}) {
        InterfacePtr<ICommand> bad{CmdUtils::CreateCommand(kMovePagesToNewSpreadCmdBoss)};
        InterfacePtr<IMovePagesCmdData>(bad.get(), IID_IMOVEPAGESCMDDATA)
            ->Set(fSpread, first, count, nullptr, nullptr, kPMPageSizeNeighbor);
        EXPECT_NE(Process(bad.get()), kSuccess) << first;
    }
    // One undo for arranging, one for the move.
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(PagesAndGroupsTest, ResizeCommandResizesAPageAboutItsTopLeft) {
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef page(fDB, pages->GetNthPageUID(0));
    InterfacePtr<ICommand> resize{CmdUtils::CreateCommand(kResizeItemsCmdBoss)};
    resize->SetItemList(UIDList(page));
    InterfacePtr<IBoundsData>(resize.get(), IID_IBOUNDSDATA)->Set(3, PMMatrix());
    InterfacePtr<IResizeItemsCmdData> data(resize.get(), IID_IRESIZEITEMSCMDDATA);
    data->Set(PMMatrix(), PMPoint(0, 0), 300, 500);
    ASSERT_EQ(Process(resize.get()), kSuccess);
    // The 600 x 800 page shrinks towards the point (0, 0), so its top left corner stays.
    EXPECT_EQ(Bounds(page), PMRect(0, 0, 300, 500));
    const std::string now = Dump();
    // The same command is filled again with a matrix other than the identity, and must fail
    // without touching the page.
    data->Set(PMMatrix::Translation(1, 0), PMPoint(0, 0), 100, 100);  // only the identity is taken
    EXPECT_NE(Process(resize.get()), kSuccess);
    EXPECT_EQ(Dump(), now);
}

TEST_F(PagesAndGroupsTest, SpreadAndPageAtAPoint) {
    AddPage(fSpread);
    AddSpread(GetDocumentRef(fDB), 1);
    Utils<IPasteboardUtils> utils;
    // The first spread now has pages at 0..600 and 600..1200, so x = 700 is on its second page.
    InterfacePtr<IPMUnknown> spread(utils->QuerySpreadAtPoint(fDocument, PMPoint(700, 10)));
    ASSERT_TRUE(spread);
    EXPECT_EQ(GetUIDRef(spread.get()), fSpread);
    int32_t index = -1;
    EXPECT_EQ(utils->GetPageAtPoint(spread.get(), PMPoint(700, 10), &index), SpreadAt(0)->GetNthPageUID(1));
    EXPECT_EQ(index, 1);
    // The gap runs from 800 to 836.
    EXPECT_EQ(utils->QuerySpreadAtPoint(fDocument, PMPoint(100, 818)), nullptr);  // between the spreads
    InterfacePtr<IPMUnknown> lower(utils->QuerySpreadAtPoint(fDocument, PMPoint(100, 900)));
    EXPECT_EQ(GetUIDRef(lower.get()), NthSpread(1));
    // The lower spread has a single page ending at 600, so this point is beside it. The index,
    // still 1 from the call above, must be reset to -1.
    EXPECT_EQ(utils->GetPageAtPoint(lower.get(), PMPoint(700, 900), &index), kInvalidUID);
    EXPECT_EQ(index, -1);
    // The pasteboard: the pages (0..1200 by 0..1636) and as much room again
    // either side, whatever lies beyond them.
    EXPECT_EQ(utils->GetPasteboardBounds(fDocument), PMRect(-1200, 0, 2400, 1636));
    CreatePageItem(fLayer, kSplineItemBoss, {RectanglePath({-5000, -5000, 9000, 9000})});
    EXPECT_EQ(utils->GetPasteboardBounds(fDocument), PMRect(-1200, 0, 2400, 1636));
}

TEST_F(PagesAndGroupsTest, PagesChosenInThePagesPanel) {
    // Makes three pages in all, indexes 0 to 2.
    AddSpread(GetDocumentRef(fDB), 2);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    Utils<IFrontDocumentUtils> utils;
    EXPECT_TRUE(utils->GetPagesPanelSelection(nullptr, nullptr, true).IsEmpty());
    UIDList chosen(fDB);
    // Chosen out of page order on purpose: the list must come back as it was given.
    chosen.Append(pages->GetNthPageUID(2));
    chosen.Append(pages->GetNthPageUID(0));
    GetDocumentList()->SetChosenPages(fDocument, chosen);
    EXPECT_EQ(utils->GetPagesPanelSelection(nullptr, nullptr, true), chosen);
    // Pages of another document are refused; a deleted page drops out.
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 100, 100);
    InterfacePtr<IPageList> otherPages(other, IID_IPAGELIST);
    // The page belongs to the other document, so the choice already made must stand; that is
    // checked once fDocument is in front again.
    GetDocumentList()->SetChosenPages(fDocument, UIDList(UIDRef(GetDataBase(other), otherPages->GetNthPageUID(0))));
    // Both ways of asking for the front document follow it.
    EXPECT_EQ(utils->GetFrontLayoutDocument(), other);
    GetDocumentList()->SetFrontDocument(fDocument);
    EXPECT_EQ(utils->GetFrontDocument(), fDocument);
    EXPECT_EQ(utils->GetFrontLayoutDocument(), fDocument);
    EXPECT_EQ(utils->GetPagesPanelSelection(nullptr, nullptr, true), chosen);
    // Deleted straight from the database, with nobody telling the list of chosen pages, so the
    // list has to be filtered when it is read.
    fDB->DeleteUID(pages->GetNthPageUID(2));
    EXPECT_EQ(utils->GetPagesPanelSelection(nullptr, nullptr, true).Length(), 1);
}

TEST_F(PagesAndGroupsTest, SelectionUtilitiesReplaceAndClearTheSelection) {
    UIDRef a = Rect({0, 0, 1, 1}), b = Rect({2, 0, 3, 1});
    Utils<ISelectionUtils> utils;
    GetSelectionState()->SelectItems(UIDList(a));
    utils->SelectPageItems(UIDList(b));
    // Only b is left: selecting through the utilities replaces the earlier selection and does not
    // add to it.
    EXPECT_EQ(GetSelectionState()->GetItems(), UIDList(b));
    utils->DeselectAll();
    EXPECT_EQ(GetSelectionState()->GetKind(), ISelectionState::kNothing);
    // With nothing selected there is no layout selection to hand out, and the answer is null.
    EXPECT_EQ(utils->QueryActiveLayoutSelection(), nullptr);
}

}  // namespace
