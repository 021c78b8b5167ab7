#pragma once
// Reading a story's text and cutting it into the pieces that carry given
// styles; finding a literal text in a range. Nothing here changes the
// document (the find touches only the session's find-and-change options).
#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"

class ITextModel;

// The characters at start .. start + count - 1, a surrogate pair joined into
// one character once (a pair that starts at the last index comes whole);
// indices outside the story add nothing.
WideString GetTextSpan(const ITextModel* model, int32_t start, int32_t count);

// The range's text: GetTextSpan from its start for its length.
WideString GetRangeText(const ITextModel* model, const RangeData& range);

// The collectors append to the caller's list, never clear or reorder it.
// Each piece lies inside one paragraph and never holds that paragraph's end
// mark. A character piece that starts where the list's last range ends
// extends that range (also one that was there before the call); paragraph
// pieces are always appended. A story without its frame list, the strand
// asked (0x235, 0x236) or its text scanner gives nothing; a walk stops where
// a run count or a paragraph length is below 1.

// The pieces of the range whose character style is the given one.
void FindCharStyleRanges(const ITextModel* model, const RangeData& range, UID charStyle, K2Vector<RangeData>& list);
void FindStoryCharStyleRanges(const ITextModel* model, UID charStyle, K2Vector<RangeData>& list);
// The pieces of the range whose paragraph style is the given one: the first
// may start inside its paragraph, the last is cut at the range's end.
void FindParaStyleRanges(const ITextModel* model, const RangeData& range, UID paraStyle, K2Vector<RangeData>& list);
void FindStoryParaStyleRanges(const ITextModel* model, UID paraStyle, K2Vector<RangeData>& list);
// The pieces that have both styles (note the order: character style first).
void FindStyleRanges(const ITextModel* model, const RangeData& range, UID charStyle, UID paraStyle,
                     K2Vector<RangeData>& list);
void FindStoryStyleRanges(const ITextModel* model, UID charStyle, UID paraStyle, K2Vector<RangeData>& list);

// Appends every place of the range where the find text stands literally
// (text mode: no character has a special meaning) and that carries both
// styles (the paragraph style first; kInvalidUIDRef: any). The ten flags go,
// in order, to the text mode's options: include locked layers, locked
// stories, hidden layers, master pages, footnotes, hidden text, whole word,
// case sensitive, kana sensitive, width sensitive; flags 1 to 6 also make
// the scope. 0 with the options reset again; 1 when the session has no
// options, no scope can be made or the search fails (the options then stay
// as set, and matches found before stay listed).
int32_t TextFindAllInRange(K2Vector<RangeData>& list, const WideString& findText, const ITextModel* model,
                           const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                           bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                           bool16 flag8, bool16 flag9, bool16 flag10);
