/*
 * Builds text frames in two ways. The flow action groups the selected frames, duplicates the group
 * spread by spread, threads the groups in that order and then ungroups them; the groups keep each
 * spread's frames together until linking is done. The separating action takes paragraphs or table
 * cells from the selection, works out one shared Placement from the first piece of text, and
 * copies each piece into a new frame. Both depend on mapping a document layer to the spread layer
 * that stands for it on one particular spread.
 */
#include "brindlemax/shell/frames/FrameCreation.h"

#include <memory>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "brindlemax/shell/frames/ThreadFrames.h"
#include "brindlemax/shell/frames/plans/FramePlans.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/ITextFrame.h"

namespace {

// An invalid UID covers both an object without a hierarchy and a group without children, so
// LinkGroups has one case to test.
UID FirstChild(const UIDRef& group) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(group)};
    return h && h->GetChildCount() > 0 ? h->GetChildUID(0) : kInvalidUID;
}

UIDRef GroupSelection(const UIDList& items) {
    InterfacePtr<ICommand> group{CmdUtils::CreateCommand(kGroupCmdBoss)};
    InterfacePtr<IGroupCmdData> data(group.get(), IID_IGROUPCMDDATA);
    if (!group || !data) return UIDRef::gNull;
    data->Set(group.get(), items);
    // The new group is known only from the command's item list after processing. An empty list is
    // treated like a failed command, and callers recognise the null reference by its missing
    // database.
    if (CmdUtils::ProcessCommand(group) != kSuccess || group->GetItemList().IsEmpty()) return UIDRef::gNull;
    return group->GetItemList().GetRef(0);
}

ErrorCode Ungroup(const UIDRef& group) {
    InterfacePtr<ICommand> ungroup{CmdUtils::CreateCommand(kUngroupCmdBoss)};
    if (!ungroup) return kFailure;
    ungroup->SetItemList(UIDList(group));
    return CmdUtils::ProcessCommand(ungroup);
}

// Links the last frame of the first child's thread of each group to the
// head of the next group's first child's thread.
int32_t LinkGroups(const UIDList& groups) {
    IDataBase* db = groups.GetDataBase();
    Utils<ITextUtils> text;
    // Going forward keeps both ends right. For groups A, B and C, A is linked to B first; the last
    // frame of B's thread is still B's own, so the next pass links it to C. C has not been linked
    // yet, so the head of its thread is also its own. Three groups make two links, and one group
    // makes none.
    for (int32_t w = 0; w + 1 < groups.Length(); ++w) {
        const UID prevChild = FirstChild(groups.GetRef(w)), nextChild = FirstChild(groups.GetRef(w + 1));
        if (prevChild == kInvalidUID || nextChild == kInvalidUID || !text) return 1;
        const UID prev = GetStoryLastTextFrame(db, GetItemTextFrame({db, prevChild}));
        const UID next = GetStoryFirstTextFrame({db, nextChild});
        if (prev == kInvalidUID || next == kInvalidUID) return 1;
        if (ErrorCode e = text->LinkFrames({db, prev}, {db, next}, 0); e != kSuccess) return e;
    }
    return 0;
}

// Where new frames go: the size of a reference line, the centre of the front
// view and the spread layer of the spread in view for the text's document layer.
struct Placement {
    double width = 0, height = 0;
    PMPoint centre;
    UIDRef layer;
};
// Fills p from the line at index and returns false when no layer can be found. The fields may
// already be partly set by then, so p must not be used after a false result.
bool Place(ITextModel* story, int32_t index, Placement& p) {
    const PMRect line = GetComposedLineBounds(story, index);
    p.width = line.Width();
    p.height = line.Height();
    p.centre = GetFrontViewBounds().GetCenter();
    // The text may stand on a different spread from the one in view, so its own spread layer
    // cannot be used. The shared document layer is looked up first and then turned into the layer
    // of the spread in view.
    const UIDRef docLayer = GetTextIndexLayer(story, index);
    InterfacePtr<IPMUnknown> spread(GetSpreadInView());
    InterfacePtr<ISpread> s(spread.get(), IID_ISPREAD);
    if (docLayer == kInvalidUIDRef || !s) return false;
    p.layer = UIDRef(docLayer.GetDataBase(), s->GetSpreadLayerFor(docLayer.GetUID()));
    return p.layer.GetUID() != kInvalidUID;
}

