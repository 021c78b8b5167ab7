/*
 * Runs the commands that link text frames into one thread, break a thread, split it into
 * independent frames and merge frames by name, and checks the text, the order and the frames they
 * leave. The fixture tests build frames in a document, run a command through InSequence and read
 * its result: 0 for success, 1 for a run that found nothing to do, was cancelled or met an
 * unsuitable item, or the code of a failing command. Dump, taken before and after, shows that an
 * unsuccessful run left the document as it was. Rectangles are left, top, right, bottom, so the
 * second number places a frame in the order. The last test starts its own host instead and goes
 * through the menu action.
 */
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/shell/frames/ThreadFrames.h"
#include "host/actions/IActionManager.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/detail/CommandFailures.h"
#include "tests/support/FramesFixture.h"

namespace {

using ThreadFramesTest = FramesTest;

// An entry is a frame's top and its index in the selection. The smaller top goes first, but tops
// within the tolerance count as equal and the index decides: 50.000000001 with index 1 comes
// before 50 with index 2, where an exact comparison would turn the two round. A gap of 0.1 is
// already a real difference.
TEST(ThreadSortEntry, TopsWithinToleranceKeepSelectionOrder) {
    EXPECT_TRUE(ThreadEntryBefore({50, 1}, {100, 0}));
    EXPECT_TRUE(ThreadEntryBefore({50.000000001, 1}, {50, 2}));
    EXPECT_FALSE(ThreadEntryBefore({50, 2}, {50.000000001, 1}));
    EXPECT_TRUE(ThreadEntryBefore({50, 1}, {50.1, 0}));
}

// Selected as a, picture, b, c with tops 100, 0, 50 and 50.000000001, the frames are threaded b,
// c, a. The picture lies highest but holds no text frame, so it is passed over without making the
// command fail.
TEST_F(ThreadFramesTest, LinksInPageOrderKeepingSelectionOrderWithinTolerance) {
    UIDRef a = Frame({0, 100, 40, 130}, u"a");
    UIDRef b = Frame({100, 50, 140, 80}, u"b");
    UIDRef c = Frame({200, 50.000000001, 240, 80}, u"c");
    UIDRef picture = Rect({300, 0, 340, 40});
    Select({a, picture, b, c});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    // Text reads the whole story behind a frame, not the part the frame shows: a is last in the
    // thread and still returns all three texts, each closed by its own \r.
    EXPECT_EQ(Text(a), u"b\rc\ra\r");
    EXPECT_EQ(GetStoryFirstTextFrame(a), TF(b));
    EXPECT_EQ(GetStoryLastTextFrame(fDB, TF(b)), TF(a));
    EXPECT_EQ(Column(b)->GetNextFrameUID(), TF(c));
    EXPECT_EQ(GetItemTextFrame(picture), kInvalidUID);
    EXPECT_EQ(GetStoryFirstTextFrame(picture), kInvalidUID);
    UIDList thread(fDB);
    // The start is given as a text frame UID, but the list is filled with the UIDs of the page
    // items that hold the frames, in thread order. GetTextFrameItem below makes the same step for
    // one frame.
    CollectThreadFrames({fDB, TF(b)}, thread);
    EXPECT_EQ(std::vector<UID>(thread.begin(), thread.end()), (std::vector<UID>{b.GetUID(), c.GetUID(), a.GetUID()}));
    EXPECT_TRUE(IsLastInThread(TF(a)));
    EXPECT_FALSE(IsLastInThread(TF(b)));
    EXPECT_EQ(GetTextFrameItem(TF(c)), c.GetUID());
}

// The empty frame lies below a and joins its thread without adding to the text: the story stays at
// a\r, with no second \r for the joined empty story.
TEST_F(ThreadFramesTest, AnEmptyHeadGetsNoParagraphEnd) {
    UIDRef a = Frame({0, 0, 40, 30}, u"a");
    UIDRef empty = Frame({0, 50, 40, 80});
    Select({a, empty});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    EXPECT_EQ(Text(a), u"a\r");
}

// Two selections give nothing to link: frames that already share one story, and an item that is no
// text frame. Each must be told from success by its 1.
TEST_F(ThreadFramesTest, NothingToLinkReturnsOneAndChangesNothing) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65});
    Select({a, b});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    std::string before = Dump();
    Select({a, b});  // one story
    EXPECT_EQ(InSequence(LinkTextFrames), 1);
    EXPECT_EQ(Dump(), before);
    Select({Rect({0, 0, 5, 5})});
    // Taken again because the new rectangle has changed the document since the first dump.
    before = Dump();
    EXPECT_EQ(InSequence(LinkTextFrames), 1);
    EXPECT_EQ(Dump(), before);
}

