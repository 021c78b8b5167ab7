/*
 * Keeps UTF-16 text in one std::u16string and leaves encoding and surrogate work to the
 * textencoding functions. 8-bit text is decoded on construction and encoded again by ToUTF8.
 * Indexes and lengths count UTF-16 units, so a code point above U+FFFF takes two of them.
 */
#pragma once
#include <compare>
#include <string>
#include <string_view>
#include "host/base/HostAPI.h"

#include "host/strings/TextEncoding.h"
#include "host/strings/UTF32TextChar.h"

// The host's UTF-16 string. 8-bit text is UTF-8 unless code page 936 is named.
class HOST_API WideString {
public:
    using Encoding = textencoding::Encoding;

    WideString() = default;
    // The text must not be null and must end in a zero unit.
    WideString(const char16_t* text) : fText(text) {}
    WideString(const char16_t* text, size_t units) : fText(text, units) {}
    WideString(std::u16string text) : fText(std::move(text)) {}
    explicit WideString(std::string_view bytes, Encoding encoding = Encoding::kUTF8)
        : fText(textencoding::ToUTF16(bytes, encoding)) {}

    // Length in UTF-16 units.
    int32_t Length() const { return int32_t(fText.size()); }
    // Number of code points.
    int32_t CharCount() const;
    bool empty() const { return fText.empty(); }
    bool IsEmpty() const { return fText.empty(); }

    char16_t operator[](size_t index) const { return fText[index]; }
    UTF32TextChar CodePointAt(size_t index) const { return textencoding::CodePointAt(fText, index); }

    WideString& Append(const WideString& other) {
        fText += other.fText;
        return *this;
    }
    WideString& Append(UTF32TextChar c) {
        textencoding::AppendCodePoint(fText, c.GetValue());
        return *this;
    }
    WideString& operator+=(const WideString& other) { return Append(other); }
    void Clear() { fText.clear(); }
    // Cuts by units, so a range may split a surrogate pair; an index past the end throws
    // std::out_of_range.
    void Remove(size_t index, size_t units) { fText.erase(index, units); }
    void Insert(size_t index, const WideString& other) { fText.insert(index, other.fText); }

    const std::u16string& str() const { return fText; }
    std::u16string& str() { return fText; }
    std::u16string_view view() const { return fText; }
    std::string ToUTF8() const { return textencoding::ToUTF8(fText); }

    friend bool operator==(const WideString&, const WideString&) = default;
    // Orders by unit value, not code point: U+1F600 starts with D83D and so sorts before U+FF01.
    friend auto operator<=>(const WideString& a, const WideString& b) { return a.fText <=> b.fText; }

private:
    std::u16string fText;
};
