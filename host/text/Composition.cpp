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
    double block = 0;   // non-zero: the line of a block's anchor
    double ascent = 0;  // above the baseline, when ruby or an inline object raise it above its size
};

// How high above its baseline a line reaches for what it holds, when that
// is more than its size; 0 otherwise.
struct Ascent {
    double object = 0;       // the highest inline object
    double objectUnder = 0;  // the highest inline object with ruby over it
    bool ruby = false;
    double Of(double size) const {
        const double text = ruby ? 1.5 * size : size;
        const double over = objectUnder > 0 ? RubyBaselineAbove(objectUnder, size) + size / 2 : 0;
        const double top = std::max({text, object, over});
        return top > size ? top : 0;
    }
};

// A row fits where it ends within this much below the frame's bottom.
constexpr double kRowTolerance = 1e-6;

// One line from start at the width.
Line BreakLine(const ComposeTextSource& text, int32_t start, double maxWidth,
               const std::function<double(int32_t)>& size, const BlockLayout& block, const InlineRoom& room) {
    // width counts every advance (to test the fit); visible stops at the last
    // character that is not a space, as spaces at a line's end hang.
    double width = 0, visible = 0, biggest = 0;
    int32_t lastSpaceEnd = -1;
    double widthAtSpace = 0;
    // What the line holds so far, and up to its last space.
    Ascent holds, holdsAtSpace;
    auto line = [&](int32_t end, double w, double b, const Ascent& a) {
        return Line{start, end - start, w, b, 0, a.Of(b)};
    };
    int32_t i = start, n = text.Length();
    while (i < n) {
        uint32_t c = CodePoint(text, i);
        int32_t units = c > 0xFFFF ? 2 : 1;
        double s = size(i);
        if (c == kAnchor && block && block(i, maxWidth)) {
            if (i > start) return line(i, visible, biggest > 0 ? biggest : s, holds);
            // The block's line takes the paragraph end that follows it.
            const int32_t span = i + 1 < n && UnicodeClass::IsLineEnd(text.At(i + 1)) ? 2 : 1;
            return {start, span, maxWidth, s, 1};
        }
        if (UnicodeClass::IsLineEnd(c)) {
            biggest = std::max(biggest, s);
            return line(i + units, visible, biggest, holds);
        }
        const auto object = c == kAnchor && room.object ? room.object(i) : std::nullopt;
        double a = object ? object->width : CharAdvance(c, s);
        bool space = UnicodeClass::IsSpace(c);
        if (!space && i > start && width + a > maxWidth + kTolerance) {
            uint32_t before = CodePoint(text, i - 1);
            if (lastSpaceEnd > start && !UnicodeClass::IsFullWidth(c) && !UnicodeClass::IsFullWidth(before))
                return line(lastSpaceEnd, widthAtSpace, biggest, holdsAtSpace);
            return line(i, visible, biggest, holds);
        }
        biggest = std::max(biggest, s);
        if (object) holds.object = std::max(holds.object, object->height);
        if (room.ruby && !holds.ruby && room.ruby(i)) holds.ruby = true;
        if (object && room.ruby && room.ruby(i)) holds.objectUnder = std::max(holds.objectUnder, object->height);
        if (space) holdsAtSpace = holds;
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
    return line(i, visible, biggest > 0 ? biggest : (start < n ? size(start) : 12), holds);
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

double RubyBaselineAbove(double objectHeight, double size) {
    // The ruby's descent: 0.2 of its own size, as a line keeps below its baseline.
    return std::max(size, objectHeight + 0.2 * size / 2);
}

ComposeResult ComposeText(std::u16string_view text, const std::function<double(int32_t)>& pointSize,
                          const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume,
                          const BlockLayout& block, const InlineRoom& room) {
    return ComposeText(ViewSource(text), pointSize, frames, resume, {}, block, room);
}

namespace {

// Composing state: the next index, the frame it goes into, that frame's
// first index and how far down it is filled.
struct Place {
    int32_t at = 0;
    size_t frame = 0;
    int32_t first = 0;
    double y = 0;
};

double Sum(const std::vector<double>& v, int32_t from, int32_t to) {
    double s = 0;
    for (int32_t i = from; i < to; ++i) s += v[size_t(i)];
    return s;
}

// Lays the block's rows out in pieces from the place on; the anchor's line
// is its first piece. Leaves the place after the block: in the frame of its
// last piece, below it (or past the last frame when rows are left over).
void PlaceBlock(const BlockRows& b, const Line& line, const std::vector<ComposeFrameBox>& frames, Place& p,
                ComposeResult& result) {
    const int32_t rows = int32_t(b.heights.size());
    const int32_t bodyEnd = rows - b.footer;
    const double headH = Sum(b.heights, 0, b.header), footH = Sum(b.heights, bodyEnd, rows);
    int32_t next = b.header;
    bool firstPiece = true;
    while (p.frame < frames.size()) {
        const PMRect& box = frames[p.frame].box;
        const double room = box.Height() - p.y + kRowTolerance;
        const bool head = firstPiece || b.repeatHeader;
        const double fixed = 2 * b.border + (head ? headH : 0);
        const double footIfMore = b.repeatFooter ? footH : 0;
        int32_t k = next;
        double used = fixed;
        while (k < bodyEnd && used + b.heights[size_t(k)] + footIfMore <= room) used += b.heights[size_t(k++)];
        if (k == bodyEnd) {
            // The last piece shows the footer in any case.
            while (k > next && used + footH > room) used -= b.heights[size_t(--k)];
        }
        if (k == next) {
            if (p.y > 0) {
                // Goes on below nothing in the next frame.
                result.frames.push_back({p.first, p.at - p.first});
                ++p.frame;
                p.first = p.at;
                p.y = 0;
                continue;
            }
            used += b.heights[size_t(k++)];  // too tall for any frame: it stands alone
        }
        const bool last = k == bodyEnd;
        const bool foot = last || b.repeatFooter;
        ComposePiece piece{line.start, int32_t(p.frame), p.y, 0, {}};
        for (int32_t r = 0; head && r < b.header; ++r) piece.rows.push_back(r);
        for (int32_t r = next; r < k; ++r) piece.rows.push_back(r);
        for (int32_t r = bodyEnd; foot && r < rows; ++r) piece.rows.push_back(r);
        piece.height = 2 * b.border + (head ? headH : 0) + Sum(b.heights, next, k) + (foot ? footH : 0);
        if (firstPiece) {
            ComposeLine out;
            out.start = line.start;
            out.span = line.span;
            out.frame = int32_t(p.frame);
            out.y = p.y;
            out.bounds = PMRect(box.Left(), box.Top() + p.y, box.Right(), box.Top() + p.y + piece.height);
            out.baseline = out.bounds.Bottom();
            out.width = box.Width();
            out.block = true;
            result.lines.push_back(out);
            p.at += line.span;
        }
        p.y += piece.height;
        result.pieces.push_back(std::move(piece));
        firstPiece = false;
        next = k;
        if (last) return;
        result.frames.push_back({p.first, p.at - p.first});
        ++p.frame;
        p.first = p.at;
        p.y = 0;
    }
}

}  // namespace

ComposeResult ComposeText(const ComposeTextSource& text, const std::function<double(int32_t)>& pointSize,
                          const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume,
                          const ComposeStop& stop, const BlockLayout& block, const InlineRoom& room) {
    ComposeResult result;
    const int32_t n = text.Length();
    Place p{resume.at, resume.frame, resume.frameFirst, resume.y};
    while (p.frame < frames.size() && p.at < n) {
        if (stop && stop(p.at, p.frame, p.y)) {
            result.frames.push_back({p.first, p.at - p.first});
            result.oversetStart = p.at;
            result.stopped = true;
            result.stopAt = p.at;
            result.stopFrame = p.frame;
            result.stopY = p.y;
            return result;
        }
        const PMRect& box = frames[p.frame].box;
        Line line = BreakLine(text, p.at, box.Width(), pointSize, block, room);
        if (line.block > 0) {
            PlaceBlock(*block(p.at, box.Width()), line, frames, p, result);
            continue;
        }
        const double ascent = line.ascent > 0 ? line.ascent : line.size;
        const double height = line.ascent > 0 ? line.ascent + 0.2 * line.size : 1.2 * line.size;
        if (p.y + height > box.Height() + kTolerance) {
            result.frames.push_back({p.first, p.at - p.first});
            ++p.frame;
            p.first = p.at;
            p.y = 0;
            continue;
        }
        ComposeLine out;
        out.start = line.start;
        out.span = line.span;
        out.frame = int32_t(p.frame);
        out.y = p.y;
        out.bounds = PMRect(box.Left(), box.Top() + p.y, box.Left() + line.width, box.Top() + p.y + height);
        out.baseline = box.Top() + p.y + ascent;
        out.width = line.width;
        result.lines.push_back(out);
        p.y += height;
        p.at += line.span;
    }
    // The frame the text ended in, and those after it, empty.
    if (p.frame < frames.size()) {
        result.frames.push_back({p.first, p.at - p.first});
        for (size_t f = p.frame + 1; f < frames.size(); ++f) result.frames.push_back({p.at, 0});
    }
    result.oversetStart = p.at;
    return result;
}
