// Auto-sizing of text frames. It runs as the outermost command sequence ends,
// never in the middle of one: an operation that walks composed lines while it
// edits (and switches auto-sizing on as it goes) sees the lines it started
// with. The resize is a change of that sequence, so undo and roll-back take it
// back with the rest.
#include <algorithm>
#include <cmath>
#include <set>

#include "host/architecture/IPlainData.h"
#include "host/commands/detail/FrameFitHooks.h"
#include "host/commands/detail/SequenceEndHooks.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IPathGeometry.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryComposition.h"

namespace {

constexpr double kUnbounded = 1e7;  // points: no real line or frame reaches it
constexpr double kTolerance = 1e-9;

// Fits one text-frame object of the story to its lines, as the type asks:
// 1 the height (top edge stays), 2 the width (left edge stays); other types
// keep the frame as it is.
void FitFrameToLines(IDataBase* db, UID story, UID frameUID, int32_t type) {
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, frameUID})};
    if (!frame || (type != 1 && type != 2)) return;
    UIDRef item(db, frame->GetPageItemUID());
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(item)};
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    if (!geometry || !paths) return;
    PMRect box = TextFrames::GetFrameBox({db, frameUID});
    // Without line breaks a width-only frame's lines end only at paragraph
    // ends and forced line breaks; a height-only frame takes all it can.
    PMRect probe = box;
    if (type == 2 && frame->GetNoLineBreakAutoSize())
        probe = PMRect(box.Left(), box.Top(), box.Left() + kUnbounded, box.Bottom());
    if (type == 1) probe = PMRect(box.Left(), box.Top(), box.Right(), box.Top() + kUnbounded);
    StoryCompositionRef c = ComposeStory({db, story}, frameUID, probe);
    double widest = 0, height = 0;
    bool any = false;
    for (const ComposedLine& l : c->lines)
        if (l.frame == frameUID && !l.inCell) {
            widest = std::max(widest, l.width);
            height += l.bounds.Height();
            any = true;
        }
    if (!any || (type == 2 && widest <= 0)) return;  // nothing to measure: the frame stays
    // Composition measures in pasteboard units; the path lives in the item's own.
    PMRect inner = geometry->GetBoundingBox();
    double sx = box.Width() > 0 ? inner.Width() / box.Width() : 1;
    double sy = box.Height() > 0 ? inner.Height() / box.Height() : 1;
    PMRect fitted = type == 2 ? PMRect(inner.Left(), inner.Top(), inner.Left() + widest * sx, inner.Bottom())
                              : PMRect(inner.Left(), inner.Top(), inner.Right(), inner.Top() + height * sy);
    // An unchanged frame is left alone, so a sequence that changed nothing else stays empty.
    if (std::abs(fitted.Width() - inner.Width()) <= kTolerance &&
        std::abs(fitted.Height() - inner.Height()) <= kTolerance)
        return;
    paths->SetPaths({RectanglePath(fitted)});
}

void AutoSizeFrame(IDataBase* db, UID story, UID frameUID) {
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, frameUID})};
    if (frame) FitFrameToLines(db, story, frameUID, frame->GetAutoSizeType());
}

// Vertical text: the width becomes that of its columns, composed with no
// limit leftwards; the right edge, top and bottom stay.
void FitFrameToColumns(IDataBase* db, UID story, UID frameUID) {
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, frameUID})};
    UIDRef item(db, frame ? frame->GetPageItemUID() : kInvalidUID);
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(item)};
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    if (!geometry || !paths) return;
    const PMRect box = TextFrames::GetFrameBox({db, frameUID});
    StoryCompositionRef c =
        ComposeStory({db, story}, frameUID, PMRect(box.Right() - kUnbounded, box.Top(), box.Right(), box.Bottom()));
    double across = 0;
    for (const ComposedLine& l : c->lines)
        if (l.frame == frameUID && !l.inCell) across += l.bounds.Width();
    if (across <= 0) return;
    const PMRect inner = geometry->GetBoundingBox();
    const double sx = box.Width() > 0 ? inner.Width() / box.Width() : 1;
    const PMRect fitted(inner.Right() - across * sx, inner.Top(), inner.Right(), inner.Bottom());
    if (std::abs(fitted.Width() - inner.Width()) > kTolerance) paths->SetPaths({RectanglePath(fitted)});
}

// Fitting a text frame to its content (0x2C56) fits its height to its lines,
// as auto-sizing of the height does, and a frame of vertical text its width
// to its columns.
FrameFitHookRecord gFitTextFrames([](const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    if (!db || db->GetClass(item.GetUID()) != kTextFrameBoss) return false;
    const UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, frameUID})};
    if (!frame || frame->GetStoryUID() == kInvalidUID) return true;
    InterfacePtr<IBoolData> vertical{Instantiate<IBoolData>({db, frame->GetStoryUID()}, IID_IVERTICALSTORY)};
    if (vertical && vertical->Get())
        FitFrameToColumns(db, frame->GetStoryUID(), frameUID);
    else
        FitFrameToLines(db, frame->GetStoryUID(), frameUID, 1);
    return true;
});

// The stories whose frames may need a new size after these changes: those
// of changed stories, text-frame objects and text frame page items; a changed
// text style may touch every story of its document (its story list: a
// sequence that makes thousands of styles does not walk every object).
std::set<std::pair<IDataBase*, UID>> AffectedStories(std::span<const std::pair<DataBase*, UID>> changed) {
    std::set<std::pair<IDataBase*, UID>> stories;
    std::set<IDataBase*> everything;
    for (const auto& [d, uid] : changed) {
        IDataBase* db = d;
        ClassID cls = db->IsValidUID(uid) ? db->GetClass(uid) : ClassID();
        UID frame = kInvalidUID;
        if (cls == kTextStoryBoss)
            stories.insert({db, uid});
        else if (cls == kMultiColumnItemBoss)
            frame = uid;
        else if (cls == kTextFrameBoss)
            frame = TextFrames::GetTextFrameUID({db, uid});
        else if (cls == kTextStyleBoss)
            everything.insert(db);
        if (frame == kInvalidUID) continue;
        if (InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({db, frame})})
            if (column->GetStoryUID() != kInvalidUID) stories.insert({db, column->GetStoryUID()});
    }
    for (IDataBase* db : everything)
        if (InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(db))})
            for (int32_t i = 0; i < list->GetUserAccessibleStoryCount(); ++i)
                stories.insert({db, list->GetNthUserAccessibleStoryUID(i).GetUID()});
    return stories;
}

SequenceEndHookRecord gAutoSizing([](std::span<const std::pair<DataBase*, UID>> changed) {
    for (const auto& [db, story] : AffectedStories(changed)) {
        InterfacePtr<IFrameList> list{Instantiate<IFrameList>({db, story})};
        if (!list) continue;
        std::vector<UID> frames;
        for (int32_t i = 0; i < list->GetFrameCount(); ++i) frames.push_back(list->GetNthFrameUID(i));
        list.reset();
        // In thread order: a frame's new size decides what the next one holds.
        for (UID f : frames) AutoSizeFrame(db, story, f);
    }
});

}  // namespace
