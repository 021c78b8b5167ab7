// A story's text, its attribute strands, its frame list and the document's story list.
#include <algorithm>

#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/CPMPersist.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/core/detail/ObjectModel.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/RunTree.h"
#include "host/document/detail/StoryChangeHooks.h"
#include "host/text/detail/TextRope.h"
#include "host/text/detail/ThreadSpans.h"

namespace {

IAttributeStrand* StrandOf(const IPMUnknown* self, PMIID iid) {
    return static_cast<IAttributeStrand*>(self->QueryInterface(iid));
}

// Tells the other modules of a change of the story that holds the part.
void TellChange(IDataBase* db, UID story, StoryChange change) {
    if (!db) return;
    change.story = UIDRef(db, story);
    StoryChangeHooks::Run(change);
}

class TextModel : public CPMPersist<ITextModel> {
public:
    using InterfaceType = ITextModel;
    using CPMPersist::CPMPersist;

    int32_t TotalLength() const override { return fText.Length(); }
    int32_t GetPrimaryStoryThreadSpan() const override { return fThreads.Span(0); }
    int32_t GetThreadCount() const override { return fThreads.Count(); }
    bool16 GetThreadRange(int32_t n, int32_t* start, int32_t* span) const override {
        if (n < 0 || n >= fThreads.Count()) return 0;
        if (start) *start = fThreads.Start(n);
        if (span) *span = fThreads.Span(n);
        return 1;
    }
    int32_t GetThreadIndex(int32_t index) const override { return fThreads.Find(index); }
    int32_t GetStoryThread(int32_t index, int32_t* start, int32_t* span, UID* owner) const override {
        int32_t n = GetThreadIndex(index);
        if (n < 0) return -1;
        GetThreadRange(n, start, span);
        if (owner) {
            UID o = size_t(n) < fOwners.size() ? fOwners[size_t(n)] : kInvalidUID;
            *owner = o != kInvalidUID ? o : PersistUID();
        }
        return n;
    }
    int32_t FindOwnedThread(UID owner, int32_t n, int32_t* start, int32_t* span) const override {
        for (size_t i = 0; i < fOwners.size(); ++i) {
            if (owner != kInvalidUID && fOwners[i] == owner && n-- == 0) {
                GetThreadRange(int32_t(i), start, span);
                return int32_t(i);
            }
        }
        return -1;
    }
    WideString GetText(int32_t start, int32_t length) const override {
        return WideString(fText.Read(start, length));
    }
    UTF32TextChar GetCodePoint(int32_t index, int32_t* units) const override {
        if (units) *units = 0;
        if (index < 0 || index >= TotalLength()) return 0;
        char16_t u = fText.At(index);
        char16_t next = index + 1 < TotalLength() ? fText.At(index + 1) : 0;
        UTF32TextChar c = u;
        if (u >= 0xD800 && u <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
            c = UTF32TextChar(0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(next) - 0xDC00));
        if (units) *units = c.GetValue() > 0xFFFF ? 2 : 1;
        return c;
    }
    RangeData ClipRange(const RangeData& range) const override {
        int32_t start = std::clamp(std::min(range.start, range.end), 0, std::max(0, TotalLength() - 1));
        int32_t end = std::max(range.start, range.end);
        int32_t thread = std::max(0, GetThreadIndex(start));
        int32_t tStart = 0, tSpan = 0;
        GetThreadRange(thread, &tStart, &tSpan);
        int32_t editEnd = std::max(tStart, tStart + tSpan - 1);
        start = std::min(start, editEnd);
        return RangeData(start, std::clamp(end, start, editEnd), range.lean);
    }
    int32_t GetParagraphStart(int32_t index, int32_t* length) const override {
        int32_t tStart = 0, tSpan = 0;
        GetThreadRange(std::max(0, GetThreadIndex(index)), &tStart, &tSpan);
        const int32_t tEnd = tStart + tSpan;
        index = std::clamp(index, tStart, std::max(tStart, tEnd - 1));
        int32_t before = -1, next = -1;
        fText.BreaksAround(index, &before, &next);
        const int32_t start = std::max(tStart, before + 1);
        if (length) *length = std::min(next >= 0 ? next + 1 : tEnd, tEnd) - start;
        return start;
    }

