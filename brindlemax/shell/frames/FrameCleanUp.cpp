/*
 * Changes frames and pages of the front document through host commands, in four independent
 * actions that share no state. Removal runs in stages: selected objects become stories, stories
 * become empty text columns, and these become page items deleted in one call. The overflow and
 * single-page actions walk a list and change one entry at a time, stopping at the first failed
 * change, while page fitting measures, resizes, measures again and moves. Nothing is undone here,
 * so a nonzero status is what tells the caller to roll back the steps already done.
 */
#include "brindlemax/shell/frames/FrameCleanUp.h"

#include <algorithm>
#include <cmath>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISpread.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextFrame.h"

namespace {

// Bounds are doubles that have been through transforms, so sizes and corners closer than this
// count as equal and the page is not resized or moved for a rounding difference.
constexpr double kTolerance = 1e-8;

// The story UIDs of the selection, in the order Remove Empty Frames takes
// them; false when a selected table's story cannot be had.
bool GatherStories(std::vector<UIDRef>& stories) {
    const UIDList text = GetSelectedItems(IID_ITEXTTARGET.Get());
    for (UID story : text) stories.push_back({text.GetDataBase(), story});
    const UIDList tables = GetSelectedItems(IID_ITABLETARGET.Get());
    for (UID t : tables) {
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>({tables.GetDataBase(), t})};
        if (!model) return false;
        stories.push_back(model->GetStoryRef());
    }
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    for (UID u : items) {
        // An item without a text column still adds an entry, with an invalid UID.
        // RemoveEmptyFrames finds no model for it and returns 1, so one such item in the selection
        // stops the whole action before anything is deleted.
        InterfacePtr<ITextFrameColumn> frame(QueryFrameTextColumn({items.GetDataBase(), u}));
        stories.push_back({items.GetDataBase(), frame ? frame->GetStoryUID() : kInvalidUID});
    }
    return true;
}

ErrorCode MoveAndArrange(const UIDRef& spread) {
    InterfacePtr<ICommand> move{CmdUtils::CreateCommand(kMovePagesToNewSpreadCmdBoss)};
    InterfacePtr<IMovePagesCmdData> data(move.get(), IID_IMOVEPAGESCMDDATA);
    if (!move || !data) return 1;
    data->Set(spread, 2, 1, nullptr, nullptr, kPMPageSizeNeighbor);
    // A failed move leaves nothing for the arrangement to work on.
    if (ErrorCode e = CmdUtils::ProcessCommand(move); e != kSuccess) return e;
    InterfacePtr<ICommand> arrange{CmdUtils::CreateCommand(kArrangeSpreadPagesCmdBoss)};
    InterfacePtr<IBoolData> keep(arrange.get(), IID_IBOOLDATA);
    if (!arrange || !keep) return 1;
    // The arrange command takes its items from the finished move command, so the list can only be
    // read after the move has been processed.
    arrange->SetItemList(move->GetItemList());
    keep->Set(false);
    return CmdUtils::ProcessCommand(arrange);
}

ErrorCode ResizePage(const UIDRef& page, const PMRect& bounds, double width, double height) {
    InterfacePtr<ICommand> resize{CmdUtils::CreateCommand(kResizeItemsCmdBoss)};
    InterfacePtr<IBoundsData> space(resize.get(), IID_IBOUNDSDATA);
    InterfacePtr<IResizeItemsCmdData> data(resize.get(), IID_IRESIZEITEMSCMDDATA);
    if (!resize || !space || !data) return 1;
    resize->SetItemList(UIDList(page));
    space->Set(3, PMMatrix());
    // Point 4 of the old bounds is the fixed point of the resize, which keeps the page's top-left
    // corner where it is while the other edges move.
    data->Set(PMMatrix(), bounds.GetPoint(4), width, height);
    return CmdUtils::ProcessCommand(resize) == kSuccess ? 0 : 1;
}

}  // namespace

int32_t RemoveEmptyFrames() {
    IDataBase* db = GetFrontDocumentDataBase();
    if (!db) return 1;
    std::vector<UIDRef> stories;
    if (!GatherStories(stories) || stories.empty()) return 1;
    std::vector<UID> empty;
    // The search covers the whole thread of each story, so selecting one frame also removes the
    // empty frames elsewhere in that thread.
    for (const UIDRef& story : stories) {
        InterfacePtr<ITextModel> model{story.GetUID() != kInvalidUID ? TextStories::QueryTextModel(story) : nullptr};
        InterfacePtr<IFrameList> frames(model.get(), IID_IFRAMELIST);
        if (!model || !frames) return 1;
        // A span of 1 is the end mark alone. The frame showing that mark has a text span of 1, not
        // 0, so without this flag it would survive while the other frames of the blank story were
        // deleted.
        const bool noText = model->GetPrimaryStoryThreadSpan() == 1;
        for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
            const UID f = frames->GetNthFrameUID(i);
            InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({story.GetDataBase(), f})};
            // Two selected frames of one thread list the same story twice; the search in the list
            // keeps a frame from being queued for deletion a second time.
            if (frame && (noText || frame->TextSpan() == 0) && std::find(empty.begin(), empty.end(), f) == empty.end())
                empty.push_back(f);
        }
    }
    RangeProgressBar bar(PMString("deleteitem"), 0, int32_t(empty.size()), true);
    UIDList items(db);
    for (size_t i = 0; i < empty.size(); ++i) {
        bar.SetPosition(int32_t(i));
        // Cancelling here leaves the document untouched, because the loop only collects page items
        // and the deletion follows it in one call.
        if (bar.WasCancelled()) return 1;
        InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, empty[i]})};
        // The frame list names text columns, but what has to be deleted is the page item that
        // holds the column.
        items.Append(frame->GetPageItemUID());
    }
    return DeleteItems(items);
}

