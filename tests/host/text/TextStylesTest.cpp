/*
 * Exercises paragraph and character styles, which live in two separate trees of groups and styles,
 * each reached through its own group manager. The tests build trees with TextStyles, edit nodes
 * directly through their interfaces, and check look-ups, inherited attributes, refusals, rollback
 * and saving. Names lists a tree in walk order, while Walked and WalkedChild search it node by
 * node as the yardstick for the indexed look-ups. Direct edits are undone through marks in an
 * abortable command sequence, so a mark has to be set before the edits it is to undo.
 */
#include <boost/json.hpp>

#include "host/commands/CmdUtils.h"
#include "host/text/IStyleUtils.h"
#include "host/text/ITextStyles.h"
#include "host/text/detail/StyleTrees.h"
#include "tests/support/TextFixture.h"

namespace {

using TextStylesTest = TextDocument;
constexpr PMIID kPara = IID_IPARASTYLEGROUPMANAGER;
constexpr PMIID kChar = IID_ICHARSTYLEGROUPMANAGER;

std::vector<std::u16string> Names(IDataBase* db, PMIID kind) {
    InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(db, kind));
    std::vector<std::u16string> out;
    // The walk begins at the root, so the root style comes first in the result, and a group comes
    // before its own children.
    for (UID u : TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()))
        out.push_back(InterfacePtr<IStyleHierarchy> { Instantiate<IStyleHierarchy>({db, u}) } -> GetName().str());
    return out;
}

TEST_F(TextStylesTest, NewDocumentHasRootAndDefaultStyles) {
    EXPECT_EQ(Names(fDB, kPara), (std::vector<std::u16string>{u"[No Paragraph Style]", u"[Basic Paragraph]"}));
    EXPECT_EQ(Names(fDB, kChar), (std::vector<std::u16string>{u"[None]"}));
    InterfacePtr<IStyleGroupManager> para(TextStyles::QueryGroupManager(fDB, kPara));
    InterfacePtr<ITextStyle> basic{Instantiate<ITextStyle>({fDB, para->GetDefaultStyleUID()})};
    EXPECT_EQ(basic->GetBasedOn(), para->GetRootStyleUID());
    // Making the built-in styles must not count as a change to the document.
    EXPECT_FALSE(fDB->IsModified());
    // A kind that names neither tree gives null, not one of the two managers.
    EXPECT_EQ(TextStyles::QueryGroupManager(fDB, PMIID(0x1234)), nullptr);
}

TEST_F(TextStylesTest, GroupsNestAndRefuseBadRequests) {
    UID g = TextStyles::CreateGroup(fDB, kChar, WideString("G"));
    UID a = TextStyles::CreateStyle(fDB, kChar, WideString("A"), g);
    UID c = TextStyles::CreateStyle(fDB, kChar, WideString("C"));
    // The last two arguments are the group to put the style in and the style to base it on. B is
    // made after C but listed before it, since the walk goes through the children of G before the
    // next top-level node.
    UID b = TextStyles::CreateStyle(fDB, kChar, WideString("B"), g, a);
    ASSERT_NE(b, kInvalidUID);
    EXPECT_EQ(Names(fDB, kChar), (std::vector<std::u16string>{u"[None]", u"G", u"A", u"B", u"C"}));
    InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({fDB, b})};
    // U+E00B separates the parts of a path. The escape takes exactly four hex digits, so the B
    // after it is the style's name.
    EXPECT_EQ(node->GetFullPath().str(), u"G\uE00BB");
    EXPECT_EQ(node->GetKind(), IStyleHierarchy::kStyle);
    EXPECT_EQ(TextStyles::FindStyle(fDB, kChar, WideString(u"G\uE00BA")), a);
    EXPECT_EQ(TextStyles::FindStyle(fDB, kChar, WideString("C")), c);
    InterfacePtr<IStyleGroupManager> chars(TextStyles::QueryGroupManager(fDB, kChar));
    EXPECT_TRUE(chars->HasStyle(a));
    EXPECT_FALSE(chars->HasStyle(g));  // a group is not a style
    UID paraStyle = TextStyles::CreateStyle(fDB, kPara, WideString("P"));
    EXPECT_FALSE(chars->HasStyle(paraStyle));
    // Repeated names in one group, empty names, groups or based-on styles of another tree.
    EXPECT_EQ(TextStyles::CreateStyle(fDB, kChar, WideString("A"), g), kInvalidUID);
    EXPECT_EQ(TextStyles::CreateStyle(fDB, kChar, WideString(""), g), kInvalidUID);
    // A is a style, so it cannot serve as a group. The next two calls cross the trees: a paragraph
    // style as the base of a character style, then a character group as the parent of a paragraph
    // group.
    EXPECT_EQ(TextStyles::CreateStyle(fDB, kChar, WideString("X"), a), kInvalidUID);
    EXPECT_EQ(TextStyles::CreateStyle(fDB, kChar, WideString("X"), kInvalidUID, paraStyle), kInvalidUID);
    EXPECT_EQ(TextStyles::CreateGroup(fDB, kPara, WideString("X"), g), kInvalidUID);
}

