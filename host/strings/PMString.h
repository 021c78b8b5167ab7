#pragma once
#include <string>
#include <utility>
#include "host/base/HostAPI.h"
#include "host/base/IDs.h"

#include "host/strings/WideString.h"

class IPMStream;

// The host's user-interface string: UTF-16 text that may be marked for translation.
class HOST_API PMString {
public:
    using Encoding = textencoding::Encoding;

    PMString() = default;
    PMString(const char* bytes, Encoding encoding = Encoding::kUTF8) : fText(bytes ? bytes : "", encoding) {}
    PMString(const WideString& text) : fText(text) {}
    PMString(WideString&& text) : fText(std::move(text)) {}

    void SetTranslatable(bool translatable) { fTranslatable = translatable; }
    bool IsTranslatable() const { return fTranslatable; }

    int32_t CharCount() const { return fText.CharCount(); }
    bool IsEmpty() const { return fText.IsEmpty(); }
    const WideString& GetWideString() const { return fText; }
    std::string GetUTF8String() const { return fText.ToUTF8(); }
    void Append(const PMString& other) { fText.Append(other.fText); }
    // The number in decimal, with a minus sign when negative.
    void AppendNumber(int32_t number) { fText.Append(WideString(std::to_string(number))); }
    // The number with that many digits after the decimal point (rounded),
    // without trailing zeroes unless asked; a negative count gives as many
    // as the number needs, up to ten, never with trailing zeroes. Grouping is not done.
    void AppendNumber(double number, int32_t digits, bool16 trailingZeroes = 0, bool16 grouping = 0);

    // The number the text begins with (after white space), as C's strtod
    // reads it; 0 when it begins with none.
    double GetAsDouble() const;
    // Replaces a translatable text by its translation in the user-interface
    // language, when the string tables hold one; the result is marked as not
    // to be translated again.
    void Translate();
    // <0, 0 or >0, comparing UTF-16 units, or case-folded text when not case-sensitive.
    int32_t Compare(bool16 caseSensitive, const PMString& other) const;
    // Writes the text, or reads it in place of the present one; the mark for
    // translation is not streamed and stays as it is.
    void ReadWrite(IPMStream* stream);

    friend bool operator==(const PMString& a, const PMString& b) { return a.fText == b.fText; }

private:
    WideString fText;
    bool fTranslatable = true;
};
