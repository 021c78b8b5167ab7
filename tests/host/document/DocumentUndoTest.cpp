// Each document keeps its own undo history: undo acts on the front document
// and on its changes alone, a step that changed two documents is a step of
// each, a copy into another document is a step of the target only, and a
// closed document's steps are gone.
#include "host/commands/ICommandData.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "tests/support/TestDocument.h"

namespace {

class DocumentUndoTest : public TestDocument {
protected:
    void SetUp() override {
        TestDocument::SetUp();
        fOther = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
        fOtherDB = GetDataBase(fOther);
        InterfacePtr<ISpreadList> spreads(fOther, IID_ISPREADLIST);
        fOtherLayer = GetContentLayer({fOtherDB, spreads->GetNthSpreadUID(0)});
    }
    // One kept sequence of that name making a rectangle under each layer.
    static void Step(const char* name, const std::vector<UIDRef>& layers) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString(name));
        for (const UIDRef& layer : layers) CreatePageItem(layer, kSplineItemBoss, {RectanglePath({0, 0, 10, 10})});
        CmdUtils::EndCommandSequence(sequence);
    }
    // The front document's steps, oldest first, each followed by a blank.
    static std::string History(IDocument* front) {
        GetDocumentList()->SetFrontDocument(front);
        std::string names;
        for (int32_t i = 0; i < UndoHistory::StepCount(); ++i) names += UndoHistory::StepName(i).GetUTF8String() + " ";
        return names;
    }
    std::string OtherDump() const { return CanonicalDump(fOtherDB); }

    IDocument* fOther = nullptr;
    IDataBase* fOtherDB = nullptr;
    UIDRef fOtherLayer;
};

// Steps in turn in the two documents, then undone in the front one: the
// front document's newest step goes, with its changes of that document alone.
TEST_F(DocumentUndoTest, UndoActsOnTheFrontDocumentsNewestStepAndItsChangesAlone) {
    const std::string a0 = Dump(), b0 = OtherDump();
    Step("B1", {fOtherLayer});
    const std::string b1 = OtherDump();
    Step("A1", {fLayer});
    const std::string a1 = Dump();
    Step("Both", {fLayer, fOtherLayer});
    const std::string a2 = Dump(), b2 = OtherDump();
    Step("A3", {fLayer});
    const std::string a3 = Dump();
    EXPECT_EQ(History(fDocument), "A1 Both A3 ");
    EXPECT_EQ(History(fOther), "B1 Both ");

    struct Case {
        IDocument* front;
        std::string a, b;  // the documents after the undo
        const char *historyA, *historyB;
    };
    const Case cases[] = {
        {fOther, a3, b1, "A1 Both A3 ", "B1 "},  // Both's change of B goes, A keeps it and A3
        {fDocument, a2, b1, "A1 Both ", "B1 "},  // A3
        {fDocument, a1, b1, "A1 ", "B1 "},       // Both's change of A: the step is gone
        {fOther, a1, b0, "A1 ", ""},
        {fDocument, a0, b0, "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        GetDocumentList()->SetFrontDocument(c.front);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), c.a);
        EXPECT_EQ(OtherDump(), c.b);
        EXPECT_EQ(History(fDocument), c.historyA);
        EXPECT_EQ(History(fOther), c.historyB);
    }
    EXPECT_FALSE(UndoHistory::Undo());
    GetDocumentList()->SetFrontDocument(fOther);
    EXPECT_FALSE(UndoHistory::Undo());
}

// A mark set in a step stays valid after the step ends; once the step is
// undone, or its document closed, rolling back to it rolls back nothing, not
// the steps after it.
TEST_F(DocumentUndoTest, AMarkInAStepUndoneOrClosedRollsNothingBack) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "undone");
        IDocument* other = close ? GetDocumentList()->NewDocument(WideString("Closed"), 600, 800) : fOther;
        InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
        const UIDRef layer = GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)});
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        CreatePageItem(layer, kSplineItemBoss, {RectanglePath({0, 0, 10, 10})});
        CmdUtils::EndCommandSequence(sequence);
        Step("A1", {fLayer});
        const std::string a1 = Dump();
        if (close) {
            GetDocumentList()->CloseDocument(other);
        } else {
            GetDocumentList()->SetFrontDocument(other);
            ASSERT_TRUE(UndoHistory::Undo());
        }
        CmdUtils::RollBackCommandSequence(sequence, mark);
        EXPECT_EQ(Dump(), a1);
        EXPECT_EQ(History(fDocument), close ? "A1 A1 " : "A1 ");
    }
}

