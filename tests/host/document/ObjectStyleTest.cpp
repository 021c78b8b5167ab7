/*
 * Checks how an object style is applied to page items, refused, rolled back, saved and listed.
 * Each test starts from a new document with one added style, whose attributes are edited directly
 * through its interface, while applying it goes through the style utilities with a list of
 * attribute classes and a flag for clearing the rest. Dumps of the whole document taken before and
 * after show that a refusal or a rollback leaves nothing behind.
 */
#include <boost/json.hpp>

#include "host/commands/IObjectStyleUtils.h"
#include "host/document/IDocument.h"
#include "host/document/Utils.h"
#include "host/text/ITextStyles.h"
#include "tests/support/TestDocument.h"

namespace {

// The style has just two attributes, a red fill and a stroke weight of 4. The tests count on it
// having no stroke swatch.
struct ObjectStyleTest : TestDocument {
    void SetUp() override {
        TestDocument::SetUp();
        style = CreateObjectStyle(fDB, WideString("Red box"));
        ASSERT_TRUE(style.ExistsInDB());
        attributes = InterfacePtr<IObjectStyleAttributes>{Instantiate<IObjectStyleAttributes>(style)};
        attributes->SetFillSwatch(FindSwatch(fDB, WideString("Red")));
        attributes->SetStrokeWeight(4);
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
        styles = InterfacePtr<IWorkspaceStyles>{Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace())};
    }
    InterfacePtr<IGraphicStyle> Style(const UIDRef& item) {
        return InterfacePtr<IGraphicStyle>{Instantiate<IGraphicStyle>(item)};
    }

    UIDRef style;
    InterfacePtr<IObjectStyleAttributes> attributes;
    InterfacePtr<IWorkspaceStyles> styles;
};

TEST_F(ObjectStyleTest, ApplyingSetsTheListedAttributesTheStyleHas) {
    UIDRef item = Rect({0, 0, 10, 10});
    Style(item)->SetStrokeSwatch(FindSwatch(fDB, WideString("Blue")));
    EXPECT_EQ(attributes->GetAttributeClasses(), (K2Vector<ClassID>{kFillSwatchAttrBoss, kStrokeWeightAttrBoss}));
    EXPECT_EQ(FindObjectStyle(fDB, WideString("Red box")), style.GetUID());
    // Names are matched with their case.
    EXPECT_EQ(FindObjectStyle(fDB, WideString("red box")), kInvalidUID);

    Utils<IObjectStyleUtils> utils;
    K2Vector<ClassID> fillOnly{kFillSwatchAttrBoss, kStrokeSwatchAttrBoss};  // the style has no stroke swatch
    EXPECT_EQ(utils->ApplyObjectStyle(UIDList(item), styles, style.GetUID(), fillOnly, 0), kSuccess);
    EXPECT_EQ(Style(item)->GetFillSwatch(), FindSwatch(fDB, WideString("Red")));
    EXPECT_EQ(Style(item)->GetStrokeSwatch(), FindSwatch(fDB, WideString("Blue")));
    // The style's weight of 4 was not in the list of classes, so the item keeps its own weight of
    // 1.
    EXPECT_EQ(Style(item)->GetStrokeWeight(), 1);

    EXPECT_EQ(utils->ApplyObjectStyle(UIDList(item), styles, style.GetUID(), attributes->GetAttributeClasses(), 1),
              kSuccess);  // clearing the others takes the stroke swatch away
    EXPECT_EQ(Style(item)->GetStrokeSwatch(), kInvalidUID);
    EXPECT_EQ(Style(item)->GetStrokeWeight(), 4);
}

TEST_F(ObjectStyleTest, RefusesAStyleOutsideTheWorkspaceOrAMissingItem) {
    UIDRef item = Rect({0, 0, 10, 10});
    std::string before = Dump();
    Utils<IObjectStyleUtils> utils;
    K2Vector<ClassID> all = attributes->GetAttributeClasses();
    // The real item comes first, so the command has already changed it when it reaches the UID
    // that does not exist.
    UIDList withMissing(item);
    withMissing.Append(9999);
    // No style at all, an object that exists but is a page item, and a UID without an object.
    for (UID s : {kInvalidUID, item.GetUID(), UID(9999)})
        EXPECT_EQ(utils->ApplyObjectStyle(UIDList(item), styles, s, all, 0), kFailure) << s;
    EXPECT_EQ(utils->ApplyObjectStyle(UIDList(item), nullptr, style.GetUID(), all, 0), kFailure);
    EXPECT_EQ(utils->ApplyObjectStyle(withMissing, styles, style.GetUID(), all, 0), kFailure);
    EXPECT_EQ(Dump(), before);  // the failed command's change to the first item is rolled back
}

