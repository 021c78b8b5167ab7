// Text frames: the page item's link to its text-frame object, the object's
// place in its story's thread, and keeping both in step when page items are
// made, copied and deleted.
#include <algorithm>
#include <cmath>

#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/document/detail/ReadCheck.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/CopyText.h"
#include "host/text/detail/RubyCuts.h"
#include "host/text/detail/StoryComposition.h"

namespace {

// SetColumns and CheckRead share this limit, so a count that can be set can also be read back.
constexpr int32_t kMostColumns = 40;

// The page item's end of the link to its text frame. It holds only the frame's UID; kInvalidUID
// means that the item has no text frame yet.
class GraphicFrameData : public CPMPersist<IGraphicFrameData> {
public:
    using InterfaceType = IGraphicFrameData;
    using CPMPersist::CPMPersist;
    UID GetTextContentUID() const override { return fFrame; }
    void SetTextContentUID(UID frame) override {
        // PreDirty is called while the old value is still in place, as in the other setters of
        // persistent fields here.
        PreDirty();
        fFrame = frame;
    }
    ITextFrameColumn* QueryTextFrame() const override {
        IDataBase* db = PersistDataBase();
        return db && fFrame != kInvalidUID ? Instantiate<ITextFrameColumn>({db, fFrame}) : nullptr;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fFrame); }
    // Its text frame is its own: the frame names it as its page item.
    std::string CheckRead(ReadCheck& check) const override {
        // Having no text frame is a valid state, so the checks below apply only to an item that
        // names one.
        if (fFrame == kInvalidUID) return {};
        // This check comes first because the code below uses the frame without testing for null.
        if (std::string problem = check.Each<ITextFrameColumn>({fFrame}, "text frame"); !problem.empty())
            return problem;
        if (std::string twice = check.Own(kGraphicFrameDataImpl.Get(), fFrame, PersistUID(), "text frame");
            !twice.empty())
            return twice;
        InterfacePtr<ITextFrameColumn> frame{QueryTextFrame()};
        // The link must hold in both directions. If item 20 names frame 31 but frame 31 hangs
        // under item 25, the answer is "its text frame 31 is the frame of 25".
        if (frame->GetPageItemUID() != PersistUID())
            return "its text frame " + std::to_string(fFrame) + " is the frame of " +
                   std::to_string(frame->GetPageItemUID());
        return {};
    }

private:
    UID fFrame = kInvalidUID;
};

// The text frame's stored state is its story, auto-size settings and columns. Text range,
// neighbours and page item are worked out on demand from the story's composition, its frame list
// and the hierarchy, so they can't drift from those sources.
class TextFrameColumn : public CPMPersist<ITextFrameColumn> {
public:
    using InterfaceType = ITextFrameColumn;
    using CPMPersist::CPMPersist;

