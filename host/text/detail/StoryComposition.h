#pragma once
#include "host/core/HostAPI.h"
#include <vector>

#include "host/text/ITextFrame.h"

// A story composed into its frames (see Composition.h for the rule).
struct StoryComposition {
    std::vector<UID> frames;  // the story's text-frame objects in thread order
    std::vector<std::pair<int32_t, int32_t>> spans;  // per frame: first index and span
    std::vector<ComposedLine> lines;
    std::vector<double> sizes;  // per line: the point size at its start
    std::vector<double> tops;   // per line: its top below its frame's top
    int32_t oversetStart = 0;
};

// With a frame given, that frame is composed as if its box were the one given
// (auto-sizing asks what its lines would be without a width or height limit).
HOST_API StoryComposition ComposeStory(const UIDRef& story, UID frame = kInvalidUID, const PMRect& box = PMRect());
