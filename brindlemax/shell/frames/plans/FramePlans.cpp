#include "brindlemax/shell/frames/plans/FramePlans.h"

namespace frames {

bool IsTrimWhiteSpace(uint32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x20 || c == 0xA0 || (c >= 0x2001 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

void CollectEdgeWhiteSpaceRuns(const std::function<uint32_t(int32_t)>& at, int32_t a, int32_t e, Runs& runs) {
    const int32_t m = e - 1;
    if (a >= m) return;  // the paragraph holds only its end mark
    int32_t i = a;
    while (i < e && IsTrimWhiteSpace(at(i))) ++i;
    if (i >= m) {
        runs.push_back({a, m});
        return;
    }
    if (i > a) runs.push_back({a, i});
    // Down from the character before the end mark; it stops at i at the latest.
    int32_t c = e - 2;
    while (c > i && IsTrimWhiteSpace(at(c))) --c;
    if (c < e - 2) runs.push_back({c + 1, m});
}

Rect NewFrameRect(double width, double height, double cx, double cy, double d) {
    return {cx - width / 2 + d, cy - height / 2 + d, cx + width / 2 + d, cy + height / 2 + d};
}

}  // namespace frames
