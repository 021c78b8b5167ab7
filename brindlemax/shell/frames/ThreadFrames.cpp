/*
 * Joins and separates threads of text frames. Linking reduces the chosen items to one head frame
 * per story, then ThreadHeads appends each story to the end of the growing thread. Breaking
 * unlinks in front of a frame and moves the text from there on into that frame's story, while
 * splitting copies each frame of the thread and deletes the originals. Two kinds of UID are in
 * play: page items, which selections and commands use, and text frames, which FrameOf reads; the
 * helpers at the end convert between them. A failure returns at once and leaves earlier commands
 * in place for the caller to deal with.
 */
#include "brindlemax/shell/frames/ThreadFrames.h"

#include <algorithm>
#include <set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextModel.h"

namespace {

constexpr double kTolerance = 1e-8;

bool IsTextFrameItem(const UIDRef& item) {
    Utils<IPageItemTypeUtils> types;
    return types && types->IsTextFrame(item);
}

// Takes the UID of a text frame, not of the page item that shows it. The result is null without a
// database, so callers test it before use.
InterfacePtr<ITextFrameColumn> FrameOf(IDataBase* db, UID textFrame) {
    return InterfacePtr<ITextFrameColumn>{db ? Instantiate<ITextFrameColumn>({db, textFrame}) : nullptr};
}

// One head per story, in the order of the entries; first occurrence kept.
std::vector<UID> StoryHeads(IDataBase* db, const std::vector<UID>& items) {
    std::vector<UID> heads;
    std::set<UID> seen;
    for (UID u : items) {
        // Two frames of one thread give the same head, so a story is never linked to itself. An
        // item without a story gives kInvalidUID, which is kept once like any other value.
        UID head = GetStoryFirstTextFrame({db, u});
        if (seen.insert(head).second) heads.push_back(head);
    }
    return heads;
}

// Links the stories in list order into the first one. Fewer than two heads means there is nothing
// to join, as when all the chosen frames already belong to one thread.
int32_t ThreadHeads(IDataBase* db, const std::vector<UID>& heads) {
    if (heads.size() < 2) return 1;
    UID last = GetStoryLastTextFrame(db, heads[0]);
    int32_t count = int32_t(heads.size());
    // Joining n stories takes n - 1 links, so the bar and the loop both start at 1.
    RangeProgressBar bar(PMString(""), 1, count - 1, true);
    Utils<ITextUtils> textUtils;
    for (int32_t i = 1; i < count; ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        auto prev = FrameOf(db, last);
        auto next = FrameOf(db, heads[size_t(i)]);
        if (!prev || !next || !textUtils) return 1;
        // The return goes in front of the next story's text before the link, so that its first
        // paragraph does not run on from the text it is joined to. A frame with a text span of 1
        // or less gets none.
        if (next->TextSpan() > 1) {
            InterfacePtr<ITextModel> model(next->QueryTextModel());
            if (!model) return 1;
            if (ErrorCode e = model->Insert(0, WideString(u"\r")); e != kSuccess) return e;
        }
        if (ErrorCode e = textUtils->LinkFrames({db, last}, {db, heads[size_t(i)]}, 0); e != kSuccess) return e;
        // The story just joined may have several frames, so the next link must start at its last
        // one. Joining A to a thread B1, B2 makes B2 the new end, not B1.
        last = GetStoryLastTextFrame(db, heads[size_t(i)]);
    }
    return 0;
}

}  // namespace

// Orders by key, then by position when the keys are closer than the tolerance. With keys 10 and
// 10.000000001 neither of the first two tests holds, so the lower position comes first.
bool ThreadEntryBefore(const ThreadSortEntry& a, const ThreadSortEntry& b) {
    if (a.key < b.key - kTolerance) return true;
    if (b.key < a.key - kTolerance) return false;
    return a.position < b.position;
}

int32_t LinkTextFrames() {
    UIDList selection = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    IDataBase* db = selection.GetDataBase();
    std::vector<UID> frames;
    std::vector<ThreadSortEntry> entries;
    for (UID u : selection) {
        if (!IsTextFrameItem({db, u})) continue;
        // The position is the index in frames, not in the selection: text frame, picture, text
        // frame gives positions 0 and 1. That index leads back to the UID after sorting.
        entries.push_back({GetItemBoundsPoint({db, u}, 0).Y(), int32_t(frames.size())});
        frames.push_back(u);
    }
    if (entries.empty()) return 1;
    std::sort(entries.begin(), entries.end(), ThreadEntryBefore);
    std::vector<UID> sorted;
    for (const ThreadSortEntry& e : entries) sorted.push_back(frames[size_t(e.position)]);
    return ThreadHeads(db, StoryHeads(db, sorted));
}