TEST_F(ObjectStyleTest, StylesAreSavedAndRolledBack) {
    UIDRef item = Rect({0, 0, 10, 10});
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    UIDRef second = CreateObjectStyle(fDB, WideString("Thin"));
    InterfacePtr<IObjectStyleAttributes> { Instantiate<IObjectStyleAttributes>(second) } -> SetStrokeWeight(0.5);
    attributes->SetName(WideString("Renamed"));
    // The shared style is edited inside the sequence too, so the rollback has to restore its name
    // and its weight as well as drop the new style.
    attributes->RemoveAttribute(kStrokeWeightAttrBoss);
    EXPECT_EQ(Utils<IObjectStyleUtils>()->ApplyObjectStyle(UIDList(item), styles, second.GetUID(),
                                                           {kStrokeWeightAttrBoss}, 0),
              kSuccess);
    EXPECT_EQ(styles->GetObjectStyleCount(), 6);  // the four built-in styles first
    // Held across the rollback: the same interface must report the new style before it and none
    // after it.
    InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(item)};
    EXPECT_EQ(applied->GetAppliedStyle(), second.GetUID());
    CmdUtils::EndCommandSequence(sequence);
    // Taken while the edits stand. That it differs from the first dump, checked at the end, shows
    // that the rollback had something to undo.
    std::string changed = Dump();
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(styles->GetObjectStyleCount(), 5);
    EXPECT_EQ(applied->GetAppliedStyle(), kInvalidUID);

    std::string text = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    std::string error;
    auto reopened = DocumentFromJsonText(text, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(CanonicalDump(reopened.get()), Dump());
    // The style keeps its UID through saving and opening, and its old name is found again in the
    // opened document.
    EXPECT_EQ(FindObjectStyle(reopened.get(), WideString("Red box")), style.GetUID());
    EXPECT_NE(changed, before);
}

TEST_F(ObjectStyleTest, TheTreeListsTheBuiltInStylesFirstWithTranslatableNames) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
    InterfacePtr<IStyleGroupManager> tree{
        Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), IID_IOBJECTSTYLEGROUPMANAGER)};
    ASSERT_TRUE(tree);
    std::vector<std::string> names;
    std::vector<bool> translatable;
    // The walk gives the styles in tree order, so the expected lists fix their order as well as
    // their names. The user's own style name must not be marked translatable.
    for (UID u : TextStyles::WalkTree(fDB, tree->GetRootHierarchyUID())) {
        InterfacePtr<IObjectStyleInfo> info{Instantiate<IObjectStyleInfo>({fDB, u})};
        names.push_back(info->GetName().GetUTF8String());
        translatable.push_back(info->GetName().IsTranslatable());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[None]", "[Basic Graphics Frame]", "[Basic Text Frame]", "[Basic Grid]",
                                               "Red box"}));
    EXPECT_EQ(translatable, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(ObjectStyleTest, UnknownOrRepeatedAttributeClassesAreRefused) {
    std::string good = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    // Builds the piece of saved text that holds the style's name, the count 2 and its two
    // attribute classes. The count stays right in the bad texts, so the classes alone are at
    // fault.
    auto list = [](ClassID a, ClassID b) {
        return "\"Red box\",2," + std::to_string(a.Get()) + "," + std::to_string(b.Get());
    };
    std::string key = list(kFillSwatchAttrBoss, kStrokeWeightAttrBoss);
    // Stops here if the text is saved in another form, since the replacement below needs a
    // position that was found.
    ASSERT_NE(good.find(key), std::string::npos) << good;
    for (const std::string& bad :
         {list(kFillSwatchAttrBoss, ClassID(0x123)), list(kFillSwatchAttrBoss, kFillSwatchAttrBoss)}) {
        // Each bad text starts from a fresh copy of the good one, so it has one fault only: an
        // unknown class, or the fill class twice.
        std::string text = good;
        text.replace(text.find(key), key.size(), bad);
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(text, &error), nullptr) << bad;
        EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
}

}  // namespace
