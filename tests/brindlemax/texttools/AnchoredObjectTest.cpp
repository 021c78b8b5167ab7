// The anchored-object dialog: copies of the selected item before, after or
// in place of each found text, the style filter, a search left in progress,
// the information on the item.
#include "brindlemax/texttools/anchoredobject/DingweiDialog.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/commands/IObjectStyleUtils.h"
#include "host/document/IObjectStyles.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

// Works through the dialog's widgets alone, so the tests also cover how the dialog takes over the
// selection. The item to copy must therefore be selected before Run or Info is called.
class AnchoredObjectTest : public TextToolsTest {
protected:
    // Calls more after the text and the place are set and before OK, which is where a test adds
    // its style choices. The ASSERTs leave only this function: the test goes on and fails at its
    // own checks.
    void Run(WidgetID place, const char* text, std::function<void(IDialog*)> more = nullptr) {
        IDialog* d = Open(kBrindlemaxDingweiDialogRsrcID);
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxDingweiFindTextWidgetID, text));
        ASSERT_DONE(uidriver::Click(d, place));
        if (more) more(d);
        ASSERT_DONE(uidriver::PressOK(d));
    }
    // Reads the primary thread, so table cells and footnotes are left out; the closing return is
    // part of the result.
    std::u16string MainText(const UIDRef& frame) {
        return Model(frame)->GetText(0, Model(frame)->GetPrimaryStoryThreadSpan()).str();
    }
    // Cancels after reading, so asking for the information applies nothing.
    std::string Info() {
        IDialog* d = Open(kBrindlemaxDingweiDialogRsrcID);
        std::string out = uidriver::DescribeWidget(d, kBrindlemaxDingweiInfoTextWidgetID);
        EXPECT_DONE(uidriver::PressCancel(d));
        return out;
    }
};

TEST_F(AnchoredObjectTest, CopiesGoBeforeAfterOrInPlaceOfEachMatch) {
    struct Case {
        WidgetID place;
        std::u16string text;
        // Where the copies stand in the text after the run, each at a U+FFFC.
        std::vector<int32_t> anchors;
    };
    // The X's start out at 10, 14 and 17. A copy put before one pushes the later ones along, so
    // the copies land at 10, 14 + 1 and 17 + 2; after each X they are one further, at 11, 16 and
    // 20. In place of an X nothing moves, and they stay at 10, 14 and 17.
    const Case cases[] = {
        {kBrindlemaxDingweiBeforeRadioWidgetID, u"0123456789\uFFFCX123\uFFFCX56\uFFFCX\r", {10, 15, 19}},
        {kBrindlemaxDingweiAfterRadioWidgetID, u"0123456789X\uFFFC123X\uFFFC56X\uFFFC\r", {11, 16, 20}},
        {kBrindlemaxDingweiReplaceRadioWidgetID, u"0123456789\uFFFC123\uFFFC56\uFFFC\r", {10, 14, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideString(c.text).ToUTF8());
        const UIDRef frame = Frame({0, 0, 300, 200}, u"0123456789X123X56X");
        const UIDRef box = Rect({0, 300, 20, 320}, "box");
        Select({box});
        const std::string before = Dump();
        Run(c.place, "X");
        EXPECT_EQ(MainText(frame), c.text);
        for (int32_t at : c.anchors) {
            const UIDRef copy = AnchoredItems::ItemAt(Story(frame), at);
            EXPECT_TRUE(copy.ExistsInDB()) << at;
            // The anchored item has to be a new one: moving the selected item into the text would
            // also leave an anchor there.
            EXPECT_NE(copy, box);
        }
        EXPECT_TRUE(box.ExistsInDB());
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Anchored Object");
        // One undo has to take back all three copies, so they must form a single step.
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        // The next case searches the same document, so the text and the item of this one must be
        // gone.
        DeletePageItem(frame);
        DeletePageItem(box);
    }
}

// The search covers the table cells and footnotes of each story too.
TEST_F(AnchoredObjectTest, CopiesGoIntoTableCellsAndFootnotesToo) {
    UIDRef table;
    const UIDRef frame = FrameWithNoteAndCell(u"aX", 2, u"X", 3, u"X", &table);
    const UIDRef box = Rect({0, 300, 20, 320}, "box");
    Select({box});
    const std::string before = Dump();
    Run(kBrindlemaxDingweiBeforeRadioWidgetID, "X");
    // The main text, then the note's thread (number, tab, text), then the cell's.
    EXPECT_EQ(Text(frame), u"a\uFFFCX\u0004\uFFFC\r\u0004\t\uFFFCX\r\uFFFCX\r");
    // The U+FFFC at 4 is not among them: it was in the text before the run and is no copy.
    for (const int32_t at : {1, 8, 11}) EXPECT_TRUE(AnchoredItems::ItemAt(Story(frame), at).ExistsInDB()) << at;
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

// Copies of an item that holds the found text would each carry the anchors
// made before them, anchoring nothing: such an item is refused, and the
// document stays as it was.
TEST_F(AnchoredObjectTest, AnItemThatHoldsTheFoundTextIsRefused) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"aXbXc");
    const UIDRef other = Frame({0, 300, 300, 400}, u"dX");
    const UIDRef note = Frame({400, 0, 440, 20}, u"eXf");
    // Makes the third case indirect: the selected frame has a match in its own text and, through
    // this anchor, another in the frame inside it.
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(other), 0, note).ExistsInDB());
    const UIDRef box = Rect({0, 500, 20, 520}, "box");
    UIDList pair(fDB);
    pair.Append(frame.GetUID());
    pair.Append(box.GetUID());
    // The found text is now one level below the selected item, so comparing the selection with the
    // frame that was searched is not enough.
    const UIDRef group = GroupItems(pair);
    struct Case {
        const char* name;
        UIDRef source;
    };
    const Case cases[] = {
        {"the frame of the found text", frame},
        {"a group that holds that frame", group},
        {"a frame whose text anchors a frame of the found text", other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({c.source});
        const std::string before = Dump();
        // Counted as well as dumped, since a refused run that left an empty step behind would not
        // show in the document.
        const int32_t steps = UndoHistory::StepCount();
        Run(kBrindlemaxDingweiBeforeRadioWidgetID, "X");
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
    }
    // An item apart from the text is copied to every match.
    Select({box});
    // The box still shares a group with the frame but holds no text itself, so it is accepted. The
    // matches at 1 and 3 each get a copy in front.
    Run(kBrindlemaxDingweiBeforeRadioWidgetID, "X");
    EXPECT_EQ(MainText(frame), u"a\uFFFCXb\uFFFCXc\r");
}

