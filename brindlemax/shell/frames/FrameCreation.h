#pragma once
// Making frames: repeat a set of selected frames of one thread on every
// following spread, threading the copies after one another; turn each
// selected paragraph, or each selected table cell, into a text frame of its
// own on the spread in view; and their helpers. Statuses: 0 success, 1
// failure; the caller's command sequence rolls back on failure.
#include "host/base/UIDList.h"
#include "host/document/ISpread.h"
#include "host/geometry/PMRect.h"
#include "host/text/ITextModel.h"

// The selected frames (all of one story) are grouped, the group is copied to
// every spread after the one under the first frame's centre, the copies'
// threads are linked spread after spread, and every group is ungrouped.
int32_t CreateFlowTextFrames();
// Copies the items onto the spread, into its spread layer of the first
// item's document layer, where they stand; appends the copies to `copies`.
int32_t DuplicateItemsIntoSpread(const UIDList& items, const ISpread* spread, UIDList& copies);
// One new text frame per selected paragraph that holds more than its end
// mark, or per selected table cell with text, near the centre of the front
// view (each one point further down and right than the one before), holding
// that text; the new frames are then selected.
int32_t SeparateTextByParagraph();
// The document layer of the frame that shows the index (for a table cell's
// text, the frame of its table); kInvalidUIDRef when there is none.
UIDRef GetTextIndexLayer(ITextModel* story, int32_t index);
// The bounds of the composed line that holds the index; empty when there is none.
PMRect GetComposedLineBounds(ITextModel* story, int32_t index);
