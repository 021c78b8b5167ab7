// The responder: new and opened documents get the adornment attributes
// without becoming modified, a saved document's fonts are copied beside it,
// and page items with word-cloud data get the word-cloud adornment once.
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/shell/observer/GlobleObserver.h"
#include "brindlemax/shell/responder/Responder.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandData.h"
#include "host/core/Factory.h"
#include "host/document/IDocFile.h"
#include "host/document/IDocument.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/IPathUtils.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/ResponderSignals.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextAttributes.h"
#include "tests/brindlemax/shell/palette/PaletteFixture.h"

namespace {

constexpr ClassID kTestPlainAdornmentBoss = 0x7E1003;  // an adornment without a shape

class ResponderTest : public PaletteTest {
protected:
    void SetUp() override {
        // The adornment attributes' classes are not built yet: their defaults stand in.
        for (ClassID c : kRootStyleAdornmentAttributes)
            TextAttributes::Register(c, false, TextAttributes::Scope::kCharacter);
        PaletteTest::SetUp();
        PluginResources test;
        test.name = "ResponderTest";
        test.classes.push_back({kTestPlainAdornmentBoss, "kTestPlainAdornmentBoss", {}});
        std::string problem;
        ASSERT_TRUE(AddInProcessResources(test, &problem)) << problem;
    }
    static InterfacePtr<ITextAttributeList> RootStyle(IDataBase* db) {
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
        InterfacePtr<IStyleGroupManager> group{
            Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), IID_IPARASTYLEGROUPMANAGER)};
        return InterfacePtr<ITextAttributeList>{Instantiate<ITextAttributeList>(UIDRef(db, group->GetRootStyleUID()))};
    }
    static int32_t Adornments(const UIDRef& item) {
        InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(item)};
        return list ? list->GetAdornmentCount(kAfterEndShape) : -1;
    }
    UIDRef MakeItem(ClassID cls) {
        InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreatePageItemCmdBoss));
        InterfacePtr<ICreateItemCmdData>(create.get(), IID_ICREATEITEMCMDDATA)
            ->Set(cls, fLayer, PMRect(0, 0, 50, 50), ICreateItemCmdData::kRectangle);
        EXPECT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
        return UIDRef(fDB, create->GetItemList().At(0));
    }
};

TEST_F(ResponderTest, NewAndOpenedDocumentsGetTheAttributesAndStayUnmodified) {
    IDocument* fresh = GetDocumentList()->NewDocument(WideString("Fresh"), 300, 300);
    IDataBase* db = GetDataBase(fresh);
    EXPECT_FALSE(db->IsModified());
    for (ClassID c : kRootStyleAdornmentAttributes) EXPECT_TRUE(RootStyle(db)->HasAttribute(c)) << c.Get();
    // A value set in the root style is kept when the document opens again.
    RootStyle(db)->ApplyAttribute(kBrindlemaxGlyBGOnAttrBoss, true);
    RootStyle(db)->RemoveAttribute(kBrindlemaxGlyFTOnAttrBoss);
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fresh, fDir / "fresh.json", &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(fDir / "fresh.json", &error);
    ASSERT_NE(opened, nullptr) << error;
    IDataBase* odb = GetDataBase(opened);
    EXPECT_FALSE(odb->IsModified());
    EXPECT_EQ(RootStyle(odb)->GetValue(kBrindlemaxGlyBGOnAttrBoss), TextAttrValue(true));
    EXPECT_EQ(RootStyle(odb)->GetValue(kBrindlemaxGlyFTOnAttrBoss), TextAttrValue(false));
    // A document modified before the signal stays modified.
    odb->SetModified(true);
    SignalDocument(kAfterOpenDocSignalResponderService, *static_cast<DataBase*>(odb));
    EXPECT_TRUE(odb->IsModified());
}

