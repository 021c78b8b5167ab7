/*
 * Cleans stories of stray white space, empty paragraphs and tables that share a paragraph with
 * text. ClearSpace turns the selection into stories, or takes the whole document when nothing is
 * selected, and passes each story through the same steps: edge white space, then empty paragraphs,
 * then tables. The text functions edit the story in place while holding indexes into it, so each
 * one either deletes from the back or adjusts its limits after a deletion.
 */
#include "brindlemax/shell/frames/StoryCleanUp.h"

#include <set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "brindlemax/shell/frames/plans/FramePlans.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableTextContainer.h"

namespace {

constexpr UTF32TextChar kZeroWidthNoBreakSpace = 0xFEFF;

// Gives a null pointer for a reference without a database or with an invalid UID, so callers have
// to test the result.
InterfacePtr<ITextModel> ModelOf(const UIDRef& story) {
    return InterfacePtr<ITextModel>{
        story.GetDataBase() && story.GetUID() != kInvalidUID ? TextStories::QueryTextModel(story) : nullptr};
}

// The clean-up of one selected story: white space, then tables.
int32_t CleanStory(ITextModel* model) {
    if (TrimParagraphWhiteSpace(model) != 0) return 1;
    return IsolateStoryTables(model) != 0 ? 1 : 0;
}

int32_t CleanDocument() {
    InterfacePtr<IStoryList> stories(GetFrontDocument(), IID_ISTORYLIST);
    if (!stories) return 1;
    for (int32_t n = 0; n < stories->GetUserAccessibleStoryCount(); ++n) {
        InterfacePtr<ITextModel> model = ModelOf(stories->GetNthUserAccessibleStoryUID(n));
        if (!model) continue;
        if (TrimParagraphWhiteSpace(model.get()) != 0) return 1;
        // Trimming has already shortened the story, so its length is read again here. This
        // character is removed only in a run over the whole document, not when stories are
        // selected.
        if (DeleteCharInRange(model.get(), RangeData(0, model->TotalLength()), kZeroWidthNoBreakSpace) != 0) return 1;
        if (IsolateStoryTables(model.get()) != 0) return 1;
    }
    return 0;
}

}  // namespace

int32_t ClearSpace() {
    if (!GetFrontDocument()) return 1;
    const UIDList layout = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    const UIDList text = GetSelectedItems(IID_ITEXTTARGET.Get());
    const UIDList table = GetSelectedItems(IID_ITABLETARGET.Get());
    if (layout.IsEmpty() && text.IsEmpty() && table.IsEmpty()) return CleanDocument();
    // Layout items take precedence over text, and text over tables; only the first kind found is
    // cleaned.
    if (!layout.IsEmpty()) {
        UIDList stories(layout.GetDataBase());
        CollectSelectedStories(layout, stories);
        for (UID story : stories) {
            InterfacePtr<ITextModel> model = ModelOf({stories.GetDataBase(), story});
            if (model && CleanStory(model.get()) != 0) return 1;
        }
        return 0;
    }
    if (!text.IsEmpty()) {
        InterfacePtr<ITextModel> model = ModelOf(text.GetRef(0));
        return model ? CleanStory(model.get()) : 1;
    }
    // The table leads to the story that contains it, so the whole story is cleaned and not just
    // the selected table.
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table.GetRef(0))};
    InterfacePtr<ITextModel> model(cells ? cells->QueryTextModel() : nullptr);
    return model ? CleanStory(model.get()) : 1;
}

