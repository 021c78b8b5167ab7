// Text frames copied into another document keep every style and reference
// their text uses: paragraph and character styles (with what they are based
// on), swatches and font records named by attributes, footnotes' text, and
// tables with their table and cell styles. Each is the target's of the same
// name, else a copy made there; undo takes the copies away, a save keeps them.
#include <boost/json.hpp>

#include "host/commands/ICommandData.h"
#include "host/document/IColorGroups.h"
#include "host/document/IDocument.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/detail/DocumentFile.h"
#include "host/fonts/IDocFontMgr.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/detail/TableAttrs.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/CopyText.h"
#include "tests/support/TextFixture.h"

namespace {

// The kind handed to TextStyles, which picks the paragraph or the character style tree.
constexpr PMIID kPara = IID_IPARASTYLEGROUPMANAGER;
constexpr PMIID kChar = IID_ICHARSTYLEGROUPMANAGER;

// Goes from the database to its document and on to the workspace, so the same helpers serve the
// source and the target.
template <class T>
InterfacePtr<T> OnWorkspace(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<T>{Instantiate<T>(doc->GetDocWorkspace())};
}

UID AddSwatch(IDataBase* db, const char* name, double cyan) {
    const UID swatch = db->NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> {
        Instantiate<ISwatchData>({db, swatch})
        } -> Set(WideString(name), ISwatchData::kCMYK, {cyan, 0, 0, 0});
    OnWorkspace<ISwatchList>(db)->AddSwatch(swatch);
    return swatch;
}

UID FontRecord(IDataBase* db, const char* family) {
    return OnWorkspace<IDocFontMgr>(db)->GetFontFamilyUID(PMString(family), true);
}

// kInvalidUID as the group puts the style at the root of its tree. As basedOn it leaves the style
// on the tree's own root style, which descriptions show as <[No Paragraph Style]> or <[None]>.
UID TextStyle(IDataBase* db, PMIID kind, const char* name, UID group, UID basedOn, TextAttrMap attributes) {
    const UID style = TextStyles::CreateStyle(db, kind, WideString(name), group, basedOn);
    InterfacePtr<ITextStyle> text{Instantiate<ITextStyle>({db, style})};
    for (const auto& [cls, value] : attributes) text->SetAttribute(cls, value);
    return style;
}

// The kind also decides which attribute carries the value: a stroke weight for a table style, a
// fill tint for a cell style.
UID TableStyle(IDataBase* db, PMIID kind, const char* name, double value) {
    const UID style = TableStyles::CreateStyle(db, kind, WideString(name));
    InterfacePtr<ITableStyleAttributes> {
        Instantiate<ITableStyleAttributes>({db, style})
        } -> SetAttribute(kind == IID_ITABLESTYLEGROUPMANAGER ? kTableStrokeWeightAttr : kCellFillTintAttr, value);
    return style;
}

// What a UID names, by the names the document knows it by.
std::string Named(IDataBase* db, UID uid) {
    // UIDs differ between documents, so descriptions are built from names and values, which can be
    // compared across them. The dash stands for no style.
    if (uid == kInvalidUID) return "-";
    // Only the first component is shown, in hundredths: cyan 0.6 gives "Mint/60".
    if (InterfacePtr<ISwatchData> swatch{Instantiate<ISwatchData>({db, uid})})
        return swatch->GetName().ToUTF8() + "/" + std::to_string(int(swatch->GetColorValues().at(0) * 100));
    if (db->GetClass(uid) == kDocFontFamilyBoss)
        return "font " + GetDocFontFamilyName(db, uid).GetWideString().ToUTF8();
    if (InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, uid})}) {
        // The path's names are joined by a three-byte separator, replaced here so that expected
        // strings can be typed: group Text and style Body read as "Text:Body". A node with an
        // empty path goes by its bare name.
        std::string path = node->GetFullPath().ToUTF8();
        for (size_t at; (at = path.find("\xEE\x80\x8B")) != std::string::npos;) path.replace(at, 3, ":");
        std::string text = path.empty() ? node->GetName().ToUTF8() : path;
        if (InterfacePtr<ITextStyle> style{Instantiate<ITextStyle>({db, uid})}) {
            // A value that is a UID is named in turn, so a colour reads as its swatch. A number is
            // cut to four characters: 9.000000 becomes 9.00 and 11.000000 becomes 11.0.
            for (const auto& [cls, value] : style->GetAttributes())
                text += " " + std::to_string(cls.Get()) + "=" +
                        (std::holds_alternative<UID>(value) ? Named(db, std::get<UID>(value))
                                                            : std::to_string(std::get<double>(value)).substr(0, 4));
            // Follows the whole chain of base styles, so a wrong base anywhere up the chain
            // changes the text. It ends at a style based on kInvalidUID; a chain that looped would
            // never end.
            if (style->GetBasedOn() != kInvalidUID) text += " <" + Named(db, style->GetBasedOn()) + ">";
        }
        if (InterfacePtr<ITableStyleAttributes> table{Instantiate<ITableStyleAttributes>({db, uid})})
            for (const auto& [cls, value] : table->GetAttributes())
                text += " " + std::to_string(cls.Get()) + "=" + std::to_string(int(value));
        return text;
    }
    return "unknown " + std::to_string(uid);
}

