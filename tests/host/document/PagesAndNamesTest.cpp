// Where page items lie: the page under their centre, their spread, master
// spreads; their names through the name utilities; the group's class.
#include <boost/json.hpp>

#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/commands/IPageItemNameUtils.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILockPosition.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/Utils.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/TreeLevels.h"
#include "host/render/detail/SvgWriter.h"
#include "tests/support/TestDocument.h"

#include <limits>
#include <sstream>

namespace {

// Checks how items relate to pages, spreads and groups, and that this survives saving. Most tests
// build a small tree of items, ask an interface or utility about it, and compare with a list or
// dump. Several write the database to JSON text and open it again, comparing canonical dumps or
// single values. Refused calls must leave both the dump and the number of undo steps as they were.
class PagesAndNames : public TestDocument {
protected:
    // Copies the result into a vector so that a comparison checks the order as well as the
    // members. The two flags add items off the pages and leave out what lies inside groups.
    std::vector<UID> OnPage(const UIDRef& spread, int32_t page, bool16 pasteboard, bool16 topLevelOnly) {
        UIDList items(fDB);
        InterfacePtr<ISpread> {
            Instantiate<ISpread>(spread)
            } -> GetItemsOnPage(page, &items, pasteboard, 0, topLevelOnly);
        return {items.begin(), items.end()};
    }
    // Something without a hierarchy gives the same answer as an item outside every spread.
    UID SpreadOf(const UIDRef& item) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
        return h ? h->GetSpreadUID() : kInvalidUID;
    }
};

TEST_F(PagesAndNames, AnItemLiesOnTheOnePageUnderItsCentre) {
    const UIDRef pair = AddSpread(GetDocumentRef(fDB), 2);  // pages 0..600 and 600..1200
    const UIDRef layer = GetContentLayer(pair);
    auto item = [&](const PMRect& r) { return Rect(r, "", layer); };
    // Centre at (500 + 650) / 2 = 575, left of the edge at 600.
    const UIDRef mostlyLeft = item({500, 0, 650, 30});  // meets both pages
    // Centre at exactly 600. The tie goes to the left page, so the item is still listed only once.
    const UIDRef onEdge = item({550, 40, 650, 60});     // centre on the edge they share
    // Centre at 680, on the second page although it starts on the first.
    const UIDRef mostlyRight = item({560, 70, 800, 90});
    // Centre at 1350, past the last page, so it is listed only when the pasteboard is asked for.
    const UIDRef off = item({1300, 0, 1400, 30});  // on the pasteboard, nearest the second page
    const UIDRef inner = item({10, 100, 20, 110});
    const UIDRef group = GroupItems(UIDList(inner));
    // Items come in stacking order. The group stands for inner, which is not at the top level.
    EXPECT_EQ(OnPage(pair, 0, 0, 1), (std::vector<UID>{mostlyLeft.GetUID(), onEdge.GetUID(), group.GetUID()}));
    EXPECT_EQ(OnPage(pair, 1, 0, 1), (std::vector<UID>{mostlyRight.GetUID()}));
    EXPECT_EQ(OnPage(pair, 1, 1, 1), (std::vector<UID>{mostlyRight.GetUID(), off.GetUID()}));
    // The item on the pasteboard goes to its nearest page alone, so the first page still has
    // three.
    EXPECT_EQ(OnPage(pair, 0, 1, 1).size(), 3u);
    // Not only the top level: each item followed by what lies below it.
    EXPECT_EQ(OnPage(pair, 0, 0, 0),
              (std::vector<UID>{mostlyLeft.GetUID(), onEdge.GetUID(), group.GetUID(), inner.GetUID()}));
    // A page index past either end gives an empty list.
    EXPECT_TRUE(OnPage(pair, 2, 1, 1).empty());
    EXPECT_TRUE(OnPage(pair, -1, 1, 1).empty());
}

