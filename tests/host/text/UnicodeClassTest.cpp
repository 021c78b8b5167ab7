// The character classes that ruby readings are built with.
#include <gtest/gtest.h>

#include "host/text/UnicodeClass.h"

namespace {

// Each row is put to all four class tests, so a character that lands in a second class fails as
// surely as one that misses its own.
TEST(UnicodeClass, ClassesOfTheCharactersRubyMeets) {
    struct Case {
        uint32_t c;
        bool white, letter, number, punctuation;
    };
    // No row sets more than one flag. The plus sign, the yen sign and the emoji set none, so all
    // four answers must be false for them, while the fraction and the circled and Roman numerals
    // count as numbers although they are not decimal digits.
    const Case cases[] = {
        {U' ', true, false, false, false},    {0x3000, true, false, false, false},  // ideographic space
        {0xA0, true, false, false, false},    {U'\t', true, false, false, false},
        {U'\r', true, false, false, false},   {U'a', false, true, false, false},
        {U'É', false, true, false, false},    {U'中', false, true, false, false},
        {U'ㄅ', false, true, false, false},   {U'7', false, false, true, false},
        {U'７', false, false, true, false},   {U'Ⅻ', false, false, true, false},
        {U'①', false, false, true, false},    {U'½', false, false, true, false},
        {U'，', false, false, false, true},   {U'。', false, false, false, true},
        {U'「', false, false, false, true},   {U'-', false, false, false, true},
        {U'!', false, false, false, true},    {U'+', false, false, false, false},  // a symbol
        {U'¥', false, false, false, false},   {0x1F600, false, false, false, false},
        {0x20000, false, true, false, false},  // outside the BMP
    };
    for (const Case& k : cases) {
        // The failure text gives the code point in hex, so the emoji row prints as 1f600.
        EXPECT_EQ(UnicodeClass::IsWhiteSpace(k.c), k.white) << std::hex << k.c;
        EXPECT_EQ(UnicodeClass::IsLetter(k.c), k.letter) << std::hex << k.c;
        EXPECT_EQ(UnicodeClass::IsAnyNumber(k.c), k.number) << std::hex << k.c;
        EXPECT_EQ(UnicodeClass::IsPunctuation(k.c), k.punctuation) << std::hex << k.c;
    }
}

}  // namespace