    UID GetStoryUID() const override { return fStory; }
    void SetStoryUID(UID story) override {
        PreDirty();
        fStory = story;
    }
    ITextModel* QueryTextModel() const override {
        return fStory != kInvalidUID && PersistDataBase() ? Instantiate<ITextModel>({PersistDataBase(), fStory})
                                                          : nullptr;
    }
    // Start and span come from the story's composition, so even this plain getter calls
    // ComposeStory.
    int32_t TextStart() const override { return Span().first; }
    int32_t TextSpan() const override { return Span().second; }
    UID GetPrevFrameUID() const override { return Neighbour(-1); }
    UID GetNextFrameUID() const override { return Neighbour(+1); }
    bool16 IsLastFrame() const override {
        InterfacePtr<IFrameList> list{Frames()};
        // The count test matters for an empty list: an index of -1 for a missing frame would equal
        // 0 - 1 and pass for the last frame.
        return list && list->GetFrameCount() > 0 && list->GetFrameIndex(PersistUID()) == list->GetFrameCount() - 1;
    }
    // The page item is the frame's parent in the hierarchy, the link that NewTextFrameObject sets;
    // it isn't stored a second time.
    UID GetPageItemUID() const override {
        InterfacePtr<IHierarchy> h(this, IID_IHIERARCHY);
        return h ? h->GetParentUID() : kInvalidUID;
    }
    bool16 IsDamaged(int32_t*) const override { return 0; }
    int32_t GetAutoSizeType() const override { return fAutoSize; }
    void SetAutoSizeType(int32_t type) override {
        PreDirty();
        fAutoSize = type;
    }
    bool16 GetNoLineBreakAutoSize() const override { return fNoLineBreak; }
    void SetNoLineBreakAutoSize(bool16 on) override {
        PreDirty();
        fNoLineBreak = on ? 1 : 0;
    }
    int32_t GetColumnCount() const override { return fColumns; }
    PMReal GetColumnGutter() const override { return fGutter; }
    // Columns are the frame's hierarchy children in order, so column n is child n; an index
    // outside them gives kInvalidUID.
    UID GetNthColumnUID(int32_t n) const override {
        InterfacePtr<IHierarchy> h(this, IID_IHIERARCHY);
        return h && n >= 0 && n < h->GetChildCount() ? h->GetChildUID(n) : kInvalidUID;
    }
    // Only the numbers change here. TextFrames::SetColumns adds or removes the child columns to
    // match, and CheckRead expects the two to agree.
    void SetColumns(int32_t count, double gutter) {
        PreDirty();
        fColumns = count;
        fGutter = gutter;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // The order of these calls is the saved layout, for reading and writing alike. A new field
        // has to go at the end, behind a test like the one for the columns.
        s->XferUID(fStory);
        s->XferInt32(fAutoSize);
        s->XferInt16(fNoLineBreak);
        // Frames saved before columns could be set have one.
        if (s->IsReading() && s->RemainingValues() == 0) return;
        // Older data returns before this point and keeps the initial values, one column and no
        // gutter. Writing always reaches here, because the early return needs IsReading.
        s->XferInt32(fColumns);
        s->XferReal(fGutter);
    }
    // Its story lists it among its frames, and it has the columns it counts.
    std::string CheckRead(ReadCheck& check) const override {
        InterfacePtr<IFrameList> frames{fStory != kInvalidUID ? Instantiate<IFrameList>({PersistDataBase(), fStory})
                                                              : nullptr};
        // The story's frames in thread order, given to Holds as a function. It uses the list
        // without a null test, as the condition below tests that first.
        auto listed = [&] {
            std::vector<UID> out;
            for (int32_t i = 0; i < frames->GetFrameCount(); ++i) out.push_back(frames->GetNthFrameUID(i));
            return out;
        };
        if (!frames || !check.Holds(kFrameListImpl.Get(), fStory, PersistUID(), listed))
            return "its story " + std::to_string(fStory) + " does not list it";
        InterfacePtr<IHierarchy> h(this, IID_IHIERARCHY);
        // The gutter test is written as a negation so that NaN fails as well: NaN >= 0 is false.
        // The missing hierarchy is tested before its children are counted.
        if (fColumns < 1 || fColumns > kMostColumns || !(fGutter >= 0 && std::isfinite(fGutter)) || !h ||
            h->GetChildCount() != fColumns)
            return "its " + std::to_string(fColumns) + " columns are not its children";
        return {};
    }

private:
    IFrameList* Frames() const {
        return fStory != kInvalidUID && PersistDataBase() ? Instantiate<IFrameList>({PersistDataBase(), fStory})
                                                          : nullptr;
    }
    UID Neighbour(int32_t step) const {
        InterfacePtr<IFrameList> list{Frames()};
        if (!list) return kInvalidUID;
        int32_t i = list->GetFrameIndex(PersistUID());
        // A frame missing from the list stops here; otherwise index -1 with step +1 would ask for
        // index 0 and name the thread's first frame as its next one.
        return i < 0 ? kInvalidUID : list->GetNthFrameUID(i + step);
    }
    // frames and spans of the composition run in parallel, so the place of this frame's UID picks
    // its (start, length) pair. A frame without a story, or absent from the composition, gives {0,
    // 0}.
    std::pair<int32_t, int32_t> Span() const {
        if (fStory == kInvalidUID || !PersistDataBase()) return {0, 0};
        StoryCompositionRef c = ComposeStory({PersistDataBase(), fStory});
        for (size_t i = 0; i < c->frames.size(); ++i)
            if (c->frames[i] == PersistUID()) return c->spans[i];
        return {0, 0};
    }