// What a document may hold is drawn and listed on its page: a rectangle in
// 997 groups ends a chain of 1000 (spread and layer above). A rectangle put
// under it directly, one level past what a document holds, is neither.
TEST_F(PagesAndNames, ItemsAsDeepAsADocumentHoldsAreDrawnAndListed) {
    const UIDRef deepest = Rect({10, 20, 50, 60}, "deepest");
    UIDRef top = deepest;
    // Each turn wraps the group made before, so top ends as the outermost group.
    for (int32_t i = 0; i < 997; ++i) top = GroupItems(UIDList(top));
    // Makes sure the chain stands exactly at the limit; otherwise the checks below would test
    // nothing.
    ASSERT_EQ(LevelsAbove(deepest), kMostItemLevels);
    const UIDRef past = Rect({20, 30, 40, 50}, "past");
    // Taken out of the layer first, so that past never has two parents.
    InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(fLayer) } -> RemoveChild(past.GetUID());
    InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(deepest) } -> AddChild(past.GetUID());
    const std::vector<UID> listed = OnPage(fSpread, 0, 0, 0);
    // The 997 groups and the rectangle at their end; past would make it 999.
    EXPECT_EQ(listed.size(), 998u);
    // Parents come before what they hold, so the outermost group is first and the rectangle last.
    EXPECT_EQ(listed.front(), top.GetUID());
    EXPECT_EQ(listed.back(), deepest.GetUID());
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    // The corners are the rectangle's own bounds: all those groups add no shift.
    EXPECT_NE(svg.str().find("<path d=\"M10 20 L50 20 L50 60 L10 60 L10 20 Z\""), std::string::npos);
    EXPECT_NE(svg.str().find(">deepest</text>"), std::string::npos);
    // The same kind of search that found the deepest name must find nothing here.
    EXPECT_EQ(svg.str().find(">past</text>"), std::string::npos);
}

TEST_F(PagesAndNames, MasterSpreadsHaveTheirOwnPagesAndItems) {
    const std::string before = Dump();
    const int32_t pageCount = InterfacePtr<IPageList> { Instantiate<IPageList>(GetDocumentRef(fDB)) } -> GetPageCount();
    {
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        // The mark is set before the master spread is made, so rolling back to it removes the
        // master whole, even after the sequence has ended.
        const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        AddMasterSpread(GetDocumentRef(fDB), 2, WideString("B-Master"));
        CmdUtils::EndCommandSequence(sequence);
        CmdUtils::RollBackCommandSequence(sequence, mark);
    }
    EXPECT_EQ(Dump(), before);

    const UIDRef master = AddMasterSpread(GetDocumentRef(fDB), 2, WideString("A-Master"));
    InterfacePtr<IMasterSpreadList> masters{Instantiate<IMasterSpreadList>(GetDocumentRef(fDB))};
    // A count of one also shows that nothing of the rolled back master remains in the list.
    ASSERT_EQ(masters->GetMasterSpreadCount(), 1);
    EXPECT_EQ(masters->GetNthMasterSpreadUID(0), master.GetUID());
    EXPECT_EQ(
        InterfacePtr<IMasterSpread> { Instantiate<IMasterSpread>(master) } -> GetName(), WideString("A-Master"));
    // An ordinary spread lacks this interface, which is how the two kinds are told apart.
    EXPECT_FALSE(InterfacePtr<IMasterSpread>{Instantiate<IMasterSpread>(fSpread)});
    EXPECT_EQ(
        InterfacePtr<ISpread> { Instantiate<ISpread>(master) } -> GetNumPages(), 2);
    // The master's two pages are not counted among the document's pages.
    EXPECT_EQ(
        InterfacePtr<IPageList> { Instantiate<IPageList>(GetDocumentRef(fDB)) } -> GetPageCount(), pageCount);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    // The list of ordinary spreads does not know the master, and says so with -1.
    EXPECT_EQ(spreads->GetSpreadIndex(master.GetUID()), -1);

    // Operation 21: the spread an object lies on, through groups.
    const UIDRef onMaster = Rect({10, 10, 50, 50}, "folio", GetContentLayer(master));
    const UIDRef grouped = Rect({60, 10, 90, 40});
    GroupItems(UIDList(grouped));
    EXPECT_EQ(SpreadOf(onMaster), master.GetUID());
    EXPECT_EQ(SpreadOf(grouped), fSpread.GetUID());
    // Asked about itself, a spread gives its own UID.
    EXPECT_EQ(SpreadOf(fSpread), fSpread.GetUID());
    const UIDRef loose = Rect({0, 0, 10, 10});
    // The item is still in the database but has no parent, so the way up ends before any spread.
    InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(GetContentLayer(fSpread)) } -> RemoveChild(loose.GetUID());
    EXPECT_EQ(SpreadOf(loose), kInvalidUID);  // out of every spread

    // The picture of a master spread is a file of its own, with its name.
    std::ostringstream svg;
    WriteSpreadSvg(master, svg);
    EXPECT_NE(svg.str().find(">A-Master</text>"), std::string::npos);
    EXPECT_NE(svg.str().find(">folio</text>"), std::string::npos);

    // A file keeps them.
    std::string error;
    // Goes through real text, not just the JSON values, so that writing and parsing are both
    // covered.
    auto reopened = DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(CanonicalDump(reopened.get()), Dump());
}

