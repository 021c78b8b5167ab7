#include "brindlemax/annotation/numerals/ChineseNumerals.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// Digits by value and units by position from the right (0 = units, 9 = ten 亿).
// Kept as UTF-16 literals so the text never depends on the user's code page.
struct NumeralTables {
    std::array<std::u16string_view, 10> digits;
    std::array<std::u16string_view, 10> units;
};

constexpr NumeralTables ChineseNumerals{{u"零", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"},
                                        {u"", u"十", u"百", u"千", u"万", u"十", u"百", u"千", u"亿", u"十"}};

// Financial zero is 〇 and ten thousand the traditional 萬; 亿 stays simplified.
constexpr NumeralTables ChineseFinancialNumerals{{u"〇", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"},
                                                 {u"", u"拾", u"佰", u"仟", u"萬", u"拾", u"佰", u"仟", u"亿", u"拾"}};

constexpr std::u16string_view kMinusSign = u"负";

constexpr int kTenThousandPosition = 4;
constexpr int kHundredMillionPosition = 8;

std::u16string FormatWith(const NumeralTables& tables, int32_t number) {
    if (number == 0) return std::u16string(tables.digits[0]);

    // to_chars writes INT32_MIN without negating it, so no overflow.
    char buffer[16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string_view decimal(buffer, static_cast<size_t>(written.ptr - buffer));

    std::u16string text;
    if (decimal.front() == '-') {
        text += kMinusSign;
        decimal.remove_prefix(1);
    }

    const int length = static_cast<int>(decimal.size());
    const auto digitAt = [&](int position) {
        return position < length ? decimal[static_cast<size_t>(length - 1 - position)] - '0' : 0;
    };

    bool pendingZero = false;
    for (int position = length - 1; position >= 0; --position) {
        const int digit = digitAt(position);
        if (position == length - 1 && digit == 1 && (position == 1 || position == 5 || position == 9)) {
            // 10..19, 100000..199999 and 1000000000..1999999999 start with 十, not 一十.
            text += tables.units[static_cast<size_t>(position)];
        } else if (digit == 0) {
            pendingZero = true;
            // The 万 group needs its unit only when it holds a digit; otherwise
            // 100000000 would read 一亿万.
            const bool tenThousandGroupUsed = digitAt(kTenThousandPosition + 1) != 0 ||
                                              digitAt(kTenThousandPosition + 2) != 0 ||
                                              digitAt(kTenThousandPosition + 3) != 0;
            if (position == kHundredMillionPosition || (position == kTenThousandPosition && tenThousandGroupUsed))
                text += tables.units[static_cast<size_t>(position)];
        } else {
            if (pendingZero) text += tables.digits[0];
            text += tables.digits[static_cast<size_t>(digit)];
            text += tables.units[static_cast<size_t>(position)];
            pendingZero = false;
        }
    }
    return text;
}

}  // namespace

std::u16string FormatChineseNumerals(int32_t number) { return FormatWith(ChineseNumerals, number); }

std::u16string FormatChineseFinancialNumerals(int32_t number) { return FormatWith(ChineseFinancialNumerals, number); }

void GetChineseNumeralText(int32_t number, std::u16string& text) { text = FormatChineseNumerals(number); }

void GetChineseFinancialNumeralText(int32_t number, std::u16string& text) {
    text = FormatChineseFinancialNumerals(number);
}
