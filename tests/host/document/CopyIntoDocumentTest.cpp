// Items copied into another document bring the swatches and object styles
// they use: the target's of the same name, else copies made there, which
// the copy's undo takes away again and a save keeps.
#include <filesystem>

#include "host/commands/ICommandData.h"
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "tests/support/TestDocument.h"

namespace {

// Helpers that fill a document with swatches and styles, run one copy command and describe the
// result as text, so that a whole look can be compared with one string.
class CopyIntoDocumentTest : public TestDocument {
protected:
    // The swatch list belongs to the document's workspace, so the way there leads from the
    // database to its document and on to the workspace.
    InterfacePtr<ISwatchList> Swatches(IDataBase* db) {
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
        return InterfacePtr<ISwatchList>{Instantiate<ISwatchList>(doc->GetDocWorkspace())};
    }
    // Makes the swatch object, gives it its name and colour, then enters it in the list.
    // Components run from 0 to 1. The returned UID has meaning only in this database.
    UID AddSwatch(IDataBase* db, const char* name, std::vector<double> cmyk) {
        const UID swatch = db->NewUID(kSwatchBoss);
        InterfacePtr<ISwatchData> {
            Instantiate<ISwatchData>({db, swatch})
            } -> Set(WideString(name), ISwatchData::kCMYK, cmyk);
        Swatches(db)->AddSwatch(swatch);
        return swatch;
    }
    // Sets only the fill and the stroke weight; the style's stroke swatch stays as
    // CreateObjectStyle left it.
    UID AddStyle(IDataBase* db, const char* name, UID fill, double weight) {
        const UIDRef style = CreateObjectStyle(db, WideString(name));
        InterfacePtr<IObjectStyleAttributes> attributes{Instantiate<IObjectStyleAttributes>(style)};
        attributes->SetStrokeWeight(weight);
        attributes->SetFillSwatch(fill);
        return style.GetUID();
    }
    // Gives the name and each component in hundredths, so 0.1, 0.2, 0.3, 0 under "Brand" becomes
    // "Brand 10 20 30 0". The cast cuts off rather than rounds: 0.29 times 100 falls just below 29
    // in a double and would print as 28. A UID without swatch data gives "none".
    static std::string SwatchText(IDataBase* db, UID swatch) {
        InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({db, swatch})};
        if (!data) return "none";
        std::string text = data->GetName().ToUTF8();
        for (double v : data->GetColorValues()) text += " " + std::to_string(int(v * 100));
        return text;
    }
    // The copy's fill, stroke and style as the target has them.
    static std::string Look(const UIDRef& item) {
        // Every UID below is looked up in the item's own database. A reference still holding the
        // source's UID would therefore show up as "none" or as some other swatch.
        IDataBase* db = item.GetDataBase();
        InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(item)};
        InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(item)};
        InterfacePtr<IObjectStyleAttributes> style{
            Instantiate<IObjectStyleAttributes>({db, applied->GetAppliedStyle()})};
        std::string text = "fill " + SwatchText(db, look->GetFillSwatch()) + ", stroke " +
                           SwatchText(db, look->GetStrokeSwatch()) + ", style ";
        // With no applied style the text simply ends after "style ".
        if (style)
            text += style->GetName().ToUTF8() + " (fill " + SwatchText(db, style->GetFillSwatch()) + ", weight " +
                    std::to_string(int(style->GetStrokeWeight())) + ")";
        return text;
    }
    // Runs either copy command on one item. Duplicating takes the target layer as parent; the
    // other command gets only the target database, with an invalid UID. A failed command returns
    // kInvalidUIDRef, which callers catch by checking that the copy exists.
    static UIDRef Copy(ClassID command, const UIDRef& item, IDataBase* into, const UIDRef& layer) {
        InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(command)};
        InterfacePtr<ICopyCmdData> {
            copy.get(), IID_ICOPYCMDDATA
            } -> Set(copy.get(), UIDList(item), command == kDuplicateCmdBoss ? layer : UIDRef(into, kInvalidUID), 0);
        if (CmdUtils::ProcessCommand(copy) != kSuccess) return kInvalidUIDRef;
        // Once processed, the command's item list holds the copies; one item went in, so the first
        // is the one wanted.
        return copy->GetItemList().GetRef(0);
    }
};

