/*
 * Turns numbers into Chinese numerals and index entries into sort keys, handing the work to the
 * numerals helpers and converting between host strings and standard ones.
 */
#include "brindlemax/annotation/ChineseNumeralText.h"

#include "brindlemax/annotation/numerals/ChineseNumerals.h"
#include "brindlemax/annotation/numerals/ReadingKey.h"

void GetChineseNumeralText(int32_t number, WideString& text) { text = WideString(FormatChineseNumerals(number)); }

void GetChineseFinancialNumeralText(int32_t number, WideString& text) {
    text = WideString(FormatChineseFinancialNumerals(number));
}

void BuildReadingKey(ILexorinData* data, const WideString& text, WideString& key) {
    ReadingCodeLookup lookup;
    // Without data the lookup stays default-constructed and is passed on like that.
    if (data) lookup = [data](char32_t c) { return data->GetReadingCode(UTF32TextChar(c)).str(); };
    std::u16string out;
    BuildReadingKey(lookup, text.view(), out);
    key = WideString(std::move(out));
}
