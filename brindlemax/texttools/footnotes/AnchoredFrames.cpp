// Conversions 3 to 5: marked text to anchored text frames, anchored frames of
// one object style to footnotes, footnotes to anchored frames.
#include <algorithm>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "brindlemax/texttools/footnotes/AnchoredFrames.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IObjectStyles.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"

namespace {

// Both directions share this step so that the item list is set in one place. The flag goes to the
// text utility as it came, and a missing command counts as kFailure.
ErrorCode TransferText(bool copy, ITextUtils* utils, const UIDRef& from, const UIDRef& to, const RangeData& range,
                       const RangeData& target, bool16 flag) {
    InterfacePtr<ICommand> cmd{copy ? utils->QueryCopyTextCommand(from, range, to, target, flag)
                                    : utils->QueryMoveTextCommand(from, range, to, target, flag)};
    if (!cmd) return kFailure;
    cmd->SetItemList(UIDList(to));
    return CmdUtils::ProcessCommand(cmd);
}

// The stories of the front document as the run begins: a conversion that
// deletes or makes stories walks these, passing over those that went.
UIDList StoriesAtStart() {
    IDocument* document = GetFrontDocument();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    // With no front document the list gets a null database and stays empty, because the loop also
    // stops on a null story list.
    UIDList out(document ? GetDataBase(document) : nullptr);
    for (int32_t i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i)
        out.Append(stories->GetNthUserAccessibleStoryUID(i).GetUID());
    return out;
}

// Runs the worker on one story after another and stops at the first nonzero result. No front
// document, a cancel or a story without a text model also give 1, so 0 means the walk reached its
// end. Stories that the worker makes are not visited, since the list is taken before the first
// call.
template <class Worker>
int32_t ForEachStoryAtStart(Worker&& worker) {
    if (!GetFrontDocument()) return 1;
    const UIDList stories = StoriesAtStart();
    RangeProgressBar bar(PMString("Document"), 0, stories.Length(), true);
    for (int32_t i = 0; i < stories.Length(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        const UIDRef story = stories.GetRef(i);
        // This test has to come before the model is asked for: a story deleted by an earlier step
        // is passed over here, while a null model below ends the whole run with 1.
        if (!story.ExistsInDB() || IsMasterPageStory(story)) continue;
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        if (!model || worker(story, model.get()) != 0) return 1;
    }
    return 0;
}

// A 100 pt square text frame at the origin, of no parent, in the object style.
UIDRef MakeTemplateFrame(UID objectStyle) {
    IDataBase* db = GetFrontDocumentDataBase();
    UIDRef frame;
    // The invalid UID in the parent reference is what leaves the frame without a parent. Both
    // callers test the result with ExistsInDB, so each failure here comes back as kInvalidUIDRef.
    if (!db || CreateTextFrame(UIDRef(db, kInvalidUID), &frame, PMRect(0, 0, 100, 100), 1, 1, 0, 1) != kSuccess)
        return kInvalidUIDRef;
    if (ApplyObjectStyle(UIDList(frame), objectStyle) != kSuccess) return kInvalidUIDRef;
    return frame;
}

// A copy of the template in the story's database, and the copy's story.
bool CopyTemplate(const UIDRef& templateFrame, IDataBase* db, UIDRef* frame, UIDRef* story) {
    // Each match or footnote needs a copy of its own, because the text goes into the copy's story.
    // The story is looked up from the new frame, not from the template, and must exist before text
    // can be sent to it.
    if (CopyItemToDataBase(templateFrame, db, frame) != kSuccess) return false;
    *story = GetFrameStoryRange(*frame);
    return story->ExistsInDB();
}

// Both callers fill this by position, so the order of the fields matters. The two styles have the
// same type, and so do the two markers; swapping either pair would still compile.
struct MarkedFrameOptions {
    UIDRef templateFrame, paraStyle, charStyle;
    WideString startMarker, endMarker;
    bool16 keepMarkers = 0, moveText = 1;
};

// Turns matches found beforehand into anchored frames, one copy of the template for each. An empty
// list is a success. Any failure or a cancel returns 1 at once and leaves the matches already
// converted as they are, for the caller to undo.
int32_t ConvertMatchesToFrames(const UIDRef& story, K2Vector<RangeData>& matches, const MarkedFrameOptions& o) {
    Utils<ITextUtils> utils;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!utils || !model) return 1;
    // Working from the last match back keeps the remaining ranges valid. With matches 10 to 20 and
    // 50 to 60, moving the second out and putting one character at 50 changes nothing before 50,
    // so 10 to 20 still names the same text. In ascending order the second range would be off
    // after the first edit.
    std::sort(matches.begin(), matches.end(), [](const RangeData& x, const RangeData& y) { return x.start > y.start; });
    RangeProgressBar bar(PMString("inlines"), 0, int32_t(matches.size()), true);
    for (size_t k = 0; k < matches.size(); ++k) {
        bar.SetPosition(int32_t(k));
        if (bar.WasCancelled()) return 1;
        UIDRef frame, frameStory;
        if (!CopyTemplate(o.templateFrame, story.GetDataBase(), &frame, &frameStory)) return 1;
        InterfacePtr<ITextModel> frameText{Instantiate<ITextModel>(frameStory)};
        if (!frameText) return 1;
        const auto transfer = o.moveText ? MoveTextToStory : CopyTextToStory;
        // The empty target at 0 puts the text at the start of the frame's story, ahead of the
        // character that closes it. The match includes its markers, so they arrive with the text
        // and are cut off in the frame, not in the source story.
        if (transfer(utils.get(), story, frameStory, matches[k], RangeData(0, 0), 1) != kSuccess) return 1;
        if (!o.keepMarkers) {
            const int32_t endLength = o.endMarker.Length(), startLength = o.startMarker.Length();
            // The extra 1 steps over the closing character of the frame's story. If \"[[note]]\"
            // was brought in, the story is 9 characters long, and 9 - 2 - 1 = 6 is where \"]]\"
            // begins. An empty marker is skipped, so no deletion of length 0 is asked for.
            if (endLength > 0 &&
                DeleteStoryText(frameText.get(), frameText->TotalLength() - endLength - 1, endLength) != kSuccess)
                return 1;
            if (startLength > 0 && DeleteStoryText(frameText.get(), 0, startLength) != kSuccess) return 1;
        }
        // The placeholder character has to stand at the index before the frame can be anchored to
        // it. After a move it takes the place of the match; after a copy it goes in front of the
        // text, which stays in the story with its markers.
        if (InsertStoryText(model.get(), matches[k].start, WideString(u"\uFFFC")) != kSuccess ||
            AnchorItemAt(model.get(), matches[k].start, frame) != kSuccess)
            return 1;
    }
    return 0;
}

}  // namespace

