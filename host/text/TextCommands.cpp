// The host's text commands and text utilities. Each command checks its data
// and fails with nothing changed on bad input; after it succeeds it tells the
// columns of its stories' frames (change 0x22A, protocol 0x23A).
#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "host/architecture/ISubject.h"
#include "host/architecture/detail/Observers.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStyles.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/CopyText.h"
#include "host/text/detail/RubyCuts.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/StoryComposition.h"

namespace {

class TextCmdData : public CPMUnknown<ITextCmdData> {
public:
    using InterfaceType = ITextCmdData;
    using CPMUnknown::CPMUnknown;
    HOST_POOLED_OBJECT
    void Set(const Edit& edit) override { fEdit = edit; }
    const Edit& Get() const override { return fEdit; }
    Edit& Modify() override { return fEdit; }
    // Back to a new command's data, field by field: assigning a new Edit
    // would free and make its strings and lists, a command per character.
    void Renew() {
        Edit& e = fEdit;
        e.story = e.source = UIDRef();
        e.start = e.removed = e.attributeLength = 0;
        e.inserted.text.Clear();
        e.inserted.paragraph.clear();
        e.inserted.character.clear();
        e.inserted.objects.clear();
        e.inserted.ruby.clear();
        e.inserted.source = nullptr;
        e.overrides = SharedAttrMap();
        e.style = kInvalidUID;
        e.paragraph = e.clearOverrides = 0;
        e.sourceRange = RangeData();
        e.changes.clear();
    }

private:
    Edit fEdit;
};

void NotifyStory(const UIDRef& story, ICommand* command) {
    InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)};
    if (!list) return;
    boost::container::small_vector<UID, 4> columns;  // mostly one: no allocation per command
    for (int32_t i = 0; i < list->GetFrameCount(); ++i) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({story.GetDataBase(), list->GetNthFrameUID(i)})};
        for (int32_t c = 0; h && c < h->GetChildCount(); ++c) columns.push_back(h->GetChildUID(c));
    }
    list.reset();
    // An observer may change the document while it is told: look each column up afresh.
    for (UID c : columns)
        if (InterfacePtr<ISubject> subject{Instantiate<ISubject>({story.GetDataBase(), c})})
            subject->Change(kStoryTextChangedMessage, IID_ITEXTCHANGEPROTOCOL, command);
}

// Base of the commands that change stories: the stories to tell afterwards.
class TextCommand : public Command {
public:
    using Command::Command;
    void DoNotify() override {
        // Nothing to look up while no text observer is attached anywhere.
        if (ObserversAttached(IID_ITEXTCHANGEPROTOCOL) == 0) return;
        for (const UIDRef& s : fChanged)
            if (s.ExistsInDB()) NotifyStory(s, this);
    }

    // Back to the state of a new command.
    void Renew() {
        Command::Renew();
        fChanged.clear();
    }

protected:
    ITextCmdData::Edit* EditData() {
        InterfacePtr<ITextCmdData> data{QueryData<ITextCmdData>()};
        return data ? &data->Modify() : nullptr;  // the boss keeps it
    }
    boost::container::small_vector<UIDRef, 2> fChanged;
};

// Insert, delete, replace, paste: take [start, start + removed) out and put the scrap there.
class TextEditCmd : public TextCommand {
public:
    explicit TextEditCmd(IPMUnknown* boss) : TextCommand(boss, "Edit Text") {}

protected:
    ErrorCode Do() override {
        ITextCmdData::Edit* e = EditData();
        if (!e) return kFailure;
        e->changes.clear();
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(e->story)};
        if (!model || e->removed < 0 || e->start < 0 || e->start >= model->TotalLength()) return kFailure;
        RangeData r = model->ClipRange(RangeData(e->start, e->start + e->removed));
        // The range must lie inside one thread and leave its end mark, and cut no character.
        if (r.start != e->start || r.Length() != e->removed) return kFailure;
        if (SplitsSurrogatePair(model.get(), r.start) || SplitsSurrogatePair(model.get(), r.end)) return kFailure;
        if (e->removed == 0 && e->inserted.text.IsEmpty()) return kSuccess;
        AnchoredObjects::DeleteText(model.get(), e->story, e->start, e->removed);
        AnchoredObjects::InsertText(model.get(), e->story, e->start, e->inserted);
        e->changes.push_back({e->story, e->start, e->removed, e->inserted.text.Length()});
        fChanged = {e->story};
        return kSuccess;
    }
};

