// The find engine alone: what a pattern finds in a UTF-16 text within a range.
#include <gtest/gtest.h>

#include "host/find/detail/FindEngine.h"

namespace {

using findengine::Finder;
using findengine::Match;
using findengine::MatchOptions;
using findengine::Outcome;

// One row of the table. Offsets count UTF-16 units and a match's end is the offset just after it,
// so "abc" at the start is {0, 3}. Rows that leave out from and end search the whole text.
struct Case {
    const char* name;
    std::u16string text, find;
    MatchOptions options;
    std::vector<std::pair<int32_t, int32_t>> matches;
    int32_t from = 0, end = -1;  // -1: the text's end
};

MatchOptions Grep() {
    MatchOptions o;
    o.grep = true;
    return o;
}
// Kana and width are sensitive unless a row passes false, while case is insensitive unless it
// passes true. Called with no arguments, it therefore ignores case only.
MatchOptions Text(bool caseSensitive = false, bool wholeWord = false, bool kana = true, bool width = true) {
    MatchOptions o;
    o.caseSensitive = caseSensitive;
    o.wholeWord = wholeWord;
    o.kanaSensitive = kana;
    o.widthSensitive = width;
    return o;
}

class FindEngineCases : public ::testing::TestWithParam<Case> {};

// Searches each row twice, once with FindAll and once step by step, so the two ways through the
// engine cannot drift apart.
TEST_P(FindEngineCases, FindsLeftmostNonOverlappingMatchesInsideTheRange) {
    const Case& c = GetParam();
    std::string error;
    std::unique_ptr<Finder> finder = Finder::Make(c.find, c.options, error);
    ASSERT_TRUE(finder) << error;
    std::vector<std::pair<int32_t, int32_t>> all;
    const int32_t end = c.end < 0 ? int32_t(c.text.size()) : c.end;
    // The outcome is only required not to be an error, since rows that expect no match at all go
    // through here as well.
    EXPECT_NE(finder->FindAll(
                  c.text, c.from, end, {},
                  [&](const Match& m) {
                      all.push_back({m.start, m.end});
                  },
                  error),
              Outcome::kError);
    EXPECT_EQ(all, c.matches);
    // Stepping with FindNext from each match's end gives the same matches.
    std::vector<std::pair<int32_t, int32_t>> stepped;
    Match m;
    // An empty match leaves the position where it was, so emptyAt tells FindNext that the one at
    // this place has been taken. With x* in "ab" the steps give {0, 0}, {1, 1} and {2, 2}, then no
    // match. Without it the loop would find {0, 0} for ever. A match with text sets it back to -1.
    for (int32_t at = c.from, emptyAt = -1;
         finder->FindNext(c.text, at, end, {}, m, error, emptyAt) == Outcome::kMatch;) {
        stepped.push_back({m.start, m.end});
        at = m.end;
        emptyAt = m.start == m.end ? m.end : -1;
    }
    EXPECT_EQ(stepped, c.matches);
}

// Each row's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. A character beyond the BMP counts as two units: in "x𠀀y𠀀" the matches are
// {1, 3} and {4, 6}. In the row with range 2 to 9, the first and last "abc" are cut by the bounds
// and only {4, 7} is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindEngineCases,
    ::testing::Values(
        Case{"LiteralIsLiteral", u"a.b a+b", u"a+b", Text(), {{4, 7}}},
        Case{"CaseInsensitiveByDefault", u"Word word WORD", u"word", Text(), {{0, 4}, {5, 9}, {10, 14}}},
        Case{"CaseSensitive", u"Word word WORD", u"word", Text(true), {{5, 9}}},
        Case{"WholeWord", u"cat concat cats cat", u"cat", Text(false, true), {{0, 3}, {16, 19}}},
        Case{"NotOverlapping", u"aaaa", u"aa", Text(), {{0, 2}, {2, 4}}},
        Case{"KanaInsensitive", u"かな カナ", u"かな", Text(false, false, false), {{0, 2}, {3, 5}}},
        Case{"KanaSensitive", u"かな カナ", u"かな", Text(), {{0, 2}}},
        // The pairs run from ぁ/ァ to ゖ/ヶ, and not one character past either end.
        Case{"KanaPairsAtTheEnds", u"ぁゖ ァヶ", u"ァヶ", Text(false, false, false), {{0, 2}, {3, 5}}},
        Case{"KanaPairsAtTheEndsFromHiragana", u"ぁゖ ァヶ", u"ぁゖ", Text(false, false, false), {{0, 2}, {3, 5}}},
        Case{
            "NoKanaPairBeforeTheStart", u"\u3040 \u3097 \u30A0 \u30F7", u"\u30A0", Text(false, false, false), {{4, 5}}},
        Case{"NoKanaPairPastTheEnd", u"\u3040 \u3097 \u30A0 \u30F7", u"\u30F7", Text(false, false, false), {{6, 7}}},
        Case{"NoKanaPairBeforeTheStartFromHiragana",
             u"\u3040 \u3097 \u30A0 \u30F7",
             u"\u3040",
             Text(false, false, false),
             {{0, 1}}},
        Case{"NoKanaPairPastTheEndFromHiragana",
             u"\u3040 \u3097 \u30A0 \u30F7",
             u"\u3097",
             Text(false, false, false),
             {{2, 3}}},
        Case{"WidthInsensitive", u"ＡＢ ab", u"ab", Text(false, false, true, false), {{0, 2}, {3, 5}}},
        Case{"SupplementaryLiteral", u"x\U00020000y\U00020000", u"\U00020000", Text(), {{1, 3}, {4, 6}}},
        Case{"OnlyInsideTheRange", u"abc abc abc", u"abc", Text(), {{4, 7}}, 2, 9},
        Case{"DotStopsAtParagraphEnd", u"ab\rcd", u"b.", Grep(), {}},
        Case{"DotStopsAtForcedBreak", u"ab\ncd", u"b.c", Grep(), {}},
        Case{"DotMatchesOther", u"ab\tcd", u"b.c", Grep(), {{1, 4}}},
        Case{"CaretAtParagraphStarts", u"x1\rx2\nx3", u"^x\\d", Grep(), {{0, 2}, {3, 5}, {6, 8}}},
        Case{"DollarAtParagraphEnds", u"a1\ra2", u"a\\d$", Grep(), {{0, 2}, {3, 5}}},
        // The range starts inside a paragraph: ^ does not match at the range start.
        Case{"CaretSeesBeforeTheRange", u"xxab\rab", u"^ab", Grep(), {{5, 7}}, 2},
        Case{"UnicodeProperty", u"ab中文c字", u"\\p{Han}+", Grep(), {{2, 4}, {5, 6}}},
        Case{"GrepCaseFlagInPattern", u"Ab ab", u"(?i)ab", Grep(), {{0, 2}, {3, 5}}},
        Case{"EmptyMatchesEachOnce", u"ab", u"x*", Grep(), {{0, 0}, {1, 1}, {2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindEngine, AcceptorRefusesAndTheSearchGoesOnInsideTheRefusedText) {
    std::string error;
    auto finder = Finder::Make(u"aa", Text(), error);
    std::vector<int32_t> starts;
    // The acceptor refuses the match at 0 to 2. The search then tries again from 1, not from the
    // refused match's end at 2, and so finds 1 to 3.
    finder->FindAll(
        u"aaa", 0, 3, [](int32_t s, int32_t) { return s != 0; }, [&](const Match& m) { starts.push_back(m.start); },
        error);
    EXPECT_EQ(starts, std::vector<int32_t>{1});
}

TEST(FindEngine, BadPatternAndEmptyFindTextAreErrors) {
    std::string error;
    // A pattern that does not compile gives no finder, and the reason is in error, so callers must
    // test the pointer before they search.
    EXPECT_FALSE(Finder::Make(u"(ab", Grep(), error));
    EXPECT_NE(error.find("not valid"), std::string::npos);
    EXPECT_FALSE(Finder::Make(u"", Text(), error));
}

TEST(FindEngine, RunawayPatternStopsWithAnError) {
    MatchOptions o = Grep();
    o.timeLimit = 1;
    std::string error;
    auto finder = Finder::Make(u"(a+)+b", o, error);
    // The pattern itself is valid, so a finder is made; the failure can only come while matching.
    ASSERT_TRUE(finder);
    // With no b in the text, every way of splitting the letters between the two loops fails, and
    // their number grows exponentially with the length.
    std::u16string text(40, u'a');
    Match m;
    EXPECT_EQ(finder->FindNext(text, 0, int32_t(text.size()), {}, m, error), Outcome::kError);
    EXPECT_NE(error.find("too long"), std::string::npos);
}

TEST(FindEngine, ChangeTextTakesGroupsInGrepModeOnly) {
    std::string error;
    std::u16string text = u"2024-05";
    auto finder = Finder::Make(u"(\\d+)-(\\d+)", Grep(), error);
    Match m;
    ASSERT_EQ(finder->FindNext(text, 0, 7, {}, m, error), Outcome::kMatch);
    // Groups 1 and 2 are 2024 and 05, and $0 is the whole match. $9 names no group and gives
    // nothing, which leaves two spaces side by side, and the escaped dollar keeps $1 as plain
    // text.
    EXPECT_EQ(findengine::ExpandChangeText(u"$2/$1 ($0) $9 \\$1", text, m, true), u"05/2024 (2024-05)  $1");
    EXPECT_EQ(findengine::ExpandChangeText(u"$2", text, m, false), u"$2");
}

// The change text's escapes: paragraph end, line break, tab, dollar,
// backslash; `$` takes as many digits as still name a group.
TEST(FindEngine, ChangeTextEscapesAndGroupsPastNine) {
    std::string error;
    const std::u16string text = u"abcdefghijk";
    auto eleven = Finder::Make(u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", Grep(), error);
    auto two = Finder::Make(u"(a)(b)", Grep(), error);
    Match m11, m2;
    ASSERT_EQ(eleven->FindNext(text, 0, 11, {}, m11, error), Outcome::kMatch);
    ASSERT_EQ(two->FindNext(text, 0, 11, {}, m2, error), Outcome::kMatch);
    struct Case {
        const char16_t* change;
        const Match* match;
        std::u16string expected;
    };
    // With eleven groups $10 is the tenth, j, but $12 names none and is read as $1 followed by the
    // digit 2, giving a2. With two groups $10 is in the same way a and 0. An unknown escape such
    // as \q keeps its backslash, and a lone dollar or a backslash at the end stays as it is.
    for (const Case& c : {Case{u"$10|$11|$1|$12", &m11, u"j|k|a|a2"}, Case{u"$10", &m2, u"a0"},
                          Case{u"x\\ry\\nz\\t", &m2, u"x\ry\nz\t"}, Case{u"\\$1\\\\\\q", &m2, u"$1\\\\q"},
                          Case{u"$", &m2, u"$"}, Case{u"a\\", &m2, u"a\\"}})
        EXPECT_EQ(findengine::ExpandChangeText(c.change, text, *c.match, true), c.expected);
    // Text mode keeps every character as it is.
    EXPECT_EQ(findengine::ExpandChangeText(u"\\r$1", text, m2, false), u"\\r$1");
}

}  // namespace
