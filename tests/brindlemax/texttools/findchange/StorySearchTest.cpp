// Stories as searchable texts: scopes, styles, the end mark, undo, closing.
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/commands/ICommandData.h"
#include "host/document/IDocumentList.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IFootnotes.h"
#include "host/text/IRubyStrand.h"
#include "tests/support/FindChangeFixture.h"

namespace {

// The range runs to TotalLength(), 4 for "a\rb" with its end mark, so `\r` could match at 1 and at
// 3. Only the one at 1 is changed, and a single undo takes the run back.
TEST_F(FindChangeTest, ChangeAllStopsBeforeTheEndMarkAndIsUndoable) {
    UIDRef a = Frame({0, 0, 400, 100}, u"a\rb");
    InterfacePtr<ITextModel> m(Model(a));
    SetFindChangeOptionFlags(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    SetFindChangeStrings(1, WideString(u"\\r"), WideString(u"-"));
    ASSERT_EQ(ChangeAllInRange(m, RangeData(0, m->TotalLength())), 0);
    EXPECT_EQ(Text(a), u"a-b\r");
    UndoHistory::Undo();
    EXPECT_EQ(Text(a), u"a\rb\r");
    // The options are held by the session, not by the document, so the test resets them itself.
    ResetFindChangeOptions();
}

// A change inside a group ruby leaves it one run, its new text taking the
// first replaced character's attributes and run; a deletion too.
TEST_F(FindChangeTest, ChangesInsideAGroupRubyKeepItOneRun) {
    const struct {
        const char16_t *find, *change, *text;
        // 和 is character 5, counted from 0. When 共和 is replaced, the new text takes the size of 共,
        // so 5 reads 12 although 和 is written again; when 和 alone is replaced, X takes its 20.
        // With 华人民 made into Y the story is two shorter and 5 is the end mark; with 和 deleted, 5
        // is 国.
        double sixth;  // the size of the sixth character; 和 alone is in 20 pt
    } cases[] = {
        {u"共和", u"共和", u"中华人民共和国\r", 12},
        {u"和", u"X", u"中华人民共X国\r", 20},
        {u"华人民", u"Y", u"中Y共和国\r", 12},
        {u"和", u"", u"中华人民共国\r", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideString(c.text).ToUTF8());
        UIDRef a = Frame({0, 0, 400, 100}, u"中华人民共和国");
        InterfacePtr<ITextModel> m(Model(a));
        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddStrandCmdBoss));
        InterfacePtr<IUIDData>(add, IID_IUIDDATA)->Set(GetUIDRef(m));
        InterfacePtr<IClassIDData>(add, IID_ICLASSIDDATA)->Set(kRubyStrandBoss);
        ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
        // Eight characters are the seven of the text and the end mark, so the ruby run covers the
        // whole story. That is why its length can be compared with TotalLength() after the change.
        ASSERT_EQ(m->ApplyAttributes(RangeData(0, 8),
                                     {{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"r")}},
                                     kInvalidUID, 0),
                  kSuccess);
        // This splits the point size inside the ruby, so the change has unlike attributes to
        // choose from while the ruby must stay whole.
        ASSERT_EQ(m->ApplyAttributes(RangeData(5, 6), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
        SetFindChangeOptionFlags(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
        SetFindChangeStrings(0, WideString(c.find), WideString(c.change));
        ASSERT_EQ(ChangeAllInRange(m, RangeData(0, m->TotalLength())), 0);
        EXPECT_EQ(Text(a), c.text);
        InterfacePtr<IRubyStrand> strand(static_cast<IRubyStrand*>(m->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
        int32_t count = 0;
        // The run is read from position 0 and must reach the new end of the story: 8 - 3 + 1 = 6
        // when 华人民 becomes Y. A run split at the change would stop short of it.
        EXPECT_TRUE(strand->GetRubyRun(0, &count));
        EXPECT_EQ(count, m->TotalLength());
        InterfacePtr<ITextScanner> scanner(m, IID_ITEXTSCANNER);
        EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 5), std::optional<TextAttrValue>(c.sixth));
        ResetFindChangeOptions();
    }
}

// The story's end mark is hidden from the engine: `\z` and `$` end at the
// last character before it; "\r" in the change text is a paragraph end.
TEST_F(FindChangeTest, EndOfTextIsTheLastCharacterBeforeTheEndMark) {
    UIDRef a = Frame({0, 0, 400, 100}, u"ab\rcd");
    InterfacePtr<ITextModel> m(Model(a));
    SetFindChangeOptionFlags(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    // `(.)\z` takes the d at 4, and the change writes "[d]" and a paragraph end. The last "\r" of
    // the expected text is the old end mark, untouched.
    SetFindChangeStrings(1, WideString(u"(.)\\z"), WideString(u"[$1]\\r"));
    ASSERT_EQ(ChangeAllInRange(m, RangeData(0, m->TotalLength())), 0);
    EXPECT_EQ(Text(a), u"ab\rc[d]\r\r");
    ResetFindChangeOptions();
}

TEST_F(FindChangeTest, FindNextAndChangeGoesOnAfterTheChangeAndTheSelectionFollowsTheText) {
    UIDRef a = Frame({0, 0, 400, 100}, u"ab ab");
    // The selection covers only the "a" of the first match, so the change replaces the selected
    // text and one character more.
    GetSelectionState()->SelectText(Story(a), RangeData(0, 1));
    InterfacePtr<ITextModel> m(Model(a));
    SetFindChangeStrings(0, WideString(u"ab"), WideString(u"xyz"));
    bool16 found = 0;
    UIDRef story;
    RangeData changed;
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, m->TotalLength()), &found, &story, &changed), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(story, Story(a));
    // The range handed back is that of the new text, 0 to 3 for "xyz", not the 0 to 2 that was
    // matched.
    EXPECT_EQ(changed.start, 0);
    EXPECT_EQ(changed.end, 3);
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, 0), &found), 0);  // the range is not used: the search goes on
    EXPECT_EQ(Text(a), u"xyz xyz\r");
    // Running out of matches is no error: the call still returns 0, and only `found` tells that
    // nothing was changed.
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, 0), &found), 0);
    EXPECT_FALSE(found);
    // The selected "a" went with the first change: a caret stays, after the new text.
    EXPECT_EQ(GetSelectionState()->GetRange(), RangeData(3, 3));
}