class ApplyTextAttrCmd : public TextCommand {
public:
    explicit ApplyTextAttrCmd(IPMUnknown* boss) : TextCommand(boss, "Apply Text Attributes") {}

protected:
    ErrorCode Do() override {
        ITextCmdData::Edit* e = EditData();
        if (!e) return kFailure;
        e->changes.clear();
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(e->story)};
        if (!model || e->start < 0 || e->attributeLength < 0 || e->start + e->attributeLength > model->TotalLength())
            return kFailure;
        // A style must be a text style, and not one of the other kind.
        if (!e->clearOverrides && e->style != kInvalidUID &&
            !TextStyles::CanApply(e->story.GetDataBase(), e->style, e->paragraph))
            return kFailure;
        int32_t start = e->start, end = e->start + e->attributeLength;
        PMIID strandID = e->paragraph ? IID_IPARAATTRSTRAND : IID_ICHARATTRSTRAND;
        if (e->paragraph) {
            start = model->GetParagraphStart(start);
            int32_t length = 0, last = model->GetParagraphStart(std::max(start, end - 1), &length);
            end = last + length;
        }
        InterfacePtr<IAttributeStrand> strand(model.get(), strandID);
        if (!strand || end <= start) return strand ? kSuccess : kFailure;
        if (e->clearOverrides) {
            std::vector<ClassID> classes;
            for (const auto& [cls, value] : e->overrides) classes.push_back(cls);
            strand->ClearOverrides(start, end - start, classes);
        } else {
            strand->ApplySharedAttributes(start, end - start, e->overrides, e->style);
        }
        if (!e->paragraph) FollowRubyFlag(model, *e, start, end);
        fChanged.clear();  // no list made to be copied: a command per character
        fChanged.push_back(e->story);
        return kSuccess;
    }

private:
    // The ruby strand takes the ruby flag's override as the command left it:
    // set, the range is one ruby run; cleared (or taken by a style), no ruby.
    static void FollowRubyFlag(ITextModel* model, const ITextCmdData::Edit& e, int32_t start, int32_t end) {
        const SharedAttrMap::Holds flag = e.overrides.HoldsOf(kTextAttrRubyFlagBoss);
        const bool given = flag != SharedAttrMap::Holds::kNot;
        if (!given && (e.clearOverrides || e.style == kInvalidUID)) return;
        InterfacePtr<IRubyStrandPart> ruby(model, IID_IRUBYSTRANDPART);
        if (ruby) ruby->SetRun(start, end - start, !e.clearOverrides && flag == SharedAttrMap::Holds::kTrue);
    }
};