// A text frame in the new-frame rectangle moved by d, holding the text of
// [start, end) of the story, fitted to it twice.
int32_t MakeFrame(const Placement& p, double d, ITextModel* story, int32_t start, int32_t end, UIDList& made) {
    const frames::Rect r = frames::NewFrameRect(p.width, p.height, p.centre.X(), p.centre.Y(), d);
    // The rectangle is on the pasteboard; the frame is made in its layer's coordinates.
    PMMatrix toLayer;
    if (!InnerToPasteboardMatrix(p.layer).Invert(toLayer)) return 1;
    // Two opposite corners are enough to carry the rectangle into the layer's coordinates, since
    // PMRect is built from them.
    PMRect bounds(toLayer.Transform(PMPoint(r.left, r.top)), toLayer.Transform(PMPoint(r.right, r.bottom)));
    UIDRef frame;
    if (CreateTextFrame(p.layer, &frame, bounds, 1, 1, 0, 1) != kSuccess || !frame.ExistsInDB()) return 1;
    InterfacePtr<ITextModel> into{Instantiate<ITextModel>(GetFrameStoryRange(frame))};
    // The text goes in at index 0, before the end mark of the new frame's own story. The callers
    // therefore pass an end that leaves out the source's end mark, or the frame would gain an
    // extra blank paragraph.
    if (!into || into->Paste(0, story->Copy(RangeData(start, end))) != kSuccess) return 1;
    if (FitFrameToContent(frame, 1) != kSuccess) return 1;
    made.Append(frame.GetUID());
    return 0;
}

int32_t SeparateCells(Placement& p, UIDList& made) {
    Utils<ISelectionUtils> selection;
    InterfacePtr<IPMUnknown> active(selection ? selection->QueryActiveTableSelection() : nullptr);
    InterfacePtr<IIntegratorTarget> integrator(active.get(), IID_IINTEGRATORTARGET);
    std::vector<IPMUnknown*> targets =
        integrator ? integrator->GetTargets(IID_ITABLETARGET) : std::vector<IPMUnknown*>();
    InterfacePtr<ITableTarget> target;
    // QueryInterface takes a reference of its own before the loop below releases those that came
    // with the target list. Reversing the two steps could leave the target pointing at a destroyed
    // object. More than one table target is refused.
    if (targets.size() == 1) target.reset(static_cast<ITableTarget*>(targets[0]->QueryInterface(IID_ITABLETARGET)));
    for (IPMUnknown* t : targets) t->Release();
    if (!target) return 1;
    const GridArea area = target->GetGridArea();
    InterfacePtr<ITableModel> table{Instantiate<ITableModel>(target->GetTable())};
    InterfacePtr<ITableTextContainer> cells(table.get(), IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
    if (!story) return 1;
    int32_t first = -1;
    // An area without text is a success with no frames. Otherwise the call also yields the index
    // where its text begins, from which Place takes the line size and layer.
    if (cells->GetCellTextRange(area, &first) <= 0) return 0;
    if (!Place(story.get(), first, p)) return 1;
    int32_t count = 0;
    for (int32_t r = area.topRow; r < area.bottomRow; ++r)
        for (int32_t c = area.leftCol; c < area.rightCol; ++c) {
            int32_t start = -1;
            // Grid areas exclude their bottom row and right column, so one cell is (r, c, r + 1, c
            // + 1). Its length counts the end mark: a length of 1 is a blank cell, and a length of
            // 5 copies 4 characters.
            const int32_t length = cells->GetCellTextRange(GridArea(r, c, r + 1, c + 1), &start);
            if (length <= 1) continue;
            if (MakeFrame(p, count, story.get(), start, start + length - 1, made) != 0) return 1;
            // Only frames that were made are counted, so blank cells leave no gap. Cells of length
            // 5, 1 and 4 give frames at offsets 0 and 1, where paragraphs of the same lengths
            // would give 0 and 2.
            ++count;
        }
    return 0;
}

int32_t SeparateParagraphs(const RangeData& range, const UIDRef& storyRef, Placement& p, UIDList& made) {
    InterfacePtr<ITextModel> story{storyRef.GetDataBase() ? Instantiate<ITextModel>(storyRef) : nullptr};
    InterfacePtr<ITextScanner> scanner(story.get(), IID_ITEXTSCANNER);
    if (!scanner) return 1;
    std::vector<std::pair<int32_t, int32_t>> paragraphs;  // start, length
    // The scan steps by whole paragraphs, so a partly selected one is taken in full. With
    // paragraphs at 0-9, 10-19 and 20-29 and a selection from 5 to 12, the first pass takes 0-9,
    // the second starts at 10 and takes 10-19, and the scan stops at 20.
    for (int32_t at = range.start;;) {
        int32_t length = 0;
        const int32_t start = scanner->GetParagraphStart(at, &length);
        if (length <= 0) break;
        paragraphs.push_back({start, length});
        at = start + length;
        if (at >= range.end) break;
    }
    // The first paragraph's line sets the starting size for the whole run, so the new frames begin
    // alike and differ only by their offset and by the fitting to their text.
    if (paragraphs.empty() || !Place(story.get(), paragraphs.front().first, p)) return 1;
    for (size_t j = 0; j < paragraphs.size(); ++j) {
        const auto [start, length] = paragraphs[j];
        // A paragraph that is its end mark alone makes no frame but keeps its place in the count.
        if (length > 1 && MakeFrame(p, double(j), story.get(), start, start + length - 1, made) != 0) return 1;
    }
    return 0;
}

}  // namespace

