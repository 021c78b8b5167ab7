/*
 * Checks how the bytes of a list file become lines of UTF-16 text. One parameterised test runs
 * over a table of cases: it decodes the bytes and expects either exactly the given lines or an
 * error with no lines at all. The small builders before it produce the input bytes, with or
 * without a byte-order mark, and can also build damaged text. A separate test at the end looks at
 * the byte offset named in an error.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/text/ListFileDecoding.h"

namespace {

// One row of the table. The first three members are given in every row; a row for invalid input
// adds false and, where the exact reason matters, the text its error has to start with.
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::u16string> lines;  // expected when valid
    bool valid = true;
    // The default fits errors for damaged UTF-8 as well as for damaged UTF-16 with a mark.
    const char* said = "is not valid";  // in the error when not valid
};

// Starts with the mark FF FE and writes the low byte of each unit first, so U+4E2D becomes 2D 4E.
// Units are copied one by one without looking at surrogates, which lets the table build unpaired
// ones.
std::vector<uint8_t> Utf16LE(std::u16string_view text) {
    std::vector<uint8_t> b{0xFF, 0xFE};
    for (char16_t u : text) b.insert(b.end(), {uint8_t(u & 0xFF), uint8_t(u >> 8)});
    return b;
}
// The same with the mark FE FF and the high byte first: U+4E2D becomes 4E 2D.
std::vector<uint8_t> Utf16BE(std::u16string_view text) {
    std::vector<uint8_t> b{0xFE, 0xFF};
    for (char16_t u : text) b.insert(b.end(), {uint8_t(u >> 8), uint8_t(u & 0xFF)});
    return b;
}
// UTF-16 without a byte-order mark.
std::vector<uint8_t> Unmarked(std::vector<uint8_t> marked) { return {marked.begin() + 2, marked.end()}; }
// A literal passed here ends at its first NUL, as the view is built from a plain character
// pointer. Rows that need NUL bytes therefore list them as numbers.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
// Takes the bytes by value and returns the longer copy. It serves for bytes that would not fit
// into a literal or that must follow encoded text, such as an odd byte after UTF-16.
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
        // Searching backwards from position 0 can match only at the very start, so this asks for a
        // prefix and not for the text anywhere in the message.
        EXPECT_EQ(got.error.rfind(c.said, 0), 0u) << got.error;
        // Lines decoded before the damage must not be handed out: "ok", a break and then a bad
        // sequence gives no lines, not "ok".
        EXPECT_TRUE(got.lines.empty());
    }
}

// Position decides about damage. E4 B8 at the very end is a sequence cut short and just ends the
// text, while E4 41 is an error even at the end, as 41 cannot continue a sequence. Without a mark,
// counting NUL bytes is not enough: three U+4E00 in little-endian order put three of them in even
// places, but CR LF puts only two in odd places, so the breaks have to outweigh the count. Some
// literals are split because a hex escape would swallow following letters such as "a" or "b".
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
        Case{"Utf16MarkAndOneByte", {0xFF, 0xFE, 0x41}, {}},
        // The five- and six-byte forms are no UTF-8: cut short at the end they
        // end the text, whole they are invalid.
        Case{"Utf8FiveByteFormCutShort", Plus(Bytes("ok\n"), {0xF8, 0x88, 0x80, 0x80}), {u"ok"}},
        Case{"Utf8FiveByteFormWhole", Plus(Bytes("ok\n"), {0xF8, 0x88, 0x80, 0x80, 0x80}), {}, false},
        Case{"Utf8LeadF8Alone", {0xF8}, {}},
        Case{"Utf8LeadF8BeforeText",
             Bytes("\xF8"
                   "a"),
             {},
             false},
        // Without a byte-order mark, NUL bytes show UTF-16 and its byte order.
        Case{"Utf16LEWithoutMark", Unmarked(Utf16LE(u"A\tb\r\nc")), {u"A\tb", u"c"}},
        Case{"Utf16BEWithoutMark", Unmarked(Utf16BE(u"\u4E2D\t\u6587\n")), {u"中\t文"}},
        // U+4E00 has a zero low byte: the breaks outweigh it.
        Case{"Utf16LEWithoutMarkBreaksDecide", Unmarked(Utf16LE(u"\u4E00\u4E00\u4E00\r\n")), {u"一一一"}},
        Case{"Utf16BEWithoutMarkBreaksDecide", Unmarked(Utf16BE(u"\u4E00\u4E00\u4E00\r\n")), {u"一一一"}},
        Case{"Utf16LEWithoutMarkOrBreaks", Unmarked(Utf16LE(u"ab")), {u"ab"}},
        Case{"Utf16BEWithoutMarkOrBreaks", Unmarked(Utf16BE(u"ab")), {u"ab"}},
        // Without its mark, UTF-16 is told by its NUL bytes only: a byte too
        // many makes the data no UTF-16.
        Case{"Utf16WithoutMarkOddLength",
             Plus(Unmarked(Utf16LE(u"A\r\nB")), {0x43}),
             {},
             false,
             "is not text: it holds NUL bytes (the first at byte 1), and not as UTF-16 of either byte order would"},
        Case{"Utf16WithoutMarkOnlyBreaks", Unmarked(Utf16BE(u"\r\n\n")), {}},
        Case{"Utf16WithoutMarkSupplementary", Unmarked(Utf16LE(u"\U0001F600\n")), {u"\U0001F600"}},
        Case{"Utf16WithoutMarkUnpaired",
             Unmarked(Utf16LE(u"a\r\xD800")),
             {},
             false,
             "is not valid UTF-16 little-endian without a byte-order mark: unpaired surrogate (at byte 4)"},
        Case{"Utf16WithoutMarkNulCharacter",
             Unmarked(Utf16BE(std::u16string(u"a\n\0b", 4))),
             {},
             false,
             "is not text: read as UTF-16 big-endian without a byte-order mark, it holds a NUL character (at byte 4)"},
        Case{"OneNulByte", {0}, {}, false, "holds only NUL bytes; it is not text"},
        Case{"OnlyNulBytes", std::vector<uint8_t>(7, 0), {}, false, "holds only NUL bytes; it is not text"},
        Case{"NulBytesOfNeitherOrder",
             {'A', 0, 0, 'A'},
             {},
             false,
             "is not text: it holds NUL bytes (the first at byte 1), and not as UTF-16 of either byte order would"},
        Case{"Utf8WithANulByte", {'a', 0, 'b'}, {}, false, "is not text: it holds NUL bytes (the first at byte 1)"},
        Case{"MarkedUtf16KeepsNulCharacters", Utf16LE(std::u16string(u"a\0b", 3)), {std::u16string(u"a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets count from 0 in the raw input: three good bytes come first, so the stray continuation
// byte is byte 3. Only that part of the message is compared, which leaves its wording free.
TEST(ListFileDecodingErrors, NameTheByteOffset) {
    EXPECT_NE(listfile::Decode(Bytes("abc\x80")).error.find("byte 3"), std::string::npos);
}

}  // namespace
