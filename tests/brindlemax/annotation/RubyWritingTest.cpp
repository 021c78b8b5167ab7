// Writing ruby in a story and reading it back: the ruby strand, runs and
// readings of runs, and where readings come from.
#include <sstream>
#include "brindlemax/annotation/ruby/RubyReadings.h"
#include "brindlemax/common/text/ListFile.h"

#include "host/commands/detail/CommandFailures.h"
#include "host/render/detail/Scene.h"
#include "host/render/detail/SvgWriter.h"
#include "tests/brindlemax/annotation/RubyFixture.h"

namespace {

// Works on the ruby functions below the scope operations. The nine characters stand at 北 0, 京上海 1
// to 3, the return 4, 中国人 5 to 7 and the closing mark 8; the ranges in the tests are half-open
// over these indexes.
class RubyWriting : public RubyTest {
protected:
    // Two paragraphs; 京上海 of the first carry one group ruby.
    void SetUp() override {
        RubyTest::SetUp();
        NewStory(u"北京上海\r中国人");
        ASSERT_EQ(EnsureRubyStrand(fModel), kSuccess);
        ASSERT_EQ(ApplyGroupRuby(fModel, fCmds, RangeData(1, 4), WideString(u"jīng shàng hǎi")), kSuccess);
    }
};

// The number given to Set is how many commands pass before one fails. With 1 the first
// EnsureRubyStrand can add its strand, and the second succeeds only if it issues no further add
// command.
TEST_F(RubyWriting, AddingTheStrandTwiceProcessesOneCommand) {
    NewStory(u"ab");
    CommandFailures::Set(kAddStrandCmdBoss, 1);  // a second add command would fail
    EXPECT_EQ(EnsureRubyStrand(fModel), kSuccess);
    EXPECT_EQ(EnsureRubyStrand(fModel), kSuccess);
    CommandFailures::Clear();
    EXPECT_EQ(Ruby(), "ab¶");
    EXPECT_NE(EnsureRubyStrand(nullptr), kSuccess);
}

// The two views differ at paragraph ends: Ruby() prints ¶中国人¶ as one run without ruby, while
// SplitRangeByRuby also cuts after the return and gives [4, 5) and [5, 9) for the same text.
TEST_F(RubyWriting, RunsSplitAtRubyAndAfterParagraphEnds) {
    EXPECT_EQ(Ruby(), "北|京上海(jīng shàng hǎi)|¶中国人¶");
    struct Case {
        // [2, 6) begins inside the ruby run, so its first piece is clipped to [2, 4) and still
        // flagged 1. The empty range [3, 3) lies inside the run and gives no piece.
        RangeData range;
        std::vector<std::tuple<int32_t, int32_t, bool16>> pieces;
    } cases[] = {
        {{0, 9}, {{0, 1, 0}, {1, 4, 1}, {4, 5, 0}, {5, 9, 0}}},
        {{2, 6}, {{2, 4, 1}, {4, 5, 0}, {5, 6, 0}}},
        {{5, 9}, {{5, 9, 0}}},
        {{3, 3}, {}},
    };
    for (const Case& c : cases) {
        K2Vector<RangeData> pieces{{7, 8}};  // appended to, never cleared
        K2Vector<bool16> flags{1};
        EXPECT_EQ(SplitRangeByRuby(fModel, c.range, pieces, flags), 0);
        std::vector<std::tuple<int32_t, int32_t, bool16>> got;
        for (size_t i = 1; i < pieces.size(); ++i) got.emplace_back(pieces[i].start, pieces[i].end, flags[i]);
        EXPECT_EQ(got, c.pieces) << c.range.start << ".." << c.range.end;
        EXPECT_EQ(pieces.size(), flags.size());
    }
    // Without the ruby strand nothing is appended.
    UIDRef other = Frame({0, 500, 100, 600}, u"北京");
    K2Vector<RangeData> pieces;
    K2Vector<bool16> flags;
    SplitRangeByRuby(Model(other), RangeData(0, 3), pieces, flags);
    EXPECT_TRUE(pieces.empty());
}

// An index is straddled when the run has characters on both sides of it, that is start < index <
// end. For the run [1, 4) these are 2 and 3; a cut at 1 or 4 falls on the run's edge and divides
// nothing.
TEST_F(RubyWriting, ARunStraddlesOnlyTheIndexesAfterItsStart) {
    const struct {
        int32_t index;
        bool16 found;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        RangeData run;
        WideString text;
        EXPECT_EQ(GetRubyRunAt(fModel, c.index, run, text), c.found) << c.index;
        if (!c.found) continue;
        EXPECT_EQ(std::pair(run.start, run.end), std::pair(1, 4));
        EXPECT_EQ(text.str(), u"jīng shàng hǎi");
    }
    // An empty ruby text is no run to keep.
    ASSERT_EQ(ApplyGroupRuby(fModel, fCmds, RangeData(5, 8), WideString()), kSuccess);
    RangeData run;
    WideString text;
    // 6 is inside the [5, 8) group, so only the empty text can make this false.
    EXPECT_FALSE(GetRubyRunAt(fModel, 6, run, text));
}

TEST_F(RubyWriting, PicturesShowEachRubyOverItsRun) {
    // Collects the text lines in the order VisitSpread hands them over. The checks below rely on
    // that order: a line of the story, its ruby, the next line, its ruby.
    struct Lines : SceneVisitor {
        void Page(const UIDRef&, const std::vector<PMPath>&) override {}
        void Item(const SceneItem& item) override {
            for (const SceneTextLine& l : item.content.lines) lines.push_back(l);
        }
        std::vector<SceneTextLine> lines;
    } seen;
    ASSERT_EQ(ApplyCharRuby(fModel, fCmds, 5, WideString(u"zhōng ")), kSuccess);
    VisitSpread(fSpread, seen);
    std::vector<std::tuple<std::u16string, double, double>> got;
    for (const SceneTextLine& l : seen.lines) got.emplace_back(l.text.str(), l.origin.X(), l.size);
    // Half the text's size, centred over its characters, without trailing blanks.
    const double size = seen.lines.at(0).size, wide = seen.lines.at(1).width;
    // 京上海 starts one character in and is three wide. With a size of 12 and a ruby 30 wide, the
    // ruby starts at 12 + (36 - 30) / 2 = 15. 中 starts its line, so only the centring term is left
    // for its ruby.
    EXPECT_EQ(got, (std::vector<std::tuple<std::u16string, double, double>>{
                       {u"北京上海", 0, size},
                       {u"jīng shàng hǎi", size + (3 * size - wide) / 2, size / 2},
                       {u"中国人", 0, size},
                       {u"zhōng", (size - seen.lines.at(3).width) / 2, size / 2}}));
    EXPECT_LT(seen.lines[1].origin.Y(), seen.lines[0].origin.Y());
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    EXPECT_NE(svg.str().find(WideString(u"jīng shàng hǎi").ToUTF8()), std::string::npos);
    EXPECT_NE(svg.str().find(WideString(u"zhōng").ToUTF8()), std::string::npos);
}

// Neighbouring separators yield no empty part, and the ideographic space U+3000 separates like a
// blank. This differs from the parts kept for a straddling group, where an empty part holds a
// character's place.
TEST(RubyReadingParts, SplitReadingKeepsTheNonEmptyPartsBetweenWhiteSpace) {
    const struct {
        std::u16string reading;
        std::vector<std::u16string> parts;
    } cases[] = {
        {u"  běi  jīng ", {u"běi", u"jīng"}},
        {u"", {}},
        {u" \t ", {}},
        {u"zhōng\u3000guó\rrén", {u"zhōng", u"guó", u"rén"}},
        {u"\U00020000 x", {u"\U00020000", u"x"}},
    };
    for (const auto& c : cases) {
        K2Vector<WideString> parts{WideString(u"kept")};
        SplitReading(WideString(c.reading), parts);
        std::vector<std::u16string> got;
        for (size_t i = 1; i < parts.size(); ++i) got.push_back(parts[i].str());
        EXPECT_EQ(got, c.parts);
        EXPECT_EQ(parts[0].str(), u"kept");
    }
}

TEST_F(RubyWriting, RemovingTheMiddleOfAGroupKeepsItsEndsAndEveryOtherAttribute) {
    fModel->ApplyAttributes(RangeData(0, 9), {{kTextAttrPointSizeBoss, 9.0}}, kInvalidUID, 0);
    // RemoveRuby does not divide the reading. Only the flag of 上 goes off while its string stays,
    // so 京 and 海 become two runs that both show all three syllables. Sharing the parts out between
    // characters is left to RemoveRubyFromSelection.
    ASSERT_EQ(RemoveRuby(fModel, RangeData(2, 3)), 0);
    EXPECT_EQ(Ruby(), "北|京(jīng shàng hǎi)|上|海(jīng shàng hǎi)|¶中国人¶");
    InterfacePtr<ITextScanner> scanner(fModel, IID_ITEXTSCANNER);
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrRubyFlagBoss, 2), TextAttrValue(false));
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrRubyStringBoss, 2), TextAttrValue(WideString(u"jīng shàng hǎi")));
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 2), TextAttrValue(9.0));  // a local size survives
    // Text without ruby: the three commands still run; a failing one fails the removal.
    CommandFailures::Set(kApplyTextAttrCmdBoss, 2);
    // Two of the attribute commands pass and the third fails, which is enough for the result 1.
    EXPECT_EQ(RemoveRuby(fModel, RangeData(5, 7)), 1);
    CommandFailures::Clear();
}

