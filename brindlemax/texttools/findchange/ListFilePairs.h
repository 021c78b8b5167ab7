#pragma once
// Pairs of a list file: one line, two items split at TAB.
#include "host/base/K2Vector.h"
#include "host/strings/WideString.h"

struct ListFilePair {
    ListFilePair() = default;
    ListFilePair(const WideString& first, const WideString& second) : first(first), second(second) {}
    WideString first;   // item 1
    WideString second;  // item 2; empty when the line has none
};

// Appends a pair per line whose item 1 is not empty, and its preview line:
// item 1, TAB and item 2 when the line has a TAB, then CR. With
// `needSecond`, a line without a TAB adds neither.
void ParseListFilePairs(const K2Vector<WideString>& lines, K2Vector<ListFilePair>& pairs, WideString& preview,
                        bool needSecond = false);
