#pragma once
// Footnotes as the conversions make and read them: where one may stand, the
// text between markers, the separator, and text edits through commands.
#include <functional>
#include <memory>

#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/text/ITextFrame.h"

class ITextModel;
class IPanelControlData;

// Whether a footnote may be made at the index: only in the story's primary text.
bool16 CheckFootnotePosition(const ITextModel* model, int32_t index);

// Makes the text of the range the text of a new footnote referenced where the
// range began. 0 success, the footnote's end index then in *end; 1 when no
// footnote may stand there or a command fails; else the move's error.
int32_t ConvertRangeToFootnote(ITextModel* model, const RangeData& range, uint32_t* end = nullptr);

// A footnote at the index holding the text; 1 where none may stand, else the
// first failing command's error.
int32_t CreateFootnoteWithText(const std::shared_ptr<WideString>& text, int32_t index, ITextModel* model);

// The GREP pattern of text between the markers: each marker literal (every
// ASCII punctuation character escaped), ".+" between, lazy when there is an
// end marker.
WideString MarkedTextPattern(const WideString& startMarker, const WideString& endMarker);

// The length of the document's footnote separator; -1 without the options.
int32_t FootnoteSeparatorLength(IDataBase* db);

// Text edits of the story through its text-model commands (0x2FE).
ErrorCode InsertStoryText(ITextModel* model, int32_t index, const WideString& text);
ErrorCode DeleteStoryText(ITextModel* model, int32_t index, int32_t count);
// A marker inserted as text that carries no ruby (none of the character before it).
ErrorCode InsertMarkerText(ITextModel* model, int32_t index, const WideString& marker);

// The objects anchored in the range of the story (text utilities 40).
OwnedItemList OwnedItemsOf(const ITextModel* model, const RangeData& range);

class IFootnoteText;
class IFootnoteReference;
// Walks the footnotes anchored in the range, the last first, under a
// cancellable bar titled "range". A footnote too short for its number,
// separator and text shows the alert "wrong", then tooShort (the record's
// index) and ends the walk. 1 when cancelled, a footnote or the separator
// cannot be read, or the visitor answers non-zero; else 0.
int32_t ForEachFootnoteFromLast(ITextModel* model, const RangeData& range,
                                const std::function<int32_t(const OwnedItemRecord& record, IFootnoteText* note,
                                                            IFootnoteReference* reference, int32_t separator)>& visit,
                                const std::function<void(int32_t index)>& tooShort = nullptr);

// The scope radio triple of a conversion: document (else), story, selection.
enum class ConversionScope { kDocument, kStory, kSelection };
ConversionScope ReadConversionScope(IPanelControlData* panel, WidgetID storyRadio, WidgetID selectionRadio);

// The style chosen in the drop-down when its check box is on, in the front
// document's database; kInvalidUIDRef otherwise.
UIDRef ChosenStyleFilter(IPanelControlData* panel, WidgetID check, WidgetID list);

// Conversion 1: marked text of the scope becomes footnotes. 0 success, 1 failure.
int32_t ConvertMarkedTextToFootnotes(IPanelControlData* panel);
int32_t ConvertMarkedRangeToFootnotes(const UIDRef& story, const RangeData& range, const UIDRef& paraStyle,
                                      const UIDRef& charStyle, const WideString& startMarker,
                                      const WideString& endMarker, bool16 keepMarkers);
// Conversion 2: footnotes of the scope go back into the text between markers.
int32_t ConvertFootnotesToMarkedText(IPanelControlData* panel);
int32_t ConvertRangeFootnotesToMarkedText(ITextModel* model, const RangeData& range, UID charStyle,
                                          const WideString& startMarker, const WideString& endMarker);