// Moves (or copies) a range of one story to a place in another (or the same) story.
class MoveTextCmd : public TextCommand {
public:
    explicit MoveTextCmd(IPMUnknown* boss, bool copy = false)
        : TextCommand(boss, copy ? "Copy Text" : "Move Text"), fCopy(copy) {}

protected:
    ErrorCode Do() override {
        ITextCmdData::Edit* e = EditData();
        if (!e) return kFailure;
        e->changes.clear();
        UIDRef target = fItems.IsEmpty() ? e->story : fItems.GetRef(0);
        InterfacePtr<ITextModel> from{TextStories::QueryTextModel(e->source)};
        InterfacePtr<ITextModel> to{TextStories::QueryTextModel(target)};
        if (!from || !to) return kFailure;
        RangeData r = from->ClipRange(e->sourceRange);
        RangeData at = to->ClipRange(RangeData(e->start, e->start + e->removed));
        // Neither end of either range may cut a character.
        if (SplitsSurrogatePair(from.get(), r.start) || SplitsSurrogatePair(from.get(), r.end) ||
            SplitsSurrogatePair(to.get(), at.start) || SplitsSurrogatePair(to.get(), at.end))
            return kFailure;
        bool same = e->source == target;
        if (same && at.start > r.start && at.start < r.end && !fCopy) return kFailure;  // into itself
        TextScrap scrap = from->Copy(r);
        // Ruby runs that the range cuts: each part keeps its share of the reading.
        const RubyCuts cuts(from.get(), r.start, r.end);
        if (fCopy) r = RangeData(r.start, r.start);
        if (at.Length() > 0) {
            AnchoredObjects::DeleteText(to.get(), target, at.start, at.Length());
            e->changes.push_back({target, at.start, at.Length(), 0});
        }
        const int32_t into = at.start;
        if (same && r.start >= at.end) r = RangeData(r.start - at.Length(), r.end - at.Length());
        // In before out: the items anchored in the text are still there to be copied.
        if (scrap.text.Length() > 0) {
            AnchoredObjects::InsertText(to.get(), target, into, scrap);
            e->changes.push_back({target, into, 0, scrap.text.Length()});
            if (same && r.start >= into) r = RangeData(r.start + scrap.text.Length(), r.end + scrap.text.Length());
        }
        if (r.Length() > 0) {
            AnchoredObjects::DeleteText(from.get(), e->source, r.start, r.Length());
            e->changes.push_back({e->source, r.start, r.Length(), 0});
        }
        // The ruby runs it cut, once the text stands where it ends.
        const int32_t put = same && into > r.start ? into - r.Length() : into;
        if (scrap.text.Length() > 0) cuts.PutIn(to.get(), put);
        if (r.Length() > 0) cuts.LeftBehind(from.get(), r.start, same ? put : -1);
        fChanged = {e->source};
        if (!same) fChanged.push_back(target);
        return kSuccess;
    }

private:
    bool fCopy;
};

class CopyTextCmd : public MoveTextCmd {
public:
    explicit CopyTextCmd(IPMUnknown* boss) : MoveTextCmd(boss, true) {}
};

// Merges the source story (the data's source) into the target (the item
// list): its main text, tables and other anchored objects included, goes
// before the target's last character, and the source goes with the page
// items of its frames.
class MergeStoryCmd : public TextCommand {
public:
    explicit MergeStoryCmd(IPMUnknown* boss) : TextCommand(boss, "Merge Story") {}

protected:
    ErrorCode Do() override {
        ITextCmdData::Edit* e = EditData();
        if (!e || fItems.Length() != 1) return kFailure;
        e->changes.clear();
        const UIDRef source = e->source, target = fItems.GetRef(0);
        InterfacePtr<ITextModel> from{TextStories::QueryTextModel(source)};
        InterfacePtr<ITextModel> to{TextStories::QueryTextModel(target)};
        InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(source)};
        if (!from || !to || !frames || source == target) return kFailure;
        const RangeData moved(0, from->GetPrimaryStoryThreadSpan() - 1);
        const int32_t at = std::max(to->GetPrimaryStoryThreadSpan() - 1, 0);
        if (moved.Length() > 0) {
            // In before out, as a move.
            const TextScrap scrap = from->Copy(moved);
            AnchoredObjects::InsertText(to.get(), target, at, scrap);
            AnchoredObjects::DeleteText(from.get(), source, moved.start, moved.Length());
            e->changes.push_back({target, at, 0, scrap.text.Length()});
            e->changes.push_back({source, moved.start, moved.Length(), 0});
        }
        std::vector<UIDRef> items;
        for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({source.GetDataBase(), frames->GetNthFrameUID(i)})};
            if (h) items.push_back({source.GetDataBase(), h->GetParentUID()});
        }
        frames.reset();
        from.reset();
        // The last frame's page item takes the story with it.
        for (const UIDRef& item : items) DeletePageItem(item);
        if (source.ExistsInDB()) TextStories::DeleteStory(source);
        fChanged = {target};
        return kSuccess;
    }
};