int32_t FitOverflowingFrames() {
    InterfacePtr<IStoryList> stories(GetFrontDocument(), IID_ISTORYLIST);
    Utils<IFrameFittingUtils> fitting;
    if (!stories || !fitting) return 1;
    IDataBase* db = GetFrontDocumentDataBase();
    RangeProgressBar bar(PMString("chuli"), 0, stories->GetUserAccessibleStoryCount(), false);
    for (int32_t n = 0; n < stories->GetUserAccessibleStoryCount(); ++n) {
        bar.SetPosition(n);
        InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(stories->GetNthUserAccessibleStoryUID(n))};
        if (!frames || !frames->IsOverset()) continue;
        // Overset text is what runs past the end of the thread, so only the last frame needs to
        // grow; the frames before it keep their size.
        InterfacePtr<ITextFrameColumn> last{
            Instantiate<ITextFrameColumn>({db, frames->GetNthFrameUID(frames->GetFrameCount() - 1)})};
        if (!last) continue;
        if (ErrorCode e = fitting->FitFrameToContent(UIDList(UIDRef(db, last->GetPageItemUID()))); e != kSuccess)
            return e;
    }
    return 0;
}

int32_t MakeSinglePageSpreads() {
    if (!GetFrontDocument()) return 1;
    Utils<IFrontDocumentUtils> utils;
    const UIDList pages = utils ? utils->GetPagesPanelSelection(nullptr, nullptr, true) : UIDList();
    for (UID page : pages) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({pages.GetDataBase(), page})};
        if (!h) return 1;
        // The spread is looked up anew for each page. If both pages of a two-page spread are
        // chosen, the first pass splits it, and the second page is then found on a spread of one
        // page and skipped instead of being split again.
        const UIDRef spread(pages.GetDataBase(), h->GetSpreadUID());
        InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
        if (!s) return 1;
        if (s->GetNumPages() == 1) continue;
        if (s->GetNumPages() > 2) return 1;
        if (ErrorCode e = MoveAndArrange(spread); e != kSuccess) return e;
    }
    return 0;
}

int32_t FitPageToItem() {
    const UIDList selection = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (selection.IsEmpty()) return 1;
    IDataBase* db = selection.GetDataBase();
    const UIDRef item = selection.GetRef(0);
    const PMRect itemBounds = GetItemBounds(item, 0);
    const PMPoint centre = itemBounds.GetCenter();
    Utils<IPasteboardUtils> pasteboard;
    InterfacePtr<IPMUnknown> spread(pasteboard ? pasteboard->QuerySpreadAtPoint(GetFrontDocument(), centre) : nullptr);
    InterfacePtr<ISpread> s(spread.get(), IID_ISPREAD);
    int32_t index = -1;
    // The index returned with the page is its position on the spread, which GetItemsOnPage needs
    // below. An item whose centre lies on no page ends the action with 1.
    const UID page = s ? pasteboard->GetPageAtPoint(spread.get(), centre, &index) : kInvalidUID;
    if (page == kInvalidUID) return 1;
    UIDList items(db);
    // The items are listed before the resize, while the page still has the area they were placed
    // on, so the later move takes along what stood on the old page.
    s->GetItemsOnPage(index, &items, false, false, true);
    const UIDRef pageRef(db, page);
    const PMRect pageBounds = GetItemBounds(pageRef, 0);
    if (std::abs(pageBounds.Width() - itemBounds.Width()) >= kTolerance ||
        std::abs(pageBounds.Height() - itemBounds.Height()) >= kTolerance) {
        if (ResizePage(pageRef, pageBounds, itemBounds.Width(), itemBounds.Height()) != 0) return 1;
    }
    // The host's point 4 is the top-left corner.
    const PMPoint p = GetItemBounds(pageRef, 0).GetPoint(4), q = GetItemBounds(item, 0).GetPoint(4);
    if (std::abs(p.X() - q.X()) < kTolerance && std::abs(p.Y() - q.Y()) < kTolerance) return 0;
    // The move is the step from q to p. With the page corner at (0, 0) and the item corner at (30,
    // 40), the items shift by (-30, -40), and the item, now equal in size to the page, lies
    // exactly over it. Both corners are measured after the resize so that a shift it caused is
    // included.
    return MoveItemsFromTo(items, q, p);
}

// These rows tie the functions to their action IDs. The functions may return halfway through a
// series of changes because kSequence runs them inside the command sequence that a failure rolls
// back.
BM_ACTION_ROW(kBrindlemaxRemoveEmptyFramesActionID, "Remove Empty Frames", RemoveEmptyFrames, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxFitOverflowActionID, "fit overflow", FitOverflowingFrames, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSinglePageActionID, "Single Page", MakeSinglePageSpreads, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxFitPageToItemActionID, "PTI", FitPageToItem, ActionRunner::kSequence);
