// The batch run: every pair changes every match in the chosen scope.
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

// Without pairs or a front document there is nothing to do, which returns 0. Otherwise the scope
// radios choose between all accessible stories of the front document, the story holding the
// selection, and the selection alone.
int32_t FindChangeDialogObserver::RunFindChange(IPanelControlData* panel) {
    IDocument* document = GetFrontDocument();
    if (fPairs.empty() || !document) return 0;
    const int32_t mode = PrepareOptions(panel, 1);
    const int32_t pairCount = int32_t(fPairs.size());
    // The filters need the mode, so the options are prepared first.
    StoryFilters filters(fPairs, mode == 1);
    // One pair over the range: a find text that cannot stand in the story is not searched for.
    auto changeAll = [&](ITextModel* model, int32_t j, const RangeData& range) {
        // A skipped pair counts as success, so the run goes on with the next one.
        if (filters.Skip(model, size_t(j))) return 0;
        const ListFilePair pair = fPairs[size_t(j)];
        SetFindChangeStrings(mode, pair.first, pair.second);
        int32_t changes = 0;
        if (ChangeAllInRange(model, range, &changes) != 0) return 1;
        // The filters are told after the search whether this pair changed the story, since a
        // change can alter which later find texts may stand in it.
        filters.Searched(model, size_t(j), changes > 0);
        return 0;
    };

    if (GetWidgetBool(panel, kBrindlemaxScopeDocumentsRadioWidgetID)) {
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        if (!stories) return 1;
        RangeProgressBar storyBar(PMString("findchange"), 0, stories->GetUserAccessibleStoryCount());
        if (stories->GetUserAccessibleStoryCount() == 0) return ResetFindChangeOptions();
        for (int32_t i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
            storyBar.SetPosition(i);
            if (storyBar.WasCancelled()) return 1;
            InterfacePtr<ITextModel> model(TextStories::QueryTextModel(stories->GetNthUserAccessibleStoryUID(i)));
            // A story without a text model is passed over and does not end the run.
            if (!model) continue;
            RangeProgressBar pairBar(PMString("word"), 0, pairCount);
            // A story goes through all pairs before the next story starts, and each pair sees the
            // text its predecessors left: with a to b followed by b to c, an a ends as c.
            for (int32_t j = 0; j < pairCount; ++j) {
                pairBar.SetPosition(j);
                if (pairBar.WasCancelled()) return 1;
                // The length is asked anew for each pair, because replacements may have made the
                // story longer or shorter.
                if (changeAll(model, j, RangeData(0, model->TotalLength())) != 0) return 1;
            }
            // No pair is left for this story, so what the filters hold about it can go.
            filters.Forget(model);
        }
        return ResetFindChangeOptions();
    }

    const bool wholeStory = GetWidgetBool(panel, kBrindlemaxScopeStoryRadioWidgetID);
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    InterfacePtr<ITextModel> model(story == kInvalidUIDRef ? nullptr : TextStories::QueryTextModel(story));
    // Both remaining scopes need a text selection, as even the whole-story one finds its story
    // through it.
    if (!model) return 1;
    RangeProgressBar pairBar(PMString("word"), 0, pairCount);
    for (int32_t j = 0; j < pairCount; ++j) {
        pairBar.SetPosition(j);
        // A long list over one story can be stopped too; the run is then undone.
        if (pairBar.WasCancelled()) return 1;
        // The selection is read again before each pair, since the previous pair may have changed
        // the length of the selected text.
        if (!wholeStory) GetTextSelectionRange(range);
        if (changeAll(model, j, wholeStory ? RangeData(0, model->TotalLength()) : range) != 0) return 1;
    }
    return ResetFindChangeOptions();
}
