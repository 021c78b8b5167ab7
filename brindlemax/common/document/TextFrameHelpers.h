#pragma once
// The story and lines of text frames, and the palette's fit of a frame's
// width to its lines.
#include <vector>

#include "host/document/UIDRef.h"
#include "host/text/ITextFrame.h"

// The frame's story; its first and end text index when asked. UIDRef::gNull
// (outs unchanged) when the item is not a text frame.
UIDRef GetFrameStoryRange(const UIDRef& frame, int32_t* start = nullptr, int32_t* end = nullptr);
// The frame's text-frame object, with a reference; null when it has none.
ITextFrameColumn* QueryFrameTextColumn(const UIDRef& frame);
// The index behind each composed line from the frame's first line on, through
// the frames that follow in the thread.
std::vector<int32_t> CollectLineEnds(const UIDRef& item);
// Puts a break at the end of each line, fits the frame twice, takes the
// breaks out again. 0 success or nothing to do, 1 failure.
int32_t FitFrameWidthToLines(const UIDRef& frame);