ITextFrameColumn* FrameAt(const UIDRef& ref) { return Instantiate<ITextFrameColumn>(ref); }

// Threads the second item after the first (both text-frame objects).
class LinkFramesCmd : public TextCommand {
public:
    explicit LinkFramesCmd(IPMUnknown* boss) : TextCommand(boss, "Link Frames") {}

protected:
    ErrorCode Do() override {
        if (fItems.Length() != 2) return kFailure;
        IDataBase* db = fItems.GetDataBase();
        InterfacePtr<ITextFrameColumn> prev{FrameAt(fItems.GetRef(0))};
        InterfacePtr<ITextFrameColumn> next{FrameAt(fItems.GetRef(1))};
        if (!prev || !next || prev->GetStoryUID() == next->GetStoryUID()) return kFailure;
        if (!prev->IsLastFrame() || next->GetPrevFrameUID() != kInvalidUID) return kFailure;
        UIDRef into(db, prev->GetStoryUID()), from(db, next->GetStoryUID());
        InterfacePtr<ITextModel> intoModel{TextStories::QueryTextModel(into)};
        InterfacePtr<ITextModel> fromModel{TextStories::QueryTextModel(from)};
        InterfacePtr<IFrameList> intoFrames{Instantiate<IFrameList>(into)};
        InterfacePtr<IFrameList> fromFrames{Instantiate<IFrameList>(from)};
        if (!intoModel || !fromModel || !intoFrames || !fromFrames) return kFailure;
        // The other story's main text, its end mark included, follows this
        // one's end mark, every character with its own attributes and ruby:
        // the other's end mark ends the story. Then one paragraph end at the
        // seam goes: the other's first character when it is one (Link
        // TextFrames puts one there), for which this end mark stands; else
        // this end mark, so that the two paragraphs join.
        const int32_t span = fromModel->GetPrimaryStoryThreadSpan();
        const RangeData moved(0, span);
        TextScrap scrap = fromModel->Copy(RangeData(0, span - 1));
        AppendTextWithRuns(scrap, CopyTextWithRuns(fromModel.get(), span - 1, 1));
        const int32_t at = intoModel->GetPrimaryStoryThreadSpan();
        AnchoredObjects::AppendToMainText(intoModel.get(), into, scrap);
        const int32_t seam = scrap.text.view().front() == kTextChar_CR ? at : at - 1;
        AnchoredObjects::DeleteText(intoModel.get(), into, seam, 1);
        // The link tells what it inserted and took out, as the edit commands do.
        if (ITextCmdData::Edit* e = EditData()) {
            e->story = into;
            e->start = at;
            e->removed = 0;
            e->changes = {{into, at, 0, scrap.text.Length()}, {into, seam, 1, 0}};
            e->inserted = std::move(scrap);
            e->source = from;
            e->sourceRange = moved;
        }
        std::vector<UID> moving;
        for (int32_t i = 0; i < fromFrames->GetFrameCount(); ++i) moving.push_back(fromFrames->GetNthFrameUID(i));
        for (UID f : moving) {
            fromFrames->RemoveFrame(f);
            intoFrames->InsertFrame(f);
            InterfacePtr<ITextFrameColumn> { FrameAt({db, f}) } -> SetStoryUID(into.GetUID());
        }
        fromFrames.reset();
        fromModel.reset();
        TextStories::DeleteStory(from);
        fChanged = {into};
        return kSuccess;
    }
};

