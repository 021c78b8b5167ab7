// Text frames: the page item's link to its text-frame object, the object's
// place in its story's thread, and keeping both in step when page items are
// made, copied and deleted.
#include <algorithm>

#include "host/core/InterfacePtr.h"
#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/document/TransformUtils.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/StoryComposition.h"

namespace {

class GraphicFrameData : public CPMPersist<IGraphicFrameData> {
public:
    using InterfaceType = IGraphicFrameData;
    using CPMPersist::CPMPersist;
    UID GetTextContentUID() const override { return fFrame; }
    void SetTextContentUID(UID frame) override {
        PreDirty();
        fFrame = frame;
    }
    ITextFrameColumn* QueryTextFrame() const override {
        IDataBase* db = PersistDataBase();
        return db && fFrame != kInvalidUID ? Instantiate<ITextFrameColumn>({db, fFrame}) : nullptr;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fFrame); }

private:
    UID fFrame = kInvalidUID;
};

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
        return fStory != kInvalidUID && PersistDataBase() ? Instantiate<ITextModel>({PersistDataBase(), fStory}) : nullptr;
    }
    int32_t TextStart() const override { return Span().first; }
    int32_t TextSpan() const override { return Span().second; }
    UID GetPrevFrameUID() const override { return Neighbour(-1); }
    UID GetNextFrameUID() const override { return Neighbour(+1); }
    bool16 IsLastFrame() const override {
        InterfacePtr<IFrameList> list{Frames()};
        return list && list->GetFrameCount() > 0 && list->GetFrameIndex(PersistUID()) == list->GetFrameCount() - 1;
    }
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
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fStory);
        s->XferInt32(fAutoSize);
        s->XferInt16(fNoLineBreak);
    }

private:
    IFrameList* Frames() const {
        return fStory != kInvalidUID && PersistDataBase() ? Instantiate<IFrameList>({PersistDataBase(), fStory}) : nullptr;
    }
    UID Neighbour(int32_t step) const {
        InterfacePtr<IFrameList> list{Frames()};
        if (!list) return kInvalidUID;
        int32_t i = list->GetFrameIndex(PersistUID());
        return i < 0 ? kInvalidUID : list->GetNthFrameUID(i + step);
    }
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
};

HOST_IMPLEMENTATION(GraphicFrameData, kGraphicFrameDataImpl);
HOST_IMPLEMENTATION(TextFrameColumn, kTextFrameColumnImpl);

// A text-frame object with its column for the page item, in the story's thread at the position.
UID NewTextFrameObject(const UIDRef& pageItem, const UIDRef& story, int32_t position) {
    IDataBase* db = pageItem.GetDataBase();
    UID frame = db->NewUID(kMultiColumnItemBoss);
    UID column = db->NewUID(kFrameItemBoss);
    InterfacePtr<IHierarchy> fh{Instantiate<IHierarchy>({db, frame})};
    fh->SetParentUID(pageItem.GetUID());
    fh->AddChild(column);
    InterfacePtr<ITextFrameColumn>{Instantiate<ITextFrameColumn>({db, frame})}->SetStoryUID(story.GetUID());
    if (InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)}) list->InsertFrame(frame, position);
    if (InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(pageItem)}) data->SetTextContentUID(frame);
    return frame;
}

void DeleteTextFrameObject(IDataBase* db, UID frame) {
    InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({db, frame})};
    if (!column) return;
    UIDRef story(db, column->GetStoryUID());
    InterfacePtr<IHierarchy> h(column.get(), IID_IHIERARCHY);
    std::vector<UID> children;
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) children.push_back(h->GetChildUID(i));
    h.reset();
    column.reset();
    if (InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)}) {
        list->RemoveFrame(frame);
        // The last frame of a story takes the story with it.
        if (list->GetFrameCount() == 0) {
            list.reset();
            TextStories::DeleteStory(story);
        }
    }
    for (UID c : children) db->DeleteUID(c);
    db->DeleteUID(frame);
}