TEST_F(PagesAndNames, GroupsAreClass0x401AndFilesWithTheOldNumberOpen) {
    const UIDRef group = GroupItems(UIDList(Rect({10, 10, 50, 40}, "in")));
    // Compared with the number itself, because saved files hold it; a change of the constant alone
    // would otherwise go unseen.
    EXPECT_EQ(fDB->GetClass(group.GetUID()), ClassID(0x401));
    boost::json::value file = DocumentToJson(*static_cast<DataBase*>(fDB));
    // Changes the class of the group's entry only, leaving the rest of the file as written.
    for (boost::json::value& object : file.at("objects").as_array())
        if (object.at("uid").to_number<uint32_t>() == group.GetUID()) object.as_object()["class"] = "0xF00108";
    std::string error;
    auto opened = DocumentFromJsonText(boost::json::serialize(file), &error);
    ASSERT_TRUE(opened) << error;
    // The old number is turned into the present class on opening, and the dump below matches that
    // of the unaltered document.
    EXPECT_EQ(opened->GetClass(group.GetUID()), kGroupItemBoss);
    EXPECT_EQ(CanonicalDump(opened.get()), Dump());
}

TEST_F(PagesAndNames, ANameSetOutsideASequenceIsAnUndoStepOfItsOwn) {
    const UIDRef a = Rect({10, 10, 50, 40}, "a");
    const UIDRef b = Rect({60, 10, 90, 40});
    Utils<IPageItemNameUtils> names;
    ASSERT_TRUE(names);
    EXPECT_EQ(names->GetPageItemName(a), WideString("a"));
    // An unnamed item gives an empty name, not an error.
    EXPECT_EQ(names->GetPageItemName(b), WideString());
    // Counted after the items are made, so that only the naming below is measured.
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_EQ(names->SetPageItemName(a, WideString("名字")), kSuccess);
    EXPECT_EQ(names->GetPageItemName(a), WideString("名字"));
    EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
    {
        // With a sequence already open the two names join it, and together they add one step.
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString("both"));
        names->SetPageItemName(a, WideString("x"));
        names->SetPageItemName(b, WideString("x"));
        CmdUtils::EndCommandSequence(sequence);
    }
    EXPECT_EQ(UndoHistory::StepCount(), steps + 2);
    ASSERT_TRUE(UndoHistory::Undo());
    // One undo takes back both names, a to the name before and b to none.
    EXPECT_EQ(names->GetPageItemName(a), WideString("名字"));
    EXPECT_EQ(names->GetPageItemName(b), WideString());
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(names->GetPageItemName(a), WideString("a"));
    // A page has no name to set.
    InterfacePtr<ISpread> spread{Instantiate<ISpread>(fSpread)};
    EXPECT_EQ(names->SetPageItemName({fDB, spread->GetNthPageUID(0)}, WideString("p")), kFailure);
}