// Cuts the thread after each given frame: the frames after it show a new, empty story.
class UnlinkFramesCmd : public TextCommand {
public:
    explicit UnlinkFramesCmd(IPMUnknown* boss) : TextCommand(boss, "Unlink Frames") {}

protected:
    ErrorCode Do() override {
        IDataBase* db = fItems.GetDataBase();
        if (fItems.IsEmpty()) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<ITextFrameColumn> frame{FrameAt({db, u})};
            if (!frame || frame->IsLastFrame()) return kFailure;
            UIDRef old(db, frame->GetStoryUID());
            InterfacePtr<IFrameList> oldFrames{Instantiate<IFrameList>(old)};
            if (!oldFrames) return kFailure;
            UIDRef story = TextStories::NewStory(db);
            InterfacePtr<IFrameList> newFrames{Instantiate<IFrameList>(story)};
            std::vector<UID> moving;
            for (int32_t i = oldFrames->GetFrameIndex(u) + 1; i < oldFrames->GetFrameCount(); ++i)
                moving.push_back(oldFrames->GetNthFrameUID(i));
            for (UID f : moving) {
                oldFrames->RemoveFrame(f);
                newFrames->InsertFrame(f);
                InterfacePtr<ITextFrameColumn> { FrameAt({db, f}) } -> SetStoryUID(story.GetUID());
            }
            fChanged.push_back(old);
            fChanged.push_back(story);
        }
        return kSuccess;
    }
};

// Auto-sizing of text-frame objects: the type (0xCA69, integer data) and
// whether to grow without breaking lines (0xCA6A, boolean data).
class AutoSizeTypeCmd : public Command {
public:
    explicit AutoSizeTypeCmd(IPMUnknown* boss) : Command(boss, "Auto-Size Type") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IIntData> data{QueryData<IIntData>()};
        if (!data || fItems.IsEmpty() || data->Get() < 0 || data->Get() > 5) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<ITextFrameColumn> frame{FrameAt({fItems.GetDataBase(), u})};
            if (!frame) return kFailure;
            frame->SetAutoSizeType(data->Get());
        }
        return kSuccess;
    }
};

class AutoSizeNoBreakCmd : public Command {
public:
    explicit AutoSizeNoBreakCmd(IPMUnknown* boss) : Command(boss, "Auto-Size Without Line Breaks") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IBoolData> data{QueryData<IBoolData>()};
        if (!data || fItems.IsEmpty()) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<ITextFrameColumn> frame{FrameAt({fItems.GetDataBase(), u})};
            if (!frame) return kFailure;
            frame->SetNoLineBreakAutoSize(data->Get());
        }
        return kSuccess;
    }
};

// Fits text frame page items to their composed lines (0x2C29): integer data 2
// takes the width of the widest line, 8 the height of the lines; the top-left
// corner stays. A frame without lines stays as it is.
class FitTextFrameCmd : public Command {
public:
    explicit FitTextFrameCmd(IPMUnknown* boss) : Command(boss, "Fit Text Frame") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IIntData> data{QueryData<IIntData>()};
        if (!data || fItems.IsEmpty() || (data->Get() != 2 && data->Get() != 8)) return kFailure;
        IDataBase* db = fItems.GetDataBase();
        for (UID u : fItems) {
            UID frameUID = TextFrames::GetTextFrameUID({db, u});
            InterfacePtr<ITextFrameColumn> frame{FrameAt({db, frameUID})};
            InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>({db, u})};
            InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>({db, u})};
            if (!frame || !paths || !geometry) return kFailure;
            StoryCompositionRef c = ComposeStory({db, frame->GetStoryUID()});
            double width = 0, height = 0;
            bool any = false;
            for (const ComposedLine& l : c->lines)
                if (l.frame == frameUID && !l.inCell) {
                    width = std::max(width, l.width);
                    height += l.bounds.Height();
                    any = true;
                }
            if (!any) continue;
            PMRect inner = geometry->GetBoundingBox();
            PMRect fitted = data->Get() == 2 ? PMRect(inner.Left(), inner.Top(), inner.Left() + width, inner.Bottom())
                                             : PMRect(inner.Left(), inner.Top(), inner.Right(), inner.Top() + height);
            paths->SetPaths({RectanglePath(fitted)});
        }
        return kSuccess;
    }
};