TEST_F(CopyIntoDocumentTest, SwatchesAndStylesAreTheTargetsOfTheNameOrCopiesOfTheSource) {
    const UID brand = AddSwatch(fDB, "Brand", {0.1, 0.2, 0.3, 0});
    const UIDRef item = Rect({0, 0, 10, 10});
    InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(item)};
    // "Red" is found by name in the source and in each target, so it never has to be brought
    // along. "Brand" is the source's own.
    look->SetFillSwatch(FindSwatch(fDB, WideString("Red")));
    look->SetStrokeSwatch(brand);
    InterfacePtr<IAppliedObjectStyle> {
        Instantiate<IAppliedObjectStyle>(item)
        } -> SetAppliedStyle(AddStyle(fDB, "Tile", brand, 3));
    // Taken once the source is set up, to show at the end of each case that copying out of it
    // changed nothing.
    const std::string source = Dump();

    struct Case {
        ClassID command;
        bool targetHasThem;  // a "Brand" and a "Tile" of its own
        const char* look;
    };
    // In the first two cases the target lacks both names and receives the source's values. In the
    // third its own "Brand" (50 0 0 0) and "Tile" (red fill, weight 7) win over the source's (10
    // 20 30 0 and weight 3), so the copy looks different from the original.
    const Case cases[] = {
        {kDuplicateCmdBoss, false,
         "fill Red 100 0 0, stroke Brand 10 20 30 0, style Tile (fill Brand 10 20 30 0, weight 3)"},
        {kCopyToDataBaseCmdBoss, false,
         "fill Red 100 0 0, stroke Brand 10 20 30 0, style Tile (fill Brand 10 20 30 0, weight 3)"},
        {kDuplicateCmdBoss, true, "fill Red 100 0 0, stroke Brand 50 0 0 0, style Tile (fill Red 100 0 0, weight 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.Get());
        IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
        IDataBase* into = GetDataBase(other);
        InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
        const UIDRef layer = GetContentLayer({into, spreads->GetNthSpreadUID(0)});
        if (c.targetHasThem) {
            AddSwatch(into, "Brand", {0.5, 0, 0, 0});
            AddStyle(into, "Tile", FindSwatch(into, WideString("Red")), 7);
        }
        // The dump and the swatch count come after the target's own "Brand" and "Tile" are added,
        // so these count neither as brought along nor as something undo should remove.
        const std::string before = CanonicalDump(into);
        const int32_t swatches = Swatches(into)->GetSwatchCount();
        const UIDRef copy = Copy(c.command, item, into, layer);
        ASSERT_TRUE(copy.ExistsInDB());
        EXPECT_EQ(Look(copy), c.look);
        // One "Brand" for the stroke and the style's fill; a second copy brings nothing more.
        const int32_t brought = Swatches(into)->GetSwatchCount() - swatches;
        // The stroke and the style's fill both use "Brand", yet one swatch arrives, not two. Where
        // the target has that name already, none does.
        EXPECT_EQ(brought, c.targetHasThem ? 0 : 1);
        const UIDRef again = Copy(c.command, item, into, layer);
        EXPECT_EQ(Look(again), c.look);
        EXPECT_EQ(Swatches(into)->GetSwatchCount() - swatches, brought);
        // The second copy uses the very style found under the name, not another one also called
        // "Tile".
        EXPECT_EQ(
            FindObjectStyle(into, WideString("Tile")),
            InterfacePtr<IAppliedObjectStyle> { Instantiate<IAppliedObjectStyle>(again) } -> GetAppliedStyle());

        // Saved and opened again, the copy still shows them.
        const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "copy-into-document.json";
        std::string error;
        ASSERT_TRUE(GetDocumentList()->SaveDocument(other, file, &error)) << error;
        IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
        ASSERT_NE(opened, nullptr) << error;
        // The copy is looked up by the UID it had before saving, so this also needs UIDs to
        // survive the file.
        EXPECT_EQ(Look({GetDataBase(opened), copy.GetUID()}), c.look);
        GetDocumentList()->CloseDocument(opened);

        // Puts the target in front before undoing, as opening and closing the saved file came in
        // between. Two copies were made, so two steps are undone.
        GetDocumentList()->SetFrontDocument(other);
        ASSERT_TRUE(UndoHistory::Undo());
        ASSERT_TRUE(UndoHistory::Undo());
        // Equal dumps mean that the swatch and style brought along have gone together with the
        // copied items.
        EXPECT_EQ(CanonicalDump(into), before);
        EXPECT_EQ(Dump(), source);
    }
}

