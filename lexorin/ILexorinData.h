#pragma once
#include "host/core/IPMUnknown.h"
#include "host/strings/UTF32TextChar.h"
#include "host/strings/WideString.h"
#include "lexorin/LexorinIDs.h"

// The reading table on the session: six texts for each code point of
// U+4E00..U+9FA5. Each accessor returns a new string the caller owns; outside
// the range it returns an empty string.
class ILexorinData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = kLexorinDataIID;

    virtual WideString GetReadingCode(const UTF32TextChar& c) = 0;        // "NV3,03;"
    virtual WideString GetPinyin(const UTF32TextChar& c) = 0;             // "nǚ"
    virtual WideString GetPinyinCapitalized(const UTF32TextChar& c) = 0;  // "Nǚ"
    virtual WideString GetPinyinUpper(const UTF32TextChar& c) = 0;        // "NǙ"
    virtual WideString GetZhuyin(const UTF32TextChar& c) = 0;             // "ㄋㄩˇ"
    virtual WideString GetStrokeCount(const UTF32TextChar& c) = 0;        // "3"
};