    UID fStory = kInvalidUID;
    int32_t fAutoSize = 0;
    int16_t fNoLineBreak = 0;
    int32_t fColumns = 1;
    double fGutter = 0;
};

// A column answers from its frame's composition.
class TextColumn : public CPMUnknown<ITextColumn> {
public:
    using InterfaceType = ITextColumn;
    using CPMUnknown::CPMUnknown;
    // The page item is two levels up: the column's parent is the text frame, and the frame's
    // parent is the item.
    UIDRef GetFrameItemRef() const override {
        InterfacePtr<ITextFrameColumn> frame{Frame()};
        return frame ? UIDRef(GetUIDRef(this).GetDataBase(), frame->GetPageItemUID()) : kInvalidUIDRef;
    }
    UID GetTextFrameUID() const override {
        InterfacePtr<IHierarchy> h(this, IID_IHIERARCHY);
        return h ? h->GetParentUID() : kInvalidUID;
    }
    // The index is the column's place among the frame's children, or -1 without a parent;
    // GetInnerBounds and Span both depend on it.
    int32_t GetColumnIndex() const override {
        InterfacePtr<IHierarchy> parent{Parent()};
        return parent ? parent->GetChildIndex(GetUIDRef(this).GetUID()) : -1;
    }
    int32_t TextStart() const override { return Span().first; }
    int32_t TextSpan() const override { return Span().second; }
    PMRect GetInnerBounds() const override {
        // The boxes of all the frame's columns are computed and this one picked by index. An index
        // outside them gives an empty rectangle.
        const std::vector<PMRect> boxes =
            TextFrames::GetColumnBoxes({GetUIDRef(this).GetDataBase(), GetTextFrameUID()});
        const int32_t n = GetColumnIndex();
        return n >= 0 && size_t(n) < boxes.size() ? boxes[size_t(n)] : PMRect();
    }

private:
    IHierarchy* Parent() const {
        const UID frame = GetTextFrameUID();
        return frame != kInvalidUID ? Instantiate<IHierarchy>({GetUIDRef(this).GetDataBase(), frame}) : nullptr;
    }
    ITextFrameColumn* Frame() const {
        const UID frame = GetTextFrameUID();
        return frame != kInvalidUID ? Instantiate<ITextFrameColumn>({GetUIDRef(this).GetDataBase(), frame}) : nullptr;
    }
    std::pair<int32_t, int32_t> Span() const {
        InterfacePtr<ITextFrameColumn> frame{Frame()};
        if (!frame || frame->GetStoryUID() == kInvalidUID) return {0, 0};
        StoryCompositionRef c = ComposeStory({GetUIDRef(this).GetDataBase(), frame->GetStoryUID()});
        const UID frameUID = GetTextFrameUID();
        const int32_t n = GetColumnIndex();
        // The composition lists columns for all frames of the story, so both the frame and the
        // column number must match: column 0 exists in each of them.
        for (const ComposedColumn& col : c->columns)
            if (col.frame == frameUID && col.column == n) return {col.first, col.span};
        return {0, 0};
    }
};

