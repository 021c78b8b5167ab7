// The session's find-and-change options, its search in progress and the
// find, change and change-all commands, over a plain text buffer.
#include <gtest/gtest.h>

#include "host/architecture/IServiceRegistry.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/detail/FindSession.h"
#include "host/find/detail/TextBuffer.h"
#include "host/selection/ISelection.h"

namespace {

// What one command left behind: error is the return value of ProcessCommand, and the other fields
// are read back from the command's data.
struct Result {
    ErrorCode error;
    int32_t status, start, end, count;
};

// A test calls Use for the text, Strings for the search, then Start, and only then Run. The
// commands work on the search that Start put in the context, so Run without it gives
// kFindDidNotRun.
class FindCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InterfacePtr<IServiceRegistry> registry(fHost.GetSession(), IID_ISERVICEREGISTRY);
        fFindObject.reset(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
        ASSERT_TRUE(fFindObject);
        fContext = InterfacePtr<IFindChangeContext>(fFindObject, IID_IFINDCHANGECONTEXT);
        fOptions = InterfacePtr<IFindChangeOptions>(fHost.GetSession(), IID_IFINDCHANGEOPTIONS);
        ASSERT_TRUE(fContext && fOptions);
    }
    void Use(std::u16string text) { fBuffer.reset(NewTextBuffer(std::move(text))); }
    std::u16string Text() const { return std::u16string(fBuffer->GetText()); }
    // Makes the mode current and stores both strings in that mode's set, because each mode keeps
    // its own. Calling it during a search changes what the next command looks for.
    void Strings(const char16_t* find, const char16_t* change, int32_t mode = 0) {
        fOptions->SetSearchMode(mode);
        fOptions->SetFindString(WideString(find), mode);
        fOptions->SetChangeString(WideString(change), mode);
    }
    // The scope and service pointers are released when this returns, so the search has to go on
    // without the test holding either.
    ErrorCode Start(RangeData range) {
        InterfacePtr<IPMUnknown> scope(Utils<IFindChangeUtils>()->QueryRangeScope(fBuffer, range, {}));
        InterfacePtr<IPMUnknown> service(fHost.Model().CreateObject(kFindSearchServiceBoss));
        return fContext->StartSearch(service, scope, fOptions, 0);
    }
    Result Run(ClassID cls) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        data->SetContext(fContext);
        // The command runs inside this initializer, so the status, range and count below are read
        // only after it has finished.
        Result r{CmdUtils::ProcessCommand(command), 0, -1, -1, 0};
        r.status = data->GetStatus();
        data->GetRange(r.start, r.end);
        r.count = data->GetChangeCount();
        return r;
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the interface
    // pointers below it.
    Host fHost;
    InterfacePtr<IPMUnknown> fFindObject;
    InterfacePtr<IFindChangeContext> fContext;
    InterfacePtr<IFindChangeOptions> fOptions;
    InterfacePtr<ITextSource> fBuffer;
};

TEST_F(FindCommandsTest, OptionsKeepOneSetPerModeAndResetToDefaults) {
    fOptions->SetFindString(WideString(u"x"), 1);
    // The value comes first and the mode second: this turns case sensitivity on in mode 0, while
    // the find text above went to mode 1. The checks below look for each setting in its own mode
    // and for its absence in the other.
    fOptions->SetCaseSensitive(1, 0);
    fOptions->SetWholeWord(1, 7);  // no such mode: ignored
    fOptions->SetSearchMode(1);
    // Mode 5 does not exist either, so the current mode stays 1.
    fOptions->SetSearchMode(5);
    EXPECT_EQ(fOptions->GetSearchMode(), 1);
    EXPECT_EQ(fOptions->GetSettings(1).findText, WideString(u"x"));
    EXPECT_TRUE(fOptions->GetSettings(0).findText.empty());
    EXPECT_TRUE(fOptions->GetSettings(0).caseSensitive);
    EXPECT_FALSE(fOptions->GetSettings(1).caseSensitive);
    fOptions->Reset();
    EXPECT_EQ(fOptions->GetSearchMode(), 0);
    EXPECT_EQ(fOptions->GetSettings(0), FindChangeSettings{});
    EXPECT_EQ(fOptions->GetSettings(1), FindChangeSettings{});
}