TEST_F(ResponderTest, WordCloudItemsGetTheAdornmentOnce) {
    // Spline items carry word-cloud data; groups do not.
    const UIDRef cloud = MakeItem(kSplineItemBoss);
    const UIDRef plain = MakeItem(kGroupItemBoss);
    EXPECT_EQ(Adornments(cloud), 1);
    EXPECT_EQ(Adornments(plain), 0);
    // Made by the path utilities outside any command (the drawing dialog's
    // containers), an item gets it too, not only when its document opens.
    const UIDRef made = Utils<IPathUtils>()->CreateSpline(
        fLayer, {PMPathPoint(PMPoint(0, 0)), PMPathPoint(PMPoint(9, 0)), PMPathPoint(PMPoint(0, 9))},
        IPathUtils::kDrawnPath, true, true, PMMatrix());
    EXPECT_EQ(Adornments(made), 1);
    // Changed again, it keeps its one adornment; saved and opened, too.
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeleteCmdBoss));
    del->SetItemList(UIDList(MakeItem(kSplineItemBoss)));
    ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
    AddPageItemAdornment(UIDList(cloud), kBrindlemaxWordCloudAdornmentBoss, kAfterEndShape);
    EXPECT_EQ(Adornments(cloud), 1);
    // An adornment without a shape before it does not hide it.
    InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(cloud)};
    list->RemoveAdornment(kBrindlemaxWordCloudAdornmentBoss);
    list->AddAdornment(kTestPlainAdornmentBoss, kAfterEndShape);
    list->AddAdornment(kBrindlemaxWordCloudAdornmentBoss, kAfterEndShape);
    AddPageItemAdornment(UIDList(cloud), kBrindlemaxWordCloudAdornmentBoss, kAfterEndShape);
    EXPECT_EQ(Adornments(cloud), 2);
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "cloud.json", &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(fDir / "cloud.json", &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(Adornments(UIDRef(GetDataBase(opened), cloud.GetUID())), 2);  // saved; opening adds none
    EXPECT_FALSE(GetDataBase(opened)->IsModified());
    EXPECT_GT(Utils<ILayoutUIUtils>()->GetInvalidationCount(fDocument), 0);
}

// Items saved without their adornment (made where no responder heard of
// them) get it as their document opens; opening, which cannot be undone,
// leaves no undo step for it and the document unmodified.
TEST_F(ResponderTest, AdornmentsAddedAsADocumentOpensAreNoUndoStep) {
    const UIDRef first = Rect({0, 0, 20, 20}), second = Rect({30, 0, 50, 20});
    ASSERT_EQ(Adornments(first), 0);
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "bare.json", &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(fDir / "bare.json", &error);
    ASSERT_NE(opened, nullptr) << error;
    IDataBase* db = GetDataBase(opened);
    EXPECT_EQ(Adornments(UIDRef(db, first.GetUID())), 1);
    EXPECT_EQ(Adornments(UIDRef(db, second.GetUID())), 1);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    EXPECT_FALSE(UndoHistory::Undo());
    EXPECT_FALSE(db->IsModified());
    // Its first edit is its first step, and undoing it keeps the adornments.
    ASSERT_EQ(InSequence([&] { return DeleteItems(UIDList(UIDRef(db, second.GetUID()))); }), 0);
    EXPECT_EQ(UndoHistory::StepCount(), 1);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Adornments(UIDRef(db, second.GetUID())), 1);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
}

TEST_F(ResponderTest, SavingCopiesTheFontsBesideTheDocumentOverOlderCopies) {
    InstallFonts({{"Brindle Serif", "Regular"}, {"Brindle Serif", "Bold"}});
    UIDRef a = Frame({0, 0, 300, 100}, u"abcdef");
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 0, 3, PMString("Brindle Serif"), PMString("Bold")), kSuccess);
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 3, 3, PMString("Brindle Serif"), PMString("Regular")), kSuccess);
    K2Vector<PMString> paths;
    ListUsedFontFiles(fDocument, paths);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NE(paths[0].GetUTF8String().find("Brindle Serif-Bold.otf"), std::string::npos);
    const std::filesystem::path folder = fDir / "book" / "Document fonts";
    std::filesystem::create_directories(fDir / "book");
    // An older copy of one font, and a link in the place of the other: the
    // copy is replaced, the link too, and what the link led to stays.
    File("book/Document fonts/Brindle Serif-Bold.otf", "an older copy");
    File("elsewhere.otf", "not a copy");
    std::filesystem::create_symlink(fDir / "elsewhere.otf", folder / "Brindle Serif-Regular.otf");
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "book" / "book.json", &error)) << error;
    EXPECT_EQ(SavedDocumentPath().GetUTF8String(), (fDir / "book" / "book.json").string());
    EXPECT_EQ(Read(folder / "Brindle Serif-Bold.otf"), "font Brindle Serif-Bold");
    EXPECT_EQ(Read(folder / "Brindle Serif-Regular.otf"), "font Brindle Serif-Regular");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "Brindle Serif-Regular.otf"));
    EXPECT_EQ(Read(fDir / "elsewhere.otf"), "not a copy");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);  // no temporary file left
    InterfacePtr<IDocFile> file(fDocument, IID_IDOCFILE);
    EXPECT_EQ(file->GetSysFile().GetPath(), fDir / "book" / "book.json");
}

}  // namespace
