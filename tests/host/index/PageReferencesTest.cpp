// Page references: they stand at a range of a story without a character of
// their own, follow every edit, find the page of the frame that shows them,
// take their topic's settings, and go back exactly with a roll-back.
#include <random>

#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "tests/host/index/IndexFixture.h"

namespace {

class PageReferencesTest : public IndexDocument {
protected:
    void SetUp() override {
        IndexDocument::SetUp();
        ASSERT_EQ(CreateIndex(), kSuccess);
        fTopic = Add(Entry({{u"词", u"CI2,12"}}));
    }
    UIDRef fTopic;
};

// Where a place [2, 6) of "abcdefghij" stands after one edit.
struct FollowCase {
    const char* what;
    bool insert;
    int32_t at, length;
    RangeData expected;
};

TEST_F(PageReferencesTest, APlaceFollowsEachEditOfItsStory) {
    const FollowCase cases[] = {
        {"insert before", true, 0, 3, {5, 9}},          {"insert at its start goes before it", true, 2, 3, {5, 9}},
        {"insert inside grows it", true, 4, 3, {2, 9}}, {"insert at its end goes after it", true, 6, 3, {2, 6}},
        {"insert after", true, 8, 1, {2, 6}},           {"delete before", false, 0, 2, {0, 4}},
        {"delete over its start", false, 1, 3, {1, 3}}, {"delete inside", false, 3, 2, {2, 4}},
        {"delete over its end", false, 5, 3, {2, 5}},   {"delete all of it", false, 1, 7, {1, 1}},
        {"delete after", false, 6, 2, {2, 6}},
    };
    for (const FollowCase& c : cases) {
        const UIDRef frame = Frame({0, 0, 300, 200}, u"abcdefghij");
        UIDRef ref;
        ASSERT_EQ(Reference(fTopic, frame, {2, 6}, &ref), kSuccess);
        const std::string before = Dump();
        auto edit = [&] {
            return c.insert ? Model(frame)->Insert(c.at, WideString(std::u16string(size_t(c.length), u'x')))
                            : Model(frame)->Delete(c.at, c.length);
        };
        RolledBack([&] {
            ASSERT_EQ(edit(), kSuccess) << c.what;
            EXPECT_EQ(RangeOf(ref), c.expected) << c.what;
        });
        EXPECT_EQ(Dump(), before) << c.what;
        EXPECT_EQ(RangeOf(ref), RangeData(2, 6)) << c.what;
    }
}

// Threads of cells added after the main text and taken out again (as tables
// are deleted) move the references of the threads after them.
TEST_F(PageReferencesTest, AReferenceFollowsThreadsTakenOutBeforeIt) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"abc");
    InterfacePtr<ITextModel> model = Model(frame);
    for (const char16_t* cell : {u"xy\r", u"uvw\r"}) model->DoAppendThread({WideString(cell), {}, {}}, kInvalidUID);
    // Main text "abc\r" [0, 4), "xy\r" [4, 7), "uvw\r" [7, 11).
    UIDRef inLast, inFirst;
    ASSERT_EQ(Reference(fTopic, frame, {8, 10}, &inLast), kSuccess);
    ASSERT_EQ(Reference(fTopic, frame, {4, 6}, &inFirst), kSuccess);
    const std::string before = Dump();
    RolledBack([&] {
        model->DoRemoveThreads(1, 1);
        EXPECT_EQ(RangeOf(inLast), RangeData(5, 7));
        EXPECT_EQ(RangeOf(inFirst), RangeData(4, 4));
    });
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(RangeOf(inLast), RangeData(8, 10));
}

TEST_F(PageReferencesTest, AReferenceIsOnThePageOfTheFrameThatShowsItsStartAndOnNoneWhenOverset) {
    AddPage(fSpread);
    // Two threaded frames, one on each page; lines of 10 one-em characters.
    const UIDRef first = Frame({20, 20, 140, 44}, std::u16string(30, u'字'));
    const UIDRef second = Frame({620, 20, 740, 44});
    ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(first)},
                                              {fDB, TextFrames::GetTextFrameUID(second)}, 0),
              kSuccess);
    UIDRef onFirst, onSecond, overset;
    ASSERT_EQ(Reference(fTopic, first, {3, 5}, &onFirst), kSuccess);
    ASSERT_EQ(Reference(fTopic, first, {12, 14}, &onSecond), kSuccess);
    ASSERT_EQ(Reference(fTopic, first, {25, 27}, &overset), kSuccess);
    EXPECT_EQ(PageOf(onFirst), 1);
    EXPECT_EQ(PageOf(onSecond), 2);
    EXPECT_EQ(PageOf(overset), 0);
    // Text put before them moves them on: the first reference now starts on page 2.
    ASSERT_EQ(Model(first)->Insert(0, WideString(u"一二三四五六七八")), kSuccess);
    EXPECT_EQ(PageOf(onFirst), 2);
    EXPECT_EQ(PageOf(onSecond), 0);
    // A frame on the pasteboard is on no page.
    const UIDRef aside = Frame({-300, 20, -100, 200}, u"abc");
    UIDRef off;
    ASSERT_EQ(Reference(fTopic, aside, {0, 1}, &off), kSuccess);
    EXPECT_EQ(PageOf(off), 0);
}

