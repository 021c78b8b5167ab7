#pragma once
#include <cstdint>

#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/strings/WideString.h"

class ITextModel;

// The story is read this many starting places at a time (with the value's
// length more), so that neither the whole story nor a text per position is copied.
inline constexpr int64_t kFindTextStretch = 64 * 1024;

// Appends every place where the value stands in the story, compared unit for
// unit and case-sensitively, left to right without overlapping; a place that
// would take the story's last character (its end mark) is not found. An
// empty value, or one longer than the story, finds nothing.
void FindTextInStory(const ITextModel* story, const WideString& value, K2Vector<RangeData>& ranges);