// The story's runs, every thread's, and its tables' styles, by name.
std::string Describe(const UIDRef& story) {
    IDataBase* db = story.GetDataBase();
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    // TotalLength takes in the footnote's and the cells' text as well as the main text, so one
    // scrap yields the runs of them all.
    const TextScrap scrap = CopyTextWithRuns(model.get(), 0, model->TotalLength());
    std::string out;
    // Paragraph runs come first, then character runs; each list covers the same text, so their
    // lengths have equal sums.
    for (const AttributeRuns* runs : {&scrap.paragraph, &scrap.character})
        for (const AttributeRun& run : *runs) {
            out += std::to_string(run.length) + " [" + Named(db, run.style) + "]";
            // Overrides that hold a UID are the references a copy has to carry over; those that
            // hold numbers are left out of the description.
            for (const auto& [cls, value] : run.overrides)
                if (const UID* uid = std::get_if<UID>(&value)) out += " " + Named(db, *uid);
            out += "\n";
        }
    InterfacePtr<ITableList> tables{Instantiate<ITableList>(story)};
    // A story without a table list adds nothing, as the null pointer ends the loop at once.
    for (int32_t i = 0; tables && i < tables->GetModelCount(); ++i) {
        const TableStyling styling = GetTableStyling({db, tables->GetNthModelUID(i)});
        out += "table [" + Named(db, styling.tableStyle) + "]";
        // Lists the cells that have an entry of their own, not every cell: the two-cell table of
        // StyledFrame shows one, [Hot].
        for (const auto& [id, cell] : styling.cells) out += " [" + Named(db, cell.style) + "]";
        out += "\n";
    }
    return out;
}

// One line for each colour group with its swatches in order, such as "House: Brand/30". A document
// without groups gives an empty string.
std::string Groups(IDataBase* db) {
    auto groups = OnWorkspace<IColorGroupList>(db);
    std::string out;
    for (int32_t i = 0; i < groups->GetGroupCount(); ++i) {
        InterfacePtr<IColorGroup> group{Instantiate<IColorGroup>({db, groups->GetNthGroupUID(i)})};
        out += group->GetName().ToUTF8() + ":";
        for (int32_t k = 0; k < group->GetSwatchCount(); ++k) out += " " + Named(db, group->GetNthSwatchUID(k));
        out += "\n";
    }
    return out;
}

