#pragma once
#include "host/base/HostAPI.h"
// The host's composition rule, a pure function of the text, its point sizes
// and the frames' boxes:
// - Advances: a character that is East Asian wide or full-width is one em
//   (its point size) wide, every other character half an em; paragraph ends,
//   forced line breaks and the low half of a surrogate pair take no room.
// - A line holds characters while their advances fit the frame's width (a
//   line always holds at least one character). A paragraph end (U+000D) or a
//   forced line break (U+000A) ends its line. When a character does not fit,
//   the line breaks before it; when it and the character before it are not
//   wide and the line holds a space, the line breaks after its last space.
//   Spaces never break a line: they hang past the edge, and the spaces at a
//   line's end do not count in its width.
// - A line is 1.2 times its largest point size high; its baseline lies one
//   em (that size) below its top. A line that holds ruby has room for it
//   above its text: its baseline lies 1.5 em below its top (the ruby, half
//   the size, stands on a baseline one em above the line's). An anchor of an
//   object that stands inline (a page item) advances by the object's width,
//   and the object stands on the baseline: the baseline lies at least the
//   object's height below the line's top. Ruby over such an object stands
//   above it (RubyBaselineAbove), and the line has room for that too. Below
//   the baseline a line keeps 0.2 em.
// - Frames are filled in thread order from their top; a line that does not
//   fit below the lines already there goes to the next frame; a frame too
//   low for even one line stays empty. What no frame takes is overset.
// - An anchor of a block (a table) stands on a line of its own with the
//   paragraph end that follows it; text before it in its paragraph ends the
//   line before. The block's rows, laid out in the width of the anchor's
//   frame, go in order into that frame; a row that does not fit below what
//   is there (within a small tolerance, so that an exact fill keeps it)
//   goes on into the next frame, and each frame the block passes through
//   holds one piece of it. A piece shows the header rows at its top and the
//   footer rows at its bottom: in every piece when they repeat, else the
//   header only in the first piece and the footer only in the last. A piece
//   holds at least one body row: a row taller than a frame stands alone in
//   a frame of its own. Each piece is its rows plus the border above and
//   below. The anchor's line is the first piece; text after the block goes
//   on below its last piece. Rows that no frame takes are overset, and so
//   is the text after them.
// - Only the main text is composed; its end mark belongs to the last line.
//   (A table's cells are composed by the same rule in their cells, see
//   StoryComposition.)
// - A story with vertical text (0x257) composes its lines as columns, top to
//   bottom, the first at the frame's right edge and the next to its left: the
//   same rule with the frame turned, its height being the line length. A
//   column is 1.2 times its size wide; its glyphs stand upright in em squares
//   0.1 em in from its left edge, each square's bottom being the glyph's
//   origin.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/geometry/PMRect.h"

struct ComposeFrameBox {
    PMRect box;  // pasteboard
};

struct ComposeLine {
    int32_t start = 0, span = 0;
    int32_t frame = -1;  // index into the frames
    double y = 0;        // its top below the frame's top, as summed
    PMRect bounds;
    double baseline = 0;
    double width = 0;
    bool block = false;  // the line of a block's anchor (its first piece)
};

// A block laid out in a width: its rows' heights in order, the first
// `header` of them header rows and the last `footer` footer rows.
struct BlockRows {
    std::vector<double> heights;
    int32_t header = 0, footer = 0;
    bool repeatHeader = true, repeatFooter = true;
    double border = 0;  // above and below each piece
};
// The rows of the block anchored at the index, laid out in the width; null
// when the index anchors no block.
using BlockLayout = std::function<const BlockRows*(int32_t index, double width)>;

// What a line makes room for besides its characters' advances.
struct InlineRoom {
    struct Size {
        double width = 0, height = 0;
    };
    // The size of the object that stands inline at the index (an anchor);
    // none when the index anchors no such object.
    std::function<std::optional<Size>(int32_t index)> object;
    // Whether ruby stands over the character at the index.
    std::function<bool(int32_t index)> ruby;
};

// One piece of a block in one frame: the rows it shows, in order, and where
// it stands (its top below the frame's top, its height with the border).
struct ComposePiece {
    int32_t anchor = 0;
    int32_t frame = -1;
    double y = 0, height = 0;
    std::vector<int32_t> rows;
};

struct ComposeResult {
    std::vector<ComposeLine> lines;
    // Per frame: first text index and span.
    std::vector<std::pair<int32_t, int32_t>> frames;
    std::vector<ComposePiece> pieces;  // in text order, each block's in order
    int32_t oversetStart = 0;          // = the composed length when nothing is overset
    // Composing stopped where the caller asked (see ComposeStop): at that
    // index, frame and height; the last frame's span ends there.
    bool stopped = false;
    int32_t stopAt = 0;
    size_t stopFrame = 0;
    double stopY = 0;
};

// Where composing goes on when the lines before stay as they are: the text
// index of the next line, its frame and how far below the frame's top it starts.
struct ComposeResume {
    int32_t at = 0;
    size_t frame = 0;
    double y = 0;
    int32_t frameFirst = 0;  // the first index of that frame
};

// The text composed: the main text's UTF-16 units, read as composing goes.
class ComposeTextSource {
public:
    virtual ~ComposeTextSource() = default;
    virtual int32_t Length() const = 0;
    virtual char16_t At(int32_t index) const = 0;
    // The code point at the index (a surrogate pair read whole) and its units.
    uint32_t CodePointAt(int32_t index, int32_t* units) const;
};

// Asked before each line with where it would start (index, frame, its top
// below the frame's top): true stops composing there, so that a caller who
// knows the lines from there on (they did not change) can keep them.
using ComposeStop = std::function<bool(int32_t at, size_t frame, double y)>;

// pointSize(i) is the size of character i; text is the main text. Lines and
// frame spans are made from the resume point on (frames before it get no span).
HOST_API ComposeResult ComposeText(const ComposeTextSource& text, const std::function<double(int32_t)>& pointSize,
                                   const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume = {},
                                   const ComposeStop& stop = {}, const BlockLayout& block = {},
                                   const InlineRoom& room = {});
HOST_API ComposeResult ComposeText(std::u16string_view text, const std::function<double(int32_t)>& pointSize,
                                   const std::vector<ComposeFrameBox>& frames, const ComposeResume& resume = {},
                                   const BlockLayout& block = {}, const InlineRoom& room = {});
// The advance of one code point at a size.
HOST_API double CharAdvance(uint32_t c, double size);
// How far above a line's baseline the baseline of ruby (half the size) lies
// over characters among which the highest inline object is that high (0
// for none): one em, or above the object by the ruby's own descent.
double RubyBaselineAbove(double objectHeight, double size);