// An item's stroke swatch and its object style's stroke swatch come along
// as its fill does. Each swatch serves one attribute alone, and the target
// numbers its objects unlike the source, so that a reference left unbrought
// names no swatch of the name there.
TEST_F(CopyIntoDocumentTest, StrokeSwatchesComeAlongAsFillsDo) {
    // Each spare swatch uses up a UID in the source, which moves the UIDs of the swatches made
    // after it away from those in the target. Without them, a UID carried over unchanged could
    // happen to name the right swatch there.
    for (int i = 0; i < 7; ++i) AddSwatch(fDB, "Spare", {0, 0, 0, 0.1});
    const UIDRef item = Rect({0, 0, 10, 10});
    InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(item)};
    look->SetFillSwatch(AddSwatch(fDB, "Inside", {0.1, 0, 0, 0}));
    look->SetStrokeSwatch(AddSwatch(fDB, "Outline", {0, 0.2, 0, 0}));
    const UIDRef style = CreateObjectStyle(fDB, WideString("Framed"));
    // Only the stroke is set on the style, so "Edge" can reach the target by no other route.
    InterfacePtr<IObjectStyleAttributes> {
        Instantiate<IObjectStyleAttributes>(style)
        } -> SetStrokeSwatch(AddSwatch(fDB, "Edge", {0, 0, 0.3, 0}));
    InterfacePtr<IAppliedObjectStyle> { Instantiate<IAppliedObjectStyle>(item) } -> SetAppliedStyle(style.GetUID());
    for (ClassID command : {kDuplicateCmdBoss, kCopyToDataBaseCmdBoss}) {
        SCOPED_TRACE(command.Get());
        IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
        IDataBase* into = GetDataBase(other);
        InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
        const UIDRef layer = GetContentLayer({into, spreads->GetNthSpreadUID(0)});
        const UIDRef copy = Copy(command, item, into, layer);
        ASSERT_TRUE(copy.ExistsInDB());
        InterfacePtr<IGraphicStyle> copied{Instantiate<IGraphicStyle>(copy)};
        // Each attribute has a swatch with its own name and its own non-zero component, so a
        // mix-up between fill and stroke shows in the text.
        EXPECT_EQ(SwatchText(into, copied->GetFillSwatch()), "Inside 10 0 0 0");
        EXPECT_EQ(SwatchText(into, copied->GetStrokeSwatch()), "Outline 0 20 0 0");
        InterfacePtr<IObjectStyleAttributes> copiedStyle{Instantiate<IObjectStyleAttributes>(
            {into, InterfacePtr<IAppliedObjectStyle>{Instantiate<IAppliedObjectStyle>(copy)} -> GetAppliedStyle()})};
        // Ends the test here if the copy has no style in the target, as the next line uses the
        // pointer.
        ASSERT_TRUE(copiedStyle);
        EXPECT_EQ(SwatchText(into, copiedStyle->GetStrokeSwatch()), "Edge 0 0 30 0");
        GetDocumentList()->CloseDocument(other);
        // Makes the source the front document again before the next command, or the end of the
        // test, once the target is closed.
        GetDocumentList()->SetFrontDocument(fDocument);
    }
}

}  // namespace
