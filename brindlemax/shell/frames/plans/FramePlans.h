#pragma once
// The pure rules of the frame and story operations.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace frames {

// The white space that Clear Space takes from a paragraph's edges: U+0009,
// U+000A, U+0020, U+00A0, U+2001..U+200B (not U+2000), U+202F, U+205F,
// U+3000 and U+FEFF. The paragraph end U+000D is not white space.
bool IsTrimWhiteSpace(uint32_t c);

// The white runs at the edges of the paragraph [a, e) whose last character
// (e - 1) is its end mark, appended as [start, end) pairs: the leading run,
// then the trailing run before the end mark; a paragraph that is white up to
// its end mark (or wholly white, lacking an end mark) gives one run [a, e - 1).
// The end mark is never in a run; `at` reads the code point at an index.
using Runs = std::vector<std::pair<int32_t, int32_t>>;
void CollectEdgeWhiteSpaceRuns(const std::function<uint32_t(int32_t)>& at, int32_t a, int32_t e, Runs& runs);

// A new frame for a line of text W wide and H high: centred on (cx, cy) and
// moved by d on both axes.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
Rect NewFrameRect(double width, double height, double cx, double cy, double d);

}  // namespace frames
