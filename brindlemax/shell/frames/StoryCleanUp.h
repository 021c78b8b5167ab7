#pragma once
// Clear Space: white space at the edges of paragraphs, empty paragraphs and
// U+FEFF go, and tables are put in paragraphs of their own, in the stories of
// the selection (or of the whole document when nothing is selected).
// Statuses: 0 success, 1 failure (a missing document or interface, or a
// refused deletion); the caller's command sequence rolls back on failure.
#include <utility>
#include <vector>

#include "host/base/UIDList.h"
#include "host/text/ITextModel.h"

int32_t ClearSpace();
// The stories of the text frames among the items and inside the groups and
// frames among them, each once, in the order found (kInvalidUID for a frame
// that shows no story): the given items' first, then those inside
// containers, the last container pushed first.
void CollectSelectedStories(const UIDList& items, UIDList& stories);
// Deletes every occurrence of the code point in the range, one command each.
int32_t DeleteCharInRange(ITextModel* story, const RangeData& range, UTF32TextChar c);
// Takes the white space at the edges of every paragraph of the story (all
// its threads), then its empty paragraphs.
int32_t TrimParagraphWhiteSpace(ITextModel* story);
// The white runs at the edges of the paragraph [a, e) (its end mark last),
// appended as [start, end) pairs.
void CollectEdgeWhiteSpace(ITextModel* story, int32_t a, int32_t e, std::vector<std::pair<int32_t, int32_t>>& runs);
// Deletes the carriage return of every empty paragraph of every thread that
// holds more than one character. A thread's end mark is never deleted: when
// its last paragraph is empty, the return before it goes, which leaves the
// same text.
int32_t DeleteEmptyParagraphs(ITextModel* story);
