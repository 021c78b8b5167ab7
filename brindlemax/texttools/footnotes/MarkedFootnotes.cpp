// Conversions 1 and 2: marked text to footnotes and back.
#include <algorithm>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"

namespace {

// Runs the worker on each story of the front document that is not on a
// master spread, the count read again after each story. 1 when there is no
// story list, the bar is cancelled, a story has no text model or a worker fails.
template <class Worker>
int32_t ForEachDocumentStory(Worker&& worker) {
    InterfacePtr<IStoryList> stories(GetFrontDocument(), IID_ISTORYLIST);
    if (!stories) return 1;
    // The bar's maximum is the count at the start, while the loop asks for the count again,
    // because a conversion may change the number of stories.
    RangeProgressBar bar(PMString("Document"), 0, stories->GetUserAccessibleStoryCount(), true);
    for (int32_t i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        const UIDRef story = stories->GetNthUserAccessibleStoryUID(i);
        if (IsMasterPageStory(story)) continue;
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        // The first failure ends the walk. Stories already converted are not put back here.
        if (!model || worker(story, model.get()) != 0) return 1;
    }
    return 0;
}

RangeData WholeStory(const ITextModel* model) { return RangeData(0, model->TotalLength()); }

}  // namespace

// Finds all the matches first and then turns them into footnotes one by one, removing the markers
// from the new footnote's text unless they are to be kept. A failing command ends the work with 1,
// with earlier matches already converted.
int32_t ConvertMarkedRangeToFootnotes(const UIDRef& story, const RangeData& range, const UIDRef& paraStyle,
                                      const UIDRef& charStyle, const WideString& startMarker,
                                      const WideString& endMarker, bool16 keepMarkers) {
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    // Clears find settings left from an earlier search, which could otherwise narrow this one.
    ResetFindChangeOptions();
    K2Vector<RangeData> matches;
    if (GrepFindAllInRange(matches, MarkedTextPattern(startMarker, endMarker), model.get(), range, paraStyle, charStyle,
                           0, 1, 1, 0, 1, 1, 1, 1) != 0)
        return 1;
    // Last match first: moving text out of the story shifts what follows it, but not what precedes
    // it. With matches at 10 to 20 and 50 to 60, converting the second leaves 10 to 20 valid; the
    // other way round, 50 to 60 would point at the wrong text.
    std::sort(matches.begin(), matches.end(), [](const RangeData& x, const RangeData& y) { return x.start > y.start; });
    RangeProgressBar bar(PMString("footnotes"), 0, int32_t(matches.size()), true);
    const int32_t startLength = startMarker.Length(), endLength = endMarker.Length();
    for (size_t k = 0; k < matches.size(); ++k) {
        bar.SetPosition(int32_t(k));
        if (bar.WasCancelled()) return 1;
        const int32_t a = matches[k].start, b = matches[k].end;
        // Marked text in a table cell or a footnote stays as it is: no footnote may stand there.
        if (!CheckFootnotePosition(model.get(), a)) continue;
        // Receives the new footnote's end index, from which both marker positions are worked out.
        uint32_t c = 0;
        if (ConvertRangeToFootnote(model.get(), matches[k], &c) != 0) return 1;
        if (keepMarkers) continue;
        // One character follows the moved text inside the footnote, so the text ends at c - 1 and
        // the end marker starts endLength before that. With c = 115 and a marker of 2 characters,
        // 112 and 113 are deleted. This comes before the start marker, whose position it therefore
        // does not shift.
        if (endLength > 0 && DeleteStoryText(model.get(), int32_t(c) - endLength - 1, endLength) != kSuccess) return 1;
        // The moved text is b - a long and ended at c - 1, so it starts at c - 1 - (b - a). With a
        // = 10, b = 20 and c = 115 that is 104. The value c from before the end marker's deletion
        // is the right one here.
        if (startLength > 0 && DeleteStoryText(model.get(), a + int32_t(c) - b - 1, startLength) != kSuccess) return 1;
    }
    return 0;
}

// Reads the settings once, then applies the same worker to the selection, to the story of the
// selection or to the stories of the document.
int32_t ConvertMarkedTextToFootnotes(IPanelControlData* panel) {
    ResetFindChangeOptions();
    const WideString startMarker = GetWidgetText(panel, kBrindlemaxFootnotes1StartMarkerWidgetID).GetWideString();
    const WideString endMarker = GetWidgetText(panel, kBrindlemaxFootnotes1EndMarkerWidgetID).GetWideString();
    const bool16 keep = GetWidgetBool(panel, kBrindlemaxFootnotes1KeepMarkersRadioWidgetID);
    if (!GetFrontDocument()) return 1;
    const UIDRef para = ChosenStyleFilter(panel, kBrindlemaxFootnotes1ParaStyleCheckWidgetID,
                                          kBrindlemaxFootnotes1ParaStyleListWidgetID);
    const UIDRef chars = ChosenStyleFilter(panel, kBrindlemaxFootnotes1CharStyleCheckWidgetID,
                                           kBrindlemaxFootnotes1CharStyleListWidgetID);
    auto worker = [&](const UIDRef& story, const RangeData& range) {
        return ConvertMarkedRangeToFootnotes(story, range, para, chars, startMarker, endMarker, keep);
    };
    RangeData selection;
    UIDRef story;
    switch (ReadConversionScope(panel, kBrindlemaxFootnotes1ScopeStoryRadioWidgetID,
                                kBrindlemaxFootnotes1ScopeSelectionRadioWidgetID)) {
    case ConversionScope::kSelection:
        GetTextSelectionRange(selection, &story);
        // A bare insertion point has no text to search and counts as a failure.
        return selection.Length() == 0 ? 1 : worker(story, selection);
    case ConversionScope::kStory: {
        // Only the story is used from the selection here, so an insertion point is enough.
        GetTextSelectionRange(selection, &story);
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        return model ? worker(story, WholeStory(model.get())) : 1;
    }
    case ConversionScope::kDocument: break;
    }
    return ForEachDocumentStory([&](const UIDRef& s, ITextModel* model) { return worker(s, WholeStory(model)); });
}

