#pragma once
// The story and lines of text frames, and the palette's fit of a frame's
// width to its lines.
#include <vector>

#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/text/ITextFrame.h"

// The frame's story; its first and end text index when asked. UIDRef::gNull
// (outs unchanged) when the item is not a text frame.
UIDRef GetFrameStoryRange(const UIDRef& frame, int32_t* start = nullptr, int32_t* end = nullptr);
// The frame's text-frame object, with a reference; null when it has none.
ITextFrameColumn* QueryFrameTextColumn(const UIDRef& frame);
// The index behind each composed line from the frame's first line on, through
// the frames that follow in the thread.
std::vector<int32_t> CollectLineEnds(const UIDRef& item);
// Inserts the text into the frame's story at the frame's start plus the
// offset; past the frame's end, before its last character. A frame that
// shows nothing (too small for a line, or empty at the thread's end) takes
// the text at its start, never after the story's last character. The host's
// error code; 1 when the item is not a text frame with a story.
ErrorCode InsertFrameText(const UIDRef& frame, int32_t offset, const WideString& text);
// Puts a break at the end of each line, fits the frame twice, takes the
// breaks out again. 0 success or nothing to do, 1 failure.
int32_t FitFrameWidthToLines(const UIDRef& frame);