    ErrorCode Insert(int32_t position, const WideString& text) override {
        return Edit(kInsertTextCmdBoss, position, 0, TextScrap{text, {}, {}});
    }
    ErrorCode Delete(int32_t position, int32_t length) override { return Edit(kDeleteTextCmdBoss, position, length, {}); }
    ErrorCode Replace(int32_t position, int32_t length, const WideString& text) override {
        return Edit(kReplaceTextCmdBoss, position, length, TextScrap{text, {}, {}});
    }
    TextScrap Copy(const RangeData& range) const override {
        RangeData r = ClipRange(range);
        TextScrap scrap;
        scrap.text = GetText(r.start, r.Length());
        InterfacePtr<IAttributeStrand> para(StrandOf(this, IID_IPARAATTRSTRAND));
        InterfacePtr<IAttributeStrand> chars(StrandOf(this, IID_ICHARATTRSTRAND));
        if (para) scrap.paragraph = para->GetRuns(r.start, r.Length());
        if (chars) scrap.character = chars->GetRuns(r.start, r.Length());
        return scrap;
    }
    ErrorCode Paste(int32_t position, const TextScrap& scrap) override {
        return Edit(kInsertTextCmdBoss, position, 0, scrap);
    }
    ErrorCode ApplyAttributes(const RangeData& range, const TextAttrMap& overrides, UID style,
                              bool16 paragraph) override {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyTextAttrCmdBoss)};
        InterfacePtr<ITextCmdData> data(cmd.get(), IID_ITEXTCMDDATA);
        if (!cmd || !data) return kFailure;
        ITextCmdData::Edit& e = data->Modify();
        e.story = UIDRef(PersistDataBase(), PersistUID());
        e.start = range.start;
        e.attributeLength = range.Length();
        e.overrides = overrides;
        e.style = style;
        e.paragraph = paragraph;
        return CmdUtils::ProcessCommand(cmd);
    }

    IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const override {
        if (strand == kRubyStrandBoss) {
            // Only once added, and only as the ruby strand.
            InterfacePtr<IRubyStrandPart> ruby(this, IID_IRUBYSTRANDPART);
            return iid == IID_IRUBYSTRAND && ruby && ruby->IsAdded() ? static_cast<IRubyStrand*>(ruby.forget())
                                                                      : nullptr;
        }
        PMIID own = strand == kCharAttrStrandBoss   ? IID_ICHARATTRSTRAND
                    : strand == kParaAttrStrandBoss ? IID_IPARAATTRSTRAND
                    : strand == kComposedLineStrandBoss ? IID_ICOMPOSEDLINES
                                                        : PMIID();
        if (own == PMIID() || (own != iid && !(iid == IID_IATTRIBUTESTRAND && own != IID_ICOMPOSEDLINES)))
            return nullptr;
        return QueryInterface(own);
    }

    void DoInsert(int32_t position, const TextScrap& scrap) override {
        int32_t n = scrap.text.Length();
        if (n == 0) return;
        int32_t thread = GetThreadIndex(position);
        if (thread < 0) return;
        const bool keep = Journaling();
        InsertText(position, scrap.text.view(), thread);
        if (keep)
            RecordEdit<TextModel>([position, n, thread](TextModel& m) {
                m.EraseText(position, n, thread);
                m.TellText(position, n, 0);
            });
        else EditMade();
        TellText(position, 0, n);
        auto fits = [&](const AttributeRuns& runs) {
            int32_t total = 0;
            for (const AttributeRun& r : runs) total += r.length;
            return total == n ? &runs : nullptr;
        };
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)})
            s->TextInserted(position, n, fits(scrap.paragraph));
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)})
            s->TextInserted(position, n, fits(scrap.character));
        if (InterfacePtr<IRubyStrandPart> ruby{this, IID_IRUBYSTRANDPART})
            ruby->TextInserted(position, n, fits(scrap.character));
    }
    void DoDelete(int32_t position, int32_t length) override {
        int32_t thread = GetThreadIndex(position);
        if (thread < 0 || length <= 0) return;
        const bool keep = Journaling();
        std::u16string removed = EraseText(position, length, thread);
        if (keep)
            RecordEdit<TextModel>([position, thread, text = std::move(removed)](TextModel& m) {
                m.InsertText(position, text, thread);
                m.TellText(position, 0, int32_t(text.size()));
            });
        else EditMade();
        TellText(position, length, 0);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)}) s->TextDeleted(position, length);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)}) s->TextDeleted(position, length);
        if (InterfacePtr<IRubyStrandPart> ruby{this, IID_IRUBYSTRANDPART}) ruby->TextDeleted(position, length);
    }
    void DoAppendThread(const TextScrap& text, UID owner) override {
        int32_t n = text.text.Length();
        if (n == 0) return;
        const bool keep = Journaling();
        int32_t at = TotalLength();
        fText.Insert(at, text.text.view());
        fOwners.resize(size_t(fThreads.Count()), kInvalidUID);
        fThreads.Push(n);
        fOwners.push_back(owner);
        if (keep)
            RecordEdit<TextModel>([at, n](TextModel& m) {
                m.fText.Erase(at, n);
                m.fThreads.Pop();
                m.fOwners.pop_back();
                m.TellText(at, n, 0);
            });
        else EditMade();
        TellText(at, 0, n);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)}) s->TextInserted(at, n, nullptr);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)}) s->TextInserted(at, n, nullptr);
        if (InterfacePtr<IRubyStrandPart> ruby{this, IID_IRUBYSTRANDPART}) ruby->TextInserted(at, n, nullptr);
    }
    void InitEmpty() override {
        PreDirty();
        const int32_t was = TotalLength();
        fText.Assign(std::u16string(1, kTextChar_CR));
        fThreads.Assign({1});
        fOwners = {kInvalidUID};
        TellText(0, was, 1);
        for (PMIID iid : {IID_IPARAATTRSTRAND, IID_ICHARATTRSTRAND})
            if (InterfacePtr<IAttributeStrand> s{StrandOf(this, iid)}) s->SetRuns({{1, kInvalidUID, {}}});
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        WideString text;
        if (s->IsWriting()) text = WideString(fText.Read(0, TotalLength()));
        s->XferString(text);
        if (s->IsReading()) fText.Assign(text.view());
        int32_t n = fThreads.Count();
        XferCount(s, n);
        std::vector<int32_t> spans = fThreads.Spans();
        if (s->IsReading()) spans.assign(size_t(n), 0);
        for (int32_t& t : spans) s->XferInt32(t);
        if (s->IsReading()) fThreads.Assign(spans);
        // The owner of each thread (0: the story itself).
        if (s->IsReading()) fOwners.assign(size_t(n), kInvalidUID);
        fOwners.resize(size_t(fThreads.Count()), kInvalidUID);
        for (UID& u : fOwners) s->XferUID(u);
    }