TEST_F(FindChangeTest, GrepFindAllInStoryListsMatchesAndClosingEndsTheSearch) {
    UIDRef a = Frame({0, 0, 400, 100}, u"a1 b22 c");
    K2Vector<RangeData> matches;
    InterfacePtr<ITextModel> m(Model(a));
    // `\d+` matches 1 to 2 and 4 to 6: the digits "22" are one match.
    ASSERT_EQ(
        GrepFindAllInStory(matches, WideString(u"\\d+"), m, kInvalidUIDRef, kInvalidUIDRef, 0, 0, 0, 0, 0, 0, 1, 1), 0);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[1].start, 4);
    // A search without a match returns 0 and leaves the vector as it was, so a caller that reuses
    // the vector cannot take its size for the count of the last call.
    EXPECT_EQ(GrepFindAllInStory(matches, WideString(u"zz"), m, kInvalidUIDRef, kInvalidUIDRef, 0, 0, 0, 0, 0, 0, 1, 1),
              0);
    EXPECT_EQ(matches.size(), 2u);

    SetFindChangeStrings(0, WideString(u"a"), WideString(u"b"));
    bool16 found = 0;
    // This leaves a search in progress over the story, which closing the document must end.
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, 3), &found), 0);
    // The model is released before its document closes, and the fixture's pointer is cleared
    // afterwards because the document no longer exists.
    m.reset();
    GetDocumentList()->CloseDocument(fDocument);
    fDocument = nullptr;
    // The closed story's search is over: a find has nothing to run on.
    InterfacePtr<ITextModel> none;
    EXPECT_EQ(FindNextAndChange(none, RangeData(0, 1), &found), 1);
}

}  // namespace