HOST_IMPLEMENTATION(GraphicFrameData, kGraphicFrameDataImpl);
HOST_IMPLEMENTATION(TextFrameColumn, kTextFrameColumnImpl);
HOST_IMPLEMENTATION(TextColumn, kTextColumnImpl);

// A text-frame object with its column for the page item, in the story's thread at the position.
UID NewTextFrameObject(const UIDRef& pageItem, const UIDRef& story, int32_t position) {
    IDataBase* db = pageItem.GetDataBase();
    if (story.GetUID() == kInvalidUID) return kInvalidUID;
    // Both UIDs are made before anything is linked, so a failure here leaves the page item, the
    // story and its frame list unchanged.
    UID frame = db->NewUID(kMultiColumnItemBoss);
    UID column = db->NewUID(kFrameItemBoss);
    if (frame == kInvalidUID || column == kInvalidUID) return kInvalidUID;
    InterfacePtr<IHierarchy> fh{Instantiate<IHierarchy>({db, frame})};
    // The new frame is tied in step by step: under the page item, over its column, to its story,
    // into the story's frame list and lastly into the item's data. CheckRead in both classes tests
    // these links, so none may be left out.
    fh->SetParentUID(pageItem.GetUID());
    fh->AddChild(column);
    InterfacePtr<ITextFrameColumn> { Instantiate<ITextFrameColumn>({db, frame}) } -> SetStoryUID(story.GetUID());
    if (InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)}) list->InsertFrame(frame, position);
    if (InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(pageItem)}) data->SetTextContentUID(frame);
    return frame;
}

void DeleteTextFrameObject(IDataBase* db, UID frame) {
    InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({db, frame})};
    if (!column) return;
    // The story and the child columns are noted first, because they can't be asked of the frame
    // once it is deleted.
    UIDRef story(db, column->GetStoryUID());
    InterfacePtr<IHierarchy> h(column.get(), IID_IHIERARCHY);
    std::vector<UID> children;
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) children.push_back(h->GetChildUID(i));
    // The interfaces on the frame are let go before the deletions below.
    h.reset();
    column.reset();
    if (InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)}) {
        // The frame leaves the thread before its object is deleted, so the story's list doesn't
        // name a frame that is gone.
        list->RemoveFrame(frame);
        // The last frame of a story takes the story with it.
        if (list->GetFrameCount() == 0) {
            // The list belongs to the story about to be deleted, so it is released first.
            list.reset();
            TextStories::DeleteStory(story);
        }
    }
    // The columns go before the frame that was their parent.
    for (UID c : children) db->DeleteUID(c);
    db->DeleteUID(frame);
}

