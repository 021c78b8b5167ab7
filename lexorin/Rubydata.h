/*
 * Serves six texts per code point from one flat list in row order, filled by the constructor and
 * only read afterwards; the accessors differ just in the column they pass to Lookup.
 */
#pragma once
#include "host/base/K2Vector.h"
#include "host/core/CPMUnknown.h"
#include "lexorin/ILexorinData.h"

// The reading table, built whole when the session's interface is made.
class Rubydata : public CPMUnknown<ILexorinData> {
public:
    static constexpr uint32_t kFirstCodePoint = 0x4E00;
    static constexpr uint32_t kLastCodePoint = 0x9FA5;
    static constexpr size_t kRowCount = kLastCodePoint - kFirstCodePoint + 1;  // 20,902
    static constexpr size_t kFieldCount = 6;
    static constexpr size_t kEntryCount = kRowCount * kFieldCount;  // 125,412

    // The order is that of the columns in a row of the data, as the value is added to the row's
    // first index; a reordering would make the accessors return each other's texts.
    enum Field { kPinyin, kPinyinCapitalized, kPinyinUpper, kZhuyin, kStrokeCount, kReadingCode };

    explicit Rubydata(IPMUnknown* boss);
    ~Rubydata() override;

    WideString GetReadingCode(const UTF32TextChar& c) override { return Lookup(c, kReadingCode); }
    WideString GetPinyin(const UTF32TextChar& c) override { return Lookup(c, kPinyin); }
    WideString GetPinyinCapitalized(const UTF32TextChar& c) override { return Lookup(c, kPinyinCapitalized); }
    WideString GetPinyinUpper(const UTF32TextChar& c) override { return Lookup(c, kPinyinUpper); }
    WideString GetZhuyin(const UTF32TextChar& c) override { return Lookup(c, kZhuyin); }
    WideString GetStrokeCount(const UTF32TextChar& c) override { return Lookup(c, kStrokeCount); }

    const K2Vector<WideString>& Table() const { return *fTable; }

private:
    void ReserveReadingTable();
    WideString Lookup(const UTF32TextChar& c, Field field) const;

    // Owned: allocated once by ReserveReadingTable, freed by the destructor.
    K2Vector<WideString>* fTable = nullptr;
};