namespace {

TEST_F(FindChangeTest, GrepModeNeverWritesWholeWordOrCase) {
    // Both modes get the same flags, with whole word and case switched on; text mode (0) stores
    // them and GREP mode (1) must not. The reset in each round keeps the values of an earlier
    // round from passing for this one's.
    for (int32_t mode : {0, 1}) {
        ResetFindChangeOptions();
        SetFindChangeOptionFlags(mode, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0);
        InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
        const FindChangeSettings& s = options->GetSettings(mode);
        EXPECT_EQ(bool(s.wholeWord), mode == 0);
        EXPECT_EQ(bool(s.caseSensitive), mode == 0);
        EXPECT_FALSE(s.kanaSensitive);
    }
    ResetFindChangeOptions();
}

TEST_F(FindChangeTest, NoFurtherMatchLeavesOutParametersAndNullOnesAreNotWritten) {
    UIDRef a = Frame({0, 0, 400, 100}, u"ab");
    InterfacePtr<ITextModel> m(Model(a));
    SetFindChangeStrings(0, WideString(u"zz"), WideString(u"y"));
    bool16 found = 1;
    // 777 and 5 are markers: finding them still there after the call shows that a miss writes
    // `found` and leaves the story and the range alone.
    UIDRef story(fDB, 777);
    RangeData changed(5, 6);
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, 2), &found, &story, &changed), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(story.GetUID(), 777u);
    EXPECT_EQ(changed.start, 5);
    SetFindChangeStrings(0, WideString(u"a"), WideString(u"y"));
    // The out parameters are left to their defaults here, and the change is made all the same.
    ASSERT_EQ(FindNextAndChange(m, RangeData(0, 2)), 0);
    EXPECT_EQ(Text(a), u"yb\r");
    SetFindChangeContextState(-1);
    EXPECT_EQ(ChangeAllInRange(m, RangeData(1, 1)), 0);  // an empty range still runs the command
    EXPECT_EQ(Text(a), u"yb\r");
}

}  // namespace

namespace {

// A search over the whole front document, as a tool that starts one would.
InterfacePtr<IFindChangeContext> StartDocumentSearch(IDocument* document) {
    // StartSearch ties the search service, the scope and the options to the context. The returned
    // context carries the search, so callers pass it to one command after another; they set the
    // find and change strings before calling this. The start is checked with EXPECT because
    // gtest's ASSERT cannot stand in a function that returns a value.
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> object(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
    InterfacePtr<IFindChangeContext> context(object, IID_IFINDCHANGECONTEXT);
    InterfacePtr<IPMUnknown> service(Host::Current()->Model().CreateObject(kFindSearchServiceBoss));
    InterfacePtr<IPMUnknown> scope(Utils<IFindChangeUtils>()->QueryDocumentScope(document, {}));
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    EXPECT_EQ(context->StartSearch(service, scope, options, 0), kSuccess);
    return context;
}

// The outcome of one command, copied out so that it can be read after the command object is
// released.
struct Step {
    int32_t status;
    UIDRef story;
    int32_t start, end;
};

// Runs one command of the given class on the context. The context keeps the place in the document,
// so each call goes on where the one before stopped. The outcome is read from the command's data;
// the result of ProcessCommand is not used.
Step RunCommand(IFindChangeContext* context, ClassID cls) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
    data->SetContext(context);
    CmdUtils::ProcessCommand(command);
    // The range starts at -1, which is no text position, and GetRange fills it in through its
    // arguments.
    Step r{data->GetStatus(), {}, -1, -1};
    r.story = data->GetRange(r.start, r.end);
    return r;
}

// Story and document scopes cover every thread of a story: its main text,
// its table cells and its footnotes, each searched on its own.
TEST_F(FindChangeTest, StoryAndDocumentScopesCoverCellsAndFootnotes) {
    UIDRef table;
    const UIDRef a = FrameWithNoteAndCell(u"x", 1, u"x", 2, u"x", &table);
    const std::u16string text = Text(a);  // "x", the reference, the table; the note's thread; the cell's
    // The places are read from the story's own text, so the test does not depend on how many
    // characters the table and the note take up in it.
    std::vector<int32_t> everyX;
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == u'x') everyX.push_back(int32_t(k));
    ASSERT_EQ(everyX.size(), 3u);
    K2Vector<RangeData> matches;
    ASSERT_EQ(
        GrepFindAllInStory(matches, WideString(u"x"), Model(a), kInvalidUIDRef, kInvalidUIDRef, 0, 0, 0, 0, 0, 0, 1, 1),
        0);
    std::vector<int32_t> starts;
    for (const RangeData& m : matches) starts.push_back(m.start);
    // Comparing whole vectors checks the order too: the matches must come by rising position, none
    // missed and none listed twice.
    EXPECT_EQ(starts, everyX);