class CopyTextIntoDocumentTest : public TextDocument {
protected:
    // A frame whose text uses a paragraph style in a group based on another,
    // a character style whose colour is a swatch of a colour group, a font
    // record and a swatch as overrides, a footnote and a table with a table
    // and a cell style.
    UIDRef StyledFrame() {
        const UID brand = AddSwatch(fDB, "Brand", 0.3);
        Utils<IColorGroupUtils> groups;
        groups->AddSwatchToGroup(
            groups->CreateColorGroup(OnWorkspace<IColorGroupList>(fDB).get(), WideString("House"), -1), {fDB, brand},
            -1);
        // What is referred to is made first: Body needs the UID of Base, as Accent needs that of
        // Brand.
        const UID base = TextStyle(fDB, kPara, "Base", kInvalidUID, kInvalidUID, {{kTextAttrPointSizeBoss, 9.0}});
        const UID body = TextStyle(fDB, kPara, "Body", TextStyles::CreateGroup(fDB, kPara, WideString("Text")), base,
                                   {{kTextAttrPointSizeBoss, 11.0}});
        const UID accent = TextStyle(fDB, kChar, "Accent", kInvalidUID, kInvalidUID, {{kTextAttrFillColorBoss, brand}});
        const UIDRef frame = Frame({0, 0, 200, 100});
        const TextAttrMap overrides = {{kTextAttrFillColorBoss, AddSwatch(fDB, "Mint", 0.6)},
                                       {kTextAttrFontUIDBoss, FontRecord(fDB, "Brindle Kai")}};
        // Both run lists must add up to the five units of the text, the return included: 3 + 2 for
        // paragraphs, 1 + 2 + 2 for characters.
        Model(frame)->DoInsert(0, TextScrap{WideString(u"ab\rcd"),
                                            {{3, body, {}}, {2, base, {}}},
                                            {{1, accent, {}}, {2, kInvalidUID, overrides}, {2, kInvalidUID, {}}}});
        // The footnote goes in before the table, while index 1 still lies between "a" and "b"; the
        // table's insertion at 0 shifts everything after it.
        Footnotes::InsertFootnote(Story(frame), 1, WideString("n"));
        const UIDRef table = Tables::InsertTable(Story(frame), 0, 1, 2);
        InterfacePtr<ITableStyleData> styling{Instantiate<ITableStyleData>(table)};
        styling->SetTableStyle(TableStyle(fDB, IID_ITABLESTYLEGROUPMANAGER, "Grid", 2));
        styling->SetCellStyle({0, 1}, TableStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, "Hot", 40));
        return frame;
    }
    // The layer handed to the command lies in the other document's first spread, and that is what
    // makes the duplicate cross documents. A failed command gives kInvalidUIDRef, so callers check
    // ExistsInDB before they use the result.
    UIDRef CopyInto(const UIDRef& frame, IDocument* other) {
        InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
        const UIDRef layer = GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)});
        InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
        InterfacePtr<ICopyCmdData> { copy.get(), IID_ICOPYCMDDATA } -> Set(copy.get(), UIDList(frame), layer, 0);
        if (CmdUtils::ProcessCommand(copy) != kSuccess) return kInvalidUIDRef;
        // The new item is read from the command's item list, so only after the command has been
        // processed.
        return copy->GetItemList().GetRef(0);
    }
    // Takes the database from the item itself, so it finds the story of a copy in the target too:
    // from the item to its text frame, and from that frame's column to the story.
    UIDRef StoryOf(const UIDRef& item) {
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({item.GetDataBase(), TextFrames::GetTextFrameUID(item)})};
        return {item.GetDataBase(), column->GetStoryUID()};
    }
};