TEST_F(PagesAndNames, EveryUIDLiesBelowTheEndOfTheRange) {
    const UIDRef item = Rect({10, 10, 50, 40});
    // The item was made last, so it has the highest UID and the end lies one past it.
    EXPECT_EQ(fDB->GetEndOfUIDRange(), item.GetUID() + 1);
    DeletePageItem(item);
    // A reused UID could make an old reference point to a new object.
    EXPECT_EQ(fDB->GetEndOfUIDRange(), item.GetUID() + 1);  // UIDs are never given again
    for (UID u : fDB->GetUIDs()) EXPECT_LT(u, fDB->GetEndOfUIDRange());
}

}  // namespace

// The count runs on across spreads: two pages in the first and two in the second are named 1 to 4.
TEST_F(PagesAndNames, PagesAreNamedByTheirPositionFromOne) {
    AddPage(fSpread);
    AddSpread(GetDocumentRef(fDB), 2);
    InterfacePtr<IPageList> pages{Instantiate<IPageList>(GetDocumentRef(fDB))};
    ASSERT_EQ(pages->GetPageCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pages->GetPageName(pages->GetNthPageUID(i)).GetUTF8String(), std::to_string(i + 1));
    // A UID that is not a page gives an empty name.
    EXPECT_EQ(pages->GetPageName(fSpread.GetUID()).GetUTF8String(), "");
}

TEST_F(PagesAndNames, LockedItemsRefuseEveryTransformAndTheLockIsSaved) {
    const UIDRef a = Rect({10, 10, 50, 40}), b = Rect({60, 10, 90, 40});
    const UIDRef group = GroupItems(UIDList(Rect({100, 10, 150, 40})));
    // Passes the flag on unchecked, so the command itself must judge it: 1 locks, 0 unlocks, and 2
    // is refused at the end.
    auto lock = [&](const UIDList& items, int32_t flag) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetLockPositionCmdBoss)};
        InterfacePtr<IIntData>(cmd.get(), IID_IINTDATA)->Set(flag);
        cmd->SetItemList(items);
        return CmdUtils::ProcessCommand(cmd);
    };
    // Tells whether the item is held in place, by its own lock or by that of a group around it.
    auto locked = [&](const UIDRef& item) {
        return InterfacePtr<ILockPosition> { Instantiate<ILockPosition>(item) } -> IsLocked();
    };
    auto move = [&](const UIDRef& item) {
        Utils<ITransformUtils> utils;
        return utils->TransformItems(UIDList(item), {}, {}, {PMMatrix::Translation(5, 0)}, 2);
    };
    auto resize = [&](const UIDRef& item) {
        return Utils<IGeometryUtils>()->ResizeItems(UIDList(item), 0, 0, PMPoint(0, 0), 2, 10, 10);
    };
    ASSERT_EQ(lock(UIDList(a), 1), kSuccess);
    ASSERT_EQ(lock(UIDList(group), 1), kSuccess);
    InterfacePtr<IHierarchy> g{Instantiate<IHierarchy>(group)};
    const UIDRef inGroup(fDB, g->GetChildUID(0));
    EXPECT_TRUE(locked(a));
    EXPECT_FALSE(locked(b));
    EXPECT_TRUE(locked(inGroup));  // lies in a locked group
    // The item's own flag stays unset; the lock is worked out from the group and not copied down
    // to its members.
    EXPECT_FALSE(InterfacePtr<ILockPosition> { Instantiate<ILockPosition>(inGroup) } -> GetOwnLock());
    const std::string before = Dump();
    // One item with its own lock and one held by its group: both must refuse.
    for (const UIDRef& item : {a, inGroup}) {
        EXPECT_NE(move(item), kSuccess);
        EXPECT_NE(resize(item), kSuccess);
    }
    UIDList both(a);
    both.Append(b.GetUID());
    // One locked item stops the whole call. The unlocked b must not move either, as the dump
    // shows.
    EXPECT_NE(Utils<ITransformUtils>()->TransformItems(both, {}, {}, {PMMatrix::Translation(5, 0)}, 2), kSuccess);
    EXPECT_EQ(Dump(), before);
    // Alone, b moves, so the refusal above was due to a.
    EXPECT_EQ(move(b), kSuccess);

    std::string error;
    auto reopened = DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
    ASSERT_TRUE(reopened) << error;
    // Looked up in the reopened document by the same UID, which saving keeps.
    EXPECT_TRUE(InterfacePtr<ILockPosition> { Instantiate<ILockPosition>({reopened.get(), a.GetUID()}) } -> IsLocked());
    // Back in the first document: once unlocked, a moves again, so nothing but the lock held it.
    ASSERT_EQ(lock(UIDList(a), 0), kSuccess);
    EXPECT_EQ(move(a), kSuccess);
    EXPECT_NE(lock(UIDList(a), 2), kSuccess);
}