private:
    ErrorCode Edit(ClassID cls, int32_t position, int32_t removed, const TextScrap& inserted) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        InterfacePtr<ITextCmdData> data(cmd.get(), IID_ITEXTCMDDATA);
        if (!cmd || !data) return kFailure;
        ITextCmdData::Edit& e = data->Modify();
        e.story = UIDRef(PersistDataBase(), PersistUID());
        e.start = position;
        e.removed = removed;
        e.inserted = inserted;
        return CmdUtils::ProcessCommand(cmd);
    }
    // The edits themselves, also run backwards by roll-back and undo.
    void InsertText(int32_t at, std::u16string_view text, int32_t thread) {
        fText.Insert(at, text);
        fThreads.Add(thread, int32_t(text.size()));
    }
    std::u16string EraseText(int32_t at, int32_t n, int32_t thread) {
        std::u16string removed = fText.Erase(at, n);
        fThreads.Add(thread, -n);
        return removed;
    }
    void TellText(int32_t start, int32_t removed, int32_t inserted) const {
        TellChange(PersistDataBase(), PersistUID(), {{}, start, removed, inserted, 0, true});
    }

    TextRope fText;
    ThreadSpans fThreads;
    std::vector<UID> fOwners;  // parallel to the threads
};

template <int Kind>
class AttrStrand : public CPMPersist<IAttributeStrand> {
public:
    using InterfaceType = IAttributeStrand;
    using CPMPersist::CPMPersist;
    const AttributeRun* GetRunAt(int32_t index, int32_t* runStart) const override { return fRuns.At(index, runStart); }
    AttributeRuns GetRuns(int32_t start, int32_t length) const override { return fRuns.Slice(start, length); }
    int32_t GetRunCount() const override { return fRuns.RunCount(); }
    void VisitRuns(int32_t start, int32_t end,
                   const std::function<bool(int32_t, const AttributeRun&)>& visit) const override {
        fRuns.Visit(start, end, visit);
    }
    UID GetStyleUID(int32_t index, int32_t* countToRunEnd) const override {
        int32_t start = 0;
        const AttributeRun* run = index >= 0 && index < fRuns.Length() ? fRuns.At(index, &start) : nullptr;
        if (countToRunEnd) *countToRunEnd = run ? start + run->length - index : 0;
        return run ? run->style : kInvalidUID;
    }
    void ApplyAttributes(int32_t start, int32_t length, const TextAttrMap& overrides, UID style) override {
        Change(start, length, [&](AttributeRun& r) {
            if (style != kInvalidUID) {
                r.style = style;
                r.overrides.clear();
            }
            for (const auto& [cls, value] : overrides) r.overrides[cls] = value;
        });
    }
    void ClearOverrides(int32_t start, int32_t length, const std::vector<ClassID>& classes) override {
        Change(start, length, [&](AttributeRun& r) {
            for (ClassID cls : classes) r.overrides.erase(cls);
        });
    }
    void SetRuns(const AttributeRuns& runs) override {
        const bool keep = Journaling();
        AttributeRuns before;
        if (keep) before = fRuns.All();
        fRuns.Assign(runs);
        Recorded(keep, [runs = std::move(before)](AttrStrand& s) {
            s.fRuns.Assign(runs);
            s.TellAttributes(0, s.fRuns.Length());
        });
        TellAttributes(0, fRuns.Length());
    }
    void TextInserted(int32_t position, int32_t length, const AttributeRuns* runs) override {
        if (length <= 0) return;
        const bool keep = Journaling();
        if (runs) fRuns.Splice(position, 0, *runs);
        else fRuns.Extend(position, length);
        Recorded(keep, [position, length](AttrStrand& s) {
            s.fRuns.Splice(position, length, {});
            s.TellAttributes(position, 0);
        });
        TellAttributes(position, length);
    }
    void TextDeleted(int32_t position, int32_t length) override {
        if (length <= 0) return;
        const bool keep = Journaling();
        AttributeRuns removed = fRuns.Splice(position, length, {});
        Recorded(keep, [position, length, runs = std::move(removed)](AttrStrand& s) mutable {
            s.fRuns.Splice(position, 0, std::move(runs));
            s.TellAttributes(position, length);
        });
        TellAttributes(position, 0);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        if (s->IsWriting()) {
            int32_t n = fRuns.RunCount();
            XferCount(s, n, 3);
            fRuns.Visit(0, fRuns.Length(), [&](int32_t, const AttributeRun& r) {
                AttributeRun copy = r;
                XferRun(s, copy);
                return true;
            });
            return;
        }
        AttributeRuns runs;
        XferRuns(s, runs);
        fRuns.Assign(runs);
    }

private:
    // Changes [start, start + length) run by run and records the runs as they were.
    void Change(int32_t start, int32_t length, const std::function<void(AttributeRun&)>& change) {
        if (length <= 0) return;
        const bool keep = Journaling();
        AttributeRuns before;
        const bool changed = fRuns.Change(start, length, change, keep ? &before : nullptr);
        if (!changed) return;
        if (keep && before.size() == 1) {
            // One run (a character at a time): kept without a list of its own.
            Recorded(keep, [start, length, run = std::move(before.front())](AttrStrand& s) mutable {
                s.fRuns.Splice(start, length, {std::move(run)});
                s.TellAttributes(start, length);
            });
        } else {
            Recorded(keep, [start, length, runs = std::move(before)](AttrStrand& s) mutable {
                s.fRuns.Splice(start, length, std::move(runs));
                s.TellAttributes(start, length);
            });
        }
        TellAttributes(start, length);
    }
    template <class F>
    void Recorded(bool keep, F&& undo) {
        if (keep) RecordEdit<AttrStrand>(std::forward<F>(undo));
        else EditMade();
    }
    void TellAttributes(int32_t start, int32_t length) const {
        TellChange(PersistDataBase(), PersistUID(), {{}, start, 0, 0, length, false});
    }