TEST_F(TextStylesTest, AttributeListsAndTheScannerReachTheRootStyle) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"ab\rcd");
    InterfacePtr<IStyleGroupManager> para(TextStyles::QueryGroupManager(fDB, kPara));
    InterfacePtr<ITextAttributeList> root{Instantiate<ITextAttributeList>({fDB, para->GetRootStyleUID()})};
    ASSERT_TRUE(root);
    // No paragraph has been given a style yet, so the value set on the root style is what the
    // scanner should fall back to.
    root->ApplyAttribute(kTextAttrPointSizeBoss, 20.0);
    EXPECT_EQ(root->CountAttributes(), 1);
    EXPECT_EQ(root->GetClassOfNth(0), kTextAttrPointSizeBoss);
    InterfacePtr<ITextScanner> scanner(Model(frame), IID_ITEXTSCANNER);
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 3), TextAttrValue(20.0));  // text without a style
    UID big = TextStyles::CreateStyle(fDB, kPara, WideString("Big"));
    InterfacePtr<ITextAttributeList> {
        Instantiate<ITextAttributeList>({fDB, big})
        } -> ApplyAttribute(kTextAttrPointSizeBoss, 30.0);
    ASSERT_EQ(Model(frame)->ApplyAttributes(RangeData(3, 4), {}, big, 1), kSuccess);
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 3), TextAttrValue(30.0));
    // Units 0 to 2 are the first paragraph and 3 to 5 the second. Big went to the second, so unit
    // 0 still gets 20 from the root.
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 0), TextAttrValue(20.0));
    // Something that is not a text style, or a style of the other kind, is refused and changes nothing.
    UID charStyle = TextStyles::CreateStyle(fDB, kChar, WideString("Chars"));
    // Taken once the character style exists, so the comparison covers just the three refused
    // calls.
    std::string before = Dump();
    // The last argument tells the kind of style, 1 for paragraph and 0 for character. The first
    // two calls give a style of the wrong kind and the third a page item; the same character style
    // is accepted below with 0.
    EXPECT_NE(Model(frame)->ApplyAttributes(RangeData(0, 1), {}, charStyle, 1), kSuccess);
    EXPECT_NE(Model(frame)->ApplyAttributes(RangeData(0, 1), {}, big, 0), kSuccess);
    EXPECT_NE(Model(frame)->ApplyAttributes(RangeData(0, 1), {}, frame.GetUID(), 0), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Model(frame)->ApplyAttributes(RangeData(0, 1), {}, charStyle, 0), kSuccess);
    root->RemoveAttribute(kTextAttrPointSizeBoss);
    EXPECT_FALSE(root->HasAttribute(kTextAttrPointSizeBoss));
    // With the root's value removed, the scanner comes down to the default of 12.
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 0), TextAttrValue(12.0));
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
    InterfacePtr<ITextAttributeList> workspace{Instantiate<ITextAttributeList>(doc->GetDocWorkspace())};
    ASSERT_TRUE(workspace);
    // The document's workspace offers the same kind of list, and a value may be a string as well
    // as a number.
    workspace->ApplyAttribute(ClassID(0x77), WideString("w"));
    EXPECT_EQ(workspace->GetValue(ClassID(0x77)), TextAttrValue(WideString("w")));
}

