// The plug-in's text spans, style collectors and literal find over stories.
#include <functional>

#include "brindlemax/common/text/TextRanges.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/find/IFindChangeOptions.h"
#include "tests/support/TextFixture.h"

namespace {

// Holds one story of four paragraphs, with character style C and paragraph styles P and Q laid
// over it so that runs start inside a paragraph, cross an end mark and touch each other. The
// collector test reads it without changing it; ranges are half open, so {2, 6} means characters 2
// to 5.
class TextRanges : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // 0 a a B B c c \r | 7 B B d d \r | 12 \r | 13 B B \r(end mark, 15)
        fFrame = Frame({0, 0, 300, 300}, u"aaBBcc\rBBdd\r\rBB");
        fModel = Model(fFrame);
        C = fDB->NewUID(kTextStyleBoss);
        P = fDB->NewUID(kTextStyleBoss);
        Q = fDB->NewUID(kTextStyleBoss);
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        InterfacePtr<IAttributeStrand> paras(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // C on BB of the first paragraph, then on "cc\rBB" with a local size of its own: two strand
        // runs of one style, the second over the first paragraph's end mark; C again on the last BB.
        chars->ApplyAttributes(2, 7, {}, C);
        // The invalid style leaves C in force on 4 to 8, while the local size splits the strand
        // run at 4. The collectors must still give {2, 6} as one piece, since they go by style and
        // not by run.
        chars->ApplyAttributes(4, 5, {{kTextAttrPointSizeBoss, 9.0}}, kInvalidUID);
        chars->ApplyAttributes(13, 2, {}, C);
        paras->ApplyAttributes(0, 16, {}, P);
        // Has to follow P over the whole story, as it replaces P on 7 to 11, the second paragraph
        // with its end mark. The empty third paragraph and the last one keep P.
        paras->ApplyAttributes(7, 5, {}, Q);
    }
    UIDRef fFrame;
    InterfacePtr<ITextModel> fModel;
    UID C = 0, P = 0, Q = 0;
};

using Collector = std::function<void(const ITextModel*, const RangeData&, UID c, UID p, K2Vector<RangeData>&)>;

struct Case {
    const char* what;
    Collector collect;
    RangeData range;
    int style;  // 0 C, 1 P, 2 Q, 3 none; the combined collectors take C with P (or Q when 2)
    K2Vector<RangeData> prior, expected;
};

// These wrappers bring collectors with different parameters to one signature, dropping the
// arguments a function does not take, so that a single table can drive them.
const Collector kChar = [](auto m, auto& r, UID c, UID, auto& l) { FindCharStyleRanges(m, r, c, l); };
const Collector kStoryChar = [](auto m, auto&, UID c, UID, auto& l) { FindStoryCharStyleRanges(m, c, l); };
const Collector kPara = [](auto m, auto& r, UID, UID p, auto& l) { FindParaStyleRanges(m, r, p, l); };
const Collector kStoryPara = [](auto m, auto&, UID, UID p, auto& l) { FindStoryParaStyleRanges(m, p, l); };
const Collector kBoth = [](auto m, auto& r, UID c, UID p, auto& l) { FindStyleRanges(m, r, c, p, l); };
const Collector kStoryBoth = [](auto m, auto&, UID c, UID p, auto& l) { FindStoryStyleRanges(m, c, p, l); };

