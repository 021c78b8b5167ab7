/*
 * Classifies single code points without keeping state, by ICU property lookups or, for spaces and
 * line ends, by short fixed lists.
 */
#include "host/text/UnicodeClass.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

bool UnicodeClass::IsFullWidth(uint32_t c) {
    // Ambiguous-width characters match neither value, so they count as not wide.
    int32_t w = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    return w == U_EA_WIDE || w == U_EA_FULLWIDTH;
}

bool UnicodeClass::IsCJKIdeograph(uint32_t c) {
    return u_hasBinaryProperty(UChar32(c), UCHAR_IDEOGRAPHIC) &&
           u_hasBinaryProperty(UChar32(c), UCHAR_UNIFIED_IDEOGRAPH);
}

// Narrower than IsWhiteSpace: U+2003 passes there but not here.
bool UnicodeClass::IsSpace(uint32_t c) { return c == 0x20 || c == 0x09 || c == 0x3000 || c == 0xA0; }

bool UnicodeClass::IsLineEnd(uint32_t c) { return c == 0x0D || c == 0x0A || c == 0x2028 || c == 0x2029; }

bool UnicodeClass::IsWhiteSpace(uint32_t c) { return u_isUWhiteSpace(UChar32(c)); }

// The macro yields one bit per category, so a single AND tests all the L subcategories.
bool UnicodeClass::IsLetter(uint32_t c) { return (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) != 0; }

bool UnicodeClass::IsAnyNumber(uint32_t c) { return (U_GET_GC_MASK(UChar32(c)) & U_GC_N_MASK) != 0; }

bool UnicodeClass::IsPunctuation(uint32_t c) { return (U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK) != 0; }
