#pragma once
// Stories as the text tools see them: where they lie, and styles over ranges.
#include "host/base/IDs.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"

class ITextModel;

// Whether the story lies on a master spread (the spread of the page item
// that holds it); false for a story without frames.
bool16 IsMasterPageStory(const UIDRef& story);

// Gives the range the style on the strand: 0x235 characters, 0x236
// paragraphs (whole paragraphs). The style replaces the runs' style and
// clears their overrides; style 0 changes nothing. Returns the host's error
// code: 1 for another strand, no story, or a style of the other kind.
ErrorCode ApplyStyleToRange(ITextModel* story, UID style, const RangeData& range, ClassID strand);
