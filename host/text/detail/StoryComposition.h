#pragma once
#include "host/core/HostAPI.h"
#include <vector>

#include "host/text/ITextFrame.h"

// A table cell as laid out: its box (pasteboard) in the frame of its table's anchor.
struct ComposedCell {
    UID frame = kInvalidUID;
    PMRect box;
};

// A story composed into its frames (see Composition.h for the rule). A table
// whose anchor is composed is laid out in its anchor's line: its columns
// share the frame's width equally; each cell's text is composed by the same
// rule in its cell, less an inset on every side; a row is as high as its
// highest cell (a cell over several rows adds what its text lacks to its
// last row); a cell without text is one line high.
struct StoryComposition {
    std::vector<UID> frames;  // the story's text-frame objects in thread order
    std::vector<std::pair<int32_t, int32_t>> spans;  // per frame: first index and span
    std::vector<ComposedLine> lines;  // the main text's, then the cells' in text order
    std::vector<double> sizes;  // per line: the point size at its start
    std::vector<double> tops;   // per line: its top below its frame's top (cells: below the cell's)
    std::vector<ComposedCell> cells;
    int32_t oversetStart = 0;
};

// The space between a cell's edges and its text.
constexpr double kCellInset = 2;

// With a frame given, that frame is composed as if its box were the one given
// (auto-sizing asks what its lines would be without a width or height limit).
HOST_API StoryComposition ComposeStory(const UIDRef& story, UID frame = kInvalidUID, const PMRect& box = PMRect());
