// Text frames: the page item's link to its text-frame object, the object's
// place in its story's thread, and keeping both in step when page items are
// made, copied and deleted.
#include "host/core/InterfacePtr.h"
#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/document/TransformUtils.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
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

PageItemHookRecord gTextFrameHooks(PageItemHooks{
    [](const UIDRef& item) {
        if (item.GetDataBase()->GetClass(item.GetUID()) == kTextFrameBoss) TextFrames::AttachNewStory(item);
    },
    [](const UIDRef& source, const UIDRef& copy) {
        if (copy.GetDataBase()->GetClass(copy.GetUID()) != kTextFrameBoss) return;
        // A copy shows what its original showed, as a story of its own.
        TextScrap scrap;
        InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(source)};
        InterfacePtr<ITextFrameColumn> frame(data ? data->QueryTextFrame() : nullptr);
        InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
        if (model) scrap = model->Copy(RangeData(frame->TextStart(), frame->TextStart() + frame->TextSpan()));
        if (InterfacePtr<IGraphicFrameData> copied{Instantiate<IGraphicFrameData>(copy)})
            copied->SetTextContentUID(kInvalidUID);
        TextFrames::AttachNewStory(copy);
        InterfacePtr<IGraphicFrameData> cd{Instantiate<IGraphicFrameData>(copy)};
        InterfacePtr<ITextFrameColumn> cf(cd ? cd->QueryTextFrame() : nullptr);
        InterfacePtr<ITextModel> cm(cf ? cf->QueryTextModel() : nullptr);
        if (cm && scrap.text.Length() > 0) {
            if (source.GetDataBase() != copy.GetDataBase()) {
                // Styles of another document do not come along.
                for (AttributeRuns* runs : {&scrap.paragraph, &scrap.character})
                    for (AttributeRun& r : *runs) r.style = kInvalidUID;
            }
            cm->DoInsert(0, scrap);
        }
    },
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

PMRect TextFrames::GetFrameBox(const UIDRef& textFrame) {
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>(textFrame)};
    if (!frame) return {};
    UIDRef item(textFrame.GetDataBase(), frame->GetPageItemUID());
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    return g ? g->GetBoundingBox(InnerToPasteboardMatrix(item)) : PMRect();
}
