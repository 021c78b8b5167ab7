// A story's text, its attribute strands, its frame list and the document's story list.
#include <algorithm>

#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/CPMPersist.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/core/detail/ObjectModel.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModel.h"

namespace {

IAttributeStrand* StrandOf(const IPMUnknown* self, PMIID iid) {
    return static_cast<IAttributeStrand*>(self->QueryInterface(iid));
}

class TextModel : public CPMPersist<ITextModel> {
public:
    using InterfaceType = ITextModel;
    using CPMPersist::CPMPersist;

    int32_t TotalLength() const override { return fText.Length(); }
    int32_t GetPrimaryStoryThreadSpan() const override { return fThreads.empty() ? 0 : fThreads[0]; }
    int32_t GetThreadCount() const override { return int32_t(fThreads.size()); }
    bool16 GetThreadRange(int32_t n, int32_t* start, int32_t* span) const override {
        if (n < 0 || size_t(n) >= fThreads.size()) return 0;
        int32_t at = 0;
        for (int32_t i = 0; i < n; ++i) at += fThreads[size_t(i)];
        if (start) *start = at;
        if (span) *span = fThreads[size_t(n)];
        return 1;
    }
    int32_t GetThreadIndex(int32_t index) const override {
        int32_t at = 0;
        for (size_t i = 0; i < fThreads.size(); ++i) {
            if (index >= at && index < at + fThreads[i]) return int32_t(i);
            at += fThreads[i];
        }
        return -1;
    }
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
        int32_t at = 0;
        for (size_t i = 0; i < fThreads.size(); ++i) {
            if (owner != kInvalidUID && i < fOwners.size() && fOwners[i] == owner && n-- == 0) {
                if (start) *start = at;
                if (span) *span = fThreads[i];
                return int32_t(i);
            }
            at += fThreads[i];
        }
        return -1;
    }
    WideString GetText(int32_t start, int32_t length) const override {
        start = std::clamp(start, 0, TotalLength());
        length = std::clamp(length, 0, TotalLength() - start);
        return WideString(fText.str().substr(size_t(start), size_t(length)));
    }
    UTF32TextChar GetCodePoint(int32_t index, int32_t* units) const override {
        if (units) *units = 0;
        if (index < 0 || index >= TotalLength()) return 0;
        UTF32TextChar c = fText.CodePointAt(size_t(index));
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
        if (para) scrap.paragraph = RunEdit::Slice(para->GetRuns(), r.start, r.Length());
        if (chars) scrap.character = RunEdit::Slice(chars->GetRuns(), r.start, r.Length());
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
        ITextCmdData::Edit e;
        e.story = GetUIDRef(this);
        e.range = range;
        e.overrides = overrides;
        e.style = style;
        e.paragraph = paragraph;
        data->Set(e);
        return CmdUtils::ProcessCommand(cmd);
    }

    IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const override {
        PMIID own = strand == kCharAttrStrandBoss   ? IID_ICHARATTRSTRAND
                    : strand == kParaAttrStrandBoss ? IID_IPARAATTRSTRAND
                    : strand == kComposedLineStrandBoss ? IID_ICOMPOSEDLINES
                                                        : PMIID();
        if (own != iid) return nullptr;
        return QueryInterface(iid);
    }

    void DoInsert(int32_t position, const TextScrap& scrap) override {
        int32_t n = scrap.text.Length();
        if (n == 0) return;
        int32_t thread = GetThreadIndex(position);
        if (thread < 0) return;
        PreDirty();
        fText.Insert(size_t(position), scrap.text);
        fThreads[size_t(thread)] += n;
        auto fits = [&](const AttributeRuns& runs) {
            int32_t total = 0;
            for (const AttributeRun& r : runs) total += r.length;
            return total == n ? &runs : nullptr;
        };
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)})
            s->TextInserted(position, n, fits(scrap.paragraph));
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)})
            s->TextInserted(position, n, fits(scrap.character));
    }
    void DoDelete(int32_t position, int32_t length) override {
        int32_t thread = GetThreadIndex(position);
        if (thread < 0 || length <= 0) return;
        PreDirty();
        fText.Remove(size_t(position), size_t(length));
        fThreads[size_t(thread)] -= length;
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)}) s->TextDeleted(position, length);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)}) s->TextDeleted(position, length);
    }
    void DoAppendThread(const TextScrap& text, UID owner) override {
        int32_t n = text.text.Length();
        if (n == 0) return;
        PreDirty();
        int32_t at = TotalLength();
        fText.Insert(size_t(at), text.text);
        fOwners.resize(fThreads.size(), kInvalidUID);
        fThreads.push_back(n);
        fOwners.push_back(owner);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)}) s->TextInserted(at, n, nullptr);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)}) s->TextInserted(at, n, nullptr);
    }
    void InitEmpty() override {
        PreDirty();
        fText = WideString(std::u16string(1, kTextChar_CR));
        fThreads = {1};
        fOwners = {kInvalidUID};
        for (PMIID iid : {IID_IPARAATTRSTRAND, IID_ICHARATTRSTRAND})
            if (InterfacePtr<IAttributeStrand> s{StrandOf(this, iid)}) s->SetRuns({{1, kInvalidUID, {}}});
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fText);
        int32_t n = int32_t(fThreads.size());
        XferCount(s, n);
        if (s->IsReading()) fThreads.assign(size_t(n), 0);
        for (int32_t& t : fThreads) s->XferInt32(t);
        // The owner of each thread (0: the story itself).
        if (s->IsReading()) fOwners.assign(size_t(n), kInvalidUID);
        fOwners.resize(fThreads.size(), kInvalidUID);
        for (UID& u : fOwners) s->XferUID(u);
    }