TEST_F(PagesAndNames, TransformsAndResizesOfNumbersThatAreNotFiniteAreRefused) {
    const UIDRef a = Rect({10, 10, 50, 40});
    const UIDRef group = GroupItems(UIDList(Rect({100, 10, 150, 40})));
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The matrix acts about the reference point, so a bad number in either one can spoil the
    // result.
    auto transform = [&](const UIDRef& item, const PMMatrix& m, PMPoint reference) {
        TransformReferencePoint point;
        point.point = reference;
        return Utils<ITransformUtils>()->TransformItems(UIDList(item), {}, point, {m}, 2);
    };
    auto resize = [&](const UIDRef& item, double w, double h, PMPoint reference) {
        return Utils<IGeometryUtils>()->ResizeItems(UIDList(item), 0, 0, reference, 2, w, h);
    };
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    // A path and a group are both tried, since scaling a group must also reach the items inside
    // it.
    for (const UIDRef& item : {a, group}) {
        SCOPED_TRACE(item.GetUID());
        EXPECT_NE(transform(item, PMMatrix::Scaling(inf, inf), {0, 0}), kSuccess);
        EXPECT_NE(transform(item, PMMatrix::Scaling(nan, 1), {0, 0}), kSuccess);
        EXPECT_NE(transform(item, PMMatrix::Translation(inf, 0), {0, 0}), kSuccess);
        EXPECT_NE(transform(item, PMMatrix::Scaling(2, 2), {nan, 0}), kSuccess);
        // Both arguments are finite, yet scaling about -1e300 multiplies it by 1e300, far past the
        // largest double of about 1.8e308. Checking the arguments alone would let this through.
        EXPECT_NE(transform(item, PMMatrix::Scaling(1e300, 1e300), {-1e300, 0}), kSuccess);  // lands beyond numbers
        EXPECT_NE(resize(item, inf, 10, {0, 0}), kSuccess);
        EXPECT_NE(resize(item, 10, nan, {0, 0}), kSuccess);
        EXPECT_NE(resize(item, 10, 10, {inf, 0}), kSuccess);
        // Going from a width of 40 to 1e308 is a factor of 2.5e306; applied to a distance of about
        // 1e308 from the reference point, it overflows.
        EXPECT_NE(resize(item, 1e308, 10, {-1e308, 0}), kSuccess);  // points beyond numbers
    }
    EXPECT_EQ(Dump(), before);
    // The refused calls left no empty steps behind for the user to undo.
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    // The same helpers succeed with ordinary numbers, so the refusals came from the values.
    EXPECT_EQ(transform(a, PMMatrix::Scaling(2, 2), {0, 0}), kSuccess);
    EXPECT_EQ(resize(group, 10, 10, {0, 0}), kSuccess);
}