int32_t CreateFlowTextFrames() {
    IDocument* document = GetFrontDocument();
    const UIDList selection = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (!document || selection.IsEmpty()) return 1;
    IDataBase* db = selection.GetDataBase();
    const UIDRef story = GetFrameStoryRange(selection.GetRef(0));
    // Linking follows a single thread through each group, found from the group's first child, so
    // frames of different stories cannot be handled together.
    for (UID u : selection)
        if (GetFrameStoryRange({db, u}) != story) return 1;
    const UIDRef first = selection.GetRef(0);
    const PMPoint centre = GetItemBounds(first, 0).GetCenter();
    const UIDRef group = GroupSelection(selection);
    Utils<IPasteboardUtils> pasteboard;
    InterfacePtr<IPMUnknown> spread(pasteboard ? pasteboard->QuerySpreadAtPoint(document, centre) : nullptr);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spread || !spreads) return 1;
    // k is the spread under the first frame. With five spreads and k at 1, copies go to 2, 3 and
    // 4, which makes four groups and three links.
    const int32_t k = spreads->GetSpreadIndex(GetUIDRef(spread.get()).GetUID()), n = spreads->GetSpreadCount();
    RangeProgressBar bar(PMString(""), k + 1, n, true);
    UIDList groups(db);
    // The original group must be first in the list, because LinkGroups threads the groups in list
    // order. If grouping failed, nothing is added, and either the empty item list below or the
    // length test ends the action with 1.
    if (group.GetDataBase()) groups.Append(group.GetUID());
    for (int32_t s = k + 1; s < n; ++s) {
        bar.SetPosition(s);
        if (bar.WasCancelled()) return 1;
        InterfacePtr<ISpread> target{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(s)})};
        // A spread whose copy failed would drop out of the chain.
        if (DuplicateItemsIntoSpread(group.GetDataBase() ? UIDList(group) : UIDList(), target.get(), groups) != 0)
            return 1;
    }
    // Frames on the last spread have nowhere to be repeated, which counts as a failure, so the
    // grouping is rolled back as well.
    if (groups.Length() < 2) return 1;
    if (int32_t status = LinkGroups(groups); status != 0) return status;
    // Ungrouping comes after linking because LinkGroups reaches the frames through the children of
    // each group.
    for (UID g : groups)
        if (Ungroup({db, g}) != kSuccess) return 1;
    return 0;
}