private:
    ErrorCode Edit(ClassID cls, int32_t position, int32_t removed, const TextScrap& inserted) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        InterfacePtr<ITextCmdData> data(cmd.get(), IID_ITEXTCMDDATA);
        if (!cmd || !data) return kFailure;
        ITextCmdData::Edit e;
        e.story = GetUIDRef(this);
        e.start = position;
        e.removed = removed;
        e.inserted = inserted;
        data->Set(e);
        return CmdUtils::ProcessCommand(cmd);
    }

    WideString fText;
    std::vector<int32_t> fThreads;
    std::vector<UID> fOwners;  // parallel to fThreads
};

template <int Kind>
class AttrStrand : public CPMPersist<IAttributeStrand> {
public:
    using InterfaceType = IAttributeStrand;
    using CPMPersist::CPMPersist;
    const AttributeRuns& GetRuns() const override { return fRuns; }
    void SetRuns(const AttributeRuns& runs) override {
        PreDirty();
        fRuns = runs;
        RunEdit::Normalize(fRuns);
    }
    void TextInserted(int32_t position, int32_t length, const AttributeRuns* runs) override {
        PreDirty();
        RunEdit::Insert(fRuns, position, length, runs);
    }
    void TextDeleted(int32_t position, int32_t length) override {
        PreDirty();
        RunEdit::Delete(fRuns, position, length);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { XferRuns(s, fRuns); }

private:
    AttributeRuns fRuns;
};
using ParaAttrStrand = AttrStrand<0>;
using CharAttrStrand = AttrStrand<1>;

class FrameList : public CPMPersist<IFrameList> {
public:
    using InterfaceType = IFrameList;
    using CPMPersist::CPMPersist;
    int32_t GetFrameCount() const override { return int32_t(fFrames.size()); }
    UID GetNthFrameUID(int32_t n) const override {
        return n >= 0 && size_t(n) < fFrames.size() ? fFrames[size_t(n)] : kInvalidUID;
    }
    int32_t GetFrameIndex(UID frame) const override {
        auto it = std::find(fFrames.begin(), fFrames.end(), frame);
        return it == fFrames.end() ? -1 : int32_t(it - fFrames.begin());
    }
    void InsertFrame(UID frame, int32_t position) override {
        PreDirty();
        if (position < 0 || size_t(position) > fFrames.size()) position = int32_t(fFrames.size());
        fFrames.insert(fFrames.begin() + position, frame);
    }
    void RemoveFrame(UID frame) override {
        int32_t i = GetFrameIndex(frame);
        if (i < 0) return;
        PreDirty();
        fFrames.erase(fFrames.begin() + i);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fFrames.size());
        XferCount(s, n);
        if (s->IsReading()) fFrames.assign(size_t(n), kInvalidUID);
        for (UID& u : fFrames) s->XferUID(u);
    }

private:
    std::vector<UID> fFrames;
};

class StoryList : public CPMPersist<IStoryList> {
public:
    using InterfaceType = IStoryList;
    using CPMPersist::CPMPersist;
    int32_t GetUserAccessibleStoryCount() const override { return int32_t(fStories.size()); }
    UIDRef GetNthUserAccessibleStoryUID(int32_t n) const override {
        return n >= 0 && size_t(n) < fStories.size() ? UIDRef(PersistDataBase(), fStories[size_t(n)]) : kInvalidUIDRef;
    }
    void AddStory(UID story) override {
        PreDirty();
        fStories.push_back(story);
    }
    void RemoveStory(UID story) override {
        auto it = std::find(fStories.begin(), fStories.end(), story);
        if (it == fStories.end()) return;
        PreDirty();
        fStories.erase(it);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fStories.size());
        XferCount(s, n);
        if (s->IsReading()) fStories.assign(size_t(n), kInvalidUID);
        for (UID& u : fStories) s->XferUID(u);
    }

private:
    std::vector<UID> fStories;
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
