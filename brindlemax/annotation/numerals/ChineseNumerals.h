#pragma once

#include <cstdint>
#include <string>

// Chinese numerals for 32-bit signed numbers, as Unicode text.
// Ordinary numerals: 零 一 二 ... with the units 十 百 千 万 亿 (12 -> 十二).
// Financial numerals: 〇 壹 贰 ... with the units 拾 佰 仟 萬 亿 (12 -> 拾贰).
// Negative numbers start with 负. Every int32_t has a numeral; nothing fails.

std::u16string FormatChineseNumerals(int32_t number);
std::u16string FormatChineseFinancialNumerals(int32_t number);

// Replace the content of text with the numeral (never appends).
void GetChineseNumeralText(int32_t number, std::u16string& text);
void GetChineseFinancialNumeralText(int32_t number, std::u16string& text);