class TextUtils : public CPMUnknown<ITextUtils> {
public:
    using InterfaceType = ITextUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode LinkFrames(const UIDRef& prev, const UIDRef& next, int32_t) override {
        if (!prev.GetDataBase() || prev.GetDataBase() != next.GetDataBase()) return kFailure;
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kLinkFramesCmdBoss)};
        if (!cmd) return kFailure;
        UIDList items(prev);
        items.Append(next.GetUID());
        cmd->SetItemList(items);
        return CmdUtils::ProcessCommand(cmd);
    }
    ICommand* QueryMoveTextCommand(const UIDRef& fromStory, const RangeData& range, const UIDRef& toStory,
                                   const RangeData& target, bool16) override {
        return Transfer(kMoveTextCmdBoss, fromStory, range, toStory, target);
    }
    ICommand* QueryCopyTextCommand(const UIDRef& fromStory, const RangeData& range, const UIDRef& toStory,
                                   const RangeData& target, bool16) override {
        return Transfer(kCopyTextCmdBoss, fromStory, range, toStory, target);
    }
    ICommand* QueryMergeStoryCommand(const UIDRef& source, const UIDRef& target, int32_t) override {
        if (source == target) return nullptr;
        return Transfer(kMergeStoryCmdBoss, source, RangeData(0, 0), target, RangeData(0, 0));
    }
    void GetOwnedItems(const ITextModel* model, int32_t start, int32_t length, OwnedItemList& items,
                       int32_t) const override {
        IDataBase* db = model ? GetDataBase(model) : nullptr;
        if (!db) return;
        const int32_t end = std::min(start + std::max(length, 0), model->TotalLength());
        for (int32_t at = model->GetNextAnchorIndex(start); at >= 0 && at < end; at = model->GetNextAnchorIndex(at + 1))
            if (const UID object = model->GetAnchoredObject(at); object != kInvalidUID)
                items.push_back({at, object, db->GetClass(object)});
    }
    int32_t CheckPrimaryTextRange(const ITextModel* model, const RangeData& range) const override {
        if (!model) return 1;
        const int32_t last = model->GetPrimaryStoryThreadSpan() - 1;  // the end mark
        return range.start >= 0 && range.start <= range.end && range.end <= last ? 0 : 1;
    }

private:
    static ICommand* Transfer(ClassID cls, const UIDRef& fromStory, const RangeData& range, const UIDRef& toStory,
                              const RangeData& target) {
        if (!fromStory.ExistsInDB() || !toStory.ExistsInDB()) return nullptr;
        ICommand* cmd = CmdUtils::CreateCommand(cls);
        InterfacePtr<ITextCmdData> data(cmd, IID_ITEXTCMDDATA);
        if (!cmd || !data) {
            if (cmd) cmd->Release();
            return nullptr;
        }
        ITextCmdData::Edit e;
        e.source = fromStory;
        e.sourceRange = range;
        e.story = toStory;
        e.start = target.start;
        e.removed = target.Length();
        data->Set(e);
        return cmd;
    }

public:
    IPMUnknown* QueryAnchoredObject(const ITextModel* model, int32_t index) const override {
        IDataBase* db = model ? GetDataBase(model) : nullptr;
        const UID object = model ? model->GetAnchoredObject(index) : kInvalidUID;
        return db && object != kInvalidUID ? db->Instantiate(object, IID_IUNKNOWN) : nullptr;
    }
    UIDRef GetStoryPageItem(const UIDRef& story) const override {
        InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
        InterfacePtr<ITextFrameColumn> first{
            frames && frames->GetFrameCount() > 0
                ? Instantiate<ITextFrameColumn>({story.GetDataBase(), frames->GetNthFrameUID(0)})
                : nullptr};
        return first ? UIDRef(story.GetDataBase(), first->GetPageItemUID()) : kInvalidUIDRef;
    }
};