// Keeps the order of the items as given; callers that want them in page order must sort first.
int32_t ThreadFrames(const UIDList& items) {
    std::vector<UID> list(items.begin(), items.end());
    return ThreadHeads(items.GetDataBase(), StoryHeads(items.GetDataBase(), list));
}

int32_t LinkNamedFrames() {
    std::vector<UIDList> lists = CollectNamedItemsByPage(PMString("ALL_LINK"));
    UIDList all(GetFrontDocumentDataBase());
    for (const UIDList& list : lists) {
        // Sorting happens within each list, and the lists are then appended in their own order, so
        // frames of different pages do not mix.
        UIDList sorted = list;
        SortItemsByBoundsPoint(sorted, 0, 4, 0);
        for (UID u : sorted) all.Append(u);
    }
    // Threading must succeed before anything is deleted, since the loop below removes the frames
    // that held the text. With fewer than two stories this returns 1 and no frame is lost.
    if (int32_t status = ThreadFrames(all); status != 0) return status;
    // Starts at 1 so that the first frame stays to carry the joined story: of three items, the
    // second and third are deleted.
    for (int32_t i = 1; i < all.Length(); ++i) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDeleteCmdBoss)};
        if (!cmd) return 1;
        cmd->SetItemList(UIDList(all.GetRef(i)));
        if (ErrorCode e = CmdUtils::ProcessCommand(cmd); e != kSuccess) return e;
    }
    return 0;
}

// Acts on the first selected item alone; the others are ignored.
int32_t BreakTextFrames() {
    UIDList selection = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (selection.IsEmpty()) return 1;
    return BreakThreadBefore(selection.GetRef(0));
}

// Unlinking alone does not finish the break, because the text must follow the frame. The old
// story, the start index and the span are therefore read before the unlink, and the new story
// after it.
int32_t BreakThreadBefore(const UIDRef& item) {
    if (!IsTextFrameItem(item)) return 1;
    InterfacePtr<ITextFrameColumn> frame(QueryFrameTextColumn(item));
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return 1;
    UIDRef oldStory(item.GetDataBase(), frame->GetStoryUID());
    int32_t start = frame->TextStart();
    // A frame that starts at index 0 has no text before it to be separated from.
    if (start == 0) return 1;
    int32_t total = model->GetPrimaryStoryThreadSpan();
    // A span of 1 is just the end mark, so there is no text to move.
    if (total == 1) return 1;
    UID prev = frame->GetPrevFrameUID();
    if (prev == kInvalidUID) return 1;
    {
        InterfacePtr<ICommand> unlink{CmdUtils::CreateCommand(kUnlinkFramesCmdBoss)};
        if (!unlink) return 1;
        // The command is given the previous frame, whose outgoing link is the one to cut, not the
        // frame passed in.
        unlink->SetItemList(UIDList(UIDRef(item.GetDataBase(), prev)));
        if (ErrorCode e = CmdUtils::ProcessCommand(unlink); e != kSuccess) return e;
    }
    // The range ends at total - 1 to keep the old story's end mark out of the move. With start 40
    // and total 100 it is 40 to 99, and index 99 stays.
    RangeData source = model->ClipRange(RangeData(start, total - 1));
    UIDRef newStory = GetFrameStoryRange(item);
    Utils<ITextUtils> textUtils;
    InterfacePtr<ICommand> move(
        textUtils ? textUtils->QueryMoveTextCommand(oldStory, source, newStory, RangeData(0, 0), 0) : nullptr);
    if (!move) return 1;
    move->SetItemList(UIDList(newStory));
    return CmdUtils::ProcessCommand(move);
}

