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

// Typing into a story whose last step typed into it too joins that step's
// record of the text. Such steps undo alone in their document, past another
// document's step after them, and after the other document's share of the
// step they joined was undone before them.
TEST_F(DocumentUndoTest, EditsJoinedToTheStepBeforeUndoAloneInTheirDocument) {
    auto story = [](const UIDRef& layer) {
        const UIDRef frame = CreatePageItem(layer, kTextFrameBoss, {RectanglePath({0, 0, 200, 100})});
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({layer.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
        return InterfacePtr<ITextModel>(column->QueryTextModel());
    };
    InterfacePtr<ITextModel> a = story(fLayer), b = story(fOtherLayer);
    // A rectangle in A (with "Both") and the text typed, a step each.
    auto type = [](const char* name, ITextModel* model, const char* text, const UIDRef& layer) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString(name));
        if (layer != kInvalidUIDRef) CreatePageItem(layer, kSplineItemBoss, {RectanglePath({0, 0, 10, 10})});
        EXPECT_EQ(model->Insert(model->GetPrimaryStoryThreadSpan() - 1, WideString(text)), kSuccess);
        CmdUtils::EndCommandSequence(sequence);
    };
    std::vector<std::string> as{Dump()}, bs{OtherDump()};
    type("Typing", a.get(), "x", kInvalidUIDRef);
    type("Typing", a.get(), "y", kInvalidUIDRef);
    as.push_back(Dump());
    type("Both", b.get(), "a", fLayer);
    bs.push_back(OtherDump());
    for (const char* typed : {"b", "c"}) {
        type("Typing", b.get(), typed, kInvalidUIDRef);
        bs.push_back(OtherDump());
    }
    Step("B", {fOtherLayer});
    bs.push_back(OtherDump());
    EXPECT_EQ(History(fDocument), "Typing Typing Both ");
    EXPECT_EQ(History(fOther), "Both Typing Typing B ");

    GetDocumentList()->SetFrontDocument(fDocument);
    ASSERT_TRUE(UndoHistory::Undo());  // Both's rectangle
    EXPECT_EQ(Dump(), as[1]);
    EXPECT_EQ(OtherDump(), bs.back());
    ASSERT_TRUE(UndoHistory::Undo());  // "y"
    ASSERT_EQ(a->GetPrimaryStoryThreadSpan(), 2);
    EXPECT_EQ(OtherDump(), bs.back());
    GetDocumentList()->SetFrontDocument(fOther);
    for (size_t n = bs.size() - 1; n > 0; --n) {
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(OtherDump(), bs[n - 1]) << n;
    }
    EXPECT_FALSE(UndoHistory::Undo());
    GetDocumentList()->SetFrontDocument(fDocument);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), as[0]);
}

// A copy into another document changes that document only; closing a
// document takes its steps away and leaves the others'.
TEST_F(DocumentUndoTest, ACopyIsAStepOfItsTargetAndClosingDropsTheDocumentsSteps) {
    const UIDRef item = Rect({0, 0, 10, 10});
    const std::string a0 = Dump(), b0 = OtherDump();
    for (ClassID copy : {kDuplicateCmdBoss, kCopyToDataBaseCmdBoss}) {
        InterfacePtr<ICommand> command{CmdUtils::CreateCommand(copy)};
        InterfacePtr<ICopyCmdData>{command.get(), IID_ICOPYCMDDATA}->Set(
            command.get(), UIDList(item), copy == kDuplicateCmdBoss ? fOtherLayer : UIDRef(fOtherDB, kInvalidUID), 0);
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