// The story's text-model commands: attribute commands over a strand.
class TextModelCmds : public CPMUnknown<ITextModelCmds> {
public:
    using InterfaceType = ITextModelCmds;
    using CPMUnknown::CPMUnknown;
    ICommand* QueryApplyCommand(int32_t start, int32_t length, const std::shared_ptr<AttributeBossList>& list,
                                ClassID strand) override {
        return Build(start, length, list, strand, false);
    }
    ICommand* QueryClearOverridesCommand(int32_t start, int32_t length, const std::shared_ptr<AttributeBossList>& list,
                                         ClassID strand) override {
        return Build(start, length, list, strand, true);
    }
    ICommand* QueryInsertCommand(int32_t position, const std::shared_ptr<WideString>& text, int32_t) override {
        return text ? EditCommand(kInsertTextCmdBoss, position, 0, *text) : nullptr;
    }
    ICommand* QueryDeleteCommand(const RangeData& range, int32_t) override {
        return EditCommand(kDeleteTextCmdBoss, range.start, range.Length(), WideString());
    }
    ICommand* QueryDeleteCommand(int32_t position, int32_t count, int32_t) override {
        return EditCommand(kDeleteTextCmdBoss, position, count, WideString());
    }

private:
    // The story, found once: a command per character asks for it.
    UIDRef Story() const {
        if (!fStory.GetDataBase()) fStory = GetUIDRef(this);
        return fStory;
    }
    ICommand* EditCommand(ClassID cls, int32_t start, int32_t removed, const WideString& text) const {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        InterfacePtr<ITextCmdData> data(cmd.get(), IID_ITEXTCMDDATA);
        if (!cmd || !data) return nullptr;
        ITextCmdData::Edit& e = data->Modify();
        e.story = Story();
        e.start = start;
        e.removed = removed;
        e.inserted = TextScrap{text, {}, {}};
        return cmd.forget();
    }

    ICommand* Build(int32_t start, int32_t length, const std::shared_ptr<AttributeBossList>& list, ClassID strand,
                    bool clear) const {
        if (!list || (strand != kCharAttrStrandBoss && strand != kParaAttrStrandBoss)) return nullptr;
        ICommand* cmd = Reused();
        if (!cmd) {
            fKept.reset(CmdUtils::CreateCommand(kApplyTextAttrCmdBoss));
            // Held by the boss, which fKept holds.
            fKeptData = fKept ? InterfacePtr<ITextCmdData>(fKept.get(), IID_ITEXTCMDDATA).get() : nullptr;
            if (!fKeptData) return nullptr;
            fKeptBoss = Boss::Of(fKept.get());
            cmd = fKept.get();
            cmd->AddRef();  // the caller's
        }
        ITextCmdData::Edit& e = fKeptData->Modify();
        e.story = Story();
        e.start = start;
        e.attributeLength = length;
        e.overrides = list->SharedValues();
        e.paragraph = strand == kParaAttrStrandBoss;
        e.clearOverrides = clear;
        return cmd;
    }
    // The attribute command made last, with a reference for the caller and
    // made new again, when nobody but us holds it (its caller has let go);
    // else null. (A command still held, by a caller that asked for two at
    // once or by one running, is never handed out twice.)
    ICommand* Reused() const {
        if (!fKept || fKeptBoss->GetRefCount() != 1) return nullptr;
        static_cast<TextCommand*>(fKept.get())->Renew();
        static_cast<TextCmdData*>(fKeptData)->Renew();
        fKept->AddRef();
        return fKept.get();
    }
    mutable UIDRef fStory;
    // Attribute commands come a character at a time, a million for a long
    // story's per-character ruby: one command boss, kept with its data, is
    // made new again for each instead of a new boss with new implementations.
    mutable InterfacePtr<ICommand> fKept;
    mutable ITextCmdData* fKeptData = nullptr;
    mutable const Boss* fKeptBoss = nullptr;  // whose count tells whether anyone else holds it
};