    SetFindChangeStrings(0, WideString(u"x"), WideString(u"yy"));
    auto context = StartDocumentSearch(fDocument);
    starts.clear();
    for (Step r = RunCommand(context, kFindNextCmdBoss); r.status == kFindMatch;
         r = RunCommand(context, kFindNextCmdBoss))
        starts.push_back(r.start);
    EXPECT_EQ(starts, everyX);
    // The walk above ran to its end, so change-all needs a search of its own.
    context = StartDocumentSearch(fDocument);
    EXPECT_EQ(RunCommand(context, kChangeAllCmdBoss).status, kFindMatch);
    std::u16string changed = text;
    // Replaced from the back: each change adds one character and shifts what follows, so going
    // forward the second place would be off by one and the third by two.
    for (auto k = everyX.rbegin(); k != everyX.rend(); ++k) changed.replace(size_t(*k), 1, u"yy");
    EXPECT_EQ(Text(a), changed);
}

TEST_F(FindChangeTest, DocumentScopeWalksStoriesInStoryListOrder) {
    UIDRef a = Frame({0, 0, 400, 100}, u"xa x");
    UIDRef b = Frame({0, 200, 400, 300}, u"none");
    UIDRef c = Frame({0, 400, 400, 500}, u"x");
    SetFindChangeStrings(0, WideString(u"x"), WideString(u"yy"));
    auto context = StartDocumentSearch(fDocument);
    std::vector<std::pair<UID, int32_t>> found;
    for (Step r = RunCommand(context, kFindNextCmdBoss); r.status == kFindMatch;
         r = RunCommand(context, kFindNextCmdBoss))
        found.push_back({r.story.GetUID(), r.start});
    // The second story yields no step: the walk passes over it and goes on to the third.
    EXPECT_EQ(found, (std::vector<std::pair<UID, int32_t>>{
                         {Story(a).GetUID(), 0}, {Story(a).GetUID(), 3}, {Story(c).GetUID(), 0}}));
    // Running out of stories ends the search by itself, without a call to stop it.
    EXPECT_FALSE(context->IsSearchInProgress());

    // Three commands share one search here. The single change takes the x at 0, and change-all
    // then takes the x behind it and the one in the third story.
    context = StartDocumentSearch(fDocument);
    ASSERT_EQ(RunCommand(context, kFindNextCmdBoss).status, kFindMatch);
    ASSERT_EQ(RunCommand(context, kChangeCmdBoss).status, kFindMatch);
    Step all = RunCommand(context, kChangeAllCmdBoss);  // the rest of the document
    EXPECT_EQ(all.status, kFindMatch);
    EXPECT_EQ(Text(a), u"yya yy\r");
    EXPECT_EQ(Text(b), u"none\r");
    EXPECT_EQ(Text(c), u"yy\r");

    // The test still holds the context when the document closes, so the object outlives the
    // document, but the search in it must not.
    context = StartDocumentSearch(fDocument);
    GetDocumentList()->CloseDocument(fDocument);
    fDocument = nullptr;
    EXPECT_FALSE(context->IsSearchInProgress());
}

}  // namespace
