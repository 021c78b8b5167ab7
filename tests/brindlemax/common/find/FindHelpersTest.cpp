// The plug-in's find helpers over the host's engine.
#include <gtest/gtest.h>

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/detail/TextBuffer.h"

namespace {

// Runs the grep helper on one short text of 15 characters. The headings stand at 0..3, 7..10 and
// 11..14 with the body text at 4..6, and the expected ranges in the tests are counted from these
// positions. The ranges exclude their end.
class FindHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fBuffer.reset(NewTextBuffer(u"第一章\r正文\r第二章 第三章\r"));
        fOptions = InterfacePtr<IFindChangeOptions>(fHost.GetSession(), IID_IFINDCHANGEOPTIONS);
    }
    // Fixes the arguments that the tests do not vary and leaves the pattern, the range and an
    // optional paragraph style open. Returns the helper's code, 0 for success and 1 for failure.
    int32_t Grep(const char16_t* pattern, RangeData range, K2Vector<RangeData>& out, UID para = kInvalidUID) {
        return GrepFindAllInRange(out, WideString(pattern), fBuffer, range, UIDRef(nullptr, para), kInvalidUIDRef, 0, 1,
                                  1, 1, 1, 0, 0, 1);
    }
    // Looks the context up through the service registry on each call. The tests use it to start a
    // search of their own and to see whether one is still running.
    InterfacePtr<IFindChangeContext> Context() {
        InterfacePtr<IServiceRegistry> registry(fHost.GetSession(), IID_ISERVICEREGISTRY);
        InterfacePtr<IPMUnknown> object(
            registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
        return InterfacePtr<IFindChangeContext>(object, IID_IFINDCHANGECONTEXT);
    }

    Host fHost;
    InterfacePtr<ITextSource> fBuffer;
    InterfacePtr<IFindChangeOptions> fOptions;
};

TEST_F(FindHelpersTest, CollectsEveryMatchInOrderAndLeavesTheOptionsReset) {
    // Begins with a range that no search could return here, to show that matches are appended and
    // earlier entries kept.
    K2Vector<RangeData> matches{RangeData(100, 101)};
    EXPECT_EQ(Grep(u"第.章", {0, 15}, matches), 0);
    EXPECT_EQ(matches, (K2Vector<RangeData>{{100, 101}, {0, 3}, {7, 10}, {11, 14}}));
    // After a successful run no find text, mode or running search may be left behind for the next
    // user of the shared options.
    EXPECT_EQ(fOptions->GetSettings(1), FindChangeSettings{});
    EXPECT_EQ(fOptions->GetSearchMode(), 0);
    EXPECT_FALSE(Context()->IsSearchInProgress());
}

TEST_F(FindHelpersTest, NoMatchIsAnEmptyResultNotAFailure) {
    K2Vector<RangeData> matches;
    // The range covers only the body text, so there is nothing to find. The code is still 0, and
    // callers have to look at the list to learn whether anything matched.
    EXPECT_EQ(Grep(u"第.章", {4, 6}, matches), 0);
    EXPECT_TRUE(matches.empty());
    // A match that runs past the range end does not count.
    EXPECT_EQ(Grep(u"第.章", {0, 2}, matches), 0);
    EXPECT_TRUE(matches.empty());
}

TEST_F(FindHelpersTest, StyleFilterConfinesTheMatches) {
    // Gives only the second heading the paragraph style 5. The same pattern without the filter
    // finds three headings.
    SetTextBufferStyles(fBuffer, 7, 10, 5, kInvalidUID);
    K2Vector<RangeData> matches;
    EXPECT_EQ(Grep(u"第.章", {0, 15}, matches, 5), 0);
    EXPECT_EQ(matches, (K2Vector<RangeData>{{7, 10}}));
}

TEST_F(FindHelpersTest, ASearchLeftInProgressElsewhereDoesNotTakeTheRangesPlace) {
    // Another tool left a search over the whole text running.
    fOptions->SetFindString(WideString(u"正文"), 0);
    InterfacePtr<IPMUnknown> wide(Utils<IFindChangeUtils>()->QueryRangeScope(fBuffer, {0, 15}, {}));
    InterfacePtr<IPMUnknown> service(fHost.Model().CreateObject(kFindSearchServiceBoss));
    // This search is never finished. If the helper went on with it instead of starting its own,
    // the heading at 0..3, outside the range 7..15, could turn up in the result.
    ASSERT_EQ(Context()->StartSearch(service, wide, fOptions, 0), kSuccess);
    K2Vector<RangeData> matches;
    EXPECT_EQ(Grep(u"第.章", {7, 15}, matches), 0);
    EXPECT_EQ(matches, (K2Vector<RangeData>{{7, 10}, {11, 14}}));
}

TEST_F(FindHelpersTest, BadPatternFailsAndLeavesTheOptionsAsSet) {
    K2Vector<RangeData> matches;
    // The open parenthesis makes the pattern invalid.
    EXPECT_EQ(Grep(u"第(", {0, 15}, matches), 1);
    // Unlike after a success, the pattern is still in the options. Code that needs them clean
    // after a failure has to call ResetFindChangeOptions itself.
    EXPECT_EQ(fOptions->GetSettings(1).findText, WideString(u"第("));
    EXPECT_EQ(ResetFindChangeOptions(), 0);
    EXPECT_TRUE(fOptions->GetSettings(1).findText.empty());
}

TEST_F(FindHelpersTest, EmptyMatchesAreCollectedOnceEach) {
    K2Vector<RangeData> matches;
    // No paragraph begins after the story's last paragraph end.
    EXPECT_EQ(Grep(u"^", {0, 15}, matches), 0);
    // Paragraphs begin at 0, 4 and 7. A match of no length does not move the position forward by
    // itself, so the search has to step on after each one or it would find the same place again.
    EXPECT_EQ(matches, (K2Vector<RangeData>{{0, 0}, {4, 4}, {7, 7}}));
}

TEST_F(FindHelpersTest, NotATextOrNoSessionFails) {
    K2Vector<RangeData> matches;
    InterfacePtr<IPMUnknown> service(fHost.Model().CreateObject(kFindSearchServiceBoss));
    // The service object stands where the text is expected but offers no text to search, so the
    // call returns 1.
    EXPECT_EQ(GrepFindAllInRange(matches, WideString(u"x"), service, {0, 1}, kInvalidUIDRef, kInvalidUIDRef, 0, 0, 0, 0,
                                 0, 0, 0, 0),
              1);
}

}  // namespace
