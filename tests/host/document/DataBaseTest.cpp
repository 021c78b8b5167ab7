#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/document/ITransform.h"
#include "host/document/detail/ChangeJournal.h"
#include "host/document/detail/DataBase.h"
#include "tests/support/TestDocument.h"

namespace {

using DataBaseTest = TestDocument;

TEST_F(DataBaseTest, RollBackRestoresChangedMadeAndDeletedObjectsExactly) {
    UIDRef a = Rect({0, 0, 10, 10}, "a");
    UIDRef b = Rect({20, 0, 30, 10}, "b");
    UIDRef group = GroupItems([&] {
        UIDList l(fDB);
        l.Append(a.GetUID());
        l.Append(b.GetUID());
        return l;
    }());
    std::string before = Dump();

    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    // Changes straight on the model, not through commands, roll back the same way.
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(a) } -> SetName(WideString("renamed"));
    InterfacePtr<ITransform> { Instantiate<ITransform>(b) } -> SetInnerToParentMatrix(PMMatrix::Translation(5, 5));
    InterfacePtr<IKeyedData> { Instantiate<IKeyedData>(a) } -> SetData(PersistKey(7), "xy", 2);
    Rect({50, 50, 60, 60}, "new");
    DeletePageItem(group);
    EXPECT_FALSE(a.ExistsInDB());
    EXPECT_NE(Dump(), before);

    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(a.ExistsInDB());
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(group)};
    EXPECT_EQ(h->GetChildCount(), 2);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
}

// Objects made in a row are entered as one range per checkpoint; when a
// command's checkpoint goes, what it entered about objects made before it in
// the sequence is dropped. An object made outside recording between two
// ranges is not one of them: its change still rolls back.
TEST_F(DataBaseTest, RangesOfMadeObjectsLeaveOtherObjectsChangesInTheLog) {
    const std::shared_ptr<ChangeJournal> journal = SessionJournal();
    const std::string before = Dump();
    const ChangeJournal::Checkpoint start = journal->Push();
    journal->SetRecording(true);
    const UIDRef a = Rect({0, 0, 10, 10}, "a");
    journal->SetRecording(false);
    const UIDRef outside = Rect({20, 0, 30, 10}, "outside");
    journal->SetRecording(true);
    const ChangeJournal::Checkpoint command = journal->Push();
    const UIDRef b = Rect({40, 0, 50, 10}, "b");
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(a) } -> SetName(WideString("a2"));
    journal->Release(command);
    EXPECT_FALSE(journal->WantsEdits(*static_cast<DataBase*>(fDB), b.GetUID()));
    const ChangeJournal::Checkpoint later = journal->Push();
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(outside) } -> SetName(WideString("changed"));
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(b) } -> SetName(WideString("b2"));
    journal->Release(later);
    journal->RollBackTo(start);
    journal->DropFrom(start);
    journal->SetRecording(false);
    EXPECT_FALSE(a.ExistsInDB());
    EXPECT_FALSE(b.ExistsInDB());
    EXPECT_EQ(
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(outside) } -> GetName(), WideString("outside"));
    DeletePageItem(outside);
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataBaseTest, UIDsAreNeverReusedAfterARollBack) {
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    UID made = Rect({0, 0, 1, 1}).GetUID();
    CmdUtils::RollBackCommandSequence(sequence, mark);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_FALSE(fDB->IsValidUID(made));
    EXPECT_GT(Rect({0, 0, 1, 1}).GetUID(), made);
}

// At the end of the range the counter stops: it never wraps to 0 and onto
// the document's own objects.
TEST_F(DataBaseTest, TheLastUIDIsGivenOnceAndNothingAfterIt) {
    DataBase db("end");
    ASSERT_TRUE(db.CreateWithUID(1, kDocBoss));
    EXPECT_FALSE(db.CreateWithUID(0xFFFFFFFF, kSplineItemBoss));
    ASSERT_TRUE(db.CreateWithUID(DataBase::kLargestUID - 1, kSplineItemBoss));
    EXPECT_EQ(db.NewUID(kSplineItemBoss), DataBase::kLargestUID);
    EXPECT_EQ(db.NewUID(kSplineItemBoss), kInvalidUID);
    EXPECT_EQ(db.NewUID(kSplineItemBoss), kInvalidUID);
    EXPECT_EQ(db.GetUIDs(), (std::vector<UID>{1, DataBase::kLargestUID - 1, DataBase::kLargestUID}));
    EXPECT_EQ(db.GetClass(1), kDocBoss);
}

TEST_F(DataBaseTest, ModifiedFlagIsSetByChangesAndRestoredByRollBack) {
    EXPECT_FALSE(fDB->IsModified());
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    Rect({0, 0, 1, 1});
    EXPECT_TRUE(fDB->IsModified());
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_FALSE(fDB->IsModified());
    Rect({0, 0, 1, 1});
    fDB->SetModified(false);
    EXPECT_FALSE(fDB->IsModified());
}

}  // namespace

namespace {

// A reference kept past its document's close answers "gone" (run under
// AddressSanitizer: nothing reads freed memory).
TEST_F(DataBaseTest, AReferenceIntoAClosedDocumentAnswersGone) {
    UIDRef item = Rect({0, 0, 10, 10}, "kept");
    UIDRef document = GetDocumentRef(fDB);
    ASSERT_TRUE(item.ExistsInDB());
    // Classes asked before the close are not answered after it.
    for (const UIDRef& ref : {item, document}) EXPECT_NE(ref.GetDataBase()->GetClass(ref.GetUID()), ClassID());
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_EQ(GetDocumentList()->GetDocCount(), 0);
    for (const UIDRef& ref : {item, document}) {
        EXPECT_FALSE(ref.ExistsInDB());
        EXPECT_EQ(Instantiate<IHierarchy>(ref), nullptr);
        EXPECT_EQ(ref.GetDataBase()->GetClass(ref.GetUID()), ClassID());
    }
    EXPECT_TRUE(item.GetDataBase()->GetUIDs().empty());
    EXPECT_EQ(item.GetDataBase()->NewUID(kSplineItemBoss), kInvalidUID);  // a closed database makes nothing
    // Another document opened later is not reached through the old references.
    IDocument* next = GetDocumentList()->NewDocument(WideString("Next"), 100, 100);
    EXPECT_NE(GetDataBase(next), item.GetDataBase());
    EXPECT_FALSE(item.ExistsInDB());
}

}  // namespace