TEST_F(AnchoredObjectTest, ASearchLeftInProgressAndTheStyleFilter) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"aXb\rcXd");
    const UID style = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("Note"));
    // Positions 4 to 6 are "cXd", the second paragraph, so the second X is the one match in the
    // style and the first has to be passed over.
    Model(frame)->ApplyAttributes(RangeData(4, 7), {}, style, 1);
    const UIDRef box = Rect({0, 300, 20, 320}, "box");
    Select({box});
    // Another tool's search over the story stopped after its first X.
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    options->SetSearchMode(0);
    options->SetFindString(WideString(u"X"), 0);
    // The find service comes from the session, so the state of this search is still there when the
    // dialog does its own.
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> object(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
    InterfacePtr<IFindChangeContext> context(object.get(), IID_IFINDCHANGECONTEXT);
    InterfacePtr<IPMUnknown> scope{Utils<IFindChangeUtils>()->QueryStoryScope(Story(frame), {})};
    InterfacePtr<IPMUnknown> service{CreateObject<IPMUnknown>(kFindSearchServiceBoss, IID_IFINDSEARCHSERVICE)};
    ASSERT_EQ(context->StartSearch(service.get(), scope.get(), options.get(), 0), kSuccess);
    UIDRef found;
    int32_t start = -1, end = -1;
    ASSERT_EQ(context->FindNext(found, start, end), kFindMatch);
    ASSERT_TRUE(context->IsSearchInProgress());
    // Both X's get a copy, the one the other search had already passed too, so the dialog starts
    // over rather than going on from there. Afterwards no search may be left open.
    Run(kBrindlemaxDingweiBeforeRadioWidgetID, "X");
    EXPECT_EQ(MainText(frame), u"a\uFFFCXb\rc\uFFFCXd\r");
    EXPECT_FALSE(context->IsSearchInProgress());
    // Only text in paragraphs of the chosen style; with the box off the choice is ignored.
    Run(kBrindlemaxDingweiAfterRadioWidgetID, "X", [&](IDialog* d) {
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxDingweiParaStyleCheckWidgetID));
        ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxDingweiParaStyleListWidgetID, 2));  // after the built-in two
    });
    EXPECT_EQ(MainText(frame), u"a\uFFFCXb\rc\uFFFCX\uFFFCd\r");
    Run(kBrindlemaxDingweiReplaceRadioWidgetID, "X", [&](IDialog* d) {
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxDingweiParaStyleCheckWidgetID));
        ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxDingweiParaStyleListWidgetID, 2));
        // The second click turns the box off again while the list keeps its choice. Both X's are
        // then replaced, although the first is not in the chosen style.
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxDingweiParaStyleCheckWidgetID));
    });
    // The copies from the earlier runs stay, so the new ones join them: two anchors in a row in
    // the first paragraph and three in the second.
    EXPECT_EQ(MainText(frame), u"a\uFFFC\uFFFCb\rc\uFFFC\uFFFC\uFFFCd\r");
}

TEST_F(AnchoredObjectTest, TheInformationNamesTheStyleAndHintsAtBuiltInOnes) {
    const UIDRef box = Rect({0, 300, 20.5, 310}, "box");
    Select({box});
    IDocument* doc = GetDocumentList()->GetFrontDocument();
    InterfacePtr<IWorkspaceStyles> styles{Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace())};
    // Style 1 of a document is the built-in [Basic Graphics Frame], the kind for which the dialog
    // adds its hint to use a custom object style.
    Utils<IObjectStyleUtils>()->ApplyObjectStyle(UIDList(box), styles.get(), styles->GetNthObjectStyle(1), {}, 0);
    std::string info = Info();
    EXPECT_NE(info.find("[Basic Graphics Frame]"), std::string::npos) << info;
    EXPECT_NE(info.find("建议使用自定义对象样式"), std::string::npos) << info;
    // Sizes keep their fraction but drop a zero one: 20.5 stays, and 10 is not written as 10.0.
    EXPECT_NE(info.find("20.5pt × 10pt"), std::string::npos) << info;
    const UID own = CreateObjectStyle(fDB, WideString("Mine")).GetUID();
    Utils<IObjectStyleUtils>()->ApplyObjectStyle(UIDList(box), styles.get(), own, {}, 0);
    info = Info();
    EXPECT_NE(info.find("Mine"), std::string::npos) << info;
    // Looks for the first word of the hint alone, so the check still holds if the rest of the
    // wording changes.
    EXPECT_EQ(info.find("建议"), std::string::npos) << info;
}

}  // namespace
