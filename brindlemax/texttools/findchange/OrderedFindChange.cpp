// The ordered run: each pair changes its first match after the previous
// change; pairs missed on the way are tried again from the top at the end.
#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/texttools/findchange/FindChangeDialogs.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "brindlemax/texttools/findchange/StoryFilters.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/text/ITextModel.h"

namespace {

// The caller owns the model returned and must check it for null.
ITextModel* QueryModel(const UIDRef& story) {
    return story == kInvalidUIDRef ? nullptr : TextStories::QueryTextModel(story);
}

RangeData WholeStory(const ITextModel* model) { return RangeData(0, model->TotalLength()); }

}  // namespace

// The base version empties the preview, so it has to run before the hint is written. The hint
// stays until a list is loaded over it.
void oneFindChangeDialogObserver::InitFields(IPanelControlData* panel) {
    FindChangeDialogObserverBase::InitFields(panel);
    SetWidgetText(
        panel, kBrindlemaxListTextWidgetID,
        PMString(WideString(
            u"依次查找只会查找到第一个匹配项，然后从该位置开始查找下一个搜索项，这个功能在你确定搜索内容一定出"
            u"现在文档中时会节省很多搜索时间，并且查找项的顺序也会影响搜索时间，理想状态下，搜索的词条与顺序"
            u"匹配文档内容的顺序时，搜索一次就可完成")));
}

