#include "brindlemax/texttools/findchange/ListFilePairs.h"

void ParseListFilePairs(const K2Vector<WideString>& lines, K2Vector<ListFilePair>& pairs, WideString& preview,
                        bool needSecond) {
    std::u16string& out = preview.str();
    for (const WideString& line : lines) {
        const std::u16string_view text = line.view();
        const size_t tab = text.find(u'\t');
        const std::u16string_view first = text.substr(0, tab);
        if (first.empty() || (needSecond && tab == std::u16string_view::npos)) continue;
        std::u16string_view second;
        if (tab != std::u16string_view::npos) {
            second = text.substr(tab + 1);
            second = second.substr(0, second.find(u'\t'));
        }
        out += first;
        if (tab != std::u16string_view::npos) {
            out += u'\t';
            out += second;
        }
        out += u'\r';
        pairs.push_back(ListFilePair(WideString(std::u16string(first)), WideString(std::u16string(second))));
    }
}