// Three frames need two links, so a run that stops partway has already changed something and has
// to take it back. The 7 set as the failure must come out of InSequence unchanged, not flattened
// to 1.
TEST_F(ThreadFramesTest, AFailingLinkHalfwayLeavesTheDocumentAsItWas) {
    UIDRef a = Frame({0, 0, 40, 30}, u"a");
    UIDRef b = Frame({0, 50, 40, 80}, u"b");
    UIDRef c = Frame({0, 100, 40, 130}, u"c");
    Select({a, b, c});
    std::string before = Dump();
    CommandFailures::Set(kLinkFramesCmdBoss, 1, 7);
    EXPECT_EQ(InSequence(LinkTextFrames), 7);
    // Cleared first, so that the next run can only fail through the cancelled bar.
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
    // A cancelled bar fails too.
    ProgressBars::CancelAt(PMString(""), 2);
    EXPECT_EQ(InSequence(LinkTextFrames), 1);
    EXPECT_EQ(Dump(), before);
}

// A frame shows six of the sixteen letters, which puts abcdef in a, ghijkl in b and mnop in c.
// Breaking at b cuts the story where b begins: a keeps abcdef, while b takes ghijklmnop and stays
// threaded to c.
TEST_F(ThreadFramesTest, BreakTakesTheFollowingTextAlong) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefghijklmnop");
    UIDRef b = Frame({0, 50, 36, 65});
    UIDRef c = Frame({0, 100, 36, 115});
    Select({a, b, c});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    std::string linked = Dump();
    // The first frame, a lone frame, a frame of an empty story: 1 and nothing changes.
    Select({a});
    EXPECT_EQ(InSequence(BreakTextFrames), 1);
    UIDRef lone = Frame({100, 0, 136, 15}, u"x");
    UIDRef empty = Frame({200, 0, 236, 15});
    // Taken again because the two added frames change the dump; it is the state that both refused
    // runs below must leave.
    linked = Dump();
    for (UIDRef item : {lone, empty}) {
        Select({item});
        EXPECT_EQ(InSequence(BreakTextFrames), 1);
    }
    EXPECT_EQ(Dump(), linked);
    Select({b});
    ASSERT_EQ(InSequence(BreakTextFrames), 0);
    EXPECT_EQ(Text(a), u"abcdef\r");
    EXPECT_EQ(Text(b), u"ghijklmnop\r");
    // Shown gives only what fits in b, whereas Text above gives the story that runs on into c.
    EXPECT_EQ(Shown(b), u"ghijkl");
    EXPECT_EQ(Column(b)->GetNextFrameUID(), TF(c));
    EXPECT_TRUE(Column(a)->IsLastFrame());
}

// Selecting one frame is enough to split the whole thread. The originals are deleted and copies
// take their places, so the old references are dead afterwards and the results have to be found
// through the layer's children.
TEST_F(ThreadFramesTest, SplitMakesEachFrameIndependent) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65});
    Select({a, b});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    Select({b});
    ASSERT_EQ(InSequence(SplitTextFrames), 0);
    EXPECT_FALSE(a.ExistsInDB());
    EXPECT_FALSE(b.ExistsInDB());
    UIDList onLayer(fDB);
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    ASSERT_EQ(layer->GetChildCount(), 2);
    UIDRef a2(fDB, layer->GetChildUID(0)), b2(fDB, layer->GetChildUID(1));
    EXPECT_EQ(Text(a2), u"abcdef\r");
    EXPECT_EQ(Text(b2), u"gh\r");
    EXPECT_EQ(GetItemBounds(b2, 0), PMRect(0, 50, 36, 65));
    // A lone frame is copied and deleted.
    Select({a2});
    ASSERT_EQ(InSequence(SplitTextFrames), 0);
    EXPECT_FALSE(a2.ExistsInDB());
    EXPECT_EQ(layer->GetChildCount(), 2);
}

