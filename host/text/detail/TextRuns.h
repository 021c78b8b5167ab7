#pragma once
#include "host/base/HostAPI.h"
// Composed lines and runs as objects (host/text/ITextRun.h), and drawing
// them: each run's adornments in the order of their priorities around the
// marker of its text (IGraphicsPort::MarkText).
#include "host/graphics/IGraphicsPort.h"
#include "host/text/ITextRun.h"
#include "host/text/detail/StoryComposition.h"

// Line n of the composition as an object, with a reference; null out of range.
HOST_API ITextLine* NewTextLine(const UIDRef& story, const StoryCompositionRef& composition, int32_t line);

// Draws the run: its drawing style's adornments that can be made, those of
// negative priority in ascending order, then the text, then the others in
// ascending order (equal priorities in the order of their keys).
HOST_API void DrawTextRun(ITextRun* run, int32_t indexInLine, IGraphicsPort* port);
// Draws every run of the lines that the text frame page item shows.
HOST_API void DrawFrameText(const UIDRef& frameItem, IGraphicsPort* port);