// Returns the command's own error code, and 1 when there are no utilities. Callers therefore
// compare with kSuccess and do not look for a particular failure value.
int32_t CopyTextToStory(ITextUtils* utils, const UIDRef& from, const UIDRef& to, const RangeData& range,
                        const RangeData& target, int32_t flag) {
    return utils ? TransferText(true, utils, from, to, range, target, bool16(flag)) : 1;
}

int32_t MoveTextToStory(ITextUtils* utils, const UIDRef& from, const UIDRef& to, const RangeData& range,
                        const RangeData& target, int32_t flag) {
    return utils ? TransferText(false, utils, from, to, range, target, bool16(flag)) : 1;
}

// The item to anchor travels in the command's UID data, while the item list names the story being
// changed. The index is passed as an empty range, so no text is selected for replacement.
ErrorCode AnchorItemAt(ITextModel* model, int32_t index, const UIDRef& item) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kAnchorItemCmdBoss)};
    InterfacePtr<IRangeData> at(cmd.get(), IID_IRANGEDATA);
    InterfacePtr<IUIDData> data(cmd.get(), IID_IUIDDATA);
    // The two interfaces are asked for before the command itself is tested, so this one line has
    // to cover all three, and the model too, before anything is set.
    if (!cmd || !at || !data || !model) return kFailure;
    at->Set(RangeData(index, index));
    data->Set(item);
    cmd->SetItemList(UIDList(GetUIDRef(model)));
    return CmdUtils::ProcessCommand(cmd);
}

