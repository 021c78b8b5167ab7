#pragma once
// Pairs of a list file: one line, two items split at TAB.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/strings/WideString.h"

struct ListFilePair {
    ListFilePair() = default;
    ListFilePair(const WideString& first, const WideString& second) : first(first), second(second) {}
    WideString first;   // item 1
    WideString second;  // item 2; empty when the line has none
};

// The pairs of a list in file order, kept as the dialog's preview shows them
// (item 1, a TAB and item 2 when the line has a TAB, then a CR), one text for
// all: a list at the size cap holds millions of short pairs, which as two
// strings each would take many times the file's size.
class ListFilePairs {
public:
    size_t size() const { return fEnds.size(); }
    bool empty() const { return fEnds.empty(); }
    void clear();
    // Adds the pair of one line when its item 1 is not empty; with
    // `needSecond`, only when the line has a TAB too. Further items are dropped.
    void AddLine(std::u16string_view line, bool needSecond = false);
    std::u16string_view First(size_t i) const;
    std::u16string_view Second(size_t i) const;
    ListFilePair operator[](size_t i) const;
    // The preview of all pairs.
    std::u16string_view Preview() const { return fText; }

private:
    std::u16string_view Line(size_t i) const;  // without its CR

    std::u16string fText;
    std::vector<uint32_t> fEnds;  // where each pair's line ends in fText, after its CR
};