// Copied text frames show what their originals showed, in stories of their
// own; the copies of frames of one story are one new story, threaded in the
// order of the originals, holding the text from the first one's start to the
// last one's end.
void CopyTextFrames(const PageItemHooks::Copies& copies) {
    std::vector<std::pair<UID, std::vector<std::pair<int32_t, size_t>>>> byStory;  // story: (frame index, copy)
    std::vector<size_t> alone;
    for (size_t n = 0; n < copies.size(); ++n) {
        const auto& [source, copy] = copies[n];
        if (copy.GetDataBase()->GetClass(copy.GetUID()) != kTextFrameBoss) continue;
        if (InterfacePtr<IGraphicFrameData> copied{Instantiate<IGraphicFrameData>(copy)})
            copied->SetTextContentUID(kInvalidUID);
        InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(source)};
        InterfacePtr<ITextFrameColumn> frame(data ? data->QueryTextFrame() : nullptr);
        InterfacePtr<IFrameList> list(frame && frame->GetStoryUID() != kInvalidUID
                                          ? Instantiate<IFrameList>({source.GetDataBase(), frame->GetStoryUID()})
                                          : nullptr);
        if (!list) {
            alone.push_back(n);
            continue;
        }
        auto it = std::find_if(byStory.begin(), byStory.end(), [&](const auto& s) { return s.first == frame->GetStoryUID(); });
        if (it == byStory.end()) it = byStory.insert(byStory.end(), {frame->GetStoryUID(), {}});
        it->second.push_back({list->GetFrameIndex(data->GetTextContentUID()), n});
    }
    for (size_t n : alone) TextFrames::AttachNewStory(copies[n].second);
    for (auto& [storyUID, frames] : byStory) {
        std::sort(frames.begin(), frames.end());
        const UIDRef& firstSource = copies[frames.front().second].first;
        const UIDRef& lastSource = copies[frames.back().second].first;
        InterfacePtr<ITextFrameColumn> first{Instantiate<ITextFrameColumn>(
            {firstSource.GetDataBase(), TextFrames::GetTextFrameUID(firstSource)})};
        InterfacePtr<ITextFrameColumn> last{Instantiate<ITextFrameColumn>(
            {lastSource.GetDataBase(), TextFrames::GetTextFrameUID(lastSource)})};
        InterfacePtr<ITextModel> model(first->QueryTextModel());
        TextScrap scrap;
        if (model) scrap = model->Copy(RangeData(first->TextStart(), last->TextStart() + last->TextSpan()));
        const UIDRef head = copies[frames.front().second].second;
        TextFrames::AttachNewStory(head);
        const UIDRef story(head.GetDataBase(), InterfacePtr<ITextFrameColumn>{Instantiate<ITextFrameColumn>(
                                                   {head.GetDataBase(), TextFrames::GetTextFrameUID(head)})}
                                                   ->GetStoryUID());
        for (size_t i = 1; i < frames.size(); ++i) NewTextFrameObject(copies[frames[i].second].second, story, -1);
        InterfacePtr<ITextModel> into{TextStories::QueryTextModel(story)};
        if (!into || scrap.text.Length() == 0) continue;
        if (firstSource.GetDataBase() != head.GetDataBase()) {
            // Styles of another document do not come along.
            for (AttributeRuns* runs : {&scrap.paragraph, &scrap.character})
                for (AttributeRun& r : *runs) r.style = kInvalidUID;
        }
        AnchoredObjects::InsertText(into.get(), story, 0, scrap);
    }
}

PageItemHookRecord gTextFrameHooks(PageItemHooks{
    [](const UIDRef& item) {
        if (item.GetDataBase()->GetClass(item.GetUID()) == kTextFrameBoss) TextFrames::AttachNewStory(item);
    },
    CopyTextFrames,
    [](const UIDRef& item) {
        IDataBase* db = item.GetDataBase();
        if (db->GetClass(item.GetUID()) != kTextFrameBoss) return;
        UID frame = TextFrames::GetTextFrameUID(item);
        if (frame != kInvalidUID) DeleteTextFrameObject(db, frame);
    }});

}  // namespace

UID TextFrames::AttachNewStory(const UIDRef& pageItem) {
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(pageItem)};
    if (!data) return kInvalidUID;
    if (data->GetTextContentUID() != kInvalidUID) return data->GetTextContentUID();
    data.reset();
    UIDRef story = TextStories::NewStory(pageItem.GetDataBase());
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
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>(textFrame)};
    if (!frame) return false;
    UIDRef item(textFrame.GetDataBase(), frame->GetPageItemUID());
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    if (!g) return false;
    inner = g->GetBoundingBox();
    toPasteboard = InnerToPasteboardMatrix(item);
    shift = toPasteboard.Transform(inner.GetCenter()) - inner.GetCenter();
    return true;
}

bool OnlyMoves(const PMMatrix& m) { return m.A() == 1 && m.B() == 0 && m.C() == 0 && m.D() == 1; }

}  // namespace

PMRect TextFrames::GetFrameBox(const UIDRef& textFrame) {
    PMRect inner;
    PMPoint shift;
    PMMatrix m;
    if (!FramePlace(textFrame, inner, shift, m)) return {};
    // A frame that is only moved keeps its pasteboard box exactly.
    if (OnlyMoves(m)) return m.Transform(inner);
    return PMRect(inner.Left() + shift.X(), inner.Top() + shift.Y(), inner.Right() + shift.X(),
                  inner.Bottom() + shift.Y());
}

PMMatrix TextFrames::GetFrameMatrix(const UIDRef& textFrame) {
    PMRect inner;
    PMPoint shift;
    PMMatrix m;
    if (!FramePlace(textFrame, inner, shift, m) || OnlyMoves(m)) return PMMatrix();
    return PMMatrix::Translation(-shift.X(), -shift.Y()).Then(m);
}