// Copied text frames show what their originals showed, in stories of their
// own; the copies of frames of one story are one new story, threaded in the
// order of the originals, holding the text from the first one's start to the
// last one's end, or to the story's end (its overset text included) when the
// last one ends the thread.
void CopyTextFrames(const PageItemHooks::Copies& copies) {
    std::vector<std::pair<UID, std::vector<std::pair<int32_t, size_t>>>> byStory;  // story: (frame index, copy)
    std::vector<size_t> alone;
    for (size_t n = 0; n < copies.size(); ++n) {
        const auto& [source, copy] = copies[n];
        if (copy.GetDataBase()->GetClass(copy.GetUID()) != kTextFrameBoss) continue;
        // A frame UID carried over from the original has to be cleared, as AttachNewStory returns
        // any UID it finds and would leave the copy showing the original's frame.
        if (InterfacePtr<IGraphicFrameData> copied{Instantiate<IGraphicFrameData>(copy)})
            copied->SetTextContentUID(kInvalidUID);
        InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(source)};
        InterfacePtr<ITextFrameColumn> frame(data ? data->QueryTextFrame() : nullptr);
        InterfacePtr<IFrameList> list(frame && frame->GetStoryUID() != kInvalidUID
                                          ? Instantiate<IFrameList>({source.GetDataBase(), frame->GetStoryUID()})
                                          : nullptr);
        // The original has no story with a frame list, so there is no text to copy; the copy gets
        // an empty story of its own.
        if (!list) {
            alone.push_back(n);
            continue;
        }
        auto it = std::find_if(byStory.begin(), byStory.end(),
                               [&](const auto& s) { return s.first == frame->GetStoryUID(); });
        if (it == byStory.end()) it = byStory.insert(byStory.end(), {frame->GetStoryUID(), {}});
        // Each entry pairs the original's place in its thread with the copy's place in copies, so
        // that sorting puts the copies in thread order.
        it->second.push_back({list->GetFrameIndex(data->GetTextContentUID()), n});
    }
    for (size_t n : alone) TextFrames::AttachNewStory(copies[n].second);
    for (auto& [storyUID, frames] : byStory) {
        // If copy 0 comes from frame 2 and copy 1 from frame 0, the sorted entries are (0, 1) and
        // (2, 0): copy 1 becomes the head of the new thread.
        std::sort(frames.begin(), frames.end());
        const UIDRef& firstSource = copies[frames.front().second].first;
        const UIDRef& lastSource = copies[frames.back().second].first;
        InterfacePtr<ITextFrameColumn> first{
            Instantiate<ITextFrameColumn>({firstSource.GetDataBase(), TextFrames::GetTextFrameUID(firstSource)})};
        InterfacePtr<ITextFrameColumn> last{
            Instantiate<ITextFrameColumn>({lastSource.GetDataBase(), TextFrames::GetTextFrameUID(lastSource)})};
        InterfacePtr<ITextModel> model(first->QueryTextModel());
        TextScrap scrap;
        // The story's last frame holds its overset text too: a copy loses no character.
        const int32_t end =
            model && last->IsLastFrame() ? model->GetPrimaryStoryThreadSpan() : last->TextStart() + last->TextSpan();
        if (model) scrap = model->Copy(RangeData(first->TextStart(), end));
        // A copy to the story's end takes its end mark too, which stands in
        // for the new story's own: its attributes and ruby come along.
        const bool endMark = model && scrap.text.Length() > 0 && end >= model->GetPrimaryStoryThreadSpan();
        // The end mark is the story's last character, at span - 1, and is fetched with its runs as
        // a piece of length 1.
        if (endMark)
            AppendTextWithRuns(scrap, CopyTextWithRuns(model.get(), model->GetPrimaryStoryThreadSpan() - 1, 1));
        const UIDRef head = copies[frames.front().second].second;
        // Without a frame for the head there is no story to thread the others into, so the whole
        // group is passed over.
        if (TextFrames::AttachNewStory(head) == kInvalidUID) continue;
        // AttachNewStory returns the frame's UID, not the story's, so the story is read back from
        // the new frame.
        const UIDRef story(
            head.GetDataBase(), InterfacePtr<ITextFrameColumn> {
                Instantiate<ITextFrameColumn>({head.GetDataBase(), TextFrames::GetTextFrameUID(head)})
            } -> GetStoryUID());
        // The loop starts at 1 because the head already has its frame. The sorted order matters:
        // each further frame joins the thread in turn.
        for (size_t i = 1; i < frames.size(); ++i) NewTextFrameObject(copies[frames[i].second].second, story, -1);
        InterfacePtr<ITextModel> into{TextStories::QueryTextModel(story)};
        // With no text to bring over, the new frames stay threaded on their empty story.
        if (!into || scrap.text.Length() == 0) continue;
        // Into another document, the text brings what it names (BringText).
        AnchoredObjects::InsertText(into.get(), story, 0, scrap);
        // Inserting at 0 pushed the new story's own end mark behind the text. With 10 characters
        // inserted, the copied mark included, the old one stands at index 10 and is removed there,
        // leaving a single mark.
        if (endMark) into->DoDelete(scrap.text.Length(), 1);
        // A ruby run that the copied frames cut shows in the copy only its share.
        RubyCuts(model.get(), first->TextStart(), end).PutIn(into.get(), 0);
    }
}