TEST_F(TextRanges, CollectorsCutTheStoryIntoStyledPiecesWithoutEndMarks) {
    // C lies on 2 to 8, 13 and 14, and end marks are at 6, 11, 12 and 15. Over {0, 16} the mark at
    // 6 cuts the first stretch into {2, 6} and {7, 9}. Characters without a style are 0, 1, 9 and
    // 10, hence {0, 2} and {9, 11}. A character piece may join the last range of the list, {0, 3}
    // and {3, 6} becoming {0, 6}; a paragraph piece starts a new range.
    const Case cases[] = {
        {"a run over an end mark, adjacent runs merging", kChar, {0, 16}, 0, {}, {{2, 6}, {7, 9}, {13, 15}}},
        {"the story", kStoryChar, {}, 0, {}, {{2, 6}, {7, 9}, {13, 15}}},
        {"a start inside a run, a cut at the range end", kChar, {3, 8}, 0, {}, {{3, 6}, {7, 8}}},
        {"characters without a style", kStoryChar, {}, 3, {}, {{0, 2}, {9, 11}}},
        {"a prior range ending where the first piece starts is extended",
         kChar,
         {3, 16},
         0,
         {{0, 3}},
         {{0, 6}, {7, 9}, {13, 15}}},
        {"a prior range elsewhere is kept", kChar, {8, 9}, 0, {{0, 1}}, {{0, 1}, {8, 9}}},
        {"paragraph pieces are appended, not extended", kPara, {3, 16}, 1, {{0, 3}}, {{0, 3}, {3, 6}, {13, 15}}},
        {"paragraphs cut at both ends, the empty one left out", kPara, {3, 14}, 1, {}, {{3, 6}, {13, 14}}},
        {"story paragraphs", kStoryPara, {}, 1, {}, {{0, 6}, {13, 15}}},
        {"story paragraphs of the other style", kStoryPara, {}, 2, {}, {{7, 11}}},
        {"both styles", kBoth, {0, 16}, 1, {}, {{2, 6}, {13, 15}}},
        {"both styles in a range", kBoth, {5, 14}, 1, {}, {{5, 6}, {13, 14}}},
        {"both styles over the story", kStoryBoth, {}, 2, {}, {{7, 9}}},
        {"an empty range", kChar, {5, 5}, 0, {}, {}},
        {"a reversed range", kPara, {8, 3}, 1, {}, {}},
        {"a range of an end mark only", kChar, {6, 7}, 0, {}, {}},
        {"a range past the story's end", kChar, {14, 40}, 0, {}, {{14, 15}}},
    };
    for (const Case& c : cases) {
        K2Vector<RangeData> list = c.prior;
        const UID charStyle = c.style == 3 ? kInvalidUID : C;
        const UID paraStyle = c.style == 2 ? Q : P;
        c.collect(fModel, c.range, charStyle, paraStyle, list);
        EXPECT_EQ(list, c.expected) << c.what;
    }
    // A paragraph style that no paragraph of the range has gives nothing, whatever the character style.
    K2Vector<RangeData> none;
    FindStyleRanges(fModel, {0, 16}, C, fDB->NewUID(kTextStyleBoss), none);
    FindStyleRanges(nullptr, {0, 16}, C, P, none);
    EXPECT_TRUE(none.empty());
}

// A story whose scanner answers paragraphs of no length from index 7 on, as a
// damaged story might: the walks stop there instead of running on.
constexpr ClassID kDamagedStoryBoss = 0x7E8100;
constexpr ImplementationID kDamagedScannerImpl = 0x7E8100;

// Passes paragraph questions on to the model of the same object and falsifies only the length,
// from index 7 on. A walk that adds the length to reach the next paragraph would stay at 7 for
// good, which is what the test using it rules out.
class DamagedScanner : public CPMUnknown<ITextScanner> {
public:
    using InterfaceType = ITextScanner;
    using CPMUnknown::CPMUnknown;
    int32_t GetParagraphStart(int32_t index, int32_t* length) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        const int32_t start = model->GetParagraphStart(index, length);
        if (length && index >= 7) *length = 0;
        return start;
    }
    std::optional<TextAttrValue> GetAttributeAt(ClassID, int32_t) const override { return std::nullopt; }
    std::optional<TextAttrValue> GetAttributeValue(ClassID, const RangeData&, bool16*) const override {
        return std::nullopt;
    }
    IDrawingStyle* QueryDrawingStyleAt(int32_t) const override { return nullptr; }
};

