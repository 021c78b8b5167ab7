/*
 * Checks how WideString and PMString turn UTF-8 and code page 936 into UTF-16 and back, and how
 * they count characters outside the basic plane. Each test works on its own literals and shares no
 * state.
 */
#include <gtest/gtest.h>

#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

namespace {

TEST(Strings, Utf8DecodingIsStrict) {
    // A lead byte of a known form takes its continuation bytes into one U+FFFD, as F4 90 80 80
    // does. C0 and F8 lead nothing, so each of their bytes gives its own. A cut sequence does not
    // swallow the ASCII after it.
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"abc", u"abc"},
        {"\xE6\xB1\x89", u"汉"},
        {"\xF0\xA0\x80\x80", u"\U00020000"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                                // overlong
        {"\xED\xA0\x80", u"\uFFFD"},                                  // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},                              // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five-byte form
        {"\xE6\xB1", u"\uFFFD"},                                      // truncated at the end
        {"\xE6"
         "a",
         u"\uFFFDa"},  // truncated before ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(WideString(c.bytes).str(), c.text) << c.bytes;
}

TEST(Strings, CodePage936AndUtf8MeetInUtf16) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文 in code page 936
    EXPECT_EQ(WideString(gbk, WideString::Encoding::kCodePage936).str(), u"中文");
    EXPECT_EQ(PMString(gbk.c_str(), PMString::Encoding::kCodePage936).GetUTF8String(), "中文");
    EXPECT_EQ(textencoding::ToCodePage936(u"中文"), gbk);
}

TEST(Strings, CodePointsCountSurrogatePairsOnce) {
    WideString s(u"a\U00020000b");
    // The pair takes two units, so 1 + 2 + 1 = 4. Index 1 counts units and points at the pair's
    // first half.
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.CharCount(), 3);
    EXPECT_EQ(s.CodePointAt(1).GetValue(), 0x20000u);
    WideString t;
    t.Append(UTF32TextChar(0x20000)).Append(UTF32TextChar('b'));
    EXPECT_EQ(t.ToUTF8(),
              "\xF0\xA0\x80\x80"
              "b");
}

}  // namespace