// Text that fits nowhere stays with the last copy. In the second case twenty characters meet three
// frames of five: the first two copies take five each and the third takes the remaining ten,
// though it can show only half of them.
TEST_F(ThreadFramesTest, SplitKeepsTheOversetTextInTheLastFrame) {
    struct Case {
        const char* name;
        std::u16string text;
        int frames;  // each shows one line of five characters
        std::vector<std::u16string> copies;
    };
    const Case cases[] = {
        {"a frame of its own",
         u"这一段文字比文本框长得多，后面的文字放不下，成为溢流文本，不应该丢失。",
         1,
         {u"这一段文字比文本框长得多，后面的文字放不下，成为溢流文本，不应该丢失。\r"}},
        {"a thread of three",
         u"床前明月光疑是地上霜举头望明月低头思故乡",
         3,
         {u"床前明月光\r", u"疑是地上霜\r", u"举头望明月低头思故乡\r"}},
    };
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UIDRef> thread;
        for (int i = 0; i < c.frames; ++i) {
            // Only the first frame is given text; the others start empty and are filled by the
            // flow once linked.
            thread.push_back(Frame({0, 50.0 * i, 60, 50.0 * i + 15}, i == 0 ? c.text : u""));
            if (i > 0) Link(thread[size_t(i) - 1], thread.back());
        }
        // Copies of earlier cases stay on the layer, so this counts the children that were there
        // before this case's frames. The originals disappear in the split, which makes the new
        // copies start at this index: 0 in the first case, 1 in the second.
        const int32_t kept = layer->GetChildCount() - c.frames;
        Select({thread.back()});
        ASSERT_EQ(InSequence(SplitTextFrames), 0);
        std::vector<std::u16string> copies;
        for (int32_t i = kept; i < layer->GetChildCount(); ++i) copies.push_back(Text({fDB, layer->GetChildUID(i)}));
        EXPECT_EQ(copies, c.copies);
    }
}

