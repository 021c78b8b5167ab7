/*
 * Searches a story in overlapping stretches, so that a match crossing a stretch's end is still
 * found, and appends the ranges in ascending order.
 */
#include "brindlemax/texttools/datamerge/FindTextInStory.h"

#include <algorithm>

#include "host/text/ITextModel.h"

void FindTextInStory(const ITextModel* story, const WideString& value, K2Vector<RangeData>& ranges) {
    const int64_t n = value.Length();
    if (!story || n < 1) return;
    // A place s is found while s + n stays below the story's length.
    const int64_t lastStart = int64_t(story->TotalLength()) - n - 1;
    const std::u16string_view wanted = value.view();
    int64_t from = 0;
    while (from <= lastStart) {
        const int64_t stretchEnd = std::min(lastStart, from + kFindTextStretch - 1);  // the last start looked at now
        const WideString text = story->GetText(int32_t(from), int32_t(stretchEnd - from + n));
        const std::u16string_view view = text.view();
        int64_t next = stretchEnd + 1;
        for (size_t at = view.find(wanted); at != std::u16string_view::npos && int64_t(at) <= stretchEnd - from;
             at = view.find(wanted, at + size_t(n))) {
            const int64_t s = from + int64_t(at);
            ranges.push_back(RangeData(int32_t(s), int32_t(s + n)));
            next = s + n;
        }
        // A match may reach past the stretch, and the next search must not start inside it: with 5
        // units found at 65534, it resumes at 65539 instead of 65536.
        from = std::max(next, stretchEnd + 1);
    }
}