int32_t ConvertMarkedRangeToFrames(const UIDRef& templateFrame, const UIDRef& story, const RangeData& range,
                                   const UIDRef& paraStyle, const UIDRef& charStyle, const WideString& startMarker,
                                   const WideString& endMarker, bool16 keepMarkers, bool16 moveText) {
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    // The options are reset here because this function may be called without the dialog. The
    // whole-story function below does not do so and searches with the options its caller left;
    // ConvertMarkedTextToFrames resets them once before its run.
    ResetFindChangeOptions();
    K2Vector<RangeData> matches;
    // All matches are collected before the first edit. Searching between edits could find the
    // markers again when the text is copied and so stays in the story.
    if (GrepFindAllInRange(matches, MarkedTextPattern(startMarker, endMarker), model.get(), range, paraStyle, charStyle,
                           0, 1, 1, 0, 1, 1, 1, 1) != 0)
        return 1;
    return ConvertMatchesToFrames(story, matches,
                                  {templateFrame, paraStyle, charStyle, startMarker, endMarker, keepMarkers, moveText});
}

int32_t ConvertMarkedStoryToFrames(const UIDRef& templateFrame, const UIDRef& story, const UIDRef& paraStyle,
                                   const UIDRef& charStyle, const WideString& startMarker, const WideString& endMarker,
                                   bool16 keepMarkers, bool16 moveText) {
    // This stands ahead of the model lookup so that a story reference without a database gets an
    // alert as well as the result 1.
    if (!story.GetDataBase()) {
        CAlert::InformationAlert(PMString("???"));
        return 1;
    }
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    K2Vector<RangeData> matches;
    if (GrepFindAllInStory(matches, MarkedTextPattern(startMarker, endMarker), model.get(), paraStyle, charStyle, 0, 1,
                           1, 0, 1, 1, 1, 1) != 0)
        return 1;
    return ConvertMatchesToFrames(story, matches,
                                  {templateFrame, paraStyle, charStyle, startMarker, endMarker, keepMarkers, moveText});
}

// Reads the dialog, makes one styled template frame and hands it to the range or story conversion,
// which copies it for each match. The template lives in the front document for the length of the
// run.
int32_t ConvertMarkedTextToFrames(IPanelControlData* panel) {
    ResetFindChangeOptions();
    const WideString startMarker = GetWidgetText(panel, kBrindlemaxFootnotes3StartMarkerWidgetID).GetWideString();
    const WideString endMarker = GetWidgetText(panel, kBrindlemaxFootnotes3EndMarkerWidgetID).GetWideString();
    const bool16 keep = GetWidgetBool(panel, kBrindlemaxFootnotes3KeepMarkersRadioWidgetID);
    const UID objectStyle = GetChosenStyleUID(panel, kBrindlemaxFootnotes3ObjectStyleListWidgetID);
    const bool16 move = GetWidgetBool(panel, kBrindlemaxFootnotes3MoveTextCheckWidgetID);
    const UIDRef para = ChosenStyleFilter(panel, kBrindlemaxFootnotes3ParaStyleCheckWidgetID,
                                          kBrindlemaxFootnotes3ParaStyleListWidgetID);
    const UIDRef chars = ChosenStyleFilter(panel, kBrindlemaxFootnotes3CharStyleCheckWidgetID,
                                           kBrindlemaxFootnotes3CharStyleListWidgetID);
    if (!GetFrontDocument()) return 1;
    const UIDRef templateFrame = MakeTemplateFrame(objectStyle);
    if (!templateFrame.ExistsInDB()) return 1;
    int32_t result = 0;
    const ConversionScope scope = ReadConversionScope(panel, kBrindlemaxFootnotes3ScopeStoryRadioWidgetID,
                                                      kBrindlemaxFootnotes3ScopeSelectionRadioWidgetID);
    if (scope == ConversionScope::kDocument) {
        result = ForEachStoryAtStart([&](const UIDRef& story, ITextModel*) {
            return ConvertMarkedStoryToFrames(templateFrame, story, para, chars, startMarker, endMarker, keep, move);
        });
    } else {
        RangeData selection;
        UIDRef story;
        GetTextSelectionRange(selection, &story);
        // The story scope passes through here too, because the selection is what tells which story
        // is meant. A bare insertion point has length 0 and ends the conversion with 1.
        if (selection.Length() == 0) return 1;
        result =
            scope == ConversionScope::kSelection
                ? ConvertMarkedRangeToFrames(templateFrame, story, selection, para, chars, startMarker, endMarker, keep,
                                             move)
                : ConvertMarkedStoryToFrames(templateFrame, story, para, chars, startMarker, endMarker, keep, move);
    }
    // The template is removed only after a successful run, and a failed removal becomes the
    // result. After a failure it is left to the dialog, which rolls its sequence back.
    return result != 0 ? 1 : DeleteItems(UIDList(templateFrame));
}