TEST_F(CopyTextIntoDocumentTest, TextBringsItsStylesAndReferencesToAnotherDocument) {
    const UIDRef frame = StyledFrame();
    // Taken before the first copy. It doubles as the expected text for a target without such
    // styles, where the copy must read exactly like its source.
    const std::string source = Describe(Story(frame));
    const std::string sourceDump = Dump();
    // The footnote and the table each put a character among the first ones, so Body's run grows
    // from 3 to 5 and Accent's from 1 to 3. The note's and the cells' text makes up the last 7.
    // Both lists add up to 14.
    EXPECT_EQ(source,
              "5 [Text:Body 16032000=11.0 <Base 16032000=9.00 <[No Paragraph Style]>>]\n"
              "2 [Base 16032000=9.00 <[No Paragraph Style]>]\n"
              "7 [-]\n"
              "3 [Accent 16032001=Brand/30 <[None]>]\n"
              "2 [-] font Brindle Kai Mint/60\n"
              "9 [-]\n"
              "table [Grid 16052240=2] [Hot 16052242=40]\n");

    struct Case {
        const char* what;
        bool targetHasThem;  // a "Body", an "Accent", a "Brand", a "Grid" and a "Hot" of its own
        bool samePathToo;    // and a "Text:Body", which the path finds before the name
        std::string described;
        // The group comes along only with a swatch that is copied: where Brand is the target's
        // own, House is not made.
        const char* groups;
    };
    const Case cases[] = {
        {"a target without them", false, false, source, "House: Brand/30\n"},
        // Body, Accent (with its Brand), Grid and Hot are the target's;
        // Base, Mint and the font record, which it lacks, come.
        {"a target with its own", true, false,
         "5 [Body 16032000=20.0 <[No Paragraph Style]>]\n"
         "2 [Base 16032000=9.00 <[No Paragraph Style]>]\n"
         "7 [-]\n"
         "3 [Accent 16032001=Brand/90 <[None]>]\n"
         "2 [-] font Brindle Kai Mint/60\n"
         "9 [-]\n"
         "table [Grid 16052240=5] [Hot 16052242=70]\n",
         ""},
        {"a target with its own of the same path", true, true,
         "5 [Text:Body 16032000=14.0 <[No Paragraph Style]>]\n"
         "2 [Base 16032000=9.00 <[No Paragraph Style]>]\n"
         "7 [-]\n"
         "3 [Accent 16032001=Brand/90 <[None]>]\n"
         "2 [-] font Brindle Kai Mint/60\n"
         "9 [-]\n"
         "table [Grid 16052240=5] [Hot 16052242=70]\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new target, so styles brought by one copy cannot be found by the
        // next.
        IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
        IDataBase* into = GetDataBase(other);
        // The target's own values all differ from the source's (Body 20 against 11, Brand 0.9
        // against 0.3, Grid 5 against 2, Hot 70 against 40), so the description shows whose style
        // the text ended up with.
        if (c.targetHasThem) {
            const UID brand = AddSwatch(into, "Brand", 0.9);
            TextStyle(into, kPara, "Body", kInvalidUID, kInvalidUID, {{kTextAttrPointSizeBoss, 20.0}});
            TextStyle(into, kChar, "Accent", kInvalidUID, kInvalidUID, {{kTextAttrFillColorBoss, brand}});
            TableStyle(into, IID_ITABLESTYLEGROUPMANAGER, "Grid", 5);
            TableStyle(into, IID_ICELLSTYLEGROUPMANAGER, "Hot", 70);
        }
        if (c.samePathToo)
            TextStyle(into, kPara, "Body", TextStyles::CreateGroup(into, kPara, WideString("Text")), kInvalidUID,
                      {{kTextAttrPointSizeBoss, 14.0}});
        // Taken after the target's own styles are made and just before the copy, so the comparison
        // after the undo covers the copy alone.
        const std::string before = CanonicalDump(static_cast<DataBase*>(into));
        const UIDRef copy = CopyInto(frame, other);
        ASSERT_TRUE(copy.ExistsInDB());
        EXPECT_EQ(Describe(StoryOf(copy)), c.described);
        EXPECT_EQ(Groups(into), c.groups);

        // Saved and opened again, the copy reads the same.
        std::string error;
        // The reopened database is separate from the open documents and is freed at the end of the
        // round.
        const std::unique_ptr<DataBase> opened =
            DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(into))), &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(CanonicalDump(opened.get()), CanonicalDump(static_cast<DataBase*>(into)));

        // Undo() is not told which document to act on, so the target is brought to the front
        // first. One step must take away the frame together with all the styles, swatches and font
        // records that came with it.
        GetDocumentList()->SetFrontDocument(other);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(CanonicalDump(static_cast<DataBase*>(into)), before);
        // Neither the copy nor its undo may touch the source, which later cases copy again.
        EXPECT_EQ(Dump(), sourceDump);
        GetDocumentList()->CloseDocument(other);
        GetDocumentList()->SetFrontDocument(fDocument);
    }
}