    RunTree fRuns;
};
using ParaAttrStrand = AttrStrand<0>;
using CharAttrStrand = AttrStrand<1>;

// A thread of frames and the document's stories grow with the document:
// their edits are journaled one by one.
class FrameList : public CPMPersist<IFrameList> {
public:
    using InterfaceType = IFrameList;
    using CPMPersist::CPMPersist;
    int32_t GetFrameCount() const override { return fFrames.Count(); }
    UID GetNthFrameUID(int32_t n) const override { return fFrames.At(n); }
    int32_t GetFrameIndex(UID frame) const override { return fFrames.IndexOf(frame); }
    void InsertFrame(UID frame, int32_t position) override { JournaledInsert(&FrameList::fFrames, frame, position); }
    void RemoveFrame(UID frame) override { JournaledRemove(&FrameList::fFrames, frame); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fFrames.ReadWrite(s); }

private:
    UIDSequence fFrames;
};

class StoryList : public CPMPersist<IStoryList> {
public:
    using InterfaceType = IStoryList;
    using CPMPersist::CPMPersist;
    int32_t GetUserAccessibleStoryCount() const override { return fStories.Count(); }
    UIDRef GetNthUserAccessibleStoryUID(int32_t n) const override {
        UID story = fStories.At(n);
        return story != kInvalidUID ? UIDRef(PersistDataBase(), story) : kInvalidUIDRef;
    }
    void AddStory(UID story) override { JournaledInsert(&StoryList::fStories, story, -1); }
    void RemoveStory(UID story) override { JournaledRemove(&StoryList::fStories, story); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fStories.ReadWrite(s); }

private:
    UIDSequence fStories;
};

