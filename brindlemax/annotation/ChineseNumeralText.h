#pragma once
#include <cstdint>

#include "host/strings/WideString.h"
#include "lexorin/ILexorinData.h"

// Replace the content of text with the number in ordinary (or financial)
// Chinese numerals; the table tools call the first.
void GetChineseNumeralText(int32_t number, WideString& text);
void GetChineseFinancialNumeralText(int32_t number, WideString& text);

// The sort text of an index entry from the reading table's sort codes.
void BuildReadingKey(ILexorinData* data, const WideString& text, WideString& key);