// For each footnote, puts the markers around its text inside the footnote, moves the whole to the
// reference, deletes the reference and styles the moved text. The walk runs from the last footnote
// to the first, so the indexes of those still to come stay valid.
int32_t ConvertRangeFootnotesToMarkedText(ITextModel* model, const RangeData& range, UID charStyle,
                                          const WideString& startMarker, const WideString& endMarker) {
    Utils<ITextUtils> utils;
    if (!utils) return 1;
    const UIDRef story = model ? GetUIDRef(model) : kInvalidUIDRef;
    return ForEachFootnoteFromLast(
        model, range,
        [&](const OwnedItemRecord& item, IFootnoteText* note, IFootnoteReference* reference, int32_t separator) {
            // The footnote begins with its number, one character, and the separator, so its text
            // starts at first index + separator + 1: 202 for a first index of 200 and a separator
            // of 1. The end marker goes before the footnote's last character; its index is read
            // after the first insertion and so allows for the start marker.
            if (InsertMarkerText(model, note->GetFirstIndex(0) + separator + 1, startMarker) != kSuccess ||
                InsertMarkerText(model, note->GetEndIndex(0) - 1, endMarker) != kSuccess)
                return 1;
            // Read again, because both insertions have lengthened the footnote.
            const int32_t s = note->GetFirstIndex(0), e = note->GetEndIndex(0);
            // Length of the text with its markers. With s = 200, separator 1 and e = 210 the range
            // is 202 to 209, so 7 characters move.
            const int32_t moved = e - 1 - (s + separator + 1);
            // The target is an empty range at the reference's index, so the text lands in front of
            // the reference and replaces nothing.
            InterfacePtr<ICommand> move{utils->QueryMoveTextCommand(story, RangeData(s + separator + 1, e - 1), story,
                                                                    RangeData(item.index, item.index), 1)};
            if (!move) return 1;
            move->SetItemList(UIDList(story));
            if (CmdUtils::ProcessCommand(move) != kSuccess) return 1;
            // Deleting the reference deletes the footnote.
            const int32_t r = reference->GetReferenceIndex();
            // The reference's index is asked for after the move, which pushed it right: from 50 to
            // 57 when 7 characters came in front of it.
            if (r < 0 || DeleteStoryText(model, r, 1) != kSuccess) return 1;
            // The moved text, markers included, ends where the reference stood, so r - moved to r
            // still covers it after the deletion: 50 to 57 in the same case.
            if (charStyle != kInvalidUID &&
                ApplyStyleToRange(model, charStyle, RangeData(r - moved, r), kCharAttrStrandBoss) != kSuccess)
                return 1;
            return 0;
        });
}

int32_t ConvertFootnotesToMarkedText(IPanelControlData* panel) {
    const WideString startMarker = GetWidgetText(panel, kBrindlemaxFootnotes2StartMarkerWidgetID).GetWideString();
    const WideString endMarker = GetWidgetText(panel, kBrindlemaxFootnotes2EndMarkerWidgetID).GetWideString();
    // kInvalidUID tells the range function to leave the moved text's style alone.
    const UID style = GetWidgetBool(panel, kBrindlemaxFootnotes2CharStyleCheckWidgetID)
                          ? GetChosenStyleUID(panel, kBrindlemaxFootnotes2CharStyleListWidgetID)
                          : kInvalidUID;
    auto worker = [&](ITextModel* model, const RangeData& range) {
        return ConvertRangeFootnotesToMarkedText(model, range, style, startMarker, endMarker);
    };
    const ConversionScope scope = ReadConversionScope(panel, kBrindlemaxFootnotes2ScopeStoryRadioWidgetID,
                                                      kBrindlemaxFootnotes2ScopeSelectionRadioWidgetID);
    if (scope == ConversionScope::kDocument)
        return ForEachDocumentStory([&](const UIDRef&, ITextModel* model) { return worker(model, WholeStory(model)); });
    RangeData selection;
    UIDRef story;
    GetTextSelectionRange(selection, &story);
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    // Unlike conversion 1, an empty selection is not refused here; it is passed on as an empty
    // range.
    return worker(model.get(), scope == ConversionScope::kSelection ? selection : WholeStory(model.get()));
}