int32_t DuplicateItemsIntoSpread(const UIDList& items, const ISpread* spread, UIDList& copies) {
    if (items.IsEmpty() || !spread) return 1;
    IDataBase* db = items.GetDataBase();
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(items.GetRef(0))};
    InterfacePtr<ISpreadLayer> layer{h ? Instantiate<ISpreadLayer>({db, h->GetLayerUID()}) : nullptr};
    // Only the first item's layer is looked up, so items from several layers all land on the one
    // matching layer of the target spread.
    const UID target = layer ? spread->GetSpreadLayerFor(layer->GetDocLayerUID()) : kInvalidUID;
    if (target == kInvalidUID) return 1;
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData> data(copy.get(), IID_ICOPYCMDDATA);
    if (!copy || !data) return 1;
    data->Set(copy.get(), items, {db, target}, 0);
    if (CmdUtils::ProcessCommand(copy) != kSuccess) return 1;
    // Copies are added behind what the list already holds, so calling this spread by spread leaves
    // them in spread order.
    for (UID u : copy->GetItemList()) copies.Append(u);
    return 0;
}

int32_t SeparateTextByParagraph() {
    RangeData range;
    UIDRef story = UIDRef::gNull;
    GetTextSelectionRange(range, &story);
    Placement placement;
    UIDList made(GetFrontDocumentDataBase());
    // A range shorter than one character means there is no run of text to split, and the selection
    // is then read as table cells.
    const int32_t status = range.end - range.start < 1 ? SeparateCells(placement, made)
                                                       : SeparateParagraphs(range, story, placement, made);
    if (status != 0) return status;
    Utils<ISelectionUtils> selection;
    if (!selection) return 0;
    selection->DeselectAll();
    if (!made.IsEmpty()) selection->SelectPageItems(made);
    // The new frames are selected now: success.
    return 0;
}

UIDRef GetTextIndexLayer(ITextModel* story, int32_t index) {
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    IDataBase* db = story ? GetDataBase(story) : nullptr;
    if (!frames || !db) return kInvalidUIDRef;
    UID holder = kInvalidUID;
    for (int32_t i = 0; i < frames->GetFrameCount() && holder == kInvalidUID; ++i) {
        InterfacePtr<ITextFrameColumn> f{Instantiate<ITextFrameColumn>({db, frames->GetNthFrameUID(i)})};
        // The range excludes its end: a frame starting at 100 with a span of 50 holds 100 to 149.
        // A frame with a span of 0 matches no index.
        if (f && index >= f->TextStart() && index < f->TextStart() + f->TextSpan()) holder = frames->GetNthFrameUID(i);
    }
    // A table cell's text lies after the main text: its lines are in the frame of its table.
    InterfacePtr<IComposedLines> lines(holder == kInvalidUID ? static_cast<IComposedLines*>(story->QueryStrand(
                                                                   kComposedLineStrandBoss, IID_ICOMPOSEDLINES))
                                                             : nullptr);
    // The iterator is a new object owned by the caller, hence the unique_ptr. Its first line is
    // the one composed at the index, and that line names the frame.
    std::unique_ptr<ComposedLineIterator> it(lines ? lines->NewLineIterator(index) : nullptr);
    ComposedLine line;
    if (it && it->Next(&line)) holder = line.frame;
    InterfacePtr<IHierarchy> h{holder != kInvalidUID ? Instantiate<IHierarchy>({db, holder}) : nullptr};
    // The hierarchy gives the spread layer that holds the frame; the document layer behind it is
    // what can be looked up again on another spread.
    InterfacePtr<ISpreadLayer> layer{h ? Instantiate<ISpreadLayer>({db, h->GetLayerUID()}) : nullptr};
    return layer ? UIDRef(db, layer->GetDocLayerUID()) : kInvalidUIDRef;
}

PMRect GetComposedLineBounds(ITextModel* story, int32_t index) {
    InterfacePtr<IComposedLines> lines(
        story ? static_cast<IComposedLines*>(story->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES))
              : nullptr);
    std::unique_ptr<ComposedLineIterator> it(lines ? lines->NewLineIterator(index) : nullptr);
    ComposedLine line;
    if (!it || !it->Next(&line)) return PMRect();
    // From the line's origin on its baseline: its width to the right, its height above.
    return PMRect(line.bounds.Left(), line.baseline - line.bounds.Height(), line.bounds.Left() + line.width,
                  line.baseline);
}

BM_ACTION_ROW(kBrindlemaxCreateFlowFramesActionID, "creat frames", CreateFlowTextFrames, ActionRunner::kSequence);
BM_ACTION_ROW(kBrindlemaxSeparateTextActionID, "copy", SeparateTextByParagraph, ActionRunner::kSequence);