TEST_F(FindCommandsTest, EveryFindChangeObjectShowsTheOneSearch) {
    Use(u"abc");
    Strings(u"b", u"");
    ASSERT_EQ(Start({0, 3}), kSuccess);
    InterfacePtr<IServiceRegistry> registry(fHost.GetSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> other(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
    InterfacePtr<IFindChangeContext> otherContext(other, IID_IFINDCHANGECONTEXT);
    EXPECT_TRUE(otherContext->IsSearchInProgress());
    // A state of -1 means that no search is in progress. It is set through the second object and
    // read through the first, which shows that both share one state.
    otherContext->SetState(-1);
    EXPECT_FALSE(fContext->IsSearchInProgress());
    EXPECT_EQ(fContext->GetState(), -1);
}

TEST_F(FindCommandsTest, FindReportsEachMatchThenNoFurtherMatchAndTheSearchEnds) {
    Use(u"one two one two one");
    Strings(u"one", u"");
    // The range starts inside the first "one", at 0 to 3, so that one is not a match. The other
    // two are at 8 to 11 and 16 to 19, the last ending exactly at the range's end.
    ASSERT_EQ(Start({1, 19}), kSuccess);
    Result r = Run(kFindNextCmdBoss);
    EXPECT_EQ((std::vector{r.status, r.start, r.end}), (std::vector{1, 8, 11}));
    EXPECT_TRUE(fContext->IsSearchInProgress());
    r = Run(kFindNextCmdBoss);
    EXPECT_EQ((std::vector{r.status, r.start, r.end}), (std::vector{1, 16, 19}));
    r = Run(kFindNextCmdBoss);
    EXPECT_EQ(r.status, kFindNoFurtherMatch);
    // Running out of matches is a normal result: the status tells it, and the error code stays at
    // success.
    EXPECT_EQ(r.error, kSuccess);
    EXPECT_FALSE(fContext->IsSearchInProgress());
    // Without a search in progress the command does not run.
    r = Run(kFindNextCmdBoss);
    EXPECT_EQ(r.status, kFindDidNotRun);
    EXPECT_NE(r.error, kSuccess);
}

TEST_F(FindCommandsTest, ChangeReplacesTheFoundTextAndTheSearchGoesOnAfterIt) {
    Use(u"ab ab ab");
    Strings(u"ab", u"xyz");
    ASSERT_EQ(Start({0, 5}), kSuccess);
    ASSERT_EQ(Run(kFindNextCmdBoss).status, kFindMatch);
    Result r = Run(kChangeCmdBoss);
    EXPECT_EQ((std::vector{r.status, r.start, r.end}), (std::vector{1, 0, 3}));
    // A second change without a new find has nothing to change.
    EXPECT_EQ(Run(kChangeCmdBoss).status, kFindDidNotRun);
    // The next pair's text is read when the search goes on; the scope moved with the change.
    Strings(u"b", u"B");
    // The change made the text "xyz ab ab" and moved the scope's end from 5 to 6. The search goes
    // on from 3, after the new text, and finds the b at 5 to 6. The last b, at 8, is outside the
    // scope and stays as it was.
    r = Run(kFindNextCmdBoss);
    EXPECT_EQ((std::vector{r.status, r.start, r.end}), (std::vector{1, 5, 6}));
    EXPECT_EQ(Run(kChangeCmdBoss).status, kFindMatch);
    EXPECT_EQ(Run(kFindNextCmdBoss).status, kFindNoFurtherMatch);
    EXPECT_EQ(Text(), u"xyz aB ab");
}

TEST_F(FindCommandsTest, ChangeAllChangesOnlyTheScopeAndEndsTheSearch) {
    Use(u"a1 a22 a333 a4");
    Strings(u"a(\\d+)", u"<$1>", 1);
    ASSERT_EQ(Start({2, 11}), kSuccess);
    Result r = Run(kChangeAllCmdBoss);
    // The scope 2 to 11 holds a22 and a333 but neither a1 nor a4. Each replacement is one
    // character longer than its match, so the changed stretch runs from 3, where a22 began, to 13,
    // the end of <333>.
    EXPECT_EQ((std::vector{r.status, r.start, r.end, r.count}), (std::vector{1, 3, 13, 2}));
    EXPECT_EQ(Text(), u"a1 <22> <333> a4");
    EXPECT_FALSE(fContext->IsSearchInProgress());
    // Nothing to change: no further match, and still a command that ran.
    ASSERT_EQ(Start({0, 0}), kSuccess);
    r = Run(kChangeAllCmdBoss);
    EXPECT_EQ((std::vector{r.error, r.status, r.count}), (std::vector{0, 2, 0}));
}

TEST_F(FindCommandsTest, FindAndChangeLeaveTheTextSelectionAlone) {
    Use(u"ab ab");
    // The selected offsets 1 to 4 lie inside the range searched below, so a command that selected
    // its match or shifted the selection with its change would be noticed.
    GetSelectionState()->SelectText(UIDRef(nullptr, 5), {1, 4});
    Strings(u"ab", u"xyz");
    ASSERT_EQ(Start({0, 5}), kSuccess);
    EXPECT_EQ(Run(kFindNextCmdBoss).status, kFindMatch);
    EXPECT_EQ(Run(kChangeCmdBoss).status, kFindMatch);
    // Change-all carries on with the search already begun: the first pair is now xyz, and the
    // second is still there to change.
    EXPECT_EQ(Run(kChangeAllCmdBoss).status, kFindMatch);
    EXPECT_EQ(GetSelectionState()->GetKind(), ISelectionState::kText);
    EXPECT_EQ(GetSelectionState()->GetStory(), UIDRef(nullptr, 5));
    EXPECT_EQ(GetSelectionState()->GetRange(), RangeData(1, 4));
}

TEST_F(FindCommandsTest, StyleFiltersChooseMatchesAndChangeStylesMarkNewText) {
    Use(u"ab ab ab");
    // Characters 3 to 5, the middle "ab", get paragraph style 7 and character style 9. The same
    // text stands on both sides without them, so only the filters can bring the count down to 1.
    SetTextBufferStyles(fBuffer, 3, 5, 7, 9);
    Strings(u"ab", u"X");
    fOptions->SetFindParaStyle(7, nullptr, 0);
    fOptions->SetFindCharStyle(9, nullptr, 0);
    fOptions->SetChangeCharStyle(11, nullptr, 0);
    ASSERT_EQ(Start({0, 8}), kSuccess);
    EXPECT_EQ(Run(kChangeAllCmdBoss).count, 1);
    EXPECT_EQ(Text(), u"ab X ab");
    EXPECT_EQ(TextBufferParaStyleAt(fBuffer, 3), 7u);
    EXPECT_EQ(TextBufferCharStyleAt(fBuffer, 3), 11u);
    // The text is now "ab X ab". The new X at 3 has the change style and keeps its paragraph
    // style, while offset 5, in the last "ab", shows that the style did not spread past the
    // replacement.
    EXPECT_EQ(TextBufferCharStyleAt(fBuffer, 5), kInvalidUID);
}

TEST_F(FindCommandsTest, BadOrRunawayPatternFailsEndsTheSearchAndSaysWhy) {
    Use(std::u16string(30, u'a'));
    SetFindTimeLimit(1);
    for (const char16_t* pattern : {u"(a", u"(a+)+b"}) {
        Strings(pattern, u"", 1);
        // Starting succeeds even with the unclosed group, because the pattern's fault is reported
        // only when the find command runs. The second pattern is valid but has no b to reach in
        // thirty letters a, so it backtracks until the limit stops it.
        ASSERT_EQ(Start({0, 30}), kSuccess);
        Result r = Run(kFindNextCmdBoss);
        EXPECT_EQ(r.status, kFindDidNotRun);
        EXPECT_NE(r.error, kSuccess);
        EXPECT_FALSE(fContext->IsSearchInProgress());
        // The reason stays readable in the context after the failed search has ended.
        EXPECT_FALSE(fContext->GetLastError().GetWideString().empty());
    }
}

TEST_F(FindCommandsTest, ScopesAreRefusedForWhatIsNotAText) {
    Use(u"abc");
    InterfacePtr<IPMUnknown> service(fHost.Model().CreateObject(kFindSearchServiceBoss));
    EXPECT_FALSE(Utils<IFindChangeUtils>()->QueryRangeScope(service, {0, 1}, {}));
    // The first refusal is for an object that is not a text, this one for a range that ends before
    // it starts.
    EXPECT_FALSE(Utils<IFindChangeUtils>()->QueryRangeScope(fBuffer, {2, 1}, {}));
    EXPECT_NE(fContext->StartSearch(nullptr, nullptr, fOptions, 0), kSuccess);
    EXPECT_FALSE(fContext->IsSearchInProgress());
}

}  // namespace
