#include <gtest/gtest.h>

#include "brindlemax/common/text/ListFileDecoding.h"

namespace {

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::u16string> lines;  // expected when valid
    bool valid = true;
};

std::vector<uint8_t> Utf16LE(std::u16string_view text) {
    std::vector<uint8_t> b{0xFF, 0xFE};
    for (char16_t u : text) b.insert(b.end(), {uint8_t(u & 0xFF), uint8_t(u >> 8)});
    return b;
}
std::vector<uint8_t> Utf16BE(std::u16string_view text) {
    std::vector<uint8_t> b{0xFE, 0xFF};
    for (char16_t u : text) b.insert(b.end(), {uint8_t(u >> 8), uint8_t(u & 0xFF)});
    return b;
}
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::vector<uint8_t> Plus(std::vector<uint8_t> a, std::initializer_list<uint8_t> more) {
    a.insert(a.end(), more);
    return a;
}

class ListFileDecoding : public ::testing::TestWithParam<Case> {};

TEST_P(ListFileDecoding, GivesTheLinesOrAnErrorWithNoLines) {
    const Case& c = GetParam();
    listfile::DecodedLines got = listfile::Decode(c.bytes);
    if (c.valid) {
        EXPECT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(got.lines, c.lines);
    } else {
        EXPECT_FALSE(got.ok());
        EXPECT_NE(got.error.find("not valid"), std::string::npos) << got.error;
        EXPECT_TRUE(got.lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileDecoding,
    ::testing::Values(
        Case{"TabKeptWithoutFinalBreak", Bytes("a\tb"), {u"a\tb"}},
        Case{"EmptyLinesDropped", Bytes("\r\n\r\nx\r\n"), {u"x"}},
        Case{"CrLfAndLfCrAndRuns", Bytes("a\rb\nc\r\nd\n\re\n\n\n"), {u"a", u"b", u"c", u"d", u"e"}},
        Case{"BlanksKept", Bytes(" a \t\n"), {u" a \t"}},
        Case{"Utf8MarkSkipped", Plus({0xEF, 0xBB, 0xBF}, {'h', 'i'}), {u"hi"}},
        Case{"Utf8WithoutMarkKeepsAll", Bytes("ab"), {u"ab"}},
        Case{"Utf8Chinese", Bytes("\xE4\xB8\xAD\t\xE6\x96\x87"), {u"中\t文"}},
        Case{"Utf8FourBytes", Bytes("\xF0\x9F\x98\x80"), {u"\U0001F600"}},
        Case{"Utf16LE", Utf16LE(u"A\r\nB"), {u"A", u"B"}}, Case{"Utf16BE", Utf16BE(u"\u4E2D\t\u6587\n"), {u"中\t文"}},
        Case{"Utf16SupplementaryKeptWhole", Utf16LE(u"x\U0001F600y"), {u"x\U0001F600y"}},
        Case{"Utf16MarkOnly", {0xFF, 0xFE}, {}}, Case{"EmptyFile", {}, {}}, Case{"OnlyBreaks", Bytes("\n\r\n"), {}},
        Case{"Utf16ExtraTrailingByteIgnored", Plus(Utf16LE(u"A\r\nB"), {0x43}), {u"A", u"B"}},
        Case{"Utf16BEExtraTrailingByteIgnored", Plus(Utf16BE(u"\u4E2D"), {0x4E}), {u"中"}},
        Case{"Utf16UnpairedHigh",
             Utf16LE(u"a\xD800"
                     u"b"),
             {},
             false},
        Case{"Utf16UnpairedLowAtEnd", Utf16BE(u"a\xDC00"), {}, false},
        Case{"Utf16HighAtEnd", Utf16LE(u"a\xD83D"), {}, false}, Case{"SingleByteFFIsACutShortSequence", {0xFF}, {}},
        Case{"CutShortSequenceEndsTheText", Bytes("ok\n\xE4\xB8"), {u"ok"}},
        Case{"CutShortSixByteFormAfterText", Plus(Bytes("a\tb\n"), {0xFC, 0x80, 0x80}), {u"a\tb"}},
        Case{"FFFollowedByTextIsInvalid",
             Bytes("\xFF"
                   "abcdef"),
             {},
             false},
        Case{"StrayContinuation", Bytes("a\x80"), {}, false}, Case{"Overlong", Bytes("\xC0\xAF"), {}, false},
        Case{"EncodedSurrogate", Bytes("\xED\xA0\x80"), {}, false},
        Case{"AboveUnicode", Bytes("\xF4\x90\x80\x80"), {}, false},
        Case{"CutShortButNotContinuation", Bytes("ok\n\xE4\x41"), {}, false},
        Case{"BadContinuation", Bytes("\xE4\x41\xAD"), {}, false},
        // Each bound of UTF-8 at its value and one past it.
        Case{"Utf8SmallestTwoBytes", Bytes("\xC2\x80"), {u"\u0080"}},
        Case{"Utf8OverlongTwoBytes", Bytes("\xC1\xBF"), {}, false},
        Case{"Utf8SmallestThreeBytes", Bytes("\xE0\xA0\x80"), {u"\u0800"}},
        Case{"Utf8OverlongThreeBytes", Bytes("\xE0\x9F\xBF"), {}, false},
        Case{"Utf8SmallestFourBytes", Bytes("\xF0\x90\x80\x80"), {u"\U00010000"}},
        Case{"Utf8OverlongFourBytes", Bytes("\xF0\x8F\xBF\xBF"), {}, false},
        Case{"Utf8LargestCodePoint", Bytes("\xF4\x8F\xBF\xBF"), {u"\U0010FFFF"}},
        Case{"Utf8LeadAboveF4", Bytes("\xF5\x80\x80\x80"), {}, false},
        Case{"Utf8BelowSurrogates", Bytes("\xED\x9F\xBF"), {u"\uD7FF"}},
        Case{"Utf8LastSurrogate", Bytes("\xED\xBF\xBF"), {}, false},
        Case{"Utf8AboveSurrogates", Bytes("\xEE\x80\x80"), {u"\uE000"}}, Case{"Utf8MarkOnly", {0xEF, 0xBB, 0xBF}, {}},
        Case{"Utf8MarkCutShort", {0xEF, 0xBB}, {}}, Case{"Utf16LargestPair", Utf16LE(u"\U0010FFFF"), {u"\U0010FFFF"}},
        Case{"Utf16AroundSurrogates", Utf16BE(u"\uD7FF\uE000"), {u"\uD7FF\uE000"}},
        Case{"Utf16MarkAndOneByte", {0xFF, 0xFE, 0x41}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListFileDecodingErrors, NameTheByteOffset) {
    EXPECT_NE(listfile::Decode(Bytes("abc\x80")).error.find("byte 3"), std::string::npos);
}

}  // namespace