// This static record connects text frames to page items: a new item gets an empty story, copies go
// through CopyTextFrames, and a deleted item takes its text frame along. Items of other classes
// are passed over.
PageItemHookRecord gTextFrameHooks(PageItemHooks{[](const UIDRef& item) {
                                                     if (item.GetDataBase()->GetClass(item.GetUID()) == kTextFrameBoss)
                                                         TextFrames::AttachNewStory(item);
                                                 },
                                                 CopyTextFrames,
                                                 [](const UIDRef& item) {
                                                     IDataBase* db = item.GetDataBase();
                                                     if (db->GetClass(item.GetUID()) != kTextFrameBoss) return;
                                                     UID frame = TextFrames::GetTextFrameUID(item);
                                                     // An item that never got a text frame has nothing to
                                                     // delete.
                                                     if (frame != kInvalidUID) DeleteTextFrameObject(db, frame);
                                                 },
                                                 nullptr, TextFrames::GetTextFrameUID});

}  // namespace

// Calling this again does no harm: an item that already has a text frame gets that frame's UID
// back and no second story is made.
UID TextFrames::AttachNewStory(const UIDRef& pageItem) {
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(pageItem)};
    if (!data) return kInvalidUID;
    if (data->GetTextContentUID() != kInvalidUID) return data->GetTextContentUID();
    data.reset();
    UIDRef story = TextStories::NewStory(pageItem.GetDataBase());
    // A story that couldn't be made needs no test here, as NewTextFrameObject answers kInvalidUID
    // for it.
    return NewTextFrameObject(pageItem, story, -1);
}

UID TextFrames::GetTextFrameUID(const UIDRef& pageItem) {
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(pageItem)};
    return data ? data->GetTextContentUID() : kInvalidUID;
}

namespace {

// The frame's inner box and the shift that puts its centre on the item's
// pasteboard centre; false without geometry.
bool FramePlace(const UIDRef& textFrame, PMRect& inner, PMPoint& shift, PMMatrix& toPasteboard) {
    // The three results are set only when this returns true, so callers must test it before using
    // them.
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>(textFrame)};
    if (!frame) return false;
    UIDRef item(textFrame.GetDataBase(), frame->GetPageItemUID());
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    if (!g) return false;
    inner = g->GetBoundingBox();
    toPasteboard = InnerToPasteboardMatrix(item);
    // The shift carries the centre of the inner box to where the item's matrix puts it. For a box
    // from (0, 0) to (100, 50) whose centre lands at (300, 200), the shift is (300, 200) - (50,
    // 25) = (250, 175).
    shift = toPasteboard.Transform(inner.GetCenter()) - inner.GetCenter();
    return true;
}

// The comparison is exact and ignores the translation, so the slightest turn or scale counts as
// more than a move.
bool OnlyMoves(const PMMatrix& m) { return m.A() == 1 && m.B() == 0 && m.C() == 0 && m.D() == 1; }

}  // namespace

PMRect TextFrames::GetFrameBox(const UIDRef& textFrame) {
    PMRect inner;
    PMPoint shift;
    PMMatrix m;
    if (!FramePlace(textFrame, inner, shift, m)) return {};
    // A frame that is only moved keeps its pasteboard box exactly.
    if (OnlyMoves(m)) return m.Transform(inner);
    // A turned or scaled frame gets an upright box of its inner size around the same centre: 100
    // by 50 with a shift of (250, 175) gives (250, 175) to (350, 225). Lines are laid in this box
    // and GetFrameMatrix turns them into place.
    return PMRect(inner.Left() + shift.X(), inner.Top() + shift.Y(), inner.Right() + shift.X(),
                  inner.Bottom() + shift.Y());
}

