#include "brindlemax/tables/workbook/Utf8ToWideString.h"

#include <gtest/gtest.h>

#include <memory>

namespace bm::tables {
namespace {

TEST(Utf8ToWideString, DecodesWellFormedText) {
    const struct {
        std::string_view utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"Sheet1", u"Sheet1"},
        {"\xc3\xa9\xe6\x95\xb0\xe6\x8d\xae", u"é数据"},
        {"\xf0\x90\x8d\x88", u"\U00010348"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"\xef\xbf\xbd", u"\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWideString(c.utf8), c.wide) << c.utf8;
}

TEST(Utf8ToWideString, ReplacesEachIllFormedSubpart) {
    const std::u16string r = u"\uFFFD";
    const struct {
        std::string_view utf8;
        std::u16string wide;
    } cases[] = {
        {"a\x80z", u"a" + r + u"z"},                          // stray continuation byte
        {"\xc0\xaf", r + r},                                  // overlong slash
        {"\xe0\x80\xaf", r + r + r},                          // overlong, three bytes
        {"\xed\xa0\x80", r + r + r},                          // surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},                  // above U+10FFFF
        {"\xf5\x80", r + r},                                  // lead byte never used
        {"\xf8\x88\x80\x80\x80", r + r + r + r + r},          // old five-byte form
        {"\xfc\x84\x80\x80\x80\x80", r + r + r + r + r + r},  // old six-byte form
        {"\xe4\xb8"
         "A",
         r + u"A"},               // cut short mid-text
        {"a\xe4\xb8", u"a" + r},  // cut short by the end
        {"\xf0\x9f\x98", r},
        {std::string_view("x\0y", 3), std::u16string(u"x\0y", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWideString(c.utf8), c.wide) << c.utf8;
}

TEST(Utf8ToWideString, ReadsNothingPastTheEnd) {
    // The rest of the sequence lies just beyond the end; it must stay unread.
    const auto buffer = std::make_unique<char[]>(3);
    std::copy_n("\xe4\xb8\xad", 3, buffer.get());
    EXPECT_EQ(Utf8ToWideString(std::string_view(buffer.get(), 1)), u"\uFFFD");
    EXPECT_EQ(Utf8ToWideString(std::string_view(buffer.get(), 3)), u"中");
}

}  // namespace
}  // namespace bm::tables
