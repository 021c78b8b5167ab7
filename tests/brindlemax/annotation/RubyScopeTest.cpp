// Per-character ruby, group ruby and removal over a story, a selection and
// the document, with and without a style filter; the straddling cases.
#include "brindlemax/annotation/ruby/RubyScopeOperations.h"
#include "host/text/ITextStyles.h"
#include "tests/brindlemax/annotation/RubyFixture.h"

namespace {

class RubyScope : public RubyTest {
protected:
    RubyOptions Options(bool paragraphFilter = false) {
        RubyOptions o;
        o.data = fData;
        if (paragraphFilter) o.paraFilter = UIDRef(fDB, fSecondParagraph);
        return o;
    }
    // 北京上海¶中国人¶, the second paragraph in a style of its own.
    void TwoParagraphs() {
        NewStory(u"北京上海\r中国人");
        if (fSecondParagraph == kInvalidUID)
            fSecondParagraph = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Second"));
        ASSERT_EQ(fModel->ApplyAttributes(RangeData(5, 9), {}, fSecondParagraph, 1), kSuccess);
        ASSERT_EQ(EnsureRubyStrand(fModel), kSuccess);
    }
    void Group(int32_t start, int32_t end, const char16_t* reading) {
        ASSERT_EQ(ApplyGroupRuby(fModel, fCmds, RangeData(start, end), WideString(reading)), kSuccess);
    }
    RubyUserDictionary fDictionary;
    UID fSecondParagraph = kInvalidUID;
};

TEST_F(RubyScope, EachKindScopeAndFilterGivesItsRuns) {
    enum Kind { kMono, kGroup };
    const struct {
        Kind kind;
        bool selection, filter;
        const char* expected;
    } cases[] = {
        {kMono, false, false, "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(zhōng)|国(guó)|人(rén)|¶()"},
        // Ruby outside the filtered pieces stays.
        {kMono, false, true, "北京上海(old)|¶|中(zhōng)|国(guó)|人(rén)|¶"},
        // The selection [1, 6) starts inside the old group: per character, 北
        // is left as it was, with the group's whole reading.
        {kMono, true, false, "北(old)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(zhōng)|国人¶"},
        // Ruby inside the selection but outside the filtered pieces is removed.
        {kMono, true, true, "北(old)|京上海¶|中(zhōng)|国人¶"},
        {kGroup, false, false, "北京上海¶(běi jīng shàng hǎi )|中国人¶(zhōng guó rén )"},
        // Filters act on dictionary words only.
        {kGroup, false, true, "北京上海¶(běi jīng shàng hǎi )|中国人¶(zhōng guó rén )"},
        {kGroup, true, false, "北(old )|京上海¶(jīng shàng hǎi )|中(zhōng)|国人¶"},
        {kGroup, true, true, "北(old )|京上海¶(jīng shàng hǎi )|中(zhōng)|国人¶"},
    };
    for (const auto& c : cases) {
        TwoParagraphs();
        Group(0, 4, u"old");
        const RubyOptions o = Options(c.filter);
        const RangeData selection(1, 6);
        int32_t result = 0;
        if (c.kind == kMono)
            result = c.selection ? AddMonoRubyToSelection(fDictionary, fModel, selection, o)
                                 : AddMonoRubyToStory(fDictionary, fModel, o);
        else
            result = c.selection ? AddGroupRubyToSelection(fDictionary, fModel, selection, o)
                                 : AddGroupRubyToStory(fDictionary, fModel, o);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Ruby(), c.expected) << (c.kind == kMono ? "mono" : "group") << c.selection << c.filter;
    }
}

TEST_F(RubyScope, OutsideCharactersOfStraddlingRunsKeepTheirOwnParts) {
    const struct {
        const char* what;
        const char16_t* reading;
        std::function<int32_t()> run;
        const char* expected;
    } cases[] = {
        {"removal inside one group", u"p0 p1 p2 p3",
         [this] { return RemoveRubyFromSelection(fModel, RangeData(1, 2)); }, "北(p0 )|京|上海(p2 p3 )|¶中国人¶"},
        {"group add inside one group", u"p0 p1 p2 p3",
         [this] { return AddGroupRubyToSelection(fDictionary, fModel, RangeData(1, 2), Options()); },
         "北(p0 )|京(jīng)|上海(p2 p3 )|¶中国人¶"},
        {"per-character add inside one group leaves the outside characters as they were", u"p0 p1 p2 p3",
         [this] { return AddMonoRubyToSelection(fDictionary, fModel, RangeData(1, 3), Options()); },
         "北(p0 p1 p2 p3)|京(jīng)|上(shàng)|海(p0 p1 p2 p3)|¶中国人¶"},
        {"removal from the group's middle to past it", u"p0 p1 p2 p3",
         [this] { return RemoveRubyFromSelection(fModel, RangeData(2, 7)); }, "北京(p0 p1 )|上海¶中国人¶"},
        // As the keep step writes them: each part followed by its blank, an
        // empty one holding its place.
        {"blank-separated parts with an empty one", u"p0  p2 p3",
         [this] { return RemoveRubyFromSelection(fModel, RangeData(2, 7)); }, "北京(p0  )|上海¶中国人¶"},
    };
    for (const auto& c : cases) {
        TwoParagraphs();
        Group(0, 4, c.reading);
        EXPECT_EQ(c.run(), 0) << c.what;
        EXPECT_EQ(Ruby(), c.expected) << c.what;
    }
}