void CollectSelectedStories(const UIDList& items, UIDList& stories) {
    IDataBase* db = items.GetDataBase();
    Utils<IPageItemTypeUtils> types;
    if (!types) return;
    std::set<UID> taken;
    std::vector<UID> containers;
    auto visit = [&](UID u) {
        const UIDRef item(db, u);
        if (types->IsTextFrame(item)) {
            const UIDRef story = GetFrameStoryRange(item);
            const UID uid = story.GetDataBase() ? story.GetUID() : kInvalidUID;
            // Several frames of one thread share a story, and the set lets it into the list once.
            // A frame without a story adds one invalid UID, which ClearSpace skips because ModelOf
            // returns null for it.
            if (taken.insert(uid).second) stories.Append(uid);
        }
        if (types->IsGroup(item) || types->IsFrameWithContent(item)) containers.push_back(u);
    };
    for (UID u : items) visit(u);
    // A malformed hierarchy must not loop: no more visits than the database has objects.
    for (size_t budget = db ? db->GetUIDs().size() : 0; !containers.empty() && budget > 0; --budget) {
        const UID u = containers.back();
        containers.pop_back();
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, u})};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) visit(h->GetChildUID(i));
    }
}

int32_t DeleteCharInRange(ITextModel* story, const RangeData& range, UTF32TextChar c) {
    if (!story) return 1;
    int32_t end = range.end;
    for (int32_t j = range.start; j < end;) {
        int32_t units = 1;
        // units is the number of text positions the code point takes, which can be two for a
        // surrogate pair. Stepping by at least 1 keeps the loop moving if it comes back as 0.
        if (story->GetCodePoint(j, &units) != c) {
            j += std::max(units, 1);
            continue;
        }
        if (story->Delete(j, units) != kSuccess) return 1;
        // j stays put because the following text slides into its place. In a X X b with X
        // unwanted, both deletions happen at index 1, while end falls from 4 to 2.
        end -= units;
    }
    return 0;
}

void CollectEdgeWhiteSpace(ITextModel* story, int32_t a, int32_t e, std::vector<std::pair<int32_t, int32_t>>& runs) {
    // The plan function reads characters through this callback and appends runs as start and end
    // pairs, with the end excluded.
    frames::CollectEdgeWhiteSpaceRuns([story](int32_t i) { return story->GetCodePoint(i).GetValue(); }, a, e, runs);
}

int32_t TrimParagraphWhiteSpace(ITextModel* story) {
    if (!story) return 1;
    std::vector<std::pair<int32_t, int32_t>> runs;
    if (InterfacePtr<ITextScanner> scanner{story, IID_ITEXTSCANNER}) {
        const int32_t total = story->TotalLength();
        for (int32_t b = 0; b < total;) {
            int32_t length = 0;
            const int32_t start = scanner->GetParagraphStart(b, &length);
            if (length <= 0) break;
            CollectEdgeWhiteSpace(story, start, start + length, runs);
            b = start + length;
        }
    }
    // The last first, so that every earlier run keeps its indexes.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (story->Delete(run->first, run->second - run->first) != kSuccess) return 1;
    // This comes last because a paragraph that trimming has left with only its return counts as
    // empty too.
    return DeleteEmptyParagraphs(story);
}

int32_t DeleteEmptyParagraphs(ITextModel* story) {
    InterfacePtr<ITextScanner> scanner(story, IID_ITEXTSCANNER);
    if (!scanner) return 0;
    // Threads are handled from the end of the story backwards, so deletions in one do not shift
    // those still to come, and start - 1 remains a valid position in the thread before.
    for (int32_t n = story->TotalLength() - 1; n >= 0;) {
        int32_t start = 0, span = 0;
        if (story->GetStoryThread(n, &start, &span, nullptr) < 0) break;
        int32_t end = start + span;
        // A thread of a b CR CR CR has span 5. At 4 the return at 3 is deleted, at 3 the one at 2,
        // and at 2 the return belongs to the paragraph starting at 0, so a b CR remains. The
        // length test keeps the last character of a blank cell or story.
        for (int32_t i = end - 1; i >= start && end - start > 1; --i) {
            if (story->GetCodePoint(i) != kTextChar_CR || scanner->GetParagraphStart(i) != i) continue;
            // The thread's end mark stays: the empty paragraph's return before it goes.
            const int32_t at = i == end - 1 ? i - 1 : i;
            if (story->Delete(at, 1) != kSuccess) return 1;
            --end;
        }
        n = start - 1;
    }
    return 0;
}

BM_ACTION_ROW(kBrindlemaxClearSpaceActionID, "Clear Space", ClearSpace, ActionRunner::kSequence);