// U+20000 takes two code units, so 中 is at index 2, and ruby applied at 0 has to cover both units
// or the run would cut the character in half.
TEST_F(RubyWriting, PerCharacterRubyCoversWholeCharactersAndTakesEmptyReadings) {
    NewStory(u"\U00020000中");
    ASSERT_EQ(EnsureRubyStrand(fModel), kSuccess);
    EXPECT_EQ(ApplyCharRuby(fModel, fCmds, 0, WideString(u"x")), kSuccess);
    EXPECT_EQ(ApplyCharRuby(fModel, fCmds, 2, WideString()), kSuccess);
    EXPECT_EQ(Ruby(), "\xF0\xA0\x80\x80(x)|中()|¶");
    EXPECT_NE(ApplyCharRuby(fModel, nullptr, 0, WideString(u"x")), kSuccess);
}

// Readings: the user dictionary and the reading table.
class RubyReadings : public RubyTest {};

TEST_F(RubyReadings, DictionaryLinesFillTheCharacterAndWordMaps) {
    RubyUserDictionary dictionary;
    EXPECT_FALSE(dictionary.HasCharacterMap());
    const struct {
        const char16_t* line;
        const char* what;
    } lines[] = {
        {u"中\tzhòng", "a CJK key"},
        {u"中国\tZhōng Guó\textra", "a word key; more items ignored"},
        {u"北京", "no TAB: passed over"},
        {u"上\t", "an empty reading: passed over"},
        {u"\tx", "an empty key"},
        {u"中\tzhōng", "a repeated key: the later wins"},
        {u"a\tA", "a Latin key: listed, never read"},
        {u"\U00020000\tqiū", "a key outside the BMP"},
        {u"！\tgǎn tàn", "a key below U+FFFF: before the one outside the BMP"},
        {u"かな\tka na", "a word in hiragana: not its katakana"},
    };
    K2Vector<WideString> text;
    for (const auto& l : lines) text.emplace_back(l.line);
    dictionary.AddLines(text);
    // Characters come before words, both by code point. U+FF01 stands before U+20000, though in
    // UTF-16 units the surrogate 0xD840 would sort before 0xFF01. Among the words かな (U+304B)
    // comes before 中国 (U+4E2D).
    EXPECT_EQ(dictionary.ListText().str(),
              u"a\tA\r中\tzhōng\r！\tgǎn tàn\r\U00020000\tqiū\rかな\tka na\r中国\tZhōng Guó\r");
    EXPECT_EQ(dictionary.GetCharReading(fData, U'中', 0).str(), u"zhōng");
    // 国 is only part of a word key, so its reading comes from the table. The last argument picks
    // the form: 0 gives small letters, 1 a leading capital, 2 capitals and 3 bopomofo, while 7
    // gives nothing.
    EXPECT_EQ(dictionary.GetCharReading(fData, U'国', 3).str(), u"ㄍㄨㄛˊ");
    EXPECT_EQ(dictionary.GetCharReading(fData, U'国', 7).str(), u"");
    EXPECT_EQ(dictionary.GetCharReading(fData, U'\U00020000', 0).str(), u"qiū");
    NewStory(u"中国a人カナかな");
    EXPECT_EQ(dictionary.GetWordReading(fModel, RangeData(0, 2)).str(), u"Zhōng Guó");
    EXPECT_EQ(dictionary.GetWordReading(fModel, RangeData(1, 3)).str(), u"");
    EXPECT_EQ(dictionary.GetWordReading(fModel, RangeData(4, 6)).str(),
              u"");  // the words are matched kana alike, read exactly
    EXPECT_EQ(dictionary.GetWordReading(fModel, RangeData(6, 8)).str(), u"ka na");
    // The Latin entry is never used: "a" stands for itself when kept, else nothing.
    EXPECT_EQ(dictionary.GetCharReadingAt(fModel, 2, 0, fData, 1, 0, 0).str(), u"a");
    EXPECT_EQ(dictionary.GetCharReadingAt(fModel, 2, 0, fData, 0, 1, 1).str(), u"");
    EXPECT_EQ(dictionary.GetCharReadingAt(fModel, 3, 2, fData, 0, 0, 0).str(), u"RÉN");
}

