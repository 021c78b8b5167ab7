#include "host/text/detail/Composition.h"

#include <algorithm>

#include "host/text/UnicodeClass.h"

namespace {

constexpr double kTolerance = 1e-9;

class ViewSource final : public ComposeTextSource {
public:
    explicit ViewSource(std::u16string_view text) : fText(text) {}
    int32_t Length() const override { return int32_t(fText.size()); }
    char16_t At(int32_t index) const override { return fText[size_t(index)]; }

private:
    std::u16string_view fText;
};

uint32_t CodePoint(const ComposeTextSource& t, int32_t i) { return t.CodePointAt(i, nullptr); }

constexpr char16_t kAnchor = 0xFFFC;

struct Line {
    int32_t start, span;
    double width, size;
    double block = 0;  // the height of a block's line
};

// One line from start at the width.
Line BreakLine(const ComposeTextSource& text, int32_t start, double maxWidth,
               const std::function<double(int32_t)>& size, const BlockHeight& block) {
    // width counts every advance (to test the fit); visible stops at the last
    // character that is not a space, as spaces at a line's end hang.
    double width = 0, visible = 0, biggest = 0;
    int32_t lastSpaceEnd = -1;
    double widthAtSpace = 0;
    int32_t i = start, n = text.Length();
    while (i < n) {
        uint32_t c = CodePoint(text, i);
        int32_t units = c > 0xFFFF ? 2 : 1;
        double s = size(i);
        if (c == kAnchor && block) {
            if (const double height = block(i, maxWidth); height > 0) {
                if (i > start) return {start, i - start, visible, biggest > 0 ? biggest : s};
                // The block's line takes the paragraph end that follows it.
                const int32_t span = i + 1 < n && UnicodeClass::IsLineEnd(text.At(i + 1)) ? 2 : 1;
                return {start, span, maxWidth, s, height};
            }
        }
        if (UnicodeClass::IsLineEnd(c)) {
            biggest = std::max(biggest, s);
            return {start, i + units - start, visible, biggest};
        }
        double a = CharAdvance(c, s);
        bool space = UnicodeClass::IsSpace(c);
        if (!space && i > start && width + a > maxWidth + kTolerance) {
            uint32_t before = CodePoint(text, i - 1);
            if (lastSpaceEnd > start && !UnicodeClass::IsFullWidth(c) && !UnicodeClass::IsFullWidth(before))
                return {start, lastSpaceEnd - start, widthAtSpace, biggest};
            return {start, i - start, visible, biggest};
        }
        biggest = std::max(biggest, s);
        if (!space) {
            width += a;
            visible = width;
        } else {
            lastSpaceEnd = i + units;
            widthAtSpace = visible;
            width += a;
        }
        i += units;
    }
    return {start, i - start, visible, biggest > 0 ? biggest : (start < n ? size(start) : 12)};
}

}  // namespace

uint32_t ComposeTextSource::CodePointAt(int32_t i, int32_t* units) const {
    const char16_t u = At(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Length()) {
        const char16_t low = At(i + 1);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            if (units) *units = 2;
            return 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
        }
    }
    if (units) *units = 1;
    return u;
}

double CharAdvance(uint32_t c, double size) {
    if (UnicodeClass::IsLineEnd(c)) return 0;
    return UnicodeClass::IsFullWidth(c) ? size : size / 2;
}

ComposeResult ComposeText(std::u16string_view text, const std::function<double(int32_t)>& pointSize,
                          const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume,
                          const BlockHeight& block) {
    return ComposeText(ViewSource(text), pointSize, frames, resume, {}, block);
}

ComposeResult ComposeText(const ComposeTextSource& text, const std::function<double(int32_t)>& pointSize,
                          const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume,
                          const ComposeStop& stop, const BlockHeight& block) {
    ComposeResult result;
    int32_t n = text.Length();
    int32_t at = resume.at;
    for (size_t f = resume.frame; f < frames.size(); ++f) {
        const PMRect& box = frames[f].box;
        const bool resumed = f == resume.frame;
        int32_t first = resumed ? resume.frameFirst : at;
        double y = resumed ? resume.y : 0;
        while (at < n) {
            if (stop && stop(at, f, y)) {
                result.frames.push_back({first, at - first});
                result.oversetStart = at;
                result.stopped = true;
                result.stopAt = at;
                result.stopFrame = f;
                result.stopY = y;
                return result;
            }
            Line line = BreakLine(text, at, box.Width(), pointSize, block);
            double height = line.block > 0 ? line.block : 1.2 * line.size;
            if (y + height > box.Height() + kTolerance) break;
            ComposeLine out;
            out.start = line.start;
            out.span = line.span;
            out.frame = int32_t(f);
            out.y = y;
            out.bounds = PMRect(box.Left(), box.Top() + y, box.Left() + line.width, box.Top() + y + height);
            out.baseline = box.Top() + y + (line.block > 0 ? height : line.size);
            out.width = line.width;
            out.block = line.block > 0;
            result.lines.push_back(out);
            y += height;
            at += line.span;
        }
        result.frames.push_back({first, at - first});
    }
    result.oversetStart = at;
    return result;
}