// Replaces anchored text frames of one object style in the range by footnotes with the same
// characters. Items that do not fit are passed over without an error, so a range with no such
// frame gives 0.
int32_t ConvertRangeFramesToFootnotes(const UIDRef& story, const RangeData& range, UID objectStyle) {
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    IDataBase* db = story.GetDataBase();
    const OwnedItemList items = OwnedItemsOf(model.get(), range);
    Utils<IPageItemTypeUtils> types;
    RangeProgressBar bar(PMString("items"), 0, int32_t(items.size()), true);
    // The indexes in the list were read before any edit. Going from the last item to the first
    // relies on the list being in text order and keeps the indexes still to come valid.
    for (int32_t k = int32_t(items.size()) - 1; k >= 0; --k) {
        bar.SetPosition(int32_t(items.size()) - 1 - k);
        if (bar.WasCancelled()) return 1;
        const OwnedItemRecord& item = items[size_t(k)];
        if (item.classID != kAnchoredObjectBoss) continue;
        // The owned item is a holder, and the frame is its first child. A holder without children
        // gives an invalid UID, which the test of the applied style below is meant to catch.
        InterfacePtr<IHierarchy> holder{Instantiate<IHierarchy>({db, item.uid})};
        const UIDRef frame(db, holder && holder->GetChildCount() > 0 ? holder->GetChildUID(0) : kInvalidUID);
        InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(frame)};
        if (!applied || applied->GetAppliedStyle() != objectStyle || !types || !types->IsTextFrameItem(frame)) continue;
        // A frame in a table cell or a footnote stays: no footnote may stand there.
        if (!CheckFootnotePosition(model.get(), item.index)) continue;
        InterfacePtr<ITextModel> frameText{Instantiate<ITextModel>(GetFrameStoryRange(frame))};
        if (!frameText) continue;
        // The last character of the frame's story is left out, since the new footnote has a
        // closing character of its own. A story of 5 characters, four letters and a return, gives
        // the four letters. Only a plain string is taken, so formatting does not come along.
        auto text = std::make_shared<WideString>(GetTextSpan(frameText.get(), 0, frameText->TotalLength() - 1));
        // The pointers into the frame and its story are let go before the character that anchors
        // the frame is deleted. The text was copied above because it could not be read afterwards.
        frameText.reset();
        holder.reset();
        applied.reset();
        // One anchor character goes out and one footnote reference comes in at the same index, so
        // the text before it keeps its positions. The position was tested earlier because a
        // refusal inside CreateFootnoteWithText would come only after the frame was gone.
        if (DeleteStoryText(model.get(), item.index, 1) != kSuccess) return 1;
        if (CreateFootnoteWithText(text, item.index, model.get()) != 0) return 1;
    }
    return 0;
}

