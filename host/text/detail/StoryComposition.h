#pragma once
#include "host/base/HostAPI.h"
// A story composed into its frames (see Composition.h for the rule), with
// each line cut into runs. Kept by the story and composed again only where
// its text or attributes changed (ComposedLines.cpp).
#include <memory>
#include <utility>
#include <vector>

#include "host/text/ITextFrame.h"
#include "host/text/detail/Composition.h"

// Text of one line in one drawing style: a run ends wherever a character or
// paragraph attribute run ends or the font changes (RunFonts.h).
struct ComposedRun {
    int32_t start = 0, span = 0;  // text indexes (UTF-16 units)
    double x = 0;                 // pasteboard x of its first character, on the line's baseline
                                  // (vertical lines: the y of its first character's top)
    double width = 0;             // the advances of its characters
    double size = 12;             // point size
    int32_t font = 0;             // RunFonts key
    bool object = false;          // an anchor whose object stands inline: one character, the object's width
    friend bool operator==(const ComposedRun&, const ComposedRun&) = default;
};

// A table cell as laid out: its box (pasteboard) in the piece that shows its top row.
struct ComposedCell {
    UID frame = kInvalidUID;
    PMRect box;
};

// A column of a frame as composed: its box (pasteboard) and the main text it shows.
struct ComposedColumn {
    UID frame = kInvalidUID;  // the text-frame object
    int32_t column = 0;
    PMRect box;
    int32_t first = 0, span = 0;
};

// A piece of a table: the part of it that one column shows.
struct ComposedPiece {
    UID table = kInvalidUID;
    int32_t anchor = 0;
    UID frame = kInvalidUID;
    int32_t column = 0;
    PMRect inner, outer;  // pasteboard; outer adds the table's border
    struct Row {
        int32_t row = 0;
        bool body = false;  // a body row of the table (not a header or footer row)
        double height = 0;
    };
    std::vector<Row> rows;
};

// A table is laid out from its anchor's line in pieces (Composition.h):
// its columns take their set widths, and those without one share what the
// anchor's column has left; each cell's text is composed by the same rule
// in its cell, less an inset on every side; a row is as high as its highest
// cell (a cell over several rows adds what its text lacks to its last row;
// a cell without text is one line high), at least its set height when it
// grows, exactly that when it does not, never above its maximum.
struct StoryComposition {
    std::vector<UID> frames;                         // the story's text-frame objects in thread order
    std::vector<std::pair<int32_t, int32_t>> spans;  // per frame: first index and span
    std::vector<ComposedColumn> columns;             // every frame's, in thread order
    std::vector<ComposedPiece> pieces;               // in text order, each table's in order
    std::vector<ComposedLine> lines;                 // the main text's, then the cells' in text order
    std::vector<double> sizes;                       // per line: the point size at its start
    std::vector<double> tops;  // per line: its top below its frame's top (cells: below the cell's)
    std::vector<ComposedCell> cells;
    int32_t oversetStart = 0;
    std::vector<ComposedRun> runs;  // every line's runs, in the lines' order
    std::vector<int32_t> firstRun;  // per line: the index of its first run

    // The runs of a line: [first, end) of `runs`.
    std::pair<size_t, size_t> RunsOfLine(size_t line) const {
        return {size_t(firstRun[line]), line + 1 < firstRun.size() ? size_t(firstRun[line + 1]) : runs.size()};
    }
};
using StoryCompositionRef = std::shared_ptr<const StoryComposition>;

// The space between a cell's edges and its text.
constexpr double kCellInset = 2;

// The story's kept composition, brought up to date (never null). With a
// frame given, that frame is composed as if its box were the one given
// (auto-sizing asks what its lines would be without a width or height
// limit): a question, not the story's lines, and nothing is kept.
HOST_API StoryCompositionRef ComposeStory(const UIDRef& story, UID frame = kInvalidUID, const PMRect& box = PMRect());

// The size on the pasteboard of the page item anchored at the index; none
// when the index anchors none.
std::optional<InlineRoom::Size> InlineObjectSize(const UIDRef& story, int32_t index);
