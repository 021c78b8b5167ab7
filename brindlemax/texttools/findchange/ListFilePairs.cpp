/*
 * Packs all pairs into one string and finds them again through the recorded line ends. The views
 * handed out point into that string, so they hold only until the next AddLine or clear.
 */
#include "brindlemax/texttools/findchange/ListFilePairs.h"

void ListFilePairs::clear() {
    fText.clear();
    // Clearing alone would keep the memory of a large list.
    fText.shrink_to_fit();
    fEnds.clear();
    fEnds.shrink_to_fit();
}

void ListFilePairs::AddLine(std::u16string_view line, bool needSecond) {
    const size_t tab = line.find(u'\t');
    const std::u16string_view first = line.substr(0, tab);
    if (first.empty() || (needSecond && tab == std::u16string_view::npos)) return;
    fText += first;
    if (tab != std::u16string_view::npos) {
        const std::u16string_view second = line.substr(tab + 1);
        fText += u'\t';
        fText += second.substr(0, second.find(u'\t'));
    }
    fText += u'\r';
    // "a", TAB, "b", TAB, "c" is stored as "a", TAB, "b", CR, with end 4.
    fEnds.push_back(uint32_t(fText.size()));
}

std::u16string_view ListFilePairs::Line(size_t i) const {
    const uint32_t begin = i == 0 ? 0 : fEnds[i - 1];
    return std::u16string_view(fText).substr(begin, fEnds[i] - 1 - begin);
}

std::u16string_view ListFilePairs::First(size_t i) const {
    const std::u16string_view line = Line(i);
    return line.substr(0, line.find(u'\t'));
}

std::u16string_view ListFilePairs::Second(size_t i) const {
    const std::u16string_view line = Line(i);
    const size_t tab = line.find(u'\t');
    return tab == std::u16string_view::npos ? std::u16string_view() : line.substr(tab + 1);
}

ListFilePair ListFilePairs::operator[](size_t i) const {
    return ListFilePair(WideString(std::u16string(First(i))), WideString(std::u16string(Second(i))));
}