int32_t oneFindChangeDialogObserver::RunFindChange(IPanelControlData* panel) {
    IDocument* document = GetFrontDocument();
    // Nothing to do counts as success, so OK without a list ends quietly.
    if (fPairs.empty() || !document) return 0;
    // Flag 6 is 0: this run leaves hidden text out.
    const int32_t mode = PrepareOptions(panel, 0);
    const uint32_t pairCount = uint32_t(fPairs.size());
    StoryFilters filters(fPairs, mode == 1);
    // Pair e's next match in the model, changed; a find text that cannot
    // stand in the story is not searched for but ends the search in progress
    // as a search without a match does. 0, or 1 when the host failed.
    auto findNext = [&](ITextModel* model, uint32_t e, const RangeData& range, bool16* found, UIDRef* where = nullptr,
                        RangeData* changed = nullptr) {
        // Kept apart from the caller's flag, which is written only when the host did not fail.
        bool16 any = 0;
        if (filters.Skip(model, e)) {
            SetFindChangeContextState(-1);
        } else {
            const ListFilePair pair = fPairs[e];
            SetFindChangeStrings(mode, pair.first, pair.second);
            if (FindNextAndChange(model, range, &any, where, changed) != 0) return 1;
            // The filters hear of every search made, with or without a match, because a match has
            // changed the story they judge by.
            filters.Searched(model, e, any);
        }
        if (found) *found = any;
        return 0;
    };
    // Indexes of pairs without a match in the first pass, in list order.
    std::vector<uint32_t> missed;
    uint32_t e = 0;
    RangeData searchRange;
    bool16 found = 0;
    RangeData changed;

    // In document scope k is the story's index, current the story itself and searchRange what is
    // left of it. A hit moves on to the next pair in the same place, a miss moves the same pair on
    // to the next story.
    if (GetWidgetBool(panel, kBrindlemaxScopeDocumentsRadioWidgetID)) {
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        if (!stories) return 1;
        RangeProgressBar barA(PMString("findchange"), 0, int32_t(pairCount));
        int32_t k = 0;
        UIDRef current = kInvalidUIDRef;
        while (e < pairCount) {
            // The pair ran out of stories: it is put aside for the second pass, and the next pair
            // begins at the first story again.
            if (k >= stories->GetUserAccessibleStoryCount()) {
                missed.push_back(e);
                k = 0;
                current = kInvalidUIDRef;
                searchRange = RangeData();
                ++e;
            } else {
                // An invalid current means story k has not been entered yet; after a hit it names
                // the story of the change.
                if (current == kInvalidUIDRef) current = stories->GetNthUserAccessibleStoryUID(k);
                InterfacePtr<ITextModel> model(QueryModel(current));
                // A story without a model must count as a miss, not repeat the result of the round
                // before.
                found = 0;
                if (model) {
                    // An empty range stands for "not set" and is replaced by the whole story.
                    if (searchRange.Length() == 0) searchRange = WholeStory(model);
                    if (findNext(model, e, searchRange, &found, &current, &changed) != 0) return 1;
                }
                if (found) {
                    ++e;
                    // k stays as it is. If pair 0 is changed in story 2 and the change ends at 40
                    // of 100, pair 1 is given 40 to 100, then story 3 and on; stories 0 and 1 are
                    // left to the second pass.
                    searchRange = RangeData(changed.end, model->TotalLength());
                } else {
                    ++k;
                    current = kInvalidUIDRef;
                    searchRange = RangeData();
                }
            }
            barA.SetPosition(int32_t(e));
            // Cancelling returns 1, which also takes back the pairs already changed.
            if (barA.WasCancelled()) return 1;
        }
        if (missed.empty()) return ResetFindChangeOptions();
        RangeProgressBar barB(PMString("findchange"), 0, int32_t(missed.size()));
        for (size_t m = 0; m < missed.size(); ++m) {
            // Each retry starts at the top of the first story, not where the last find stopped.
            SetFindChangeContextState(-1);
            for (int32_t s = 0; s < stories->GetUserAccessibleStoryCount(); ++s) {
                barB.SetPosition(int32_t(m));
                if (barB.WasCancelled()) return 1;
                InterfacePtr<ITextModel> model(QueryModel(stories->GetNthUserAccessibleStoryUID(s)));
                if (!model) continue;
                if (findNext(model, missed[m], WholeStory(model), &found) != 0) return 1;
                // One change per pair is enough. A pair found in no story is passed over without
                // an error.
                if (found) break;
            }
        }
        return ResetFindChangeOptions();
    }

    const bool wholeStory = GetWidgetBool(panel, kBrindlemaxScopeStoryRadioWidgetID);
    RangeData selection;
    UIDRef story;
    GetTextSelectionRange(selection, &story);
    RangeProgressBar barA(PMString("findchange"), 0, int32_t(pairCount));
    // The story of the latest change, where the retries of the story scope run. It stays invalid
    // if no pair matched; the retries are then skipped, and nothing is lost, as each pair was
    // already given the whole story.
    UIDRef lastChange = kInvalidUIDRef;
    for (e = 0; e < pairCount; ++e) {
        InterfacePtr<ITextModel> model(QueryModel(story));
        if (!model) return 1;
        if (wholeStory) {
            if (searchRange.Length() == 0) searchRange = WholeStory(model);
            if (findNext(model, e, searchRange, &found, &lastChange, &changed) != 0) return 1;
            // A miss leaves searchRange alone: after a change ending at 40, a missed pair does not
            // move the start, and the pair after it is again given 40 to the end.
            if (found)
                searchRange = RangeData(changed.end, model->TotalLength());
            else
                missed.push_back(e);
        } else {
            if (searchRange.Length() == 0) searchRange = selection;
            if (findNext(model, e, searchRange, &found) != 0) return 1;
            if (!found) missed.push_back(e);
            // The selection is read again after each pair, so the next pair and its story follow
            // what is selected by then. If that is empty, the selection from the start of the run
            // is used.
            GetTextSelectionRange(searchRange, &story);
        }
        barA.SetPosition(int32_t(e));
        if (barA.WasCancelled()) return 1;
    }
    if (missed.empty()) return ResetFindChangeOptions();
    RangeProgressBar barB(PMString("findchange"), 0, int32_t(missed.size()));
    for (size_t m = 0; m < missed.size(); ++m) {
        barB.SetPosition(int32_t(m));
        if (barB.WasCancelled()) return 1;
        // The retry searches its own range, not what the first pass left in progress.
        SetFindChangeContextState(-1);
        RangeData range;
        UIDRef retryStory = lastChange;
        // In selection scope both range and story come from the selection as it is now, not as it
        // was at the start.
        if (!wholeStory) GetTextSelectionRange(range, &retryStory);
        InterfacePtr<ITextModel> model(QueryModel(retryStory));
        if (!model) continue;
        // Whether the retry matched is not asked, since there is no third pass; only a failure of
        // the host stops the run.
        if (findNext(model, missed[m], wholeStory ? WholeStory(model) : range, nullptr) != 0) return 1;
    }
    return ResetFindChangeOptions();
}
