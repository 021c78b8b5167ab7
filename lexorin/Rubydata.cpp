/*
 * Splits one long tab- and newline-separated text into a flat list of strings at construction,
 * then answers a lookup by computing an index into that list.
 */
#include "lexorin/Rubydata.h"

namespace {

// Rows of "pinyin\tPinyin\tPINYIN\tzhuyin\tstrokes\tcode\n", one per code point.
const char16_t kRows[] =
#include "lexorin/data/ReadingTableData.inc"
    ;

}  // namespace

Rubydata::Rubydata(IPMUnknown* boss) : CPMUnknown(boss) {
    ReserveReadingTable();
    const char16_t* field = kRows;
    for (const char16_t* p = kRows; *p; ++p) {
        // Both separators end a field, so an empty field still takes its slot and later indexes
        // stay right.
        if (*p == u'\t' || *p == u'\n') {
            fTable->emplace_back(field, size_t(p - field));
            field = p + 1;
        }
    }
}

Rubydata::~Rubydata() { delete fTable; }

void Rubydata::ReserveReadingTable() {
    if (fTable) return;
    fTable = new K2Vector<WideString>();
    fTable->reserve(kEntryCount);
}

WideString Rubydata::Lookup(const UTF32TextChar& c, Field field) const {
    uint32_t cp = c.GetValue();
    if (cp < kFirstCodePoint || cp > kLastCodePoint) return WideString();
    // Row times six plus column: the zhuyin of U+4E01 is at 1 * 6 + 3 = 9.
    size_t index = size_t(cp - kFirstCodePoint) * kFieldCount + size_t(field);
    return index < fTable->size() ? (*fTable)[index] : WideString();
}