TEST_F(RubyScope, GroupRubyWrittenByTheToolCanBeEditedAgain) {
    // A story group add, then a group add from inside it to its paragraph's end.
    NewStory(u"北京\r中国");
    RubyOptions o = Options();
    ASSERT_EQ(AddGroupRubyToStory(fDictionary, fModel, o), 0);
    EXPECT_EQ(Ruby(), "北京¶(běi jīng )|中国¶(zhōng guó )");
    ASSERT_EQ(AddGroupRubyToSelection(fDictionary, fModel, RangeData(1, 3), o), 0);
    EXPECT_EQ(Ruby(), "北(běi )|京¶(jīng )|中国¶(zhōng guó )");
    EXPECT_TRUE(AlertLog::Alerts().empty());

    // Punctuation left out still holds its place.
    NewStory(u"你好，世界");
    ASSERT_EQ(AddGroupRubyToStory(fDictionary, fModel, o), 0);
    EXPECT_EQ(Ruby(), "你好，世界¶(nǐ hǎo  shì jiè )");
    ASSERT_EQ(AddGroupRubyToSelection(fDictionary, fModel, RangeData(3, 6), o), 0);
    EXPECT_EQ(Ruby(), "你好，(nǐ hǎo  )|世界¶(shì jiè )");
}

TEST_F(RubyScope, ATooShortReadingStopsWithWrongSizeAndChangesNothingHere) {
    // The run over [0, 4) straddles the selection; at its start the characters
    // before the selection need their parts, at its end every character of
    // the run needs one that is not empty.
    const struct {
        const char* what;
        const char16_t* reading;
        RangeData selection;
        bool group;  // else removal
        bool refused;
    } cases[] = {
        {"two characters before, one part", u"p0", RangeData(2, 6), true, true},
        {"two characters before, two parts", u"p0 p1", RangeData(2, 6), true, false},
        {"four characters, three parts", u"p0 p1 p2", RangeData(0, 2), false, true},
        {"four characters, four parts", u"p0 p1 p2 p3", RangeData(0, 2), false, false},
        {"four characters, an empty part among four", u"p0  p2 p3 ", RangeData(0, 2), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoParagraphs();
        Group(0, 4, c.reading);
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t result = c.group ? AddGroupRubyToSelection(fDictionary, fModel, c.selection, Options())
                                       : RemoveRubyFromSelection(fModel, c.selection);
        EXPECT_EQ(result, c.refused ? 1 : 0);
        EXPECT_EQ(Messages(), c.refused ? std::vector<std::string>{"WRONG size"} : std::vector<std::string>{});
        if (c.refused) {
            EXPECT_EQ(Dump(), before);
        }
    }
}

TEST_F(RubyScope, ASelectionEndingInsideAParagraphsGroupIsRefused) {
    // The tool's group over a paragraph gives its end mark no part of its own.
    RubyOptions o = Options();
    const std::function<int32_t()> operations[] = {
        [&] { return AddGroupRubyToSelection(fDictionary, fModel, RangeData(1, 2), o); },
        [&] { return RemoveRubyFromSelection(fModel, RangeData(0, 1)); },
    };
    for (const auto& operation : operations) {
        NewStory(u"北京\r中国");
        ASSERT_EQ(AddGroupRubyToStory(fDictionary, fModel, o), 0);
        AlertLog::Clear();
        EXPECT_EQ(operation(), 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{"WRONG size"});
    }
}

TEST_F(RubyScope, DictionaryWordsComeFirstAndOverlapsGoToTheLaterMatch) {
    fDictionary.AddLines({WideString(u"中国\tZHONG GUO"), WideString(u"国人\tGUO REN"), WideString(u"上海\tSHANG")});
    TwoParagraphs();
    // Per character: each word of as many parts as characters gives them their parts, and
    // 中国, applied after 国人, wins 国;
    // 上海 has one part too few: the table's readings.
    ASSERT_EQ(AddMonoRubyToStory(fDictionary, fModel, Options()), 0);
    EXPECT_EQ(Ruby(), "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(ZHONG)|国(GUO)|人(REN)|¶()");
    // Groups: whole readings, whatever their parts; 人 loses the 国人 group and reads itself.
    ASSERT_EQ(AddGroupRubyToStory(fDictionary, fModel, Options()), 0);
    EXPECT_EQ(Ruby(), "北京(běi jīng)|上海(SHANG)|¶()|中国(ZHONG GUO)|人¶(rén )");
}

TEST_F(RubyScope, CharactersOutsideTheBasicPlaneAreOneCharacter) {
    NewStory(u"\U00020000中");
    RubyOptions o = Options();
    o.keepLetters = 1;
    ASSERT_EQ(AddMonoRubyToStory(fDictionary, fModel, o), 0);
    EXPECT_EQ(Ruby(), "\xF0\xA0\x80\x80(\xF0\xA0\x80\x80)|中(zhōng)|¶()");
}

TEST_F(RubyScope, DocumentOperationsWalkEveryStory) {
    TwoParagraphs();
    UIDRef other = Frame({0, 500, 100, 600}, u"人");
    ASSERT_EQ(AddMonoRubyToDocument(fDictionary, Options()), 0);
    EXPECT_EQ(Ruby(Model(other)), "人(rén)|¶()");
    ASSERT_EQ(AddGroupRubyToDocument(fDictionary, Options()), 0);
    EXPECT_EQ(Ruby(Model(other)), "人¶(rén )");
    ASSERT_EQ(RemoveRubyFromDocument(), 0);
    EXPECT_EQ(Ruby(Model(other)), "人¶");
    EXPECT_EQ(Ruby(), "北京上海¶中国人¶");
    // A cancelled bar fails the operation.
    ProgressBars::CancelAt(PMString("removeRuby"), 1);
    EXPECT_EQ(RemoveRubyFromDocument(), 1);
}

}  // namespace
