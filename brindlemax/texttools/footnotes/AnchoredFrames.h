#pragma once
// Conversions 3 to 5 of the footnote dialog, between marked text, anchored
// text frames and footnotes. Each returns 0 for success and 1 for failure;
// the dialog rolls its sequence back on failure.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/text/ITextFrame.h"

class IPanelControlData;

// Copy (3) or move (7) a range of one story to the target of another through
// the text utilities; the destination story is the item list. 1 without a command.
int32_t CopyTextToStory(ITextUtils* utils, const UIDRef& from, const UIDRef& to, const RangeData& range,
                        const RangeData& target, int32_t flag);
int32_t MoveTextToStory(ITextUtils* utils, const UIDRef& from, const UIDRef& to, const RangeData& range,
                        const RangeData& target, int32_t flag);
// Anchors the page item at the U+FFFC of the index (command 0x20A).
ErrorCode AnchorItemAt(ITextModel* model, int32_t index, const UIDRef& item);

int32_t ConvertMarkedTextToFrames(IPanelControlData* panel);
int32_t ConvertMarkedRangeToFrames(const UIDRef& templateFrame, const UIDRef& story, const RangeData& range,
                                   const UIDRef& paraStyle, const UIDRef& charStyle, const WideString& startMarker,
                                   const WideString& endMarker, bool16 keepMarkers, bool16 moveText);
int32_t ConvertMarkedStoryToFrames(const UIDRef& templateFrame, const UIDRef& story, const UIDRef& paraStyle,
                                   const UIDRef& charStyle, const WideString& startMarker, const WideString& endMarker,
                                   bool16 keepMarkers, bool16 moveText);
int32_t ConvertFramesToFootnotes(IPanelControlData* panel);
int32_t ConvertRangeFramesToFootnotes(const UIDRef& story, const RangeData& range, UID objectStyle);
int32_t ConvertFootnotesToFrames(IPanelControlData* panel);
int32_t ConvertRangeFootnotesToFrames(const UIDRef& story, const UIDRef& templateFrame, const RangeData& range);