class TextStyle : public CPMPersist<ITextStyle> {
public:
    using InterfaceType = ITextStyle;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        fName = name;
    }
    UID GetBasedOn() const override { return fBasedOn; }
    void SetBasedOn(UID style) override {
        PreDirty();
        fBasedOn = style;
    }
    const TextAttrMap& GetAttributes() const override { return fAttributes; }
    void SetAttribute(ClassID attribute, const TextAttrValue& value) override {
        PreDirty();
        fAttributes[attribute] = value;
    }
    void RemoveAttribute(ClassID attribute) override {
        if (!fAttributes.count(attribute)) return;
        PreDirty();
        fAttributes.erase(attribute);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        s->XferUID(fBasedOn);
        XferAttrMap(s, fAttributes);
    }

private:
    WideString fName;
    UID fBasedOn = kInvalidUID;
    TextAttrMap fAttributes;
};

HOST_IMPLEMENTATION(TextModel, kTextModelImpl);
HOST_IMPLEMENTATION(ParaAttrStrand, kParaAttrStrandImpl);
HOST_IMPLEMENTATION(CharAttrStrand, kCharAttrStrandImpl);
HOST_IMPLEMENTATION(FrameList, kFrameListImpl);
HOST_IMPLEMENTATION(StoryList, kStoryListImpl);
HOST_IMPLEMENTATION(TextStyle, kTextStyleImpl);

}  // namespace

UIDRef TextStories::NewStory(IDataBase* db) {
    if (!db) return kInvalidUIDRef;
    UIDRef story(db, db->NewUID(kTextStoryBoss));
    if (InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)}) model->InitEmpty();
    if (InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(db))}) list->AddStory(story.GetUID());
    return story;
}

void TextStories::DeleteStory(const UIDRef& story) {
    IDataBase* db = story.GetDataBase();
    if (!db || !story.ExistsInDB()) return;
    if (InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(db))}) list->RemoveStory(story.GetUID());
    db->DeleteUID(story.GetUID());
}

ITextModel* TextStories::QueryTextModel(const UIDRef& story) { return Instantiate<ITextModel>(story); }