bool TextFrames::SetColumns(const UIDRef& item, int32_t count, PMReal gutter) {
    IDataBase* db = item.GetDataBase();
    if (!db || count < 1 || count > kMostColumns || gutter < 0) return false;
    UIDRef frame = item;
    // The caller may pass the page item or its text frame; an item is first resolved to its frame.
    if (db->GetClass(item.GetUID()) != kMultiColumnItemBoss) frame = UIDRef(db, GetTextFrameUID(item));
    InterfacePtr<ITextFrameColumn> column{frame.GetUID() != kInvalidUID ? Instantiate<ITextFrameColumn>(frame)
                                                                        : nullptr};
    // The setter for count and gutter together belongs to the class and not to the interface,
    // hence the cast. Another implementation of the interface makes the call return false.
    auto* impl = dynamic_cast<TextFrameColumn*>(column.get());
    InterfacePtr<IHierarchy> h{impl ? Instantiate<IHierarchy>(frame) : nullptr};
    if (!h) return false;
    impl->SetColumns(count, double(gutter));
    // At most one of the two loops does anything. Going from 1 column to 3 adds two behind the
    // first, so existing columns keep their UIDs and order.
    while (h->GetChildCount() < count) {
        const UID column = db->NewUID(kFrameItemBoss);
        if (column == kInvalidUID) return false;
        h->AddChild(column);
    }
    // Surplus columns go from the end. Each is taken out of the hierarchy before it is deleted, so
    // the frame never lists a deleted child.
    while (h->GetChildCount() > count) {
        const UID last = h->GetChildUID(h->GetChildCount() - 1);
        h->RemoveChild(last);
        db->DeleteUID(last);
    }
    return true;
}

std::vector<PMRect> TextFrames::GetColumnBoxes(const UIDRef& textFrame) {
    std::vector<PMRect> out;
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>(textFrame)};
    if (!frame) return out;
    const PMRect box = GetFrameBox(textFrame);
    InterfacePtr<IBoolData> vertical{
        frame->GetStoryUID() != kInvalidUID
            ? Instantiate<IBoolData>({textFrame.GetDataBase(), frame->GetStoryUID()}, IID_IVERTICALSTORY)
            : nullptr};
    // In a vertical story the columns are stacked down the frame and share its height; otherwise
    // they stand side by side and share its width.
    const bool down = vertical && vertical->Get();
    const int32_t n = std::max(1, frame->GetColumnCount());
    const double gutter = frame->GetColumnGutter();
    const double length = down ? box.Height() : box.Width();
    // A width of 300 with 3 columns and a gutter of 12 gives (300 - 24) / 3 = 92 each, starting at
    // 0, 104 and 208, and the last ends at 300. In a frame of width 20 the gutters alone need 24,
    // so the columns get width 0, not a negative one.
    const double each = std::max(0.0, (length - gutter * (n - 1)) / n);
    for (int32_t k = 0; k < n; ++k) {
        const double from = k * (each + gutter);
        out.push_back(down ? PMRect(box.Left(), box.Top() + from, box.Right(), box.Top() + from + each)
                           : PMRect(box.Left() + from, box.Top(), box.Left() + from + each, box.Bottom()));
    }
    return out;
}

PMMatrix TextFrames::GetFrameMatrix(const UIDRef& textFrame) {
    PMRect inner;
    PMPoint shift;
    PMMatrix m;
    // A frame that is only moved gets the identity, because GetFrameBox has already placed its box
    // on the pasteboard and moving it again would shift the text twice.
    if (!FramePlace(textFrame, inner, shift, m) || OnlyMoves(m)) return PMMatrix();
    // The shift is taken back first, which returns the upright box to the item's inner
    // coordinates, and then the item's matrix applies. With a shift of (250, 175), the centre
    // (300, 200) goes to (50, 25) and from there back to (300, 200), so the frame turns about its
    // centre.
    return PMMatrix::Translation(-shift.X(), -shift.Y()).Then(m);
}
