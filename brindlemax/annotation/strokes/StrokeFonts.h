#pragma once
// Stroke-order fonts on the host: whether a font has a character, stroke
// counts from the reading plug-in, the stroke-order text of a character in
// its font, and one text frame of stages beside each ideograph of a range.
// Results report failure only: 0 (or false) for success, as host error codes.
#include <vector>

#include "host/base/UIDList.h"
#include "host/geometry/PMRect.h"
#include "host/strings/PMString.h"
#include "host/strings/UTF32TextChar.h"
#include "host/strings/WideString.h"

class ITextModel;

// The character's stroke count; 0 outside U+4E00..U+9FA5, without the
// reading plug-in or when its text is not a number.
int32_t LookUpStrokeCount(const UTF32TextChar& c);
// The stroke-order family of the code point in the set (song: Song, else
// Kai) when that font is installed and has it; empty otherwise.
WideString GetStrokeFontFamily(const UTF32TextChar& c, bool16 song);
bool16 FontHasGlyph(const WideString& family, const WideString& style, const UTF32TextChar& c);
// The front document's record of the installed family (or of the family of
// the font of that full name), made when the document has none; 0 when
// there is no document or no such family.
UID GetDocumentFontFamilyUID(const WideString& family);
// Sets [start, start + length) in the family and style: clears the font
// overrides of both strands, then applies them on the given strand.
ErrorCode ApplyStrokeFontAttributes(ITextModel* model, int32_t start, int32_t length, const WideString& family,
                                    const WideString& style, const ClassID& strand);
// Inserts the stroke-order text of c (n strokes, in the family) at the index
// and sets it in the family. Fails, inserting nothing, when a stage glyph is
// reached by no character.
ErrorCode InsertStrokeStageGlyphs(ITextModel* model, int32_t index, const UTF32TextChar& c, const WideString& family,
                                  int32_t n);
// InsertStrokeStageGlyphs at 0 in c's family of the set; 0 with nothing done
// outside the range or when the font lacks c.
ErrorCode InsertStrokeOrderText(ITextModel* model, const UTF32TextChar& c, bool16 song);
// The glyph rectangle of the character at the index as composed (baseline
// at the bottom, the run's height above it); empty when it is not composed.
PMRect GetGlyphBounds(ITextModel* model, int32_t index);
// The spread of the frame that shows the index; kInvalidUIDRef for none.
UIDRef GetSpreadOfTextIndex(ITextModel* model, int32_t index);
// The pasteboard height (flag true) or width of the item; -1 without geometry.
PMReal GetItemExtent(const UIDRef& item, bool16 height);
// One frame of stroke-order text beside each ideograph of [start, end) whose
// font has it (see StrokeOrder.h for the geometry); the frames, characters
// and glyph rectangles are appended in step. False on success; true at the
// first failure, with the frames made so far left to the caller's roll-back.
bool16 MakeStrokeOrderFrames(ITextModel* model, int32_t start, int32_t end, const PMReal& size, const PMReal& dx,
                             const PMReal& dy, bool16 song, UIDList& frames, bool16 heightOption,
                             const UIDRef& frameParaStyle, WideString* characters = nullptr,
                             std::vector<PMRect>* glyphRects = nullptr);