// A group ruby that runs over two frames of a thread shows, once the frames
// are broken apart or split, each frame's share of its reading; a reading
// that is not one syllable a character stays whole on the first.
TEST_F(ThreadFramesTest, BreakAndSplitGiveEachFrameItsShareOfAGroupRuby) {
    // In the expected strings the base text stands before the colon and its reading after it. Five
    // syllables over five characters divide into a b c for the three in the first frame and d e
    // for the two in the second. The undivided reading leaves the second frame's part empty.
    const struct {
        const char* name;
        std::function<int32_t()> op;
        const char16_t* reading;
        const char *first, *second;
    } cases[] = {
        {"break", BreakTextFrames, u"a b c d e", "甲乙丙:a b c|¶", "丁戊:d e|¶"},
        {"split", SplitTextFrames, u"a b c d e", "甲乙丙:a b c|¶", "丁戊:d e|¶"},
        {"break, a reading not divided", BreakTextFrames, u"jiayibing", "甲乙丙:jiayibing|¶", "丁戊:|¶"},
        {"split, a reading not divided", SplitTextFrames, u"jiayibing", "甲乙丙:jiayibing|¶", "丁戊:|¶"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three characters (and the ruby's room) a frame.
        UIDRef a = Frame({0, 0, 36, 30}, u"甲乙丙丁戊");
        UIDRef b = Frame({0, 50, 36, 80});
        Link(a, b);
        GiveRuby(a, 0, 5, c.reading);
        // Makes sure that the ruby, laid over all five characters, really runs across the frame
        // boundary; otherwise there would be nothing to share out.
        ASSERT_EQ(Shown(b), u"丁戊\r");
        const std::string before = Dump();
        // The loop below undoes back to this count, however many steps the command recorded, and
        // so restores the frames that a split has deleted.
        const int32_t steps = UndoHistory::StepCount();
        Select({b});
        ASSERT_EQ(InSequence(c.op), 0);
        InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
        // Split puts copies in the frames' place, last on the layer.
        const UIDRef first = a.ExistsInDB() ? a : UIDRef(fDB, layer->GetChildUID(layer->GetChildCount() - 2));
        const UIDRef second = b.ExistsInDB() ? b : UIDRef(fDB, layer->GetChildUID(layer->GetChildCount() - 1));
        EXPECT_EQ(RubyReadings(first), c.first);
        EXPECT_EQ(RubyReadings(second), c.second);
        while (UndoHistory::StepCount() > steps) ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        // Usable again after the undo, also in the split cases. Removing both leaves the layer
        // ready for the next case.
        DeletePageItem(a);
        DeletePageItem(b);
    }
}

// Copies go to the layer itself, not into the group the originals came from: the group remains,
// emptied, and the copies follow it as children 1 and 2.
TEST_F(ThreadFramesTest, SplitCopiesGroupedFramesOntoTheirLayer) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65});
    Select({a, b});
    ASSERT_EQ(InSequence(LinkTextFrames), 0);
    UIDList both(fDB);
    both.Append(a.GetUID());
    both.Append(b.GetUID());
    UIDRef group = GroupItems(both);
    InterfacePtr<IHierarchy> inGroup{Instantiate<IHierarchy>({fDB, group.GetUID()})};
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    // A frame inside the group still reports the layer as its own, although its direct parent is
    // the group.
    ASSERT_EQ(
        InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(a) } -> GetLayerUID(), fLayer.GetUID());
    Select({a});
    ASSERT_EQ(InSequence(SplitTextFrames), 0);
    EXPECT_EQ(inGroup->GetChildCount(), 0);
    ASSERT_EQ(layer->GetChildCount(), 3);  // the group, then the two copies
    EXPECT_EQ(Text({fDB, layer->GetChildUID(1)}), u"abcdef\r");
    EXPECT_EQ(Text({fDB, layer->GetChildUID(2)}), u"gh\r");
}

// Unlike linking a selection, this keeps one frame: the texts of the others are moved into the
// first and those frames are deleted. Page order comes before position, so the frame on the second
// spread goes last although its top is 0.
TEST_F(ThreadFramesTest, NamedFramesAreLinkedPageByPageIntoTheFirst) {
    EXPECT_EQ(InSequence(LinkNamedFrames), 1);  // none named
    UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    UIDRef top = Frame({0, 0, 100, 30}, u"one", "ALL_LINK");
    UIDRef low = Frame({0, 300, 100, 330}, u"two", "ALL_LINK");
    UIDRef other = CreatePageItem(GetContentLayer(second), kTextFrameBoss, {RectanglePath({0, 0, 100, 30})});
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(other) } -> SetName(WideString("ALL_LINK"));
    Model(other)->DoInsert(0, TextScrap{WideString(u"three"), {}, {}});
    Frame({0, 500, 100, 530}, u"unnamed");
    auto lists = CollectNamedItemsByPage(PMString("ALL_LINK"));
    ASSERT_EQ(lists.size(), 2u);
    // The frame without a name on the same page is not collected.
    EXPECT_EQ(lists[0].Length(), 2);
    ASSERT_EQ(InSequence(LinkNamedFrames), 0);
    EXPECT_TRUE(top.ExistsInDB());
    EXPECT_FALSE(low.ExistsInDB());
    EXPECT_FALSE(other.ExistsInDB());
    EXPECT_EQ(Text(top), u"one\rtwo\rthree\r");
    // A named item that is no text frame makes it fail.
    Rect({0, 600, 10, 610}, "ALL_LINK");
    std::string before = Dump();
    EXPECT_EQ(InSequence(LinkNamedFrames), 1);
    EXPECT_EQ(Dump(), before);
}