// A blank stands between the places of neighbouring characters, so the five characters of [0, 5)
// give four blanks in all the cases, whatever is kept. The end mark comes last and adds no text. A
// range of one character has no blank.
TEST_F(RubyReadings, KeepOptionsDecideWhatOtherCharactersGiveAGroup) {
    NewStory(u"中1a，");
    RubyUserDictionary dictionary;
    const struct {
        bool16 letters, numbers, punctuation;
        std::u16string reading;
    } cases[] = {
        {0, 0, 0, u"zhōng    "},
        {1, 0, 0, u"zhōng  a  "},
        {1, 1, 0, u"zhōng 1 a  "},
        {1, 1, 1, u"zhōng 1 a ， "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            dictionary.GetGroupReading(fModel, RangeData(0, 5), 0, fData, c.letters, c.numbers, c.punctuation).str(),
            c.reading);
    EXPECT_EQ(dictionary.GetGroupReading(fModel, RangeData(0, 1), 1, fData, 0, 0, 0).str(), u"Zhōng");
}

TEST_F(RubyReadings, WordsAreFoundLiterallyInDescendingOrderOnlyWithAWordMap) {
    NewStory(u"中国人a.b axb 中国");
    RubyUserDictionary dictionary;
    K2Vector<RangeData> matches;
    dictionary.FindDictionaryWords(fModel, RangeData(0, 13), matches, kInvalidUIDRef, kInvalidUIDRef);
    EXPECT_TRUE(matches.empty());
    dictionary.AddLines({WideString(u"中国\tzhōng guó"), WideString(u"国人\tguó rén"), WideString(u"a.b\ta b")});
    // 国人 (U+56FD) sorts above 中国 (U+4E2D), and a.b comes last; the hits of one word are in text
    // order. [1, 3) and [0, 2) overlap and are both returned, so whoever applies them in this
    // order lets 中国 win 国.
    dictionary.FindDictionaryWords(fModel, RangeData(0, 13), matches, kInvalidUIDRef, kInvalidUIDRef);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const RangeData& m : matches) got.emplace_back(m.start, m.end);
    // 国人, then 中国 twice, then a.b (not axb).
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {0, 2}, {11, 13}, {3, 6}}));
}

}  // namespace