// The first node of the kind with the name or path, by a walk of the tree.
UID Walked(IDataBase* db, IStyleGroupManager* mgr, const WideString& nameOrPath, int32_t kind) {
    // The earlier node in walk order wins: with a top-level A ahead of G:A, the name A finds the
    // top-level one, and G:A is reached by its path. The null test matters when a deleted style is
    // still listed in its group.
    for (UID u : TextStyles::WalkTree(db, mgr->GetRootHierarchyUID()))
        if (InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, u})};
            node && node->GetKind() == kind && (node->GetName() == nameOrPath || node->GetFullPath() == nameOrPath))
            return u;
    return kInvalidUID;
}

UID WalkedChild(IDataBase* db, UID parent, const WideString& name) {
    // Looks at direct children alone. A parent without a node, such as a group not yet made, skips
    // the loop and gives kInvalidUID.
    InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, parent})};
    for (int32_t i = 0; node && i < node->GetChildCount(); ++i)
        if (InterfacePtr<IStyleHierarchy> child{Instantiate<IStyleHierarchy>({db, node->GetChildUID(i)})};
            child && child->GetName() == name)
            return node->GetChildUID(i);
    return kInvalidUID;
}

// Styles and groups are found by name and path through the tree's index,
// kept in step with the edits: after each edit (made, renamed, removed,
// moved, of another kind, deleted, rolled back) a look-up finds what a walk
// of the tree finds.
TEST_F(TextStylesTest, StylesAreFoundAsAWalkOfTheTreeFindsThem) {
    InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(fDB, kChar));
    const UID root = mgr->GetRootHierarchyUID();
    auto node = [&](UID u) { return InterfacePtr<IStyleHierarchy>{Instantiate<IStyleHierarchy>({fDB, u})}; };
    UID top = kInvalidUID, group = kInvalidUID, inner = kInvalidUID, second = kInvalidUID;
    auto expectFoundAsWalked = [&] {
        // The keys hold names and paths from before and after the renames, so an entry left behind
        // in the index shows up as well as a missing one.
        for (const char16_t* key : {u"A", u"B", u"C", u"G", u"H", u"G\uE00BA", u"H\uE00BA", u"G\uE00BB", u"H\uE00BB"}) {
            SCOPED_TRACE(WideString(key).ToUTF8());
            const WideString x(key);
            EXPECT_EQ(TextStyles::FindStyle(fDB, kChar, x), Walked(fDB, mgr.get(), x, IStyleHierarchy::kStyle));
            EXPECT_EQ(FindNodeInTree(fDB, mgr.get(), x, IStyleHierarchy::kGroup),
                      Walked(fDB, mgr.get(), x, IStyleHierarchy::kGroup));
            for (UID parent : {root, group}) EXPECT_EQ(StyleChildNamed(fDB, parent, x), WalkedChild(fDB, parent, x));
        }
    };
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    const SequenceMark start = CmdUtils::SetSequenceMark(sequence);
    SequenceMark added{}, renamed{};
    // The list is built before its edits run, so the lambdas capture by reference: top, group,
    // inner, second and the marks get their values in earlier steps. The steps therefore cannot be
    // reordered freely.
    const Edits edits = {
        {"nothing yet", [] {}},
        {"A, G, G:A and G:B made",
         [&] {
             top = TextStyles::CreateStyle(fDB, kChar, WideString("A"));
             group = TextStyles::CreateGroup(fDB, kChar, WideString("G"));
             inner = TextStyles::CreateStyle(fDB, kChar, WideString("A"), group);
             second = TextStyles::CreateStyle(fDB, kChar, WideString("B"), group);
             added = CmdUtils::SetSequenceMark(sequence);
         }},
        {"A renamed C",
         [&] {
             // From here the name A has to find G:A, since the top-level style no longer bears it.
             InterfacePtr<ITextStyle> { Instantiate<ITextStyle>({fDB, top}) } -> SetName(WideString("C"));
         }},
        {"G renamed H",
         [&] {
             // Renaming a group changes its children's paths though the children themselves are
             // not edited: G:A must no longer be found, and H:A must be.
             node(group)->SetGroupName(WideString("H"));
             renamed = CmdUtils::SetSequenceMark(sequence);
         }},
        {"H:B taken out of its group", [&] { node(group)->RemoveChild(second); }},
        {"H:A moved to the top",
         [&] {
             // The move takes three separate edits: out of the old list, a new parent, into the
             // new list. Leaving one out would let the child lists and the parent field disagree.
             node(group)->RemoveChild(inner);
             node(inner)->SetParentUID(root);
             node(root)->AddChild(inner);
         }},
        // Undoing these restores no image, only the lists and fields as they were.
        {"the taking out and the move rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, renamed); }},
        {"C made a group", [&] { node(top)->SetKind(IStyleHierarchy::kGroup); }},
        {"the edits rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, added); }},
        {"G:A deleted while listed", [&] { fDB->DeleteUID(inner); }},
        {"all rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, start); }},
    };
    // The marks are set in the order start, added, renamed and used in the reverse order, so each
    // rollback goes further back than the one before.
    CheckAfterEach(edits, expectFoundAsWalked);
    CmdUtils::EndCommandSequence(sequence);
}

TEST_F(TextStylesTest, EditsOutsideCommandsRollBackAndSave) {
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    UID g = TextStyles::CreateGroup(fDB, kPara, WideString("G"));
    UID s = TextStyles::CreateStyle(fDB, kPara, WideString("S"), g);
    InterfacePtr<IStyleGroupManager> para(TextStyles::QueryGroupManager(fDB, kPara));
    InterfacePtr<ITextAttributeList> {
        Instantiate<ITextAttributeList>({fDB, para->GetRootStyleUID()})
        } -> ApplyAttribute(ClassID(0x99), true);
    // The attribute and the name are set straight on the style's interfaces, with no command
    // around them, yet the rollback at the end must undo them too.
    InterfacePtr<ITextStyle> { Instantiate<ITextStyle>({fDB, s}) } -> SetName(WideString("Renamed"));
    CmdUtils::EndCommandSequence(sequence);
    std::string changed = Dump();
    EXPECT_NE(changed, before);

    // The document is written to a string and read into a second database, so fDB keeps its state
    // for the rollback below.
    std::string text = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    std::string error;
    auto reopened = DocumentFromJsonText(text, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(CanonicalDump(reopened.get()), changed);
    // The look-up works in the reopened database by the new name, and the style has kept its UID
    // through saving.
    EXPECT_EQ(TextStyles::FindStyle(reopened.get(), kPara, WideString(u"G\uE00BRenamed")), s);

    // The sequence has already been ended, and its mark still serves to roll it back.
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
}

}  // namespace

namespace {

// The style utilities' refresh command succeeds for a style and fails for
// what is no longer one.
TEST_F(TextStylesTest, RefreshCommandsFailForAMissingStyle) {
    Utils<IStyleUtils> utils;
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->QueryRefreshStyleCmd(nullptr), nullptr);
    const UID style = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("R"));
    InterfacePtr<ITextStyle> info{Instantiate<ITextStyle>({fDB, style})};
    InterfacePtr<ICommand> refresh(utils->QueryRefreshStyleCmd(info));
    ASSERT_TRUE(refresh);
    // Made while the style exists but run after it is deleted, so the command has to notice the
    // loss when it is processed. The first command is used up on the case that succeeds.
    InterfacePtr<ICommand> again(utils->QueryRefreshStyleCmd(info));
    EXPECT_EQ(CmdUtils::ProcessCommand(refresh), kSuccess);
    // The count is of the whole history, so making the style outside a command has added no step
    // either.
    EXPECT_EQ(UndoHistory::StepCount(), 0);  // it changes nothing
    fDB->DeleteUID(style);
    EXPECT_NE(CmdUtils::ProcessCommand(again), kSuccess);
}

}  // namespace