int32_t ConvertFramesToFootnotes(IPanelControlData* panel) {
    const UID objectStyle = GetChosenStyleUID(panel, kBrindlemaxFootnotes4ObjectStyleListWidgetID);
    const ConversionScope scope = ReadConversionScope(panel, kBrindlemaxFootnotes4ScopeStoryRadioWidgetID,
                                                      kBrindlemaxFootnotes4ScopeSelectionRadioWidgetID);
    if (scope == ConversionScope::kDocument)
        return ForEachStoryAtStart([&](const UIDRef& story, ITextModel* model) {
            return ConvertRangeFramesToFootnotes(story, RangeData(0, model->TotalLength()), objectStyle);
        });
    RangeData selection;
    UIDRef story;
    GetTextSelectionRange(selection, &story);
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    // The range function tests the model itself. Only the story scope needs a model here, to turn
    // the story into a range from 0 to its total length.
    if (scope == ConversionScope::kSelection) return ConvertRangeFramesToFootnotes(story, selection, objectStyle);
    return model ? ConvertRangeFramesToFootnotes(story, RangeData(0, model->TotalLength()), objectStyle) : 1;
}

// Moves the text of each footnote in the range into a copy of the template and anchors that copy
// where the reference stood. The visitor returns 0 to go on and 1 to stop the walk.
int32_t ConvertRangeFootnotesToFrames(const UIDRef& story, const UIDRef& templateFrame, const RangeData& range) {
    Utils<ITextUtils> utils;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!utils || !model) return 1;
    auto visit = [&](const OwnedItemRecord&, IFootnoteText* note, IFootnoteReference* reference, int32_t separator) {
        UIDRef frame, frameStory;
        if (!CopyTemplate(templateFrame, story.GetDataBase(), &frame, &frameStory)) return 1;
        const int32_t s = note->GetFirstIndex(0), e = note->GetEndIndex(0);
        // Leaves behind the note's leading marker character, the separator and the closing
        // character. With a separator of length 1 and a note from 200 to 208, the range moved is
        // 202 to 207. The text must be moved while the note still exists, which means before its
        // reference is deleted.
        if (MoveTextToStory(utils.get(), story, frameStory, RangeData(s + separator + 1, e - 1), RangeData(0, 0), 1) !=
            kSuccess)
            return 1;
        // The index is read after the move and before the deletion, while the note can still
        // answer. The same index then serves the placeholder and the anchor, and with one
        // character out and one in, earlier references stay where they were.
        const int32_t r = reference->GetReferenceIndex();
        if (r < 0 || DeleteStoryText(model.get(), r, 1) != kSuccess ||
            InsertStoryText(model.get(), r, WideString(u"\uFFFC")) != kSuccess ||
            AnchorItemAt(model.get(), r, frame) != kSuccess)
            return 1;
        return 0;
    };
    return ForEachFootnoteFromLast(model.get(), range, visit, ShowNumberAlert);
}

int32_t ConvertFootnotesToFrames(IPanelControlData* panel) {
    const UID objectStyle = GetChosenStyleUID(panel, kBrindlemaxFootnotes5ObjectStyleListWidgetID);
    if (!GetFrontDocument()) return 1;
    const UIDRef templateFrame = MakeTemplateFrame(objectStyle);
    if (!templateFrame.ExistsInDB()) return 1;
    int32_t result = 0;
    const ConversionScope scope = ReadConversionScope(panel, kBrindlemaxFootnotes5ScopeStoryRadioWidgetID,
                                                      kBrindlemaxFootnotes5ScopeSelectionRadioWidgetID);
    if (scope == ConversionScope::kDocument) {
        result = ForEachStoryAtStart([&](const UIDRef& story, ITextModel* model) {
            return ConvertRangeFootnotesToFrames(story, templateFrame, RangeData(0, model->TotalLength()));
        });
    } else {
        RangeData selection;
        UIDRef story;
        GetTextSelectionRange(selection, &story);
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        // Unlike the conversion of marked text, this asks only for a story and not for a selection
        // with some length, so an insertion point is enough for the story scope.
        if (!model) return 1;
        result = ConvertRangeFootnotesToFrames(
            story, templateFrame,
            scope == ConversionScope::kSelection ? selection : RangeData(0, model->TotalLength()));
    }
    return result != 0 ? 1 : DeleteItems(UIDList(templateFrame));
}
