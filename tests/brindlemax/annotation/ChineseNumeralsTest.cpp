/*
 * Converts numbers to Chinese text in an ordinary and a financial spelling and compares the
 * results with fixed strings. One table drives the functions that return a string. The other tests
 * use the variants that fill a caller's string, first directly and then through the two numbering
 * format records, which pair a format name with such a function.
 */
#include "brindlemax/annotation/numerals/ChineseNumerals.h"
#include "brindlemax/annotation/numerals/NumberingFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct NumeralCase {
    int32_t number;
    std::u16string ordinary;
    std::u16string financial;
};

// Both spellings follow the same rules. A ten that opens the number drops its one, even after the
// sign: 15 is 十五 and -15 is 负十五. Elsewhere it stays, so 110 is 一百一十. A gap between digits gives a
// single zero however wide it is: 100000001 is 一亿零一. Zeros at the end give none.
const NumeralCase kNumeralCases[] = {
    // Everyday forms, negatives and the int32_t limits.
    {0, u"零", u"〇"},
    {10, u"十", u"拾"},
    {15, u"十五", u"拾伍"},
    {20, u"二十", u"贰拾"},
    {101, u"一百零一", u"壹佰〇壹"},
    {110, u"一百一十", u"壹佰壹拾"},
    {1010, u"一千零一十", u"壹仟〇壹拾"},
    {10000, u"一万", u"壹萬"},
    {10001, u"一万零一", u"壹萬〇壹"},
    {100000, u"十万", u"拾萬"},
    {150000, u"十五万", u"拾伍萬"},
    {1000001, u"一百万零一", u"壹佰萬〇壹"},
    {12345678, u"一千二百三十四万五千六百七十八", u"壹仟贰佰叁拾肆萬伍仟陆佰柒拾捌"},
    {100010000, u"一亿零一万", u"壹亿〇壹萬"},
    {2147483647, u"二十一亿四千七百四十八万三千六百四十七", u"贰拾壹亿肆仟柒佰肆拾捌萬叁仟陆佰肆拾柒"},
    {-1, u"负一", u"负壹"},
    {-15, u"负十五", u"负拾伍"},
    {std::numeric_limits<int32_t>::min(), u"负二十一亿四千七百四十八万三千六百四十八",
     u"负贰拾壹亿肆仟柒佰肆拾捌萬叁仟陆佰肆拾捌"},
    // A zero in each position in turn.
    {2111111111, u"二十一亿一千一百一十一万一千一百一十一", u"贰拾壹亿壹仟壹佰壹拾壹萬壹仟壹佰壹拾壹"},
    {2011111111, u"二十亿零一千一百一十一万一千一百一十一", u"贰拾亿〇壹仟壹佰壹拾壹萬壹仟壹佰壹拾壹"},
    {2101111111, u"二十一亿零一百一十一万一千一百一十一", u"贰拾壹亿〇壹佰壹拾壹萬壹仟壹佰壹拾壹"},
    {2110111111, u"二十一亿一千零一十一万一千一百一十一", u"贰拾壹亿壹仟〇壹拾壹萬壹仟壹佰壹拾壹"},
    {2111011111, u"二十一亿一千一百零一万一千一百一十一", u"贰拾壹亿壹仟壹佰〇壹萬壹仟壹佰壹拾壹"},
    {2111101111, u"二十一亿一千一百一十万零一千一百一十一", u"贰拾壹亿壹仟壹佰壹拾萬〇壹仟壹佰壹拾壹"},
    {2111110111, u"二十一亿一千一百一十一万零一百一十一", u"贰拾壹亿壹仟壹佰壹拾壹萬〇壹佰壹拾壹"},
    {2111111011, u"二十一亿一千一百一十一万一千零一十一", u"贰拾壹亿壹仟壹佰壹拾壹萬壹仟〇壹拾壹"},
    {2111111101, u"二十一亿一千一百一十一万一千一百零一", u"贰拾壹亿壹仟壹佰壹拾壹萬壹仟壹佰〇壹"},
    {2111111110, u"二十一亿一千一百一十一万一千一百一十", u"贰拾壹亿壹仟壹佰壹拾壹萬壹仟壹佰壹拾"},
    // Runs of zeros; 万 only when its group holds a digit.
    {1001, u"一千零一", u"壹仟〇壹"},
    {1000000, u"一百万", u"壹佰萬"},
    {10000000, u"一千万", u"壹仟萬"},
    {100000000, u"一亿", u"壹亿"},
    {100000001, u"一亿零一", u"壹亿〇壹"},
    {100001000, u"一亿零一千", u"壹亿〇壹仟"},
    {101000000, u"一亿零一百万", u"壹亿〇壹佰萬"},
    {110000000, u"一亿一千万", u"壹亿壹仟萬"},
    {1000000000, u"十亿", u"拾亿"},
    {1000010000, u"十亿零一万", u"拾亿〇壹萬"},
    {1200000000, u"十二亿", u"拾贰亿"},
    {2000000000, u"二十亿", u"贰拾亿"},
    {2000000001, u"二十亿零一", u"贰拾亿〇壹"},
    {-100000000, u"负一亿", u"负壹亿"},
    {-10, u"负十", u"负拾"},
};

TEST(ChineseNumerals, OrdinaryAndFinancialForms) {
    for (const NumeralCase& c : kNumeralCases) {
        // Adds the number to a failure message, since the loop runs the same two expectations for
        // the whole table.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormatChineseNumerals(c.number), c.ordinary);
        EXPECT_EQ(FormatChineseFinancialNumerals(c.number), c.financial);
    }
}

TEST(ChineseNumerals, TextIsReplacedNotAppended) {
    // The string starts non-empty and is then reused with the first result still in it, so an
    // appending conversion would fail at either call.
    std::u16string text = u"already here";
    GetChineseNumeralText(101, text);
    EXPECT_EQ(text, u"一百零一");
    GetChineseFinancialNumeralText(101, text);
    EXPECT_EQ(text, u"壹佰〇壹");
}

TEST(ChineseNumerals, NumberingFormatsNameTheirConversion) {
    std::u16string text = u"x";
    EXPECT_EQ(kChineseNumberingFormat.formatName, "ostrel,1,2,3,4");
    // 12 is spelled differently by the two conversions, 十二 and 拾贰, so records with swapped
    // functions would fail here.
    kChineseNumberingFormat.numberToText(12, text);
    EXPECT_EQ(text, u"十二");
    EXPECT_EQ(kChineseFinancialNumberingFormat.formatName, "ostrel2,1,2,3,4");
    kChineseFinancialNumberingFormat.numberToText(12, text);
    EXPECT_EQ(text, u"拾贰");
}

}  // namespace