TEST_F(PageReferencesTest, AReferenceTakesItsTopicsSettingsAndARangeInsideOneThread) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"ab\rcd");
    InterfacePtr<IPageRefSettings> settings{Instantiate<IPageRefSettings>(fTopic)};
    EXPECT_EQ(settings->GetPageRangeKind(), IPageRefSettings::kCurrentPage);
    settings->SetCharStyle(21);
    settings->SetPageRange(IPageRefSettings::kForNextParagraphs, 5, 3);
    settings->SetPageRange(9, 6, 4);  // no such kind: nothing changes
    UIDRef ref;
    ASSERT_EQ(Reference(fTopic, frame, {3, 5}, &ref), kSuccess);
    InterfacePtr<IPageRefSettings> copied{Instantiate<IPageRefSettings>(ref)};
    EXPECT_EQ(copied->GetCharStyle(), 21u);
    EXPECT_EQ(copied->GetPageRangeKind(), IPageRefSettings::kForNextParagraphs);
    EXPECT_EQ(copied->GetRangeStyle(), 5u);
    EXPECT_EQ(copied->GetRangeCount(), 3);
    InterfacePtr<IPageReference> r{Instantiate<IPageReference>(ref)};
    EXPECT_EQ(r->GetTopic(), fTopic.GetUID());
    EXPECT_EQ(r->GetStory(), Story(frame));
    InterfacePtr<IIndexTopic> topic{Instantiate<IIndexTopic>(fTopic)};
    ASSERT_EQ(topic->GetPageReferenceCount(), 1);
    EXPECT_EQ(topic->GetNthPageReference(0), ref.GetUID());

    // A range that reaches the end mark, runs backwards, starts outside the
    // story, or names no topic or story adds nothing.
    const std::string dump = Dump();
    EXPECT_EQ(Reference(fTopic, frame, {3, 6}), kFailure);
    EXPECT_EQ(Reference(fTopic, frame, {2, 1}), kFailure);
    EXPECT_EQ(Reference(fTopic, frame, {-1, 1}), kFailure);
    EXPECT_EQ(Reference(ListRef(), frame, {0, 1}), kFailure);
    EXPECT_EQ(Dump(), dump);
    // An empty range at a caret is a place too.
    EXPECT_EQ(Reference(fTopic, frame, {5, 5}), kSuccess);
}

// Random edits over many places, against a plain model of the rule; then one
// roll-back to the start puts every place back.
TEST_F(PageReferencesTest, RandomEditsFollowThePlainRuleAndRollBackExactly) {
    const UIDRef frame = Frame({0, 0, 300, 2000}, std::u16string(200, u'a'));
    std::mt19937 random(19);
    std::vector<std::pair<UIDRef, RangeData>> places;
    for (int i = 0; i < 40; ++i) {
        const int32_t start = int32_t(random() % 190), length = int32_t(random() % (i % 5 == 0 ? 60 : 8));
        UIDRef ref;
        ASSERT_EQ(Reference(fTopic, frame, {start, std::min(start + length, 199)}, &ref), kSuccess);
        places.emplace_back(ref, RangeData(start, std::min(start + length, 199)));
    }
    const std::string before = Dump();
    RolledBack([&] {
        for (int step = 0; step < 300; ++step) {
            auto model = Model(frame);
            const int32_t size = model->GetPrimaryStoryThreadSpan() - 1;
            const bool insert = size < 20 || random() % 2 == 0;
            const int32_t at = int32_t(random() % uint32_t(size + (insert ? 1 : 0)));
            const int32_t n = insert ? int32_t(1 + random() % 6) : std::min(int32_t(1 + random() % 12), size - at);
            ASSERT_EQ(insert ? model->Insert(at, WideString(std::u16string(size_t(n), u'b'))) : model->Delete(at, n),
                      kSuccess);
            for (auto& [ref, r] : places) {
                if (insert) {
                    const bool moves = at <= r.start;
                    if (r.end > at || moves) r.end += n;
                    if (moves) r.start += n;
                } else {
                    auto map = [&](int32_t x) { return x < at ? x : x >= at + n ? x - n : at; };
                    r = RangeData(map(r.start), map(r.end));
                }
            }
            if (step % 50 == 49) {
                for (const auto& [ref, r] : places) ASSERT_EQ(RangeOf(ref), r) << "step " << step;
            }
        }
    });
    EXPECT_EQ(Dump(), before);
}

}  // namespace