// Works on the whole thread of the first selected item, whichever of its frames was selected.
int32_t SplitTextFrames() {
    UIDList selection = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (selection.IsEmpty()) return 1;
    IDataBase* db = selection.GetDataBase();
    UIDList items(db);
    UID head = GetStoryFirstTextFrame(selection.GetRef(0));
    if (head != kInvalidUID) CollectThreadFrames({db, head}, items);
    RangeProgressBar bar(PMString(""), 0, items.Length(), true);
    for (int32_t i = 0; i < items.Length(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(items.GetRef(i))};
        if (!h) continue;
        InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
        InterfacePtr<ICopyCmdData> data(copy.get(), IID_ICOPYCMDDATA);
        if (!copy || !data) return 1;
        // The copy is placed under the original's own layer, so it stays on the layer where the
        // frame was.
        data->Set(copy.get(), UIDList(items.GetRef(i)), UIDRef(db, h->GetLayerUID()), 0);
        if (CmdUtils::ProcessCommand(copy) != kSuccess) return 1;
    }
    // The originals go only after the copying loop has ended, because they are the source of the
    // copies. A cancelled or failed copy returns before this point and deletes nothing.
    InterfacePtr<ICommand> del{CmdUtils::CreateCommand(kDeleteCmdBoss)};
    if (!del) return 1;
    del->SetItemList(items);
    return CmdUtils::ProcessCommand(del);
}

// Walks forward from the given frame, so the head must be passed to get the whole thread. It reads
// text-frame UIDs but appends page-item UIDs, ready for commands.
void CollectThreadFrames(const UIDRef& textFrame, UIDList& items) {
    IDataBase* db = textFrame.GetDataBase();
    UID current = textFrame.GetUID();
    // A thread is never longer than the database; a broken one must not loop.
    for (size_t guard = db ? db->GetUIDs().size() + 1 : 0; guard > 0; --guard) {
        auto frame = FrameOf(db, current);
        if (!frame) return;
        items.Append(frame->GetPageItemUID());
        if (frame->IsLastFrame()) return;
        current = frame->GetNextFrameUID();
    }
}

// Takes a page item. The head is entry 0 of the story's frame list, and it is returned only if it
// can be opened as a text frame; otherwise the result is kInvalidUID.
UID GetStoryFirstTextFrame(const UIDRef& item) {
    InterfacePtr<ITextFrameColumn> frame(QueryFrameTextColumn(item));
    InterfacePtr<IFrameList> list(frame && frame->GetStoryUID() != kInvalidUID
                                      ? Instantiate<IFrameList>({item.GetDataBase(), frame->GetStoryUID()})
                                      : nullptr);
    if (!list || list->GetFrameCount() == 0) return kInvalidUID;
    auto head = FrameOf(item.GetDataBase(), list->GetNthFrameUID(0));
    return head ? list->GetNthFrameUID(0) : kInvalidUID;
}

// Unlike GetStoryFirstTextFrame, this takes the UID of a text frame, so ThreadHeads can pass it a
// head directly.
UID GetStoryLastTextFrame(IDataBase* db, UID textFrame) {
    auto frame = FrameOf(db, textFrame);
    InterfacePtr<IFrameList> list(
        frame && frame->GetStoryUID() != kInvalidUID ? Instantiate<IFrameList>({db, frame->GetStoryUID()}) : nullptr);
    if (!list || list->GetFrameCount() == 0) return kInvalidUID;
    UID last = list->GetNthFrameUID(list->GetFrameCount() - 1);
    return FrameOf(db, last) ? last : kInvalidUID;
}

// Goes from page item to text frame, the reverse of GetTextFrameItem.
UID GetItemTextFrame(const UIDRef& item) {
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(item)};
    return data ? data->GetTextContentUID() : kInvalidUID;
}

// A UID has meaning only within its database, so one from another document must not be passed. A
// frame that cannot be opened counts as not last.
bool16 IsLastInThread(UID textFrame) {
    auto frame = FrameOf(GetFrontDocumentDataBase(), textFrame);
    return frame && frame->IsLastFrame();
}

UID GetTextFrameItem(UID textFrame) {
    auto frame = FrameOf(GetFrontDocumentDataBase(), textFrame);
    return frame ? frame->GetPageItemUID() : kInvalidUID;
}

// The rows cover the three operations that start from the selection.
BM_ACTION_ROW(kBrindlemaxLinkTextFramesActionID, "Link TextFrames", LinkTextFrames, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSplitTextFramesActionID, "Split TextFrames", SplitTextFrames, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxBreakTextFramesActionID, "Break TextFrames", BreakTextFrames, ActionRunner::kSequence);