HOST_IMPLEMENTATION(TextModelCmds, kTextModelCmdsImpl);
HOST_IMPLEMENTATION(TextCmdData, kTextCmdDataImpl);
HOST_IMPLEMENTATION(TextEditCmd, kTextEditCmdImpl);
HOST_IMPLEMENTATION(ApplyTextAttrCmd, kApplyTextAttrCmdImpl);
HOST_IMPLEMENTATION(MoveTextCmd, kMoveTextCmdImpl);
HOST_IMPLEMENTATION(CopyTextCmd, kCopyTextCmdImpl);
HOST_IMPLEMENTATION(MergeStoryCmd, kMergeStoryCmdImpl);
HOST_IMPLEMENTATION(LinkFramesCmd, kLinkFramesCmdImpl);
HOST_IMPLEMENTATION(UnlinkFramesCmd, kUnlinkFramesCmdImpl);
HOST_IMPLEMENTATION(AutoSizeTypeCmd, kAutoSizeTypeCmdImpl);
HOST_IMPLEMENTATION(AutoSizeNoBreakCmd, kAutoSizeNoBreakCmdImpl);
HOST_IMPLEMENTATION(FitTextFrameCmd, kFitTextFrameCmdImpl);
HOST_IMPLEMENTATION(TextUtils, kTextUtilsImpl);

std::vector<InterfaceBinding> TextCmd(ImplementationID impl) {
    return {{IID_ICOMMAND, impl}, {IID_ITEXTCMDDATA, kTextCmdDataImpl}};
}
HostClassAddIn gInsert(kInsertTextCmdBoss, "kInsertTextCmdBoss", TextCmd(kTextEditCmdImpl));
HostClassAddIn gDelete(kDeleteTextCmdBoss, "kDeleteTextCmdBoss", TextCmd(kTextEditCmdImpl));
HostClassAddIn gReplace(kReplaceTextCmdBoss, "kReplaceTextCmdBoss", TextCmd(kTextEditCmdImpl));
HostClassAddIn gApply(kApplyTextAttrCmdBoss, "kApplyTextAttrCmdBoss", TextCmd(kApplyTextAttrCmdImpl));
HostClassAddIn gMove(kMoveTextCmdBoss, "kMoveTextCmdBoss", TextCmd(kMoveTextCmdImpl));
HostClassAddIn gCopy(kCopyTextCmdBoss, "kCopyTextCmdBoss", TextCmd(kCopyTextCmdImpl));
HostClassAddIn gMergeStory(kMergeStoryCmdBoss, "kMergeStoryCmdBoss", TextCmd(kMergeStoryCmdImpl));
HostClassAddIn gLink(kLinkFramesCmdBoss, "kLinkFramesCmdBoss", TextCmd(kLinkFramesCmdImpl));
HostClassAddIn gUnlink(kUnlinkFramesCmdBoss, "kUnlinkFramesCmdBoss", TextCmd(kUnlinkFramesCmdImpl));
HostClassAddIn gAutoSize(kSetAutoSizeTypeCmdBoss, "kSetAutoSizeTypeCmdBoss",
                         {{IID_ICOMMAND, kAutoSizeTypeCmdImpl}, {IID_IINTDATA, kIntDataImpl}});
HostClassAddIn gNoBreak(kSetAutoSizeNoLineBreakCmdBoss, "kSetAutoSizeNoLineBreakCmdBoss",
                        {{IID_ICOMMAND, kAutoSizeNoBreakCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}});
HostClassAddIn gFit(kFitTextFrameCmdBoss, "kFitTextFrameCmdBoss",
                    {{IID_ICOMMAND, kFitTextFrameCmdImpl}, {IID_IINTDATA, kIntDataImpl}});
HostClassAddIn gTextUtils(kUtilsBoss, nullptr, {{IID_ITEXTUTILS, kTextUtilsImpl}});

}  // namespace