// A paragraph tree as its groups hold their styles: "[...]" styles left out.
std::string TreeOf(IDataBase* db, UID node) {
    // Each child adds a space before its name, and a group closes with " )", so an empty group
    // reads "Inner( )". A node that cannot be had as a style hierarchy gives an empty string.
    InterfacePtr<IStyleHierarchy> n{Instantiate<IStyleHierarchy>({db, node})};
    std::string out;
    for (int32_t i = 0; n && i < n->GetChildCount(); ++i) {
        InterfacePtr<IStyleHierarchy> child{Instantiate<IStyleHierarchy>({db, n->GetChildUID(i)})};
        const std::string name = child->GetName().ToUTF8();
        if (child->GetKind() == IStyleHierarchy::kGroup)
            out += " " + name + "(" + TreeOf(db, n->GetChildUID(i)) + " )";
        else if (name.rfind("[", 0) != 0)
            out += " " + name;
    }
    return out;
}

// A style that the target lacks lands in the groups of its path, outermost
// first: those the target has of the path are taken, the others made inside
// them; a group of a name of the path elsewhere in the tree is not.
TEST_F(CopyTextIntoDocumentTest, AStyleLandsInTheGroupsOfItsPathOutermostFirst) {
    const UID outer = TextStyles::CreateGroup(fDB, kPara, WideString("Outer"));
    // Passing outer as the parent nests Inner in it, which gives the style the path
    // Outer:Inner:Body.
    const UID body = TextStyle(fDB, kPara, "Body", TextStyles::CreateGroup(fDB, kPara, WideString("Inner"), outer),
                               kInvalidUID, {{kTextAttrPointSizeBoss, 11.0}});
    const UIDRef frame = Frame({0, 0, 200, 100});
    Model(frame)->DoInsert(0, TextScrap{WideString(u"ab"), {{2, body, {}}}, {}});
    struct Case {
        const char* what;
        std::vector<const char*> groups;  // the target's, each at the root
        const char* tree;
    };
    // In the third case the target's Inner is at the root, not inside an Outer, so it stays empty;
    // a new Outer is added after it with an Inner of its own. In the second, the existing Outer is
    // used and only Inner is made.
    const Case cases[] = {
        {"a target without them", {}, " Outer( Inner( Body ) )"},
        {"a target with the outer group", {"Outer"}, " Outer( Inner( Body ) )"},
        {"a target with the inner group at its root", {"Inner"}, " Inner( ) Outer( Inner( Body ) )"},
        {"a target with both at its root", {"Inner", "Outer"}, " Inner( ) Outer( Inner( Body ) )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
        IDataBase* into = GetDataBase(other);
        // Made in the order listed, which is also the order in which the expected tree shows them.
        for (const char* group : c.groups) TextStyles::CreateGroup(into, kPara, WideString(group));
        const UIDRef copy = CopyInto(frame, other);
        ASSERT_TRUE(copy.ExistsInDB());
        const std::string described = Describe(StoryOf(copy));
        // Looks for the one paragraph style only, so run lengths and character runs do not matter
        // here. The path shows where the style landed; the tree below also shows groups left over
        // or made twice.
        EXPECT_NE(described.find("[Outer:Inner:Body 16032000=11.0 <[No Paragraph Style]>]"), std::string::npos)
            << described;
        InterfacePtr<IStyleGroupManager> tree{Instantiate<IStyleGroupManager>(
            InterfacePtr<IDocument> { Instantiate<IDocument>(GetDocumentRef(into)) } -> GetDocWorkspace(), kPara)};
        EXPECT_EQ(TreeOf(into, tree->GetRootHierarchyUID()), c.tree);
        GetDocumentList()->CloseDocument(other);
        GetDocumentList()->SetFrontDocument(fDocument);
    }
}

}  // namespace