TEST_F(TextRanges, WalksStopAtAParagraphOfNoLength) {
    // The class defined below takes everything from kTextStoryBoss except the scanner, so text and
    // strands behave as in an ordinary story and only the paragraph lengths are wrong.
    ASSERT_TRUE(
        fHost.Model().RegisterFactory({0x7E8100, kDamagedScannerImpl, ImplementationFactory<DamagedScanner>::Create,
                                       ImplementationFactory<DamagedScanner>::Destroy,
                                       ImplementationFactory<DamagedScanner>::Size, nullptr, nullptr, nullptr}));
    ASSERT_TRUE(fHost.Model().DefineClass(
        {kDamagedStoryBoss, "damaged story", {{IID_ITEXTSCANNER, kDamagedScannerImpl}}, kTextStoryBoss}));
    InterfacePtr<ITextModel> damaged{Instantiate<ITextModel>({fDB, fDB->NewUID(kDamagedStoryBoss)})};
    damaged->InitEmpty();
    damaged->DoInsert(0, TextScrap{WideString(u"aaBBcc\rBBdd\r\rBB"), {}, {}});
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(damaged->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // C covers 2 to 14. With true lengths the pieces would be {2, 6}, {7, 11} and {13, 15}; the
    // walk ends at the second paragraph, so only the first is found. The second collector appends
    // to the same list, which is why {0, 6} comes after {2, 6}.
    chars->ApplyAttributes(2, 13, {}, C);
    K2Vector<RangeData> list;
    FindStoryCharStyleRanges(damaged, C, list);
    FindStoryParaStyleRanges(damaged, kInvalidUID, list);
    EXPECT_EQ(list, (K2Vector<RangeData>{{2, 6}, {0, 6}}));
}

TEST_F(TextRanges, SpansJoinASurrogatePairOnce) {
    UIDRef frame = Frame({0, 400, 300, 500}, u"a\U00020000b");  // a, the pair at 1-2, b, end mark at 4
    InterfacePtr<ITextModel> m = Model(frame);
    struct Span {
        int32_t start, count;
        std::u16string text;
    };
    // A span starting on the first half of the pair takes the whole pair even when its count is 1;
    // one starting on the second half gives that half alone. Positions outside the story drop out:
    // {-1, 2} covers -1 and 0 and yields a, and {3, 10} ends with the mark at 4.
    const Span spans[] = {{0, 4, u"a\U00020000b"}, {1, 2, u"\U00020000"}, {1, 1, u"\U00020000"}, {2, 1, u"\xDC00"},
                          {3, 10, u"b\r"},         {-1, 2, u"a"},         {0, 0, u""},           {50, 2, u""}};
    for (const Span& s : spans) EXPECT_EQ(GetTextSpan(m, s.start, s.count).str(), s.text) << s.start << "+" << s.count;
    EXPECT_EQ(GetRangeText(m, {1, 3}).str(), u"\U00020000");
    EXPECT_EQ(GetRangeText(m, {2, 2}).str(), u"");
    EXPECT_EQ(GetTextSpan(nullptr, 0, 3).str(), u"");
}

// Holds a story with look-alikes of a.b: a letter in place of the dot, capitals, a letter in
// front, and one copy in a character style. Each tells whether one of the search's settings is
// obeyed.
class TextFind : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // 0 a.b | 4 axb | 8 A.B | 12 xa.b | 17 a.b(styled) \r
        fFrame = Frame({0, 0, 300, 300}, u"a.b axb A.B xa.b a.b");
        fModel = Model(fFrame);
        fStyle = fDB->NewUID(kTextStyleBoss);
        InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)))
            ->ApplyAttributes(17, 3, {}, fStyle);
        fOptions = InterfacePtr<IFindChangeOptions>(fHost.GetSession(), IID_IFINDCHANGEOPTIONS);
    }
    // The dictionary's flags, with whole word and case as given.
    int32_t Find(const std::u16string& text, RangeData range, K2Vector<RangeData>& out, bool16 wholeWord = 0,
                 bool16 caseSensitive = 1, UID charStyle = kInvalidUID) {
        // Whole word and case are the seventh and eighth of the numbers after the two references.
        // A charStyle of 0 passes no style, so the search takes text of any style.
        return TextFindAllInRange(out, WideString(text), fModel, range, kInvalidUIDRef,
                                  charStyle ? UIDRef(fDB, charStyle) : kInvalidUIDRef, 0, 1, 1, 1, 1, 0, wholeWord,
                                  caseSensitive, 0, 1);
    }
    UIDRef fFrame;
    InterfacePtr<ITextModel> fModel;
    UID fStyle = 0;
    InterfacePtr<IFindChangeOptions> fOptions;
};

TEST_F(TextFind, TheDictionarysFlagsGiveALiteralCaseSensitiveSearch) {
    K2Vector<RangeData> matches{{40, 41}};
    EXPECT_EQ(Find(u"a.b", {0, 20}, matches), 0);
    // The range already in the list stays in front. xa.b counts from its a at 13, since whole word
    // is off.
    EXPECT_EQ(matches, (K2Vector<RangeData>{{40, 41}, {0, 3}, {13, 16}, {17, 20}}));  // not axb, not A.B
    EXPECT_EQ(fOptions->GetSettings(0), FindChangeSettings{});
    EXPECT_EQ(fOptions->GetSearchMode(), 0);

    // {1, 16} starts past the first a.b at 0 and ends exactly where the one at 13 ends, so that
    // one still fits. With whole word on, the match at 13 falls away because x stands before it.
    const struct {
        const char* what;
        RangeData range;
        bool16 wholeWord, caseSensitive;
        UID style;
        K2Vector<RangeData> expected;
    } cases[] = {
        {"cut by the range", {1, 16}, 0, 1, 0, {{13, 16}}},
        {"case-insensitive with flag 8 off", {0, 12}, 0, 0, 0, {{0, 3}, {8, 11}}},
        {"whole words with flag 7 on", {0, 20}, 1, 1, 0, {{0, 3}, {17, 20}}},
        {"in the character style only", {0, 20}, 0, 1, fStyle, {{17, 20}}},
    };
    for (const auto& c : cases) {
        K2Vector<RangeData> found;
        EXPECT_EQ(Find(u"a.b", c.range, found, c.wholeWord, c.caseSensitive, c.style), 0) << c.what;
        EXPECT_EQ(found, c.expected) << c.what;
    }
    K2Vector<RangeData> none;
    EXPECT_EQ(Find(u"zz", {0, 20}, none), 0);
    EXPECT_TRUE(none.empty());
    // An empty find text is a search that cannot run: 1, the options left as set.
    EXPECT_EQ(Find(u"", {0, 20}, none), 1);
    EXPECT_EQ(fOptions->GetSettings(0).caseSensitive, 1);
}

}  // namespace
