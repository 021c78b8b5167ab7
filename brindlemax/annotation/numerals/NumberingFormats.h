#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "brindlemax/annotation/numerals/ChineseNumerals.h"

// A numbering format offered to the host for lists and numbered paragraphs:
// the name users choose it by and the conversion of one number.
struct ChineseNumberingFormat {
    std::string_view formatName;
    void (*numberToText)(int32_t number, std::u16string& text);
};

inline constexpr ChineseNumberingFormat kChineseNumberingFormat{"ostrel,1,2,3,4", &GetChineseNumeralText};

inline constexpr ChineseNumberingFormat kChineseFinancialNumberingFormat{"ostrel2,1,2,3,4",
                                                                         &GetChineseFinancialNumeralText};
