/*
 * Translates, compares and formats user-interface text held in a WideString. Translate depends on
 * one lookup function shared by all strings, which SetTranslationLookup must install first; until
 * then texts keep their wording. Numbers are formatted and parsed by the C library.
 */
#include "host/strings/PMString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "host/strings/detail/Translation.h"

namespace {
TranslationLookup gLookup = nullptr;
}

void SetTranslationLookup(TranslationLookup lookup) { gLookup = lookup; }

void PMString::Translate() {
    if (!fTranslatable) return;
    WideString translation;
    if (gLookup && gLookup(fText, translation)) fText = translation;
    // Cleared even when no translation was found, so a later call returns at once.
    fTranslatable = false;
}

int32_t PMString::Compare(bool16 caseSensitive, const PMString& other) const {
    std::u16string_view a = fText.view(), b = other.fText.view();
    if (caseSensitive) return a < b ? -1 : a > b ? 1 : 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU folds case while comparing; the sign of its result is all that is kept.
    int32_t r =
        u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                         reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()), U_FOLD_CASE_DEFAULT, &status);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void PMString::AppendNumber(double number, int32_t digits, bool16 trailingZeroes, bool16) {
    char buffer[64];
    // A negative count asks for as many digits as the number needs (up to ten).
    std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 10 : std::min(digits, 10), number);
    // 2.5 with digits -1 prints as 2.5000000000 and ends as 2.5. With digits 0 there is no point,
    // so the zeroes of 100 stay.
    std::string text(buffer);
    // Without trailing zeroes 100.50 is "100.5" and 100.00 is "100".
    if ((!trailingZeroes || digits < 0) && text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    fText.Append(WideString(text));
}

double PMString::GetAsDouble() const {
    const std::string text = GetUTF8String();
    return std::strtod(text.c_str(), nullptr);
}