// A character's attributes set a character at a time forwards, a step each,
// are joined to the record of the step before. Such steps undo alone in
// their document, past another document's step after them, and after the
// other document's share of the step they joined was undone before them.
TEST_F(DocumentUndoTest, EditsJoinedToTheStepBeforeUndoAloneInTheirDocument) {
    auto strand = [](const UIDRef& layer) {
        const UIDRef frame = CreatePageItem(layer, kTextFrameBoss, {RectanglePath({0, 0, 200, 100})});
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({layer.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
        InterfacePtr<ITextModel> model(column->QueryTextModel());
        model->Insert(0, WideString("abcdef"));
        return InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    };
    InterfacePtr<IAttributeStrand> a = strand(fLayer), b = strand(fOtherLayer);
    // A step sizing one character, with a rectangle in the layer when given.
    auto size = [](const char* name, IAttributeStrand* chars, int32_t at, const UIDRef& layer) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString(name));
        if (layer != kInvalidUIDRef) CreatePageItem(layer, kSplineItemBoss, {RectanglePath({0, 0, 10, 10})});
        chars->ApplyAttributes(at, 1, {{kTextAttrPointSizeBoss, 10.0 + at}}, kInvalidUID);
        CmdUtils::EndCommandSequence(sequence);
    };
    std::vector<std::string> as{Dump()}, bs{OtherDump()};
    size("Both", b.get(), 0, fLayer);
    as.push_back(Dump());
    bs.push_back(OtherDump());
    for (int32_t at : {1, 2}) {
        size("Size", b.get(), at, kInvalidUIDRef);
        bs.push_back(OtherDump());
    }
    for (int32_t at : {0, 1}) {
        size("Size", a.get(), at, kInvalidUIDRef);
        as.push_back(Dump());
    }
    Step("B", {fOtherLayer});
    bs.push_back(OtherDump());
    // The text typed outside any sequence is a step of its own.
    EXPECT_EQ(History(fDocument), "Edit Text Both Size Size ");
    EXPECT_EQ(History(fOther), "Edit Text Both Size Size B ");

    const struct {
        IDocument* front;
        std::vector<std::string>& dumps;
    } documents[] = {{fDocument, as}, {fOther, bs}};
    for (const auto& [front, dumps] : documents) {
        GetDocumentList()->SetFrontDocument(front);
        for (size_t n = dumps.size() - 1; n > 0; --n) {
            ASSERT_TRUE(UndoHistory::Undo());
            EXPECT_TRUE((front == fDocument ? Dump() : OtherDump()) == dumps[n - 1]) << n;
            // The other document stays as it is.
            EXPECT_TRUE((front == fDocument ? OtherDump() : Dump()) == (front == fDocument ? bs.back() : as.front()))
                << n;
        }
        EXPECT_EQ(History(front), "Edit Text ");
    }
}

// A copy into another document changes that document only; closing a
// document takes its steps away and leaves the others'.
TEST_F(DocumentUndoTest, ACopyIsAStepOfItsTargetAndClosingDropsTheDocumentsSteps) {
    const UIDRef item = Rect({0, 0, 10, 10});
    const std::string a0 = Dump(), b0 = OtherDump();
    for (ClassID copy : {kDuplicateCmdBoss, kCopyToDataBaseCmdBoss}) {
        InterfacePtr<ICommand> command{CmdUtils::CreateCommand(copy)};
        InterfacePtr<ICopyCmdData> {
            command.get(), IID_ICOPYCMDDATA
            } -> Set(command.get(), UIDList(item),
                     copy == kDuplicateCmdBoss ? fOtherLayer : UIDRef(fOtherDB, kInvalidUID), 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    EXPECT_EQ(History(fDocument), "");
    EXPECT_EQ(History(fOther), "Duplicate Copy ");
    Step("A1", {fLayer});
    const std::string a1 = Dump();
    Step("B1", {fOtherLayer});
    GetDocumentList()->SetFrontDocument(fOther);
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(OtherDump(), b0);
    EXPECT_EQ(Dump(), a1);

    Step("B2", {fOtherLayer});
    Step("Both", {fLayer, fOtherLayer});
    GetDocumentList()->CloseDocument(fOther);
    EXPECT_EQ(UndoHistory::StepCount(), 2);
    EXPECT_EQ(History(fDocument), "A1 Both ");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), a1);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), a0);
    EXPECT_FALSE(UndoHistory::Undo());
}

}  // namespace
