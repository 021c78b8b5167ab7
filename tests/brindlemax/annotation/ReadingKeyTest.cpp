/*
 * Builds sort keys from text with a small table in place of the real readings. Ideographs turn
 * into their codes, other characters are copied, and semicolons separate the parts; a text without
 * an ideograph in the range gets an empty key. The remaining tests cover codes without a
 * terminator, a key that shares its string with the text, and a missing table.
 */
#include "brindlemax/annotation/numerals/ReadingKey.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

namespace {

// A few rows of the reading table; any other request is a test failure.
std::u16string LookUpCode(char32_t c) {
    // These codes end in a semicolon, which the finished key drops at its end: 一二 joins YI1,01;
    // and ER4,02; into YI1,01;ER4,02.
    static const std::map<char32_t, std::u16string> codes = {{U'一', u"YI1,01;"},    {U'二', u"ER4,02;"},
                                                             {U'章', u"ZHANG1,11;"}, {U'第', u"DI4,11;"},
                                                             {0x4E6C, u"NONE5,05;"}, {0x9FA5, u"YU4,26;"}};
    const auto found = codes.find(c);
    // This also proves the limits of the range: U+4DFF, U+9FA6 and the letters are not in the
    // table, so merely asking for their codes would fail the test.
    if (found == codes.end()) {
        ADD_FAILURE() << "code asked for U+" << std::hex << static_cast<unsigned>(c);
        return {};
    }
    return found->second;
}

struct KeyCase {
    std::u16string text;
    std::u16string key;
};

TEST(ReadingKey, IdeographsBecomeSortCodes) {
    const KeyCase cases[] = {
        {u"一", u"YI1,01"},
        {u"一二", u"YI1,01;ER4,02"},
        {u"二一", u"ER4,02;YI1,01"},
        {u"A一", u"A;YI1,01"},
        {u"一A", u"YI1,01;A"},
        {u"A一B二", u"A;YI1,01;B;ER4,02"},
        {u"一 二", u"YI1,01; ;ER4,02"},
        {u"第1章", u"DI4,11;1;ZHANG1,11"},
        {u"\u4E6C", u"NONE5,05"},
        {u"\u9FA5", u"YU4,26"},
        {u"Chapter 12", u""},
        {u"", u""},
        {u"\u4DFF", u""},
        {u"\u9FA6", u""},
        {u"\u4DFF一", u"\u4DFF;YI1,01"},
        // Outside the Basic Multilingual Plane: one character, copied whole.
        {u"\U00020000一\U00020000", u"\U00020000;YI1,01;\U00020000"},
        {u"\U00020000", u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KeyCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // A non-empty start shows that the cases with an empty key really clear the string.
        std::u16string key = u"stale";
        // An empty key still counts as success; false is kept for a missing table, as the last
        // test shows.
        EXPECT_TRUE(BuildReadingKey(LookUpCode, c.text, key));
        EXPECT_EQ(key, c.key);
    }
}

TEST(ReadingKey, CodeWithoutTerminatorStillSeparated) {
    // The separator must come from the builder when the code brings none, and must not be doubled
    // when it does.
    const auto unterminated = [](char32_t c) {
        return c == U'一' ? std::u16string(u"YI1,01") : std::u16string(u"ER4,02");
    };
    std::u16string key;
    EXPECT_TRUE(BuildReadingKey(unterminated, u"一二A", key));
    EXPECT_EQ(key, u"YI1,01;ER4,02;A");
}

TEST(ReadingKey, KeyMayBeTheTextItself) {
    std::u16string text = u"A一";
    // Text and key are the same string here, so clearing or writing the key before the text has
    // been read would lose the input.
    EXPECT_TRUE(BuildReadingKey(LookUpCode, text, text));
    EXPECT_EQ(text, u"A;YI1,01");
}

TEST(ReadingKey, NoReadingTableGivesEmptyKey) {
    std::u16string key = u"stale";
    EXPECT_FALSE(BuildReadingKey(ReadingCodeLookup{}, u"一", key));
    EXPECT_TRUE(key.empty());
}

}  // namespace