// The first page ends at x = 600. The edge frame spans 550 to 650 with its centre exactly there
// and goes to the first page; the wide one spans 500 to 800, centre 650, and goes to the second.
TEST_F(ThreadFramesTest, ANamedFrameOverTwoPagesIsTakenOnTheOneUnderItsCentre) {
    UIDRef pair = AddSpread(GetDocumentRef(fDB), 2);
    auto named = [&](const PMRect& r, const char16_t* text) {
        UIDRef f = CreatePageItem(GetContentLayer(pair), kTextFrameBoss, {RectanglePath(r)});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(f) } -> SetName(WideString("ALL_LINK"));
        Model(f)->DoInsert(0, TextScrap{WideString(text), {}, {}});
        return f;
    };
    UIDRef onEdge = named({550, 0, 650, 30}, u"edge");        // centre on the shared edge: the first page
    UIDRef mostlyRight = named({500, 40, 800, 60}, u"wide");  // meets both, centre on the second
    UIDRef left = named({0, 100, 100, 200}, u"left");
    UIDRef right = named({700, 50, 800, 100}, u"right");
    auto lists = CollectNamedItemsByPage(PMString("ALL_LINK"));
    // One list a page, including the document's original page, which holds no named frame and
    // takes index 0.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(std::vector<UID>(lists[1].begin(), lists[1].end()), (std::vector<UID>{onEdge.GetUID(), left.GetUID()}));
    EXPECT_EQ(std::vector<UID>(lists[2].begin(), lists[2].end()),
              (std::vector<UID>{mostlyRight.GetUID(), right.GetUID()}));
    ASSERT_EQ(InSequence(LinkNamedFrames), 0);
    ASSERT_TRUE(onEdge.ExistsInDB());
    for (const UIDRef& gone : {mostlyRight, left, right}) EXPECT_FALSE(gone.ExistsInDB());
    // left, with its top at 100, comes before wide at 40 because its page comes first.
    EXPECT_EQ(Text(onEdge), u"edge\rleft\rwide\rright\r");
}

// Covers what the fixture tests pass by: the plug-in is loaded before the host starts, the action
// is found by its string identifier and run by the id that lookup returns, and the whole change is
// recorded as a step under the action's name.
TEST(ThreadFramesPlugIn, TheMenuActionRunsInItsNamedSequence) {
    Host host;
    ASSERT_TRUE(host.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Brindlemax.so")) << host.Problems().front();
    host.Start();
    IDocument* doc = GetDocumentList()->NewDocument(WideString("Actions"), 600, 800);
    IDataBase* db = GetDataBase(doc);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    UIDList items(db);
    for (const char16_t* text : {u"a", u"b"}) {
        // items.Length() is 0 and then 1, which puts the frames at tops 0 and 50, so a is linked
        // ahead of b.
        UIDRef f = CreatePageItem(layer, kTextFrameBoss,
                                  {RectanglePath({0, items.Length() * 50.0, 40, 30 + items.Length() * 50.0})});
        InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(f)};
        InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
        InterfacePtr<ITextModel>(column->QueryTextModel())->DoInsert(0, TextScrap{WideString(text), {}, {}});
        items.Append(f.GetUID());
    }
    GetSelectionState()->SelectItems(items);
    ActionDefinition link;
    ASSERT_TRUE(GetActionManager()->FindAction("kBrindlemaxLinkTextFramesActionID", &link));
    ASSERT_TRUE(GetActionManager()->PerformAction(link.id));
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Link TextFrames"));
    InterfacePtr<IStoryList> stories{Instantiate<IStoryList>(GetDocumentRef(db))};
    // Two stories became one; a link that only chained the frames would leave two.
    ASSERT_EQ(stories->GetUserAccessibleStoryCount(), 1);
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(stories->GetNthUserAccessibleStoryUID(0))};
    EXPECT_EQ(model->GetText(0, model->TotalLength()), WideString(u"a\rb\r"));
    host.Stop();
}

}  // namespace
