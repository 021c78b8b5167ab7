// Footnotes: the object, its thread, its copies, the command that makes one
// and the document's footnote options.
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/commands/detail/EditStep.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/Utils.h"
#include "host/document/detail/ReadCheck.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/CopyText.h"

namespace {

// Anchored objects can be of other classes too, so the scans and hooks below filter with this. The
// null and kInvalidUID tests come first, so GetClass is asked only about a real UID.
bool IsFootnote(IDataBase* db, UID object) {
    return db && object != kInvalidUID && db->GetClass(object) == kFootnoteBoss;
}

// Gives an empty pointer for a null database or kInvalidUID, so callers can pass an unset story
// and test only the result.
InterfacePtr<ITextModel> ModelOf(IDataBase* db, UID story) {
    return InterfacePtr<ITextModel>{db && story != kInvalidUID ? TextStories::QueryTextModel({db, story}) : nullptr};
}

// Stores only the story's UID. Positions are looked up in the story on each call, so text edits
// that move or resize the thread need no update here.
class Footnote : public CPMPersist<IFootnoteText> {
public:
    using InterfaceType = IFootnoteText;
    using CPMPersist::CPMPersist;
    UID GetStoryUID() const override { return fStory; }
    void SetStoryUID(UID story) override {
        PreDirty();
        fStory = story;
    }
    int32_t GetFirstIndex(int32_t) const override {
        int32_t start = -1;
        return Thread(&start, nullptr) ? start : -1;
    }
    // A thread that starts at 120 with a span of 9 ends at 129, one past its end mark at 128.
    // InsertNote subtracts 1 from this to write ahead of the end mark.
    int32_t GetEndIndex(int32_t) const override {
        int32_t start = -1, span = 0;
        return Thread(&start, &span) ? start + span : -1;
    }
    // A missing thread gives 0 here but -1 from the two index getters, so a length of 0 is the
    // sign of no thread.
    int32_t GetLength(int32_t) const override {
        int32_t span = 0;
        return Thread(nullptr, &span) ? span : 0;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fStory); }
    // Its story anchors it (where is checked by the story).
    std::string CheckRead(ReadCheck& check) const override {
        auto model = ModelOf(PersistDataBase(), fStory);
        // The model is tested before Holds is called, so the lambda has a model to ask. It lists
        // the anchors of the whole story, not just of the main text. An empty string returned
        // below means the check passed.
        if (!model || !check.Holds(kTextModelImpl.Get(), fStory, PersistUID(),
                                   [&] { return model->GetAnchoredObjects(0, model->TotalLength()); }))
            return "its story " + std::to_string(fStory) + " does not anchor it";
        return {};
    }

private:
    // Either pointer may be null when the caller does not need that value. A negative result from
    // FindOwnedThread means the footnote owns no thread.
    bool Thread(int32_t* start, int32_t* span) const {
        auto model = ModelOf(PersistDataBase(), fStory);
        return model && model->FindOwnedThread(PersistUID(), 0, start, span) >= 0;
    }
    UID fStory = kInvalidUID;
};

class FootnoteReference : public CPMUnknown<IFootnoteReference> {
public:
    using InterfaceType = IFootnoteReference;
    using CPMUnknown::CPMUnknown;
    // Goes from the text interface on the same object to the story, then asks the story where this
    // UID is anchored. A missing interface or story gives -1, which FootnoteRange relies on.
    int32_t GetReferenceIndex() const override {
        InterfacePtr<IFootnoteText> note(this, IID_IFOOTNOTETEXT);
        const UIDRef self = GetUIDRef(this);
        auto model = note ? ModelOf(self.GetDataBase(), note->GetStoryUID()) : InterfacePtr<ITextModel>{};
        return model ? model->GetAnchorIndex(self.GetUID()) : -1;
    }
};

class FootnoteRange : public CPMUnknown<ITextContainerRange> {
public:
    using InterfaceType = ITextContainerRange;
    using CPMUnknown::CPMUnknown;
    RangeData GetRange() const override {
        InterfacePtr<IFootnoteReference> ref(this, IID_IFOOTNOTEREFERENCE);
        const int32_t at = ref ? ref->GetReferenceIndex() : -1;
        // The range covers the single reference character: a reference at 42 gives 42 to 43.
        // Without a reference both ends are -1.
        return at < 0 ? RangeData(-1, -1) : RangeData(at, at + 1);
    }
};

class StoryRange : public CPMUnknown<ITextContainerRange> {
public:
    using InterfaceType = ITextContainerRange;
    using CPMUnknown::CPMUnknown;
    RangeData GetRange() const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        // The primary span ends where the main text ends, so footnote threads of the same story
        // lie outside this range.
        return model ? RangeData(0, model->GetPrimaryStoryThreadSpan()) : RangeData(-1, -1);
    }
};

class PrimaryTextContainer : public CPMUnknown<IPrimaryTextContainer> {
public:
    using InterfaceType = IPrimaryTextContainer;
    using CPMUnknown::CPMUnknown;
    bool16 IsPrimary() const override { return 1; }
};

// The separator `was` after the note's number becomes `now`. A note whose
// separator was edited by hand keeps its text as it is.
void ChangeNoteSeparator(ITextModel* model, UID note, const WideString& was, const WideString& now) {
    int32_t start = -1, span = 0;
    // The 2 stands for the number character and the end mark, which must both exist beside the old
    // separator. With a one-character tab the shortest thread accepted is 3 characters.
    if (model->FindOwnedThread(note, 0, &start, &span) < 0 || span < was.Length() + 2) return;
    // The separator begins at start + 1, just after the number. Any other text there means a hand
    // edit, and the note is left alone.
    if (model->GetText(start + 1, was.Length()).view() != was.view()) return;
    // Both edits happen at start + 1, so the number stays in front and the note's own text keeps
    // following the separator. An empty old or new separator skips its half of the exchange.
    if (!was.IsEmpty()) model->DoDelete(start + 1, was.Length());
    if (!now.IsEmpty()) model->DoInsert(start + 1, TextScrap{now, {}, {}});
}

class FootnoteOptions : public CPMPersist<IFootnoteOptions> {
public:
    using InterfaceType = IFootnoteOptions;
    using CPMPersist::CPMPersist;
    WideString GetSeparator() const override { return fSeparator; }
    // Every note holds its document's separator, so the notes change with it.
    void SetSeparator(const WideString& separator) override {
        // Setting the same separator again returns before the document is dirtied or any story is
        // walked.
        if (separator.view() == fSeparator.view()) return;
        // The old value is copied before the field is overwritten, because each note is matched
        // against it further down.
        const WideString was = fSeparator;
        PreDirty();
        fSeparator = separator;
        InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
        for (int32_t i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i) {
            const UIDRef story = stories->GetNthUserAccessibleStoryUID(i);
            auto model = ModelOf(story.GetDataBase(), story.GetUID());
            // The UIDs are collected before any text changes, and ChangeNoteSeparator finds each
            // thread afresh by UID. Shifts caused by earlier notes therefore do not matter. A
            // story without a model gives an empty list.
            for (UID note : model ? Footnotes::StoryFootnotes(story) : K2Vector<UID>())
                ChangeNoteSeparator(model.get(), note, was, separator);
        }
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferString(fSeparator); }

private:
    // Footnotes::Separator falls back to the same tab when there are no options, so the two
    // defaults must agree.
    WideString fSeparator{u"\t"};
};

class FootnoteUtils : public CPMUnknown<IFootnoteUtils> {
public:
    using InterfaceType = IFootnoteUtils;
    using CPMUnknown::CPMUnknown;
    // Null options give an empty string, not the tab.
    WideString GetSeparatorText(const IFootnoteOptions* options) const override {
        return options ? options->GetSeparator() : WideString();
    }
};

// The thread before which the footnote referenced at the index goes: that of
// the next footnote in the main text, else after every thread.
int32_t ThreadForReference(ITextModel* model, IDataBase* db, int32_t index) {
    // The search begins after the index, so the new reference is not considered. With footnotes at
    // 10 and 50 owning threads 1 and 2, a reference at 30 finds the one at 50 and returns 2,
    // pushing that thread to 3. A reference at 60 finds nothing and gets the thread count, 3.
    for (int32_t at = model->GetNextAnchorIndex(index + 1); at >= 0 && at < model->GetPrimaryStoryThreadSpan();
         at = model->GetNextAnchorIndex(at + 1)) {
        const UID object = model->GetAnchoredObject(at);
        if (!IsFootnote(db, object)) continue;
        const int32_t n = model->FindOwnedThread(object, 0, nullptr, nullptr);
        // Thread 0 is the main text, so only a positive number is a footnote's thread. A footnote
        // without one is passed over and the search goes on.
        if (n > 0) return n;
    }
    return model->GetThreadCount();
}

// A new footnote for the reference at the index (a U+0004 of the main text
// that anchors nothing yet) whose thread is the text given.
UID MakeFootnote(const UIDRef& story, int32_t index, const TextScrap& thread) {
    IDataBase* db = story.GetDataBase();
    auto model = ModelOf(db, story.GetUID());
    // The reference must lie in thread 0 and before the main text's end mark. With a span of 100
    // the last index accepted is 98.
    if (!model || model->GetThreadIndex(index) != 0 || index >= model->GetPrimaryStoryThreadSpan() - 1)
        return kInvalidUID;
    if (model->GetText(index, 1).view() != std::u16string_view(u"\u0004")) return kInvalidUID;
    const UID note = db->NewUID(kFootnoteBoss);
    InterfacePtr<IFootnoteText> text{Instantiate<IFootnoteText>({db, note})};
    if (!text) return kInvalidUID;
    // The footnote finds its thread through this UID, so without it every position would read as
    // missing.
    text->SetStoryUID(story.GetUID());
    // The new thread goes in behind the main text, so the index still names the reference
    // afterwards. Anchoring the footnote there is left to the caller, as CreateFootnoteCmd does.
    model->DoInsertThread(ThreadForReference(model.get(), db, index), thread, note);
    return note;
}

// The source document's separator travels with the text so that a paste can recognise it inside
// the thread and exchange it.
struct FootnoteCopy final : AnchoredObjectCopy {
    TextScrap thread;
    WideString separator;  // its document's
};

std::shared_ptr<const AnchoredObjectCopy> CopyFootnote(const UIDRef& story, UID object) {
    if (!IsFootnote(story.GetDataBase(), object)) return nullptr;
    InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>({story.GetDataBase(), object})};
    auto model = ModelOf(story.GetDataBase(), story.GetUID());
    const int32_t start = note ? note->GetFirstIndex() : -1;
    // A footnote whose thread cannot be found yields no copy, since there would be no text to
    // paste.
    if (!model || start < 0) return nullptr;
    auto copy = std::make_shared<FootnoteCopy>();
    copy->separator = Footnotes::Separator(story.GetDataBase());
    const int32_t length = note->GetLength();
    // The length spans the whole thread, so the number, separator and end mark are copied along
    // with the note's own text.
    copy->thread = CopyTextWithRuns(model.get(), start, length);
    return copy;
}

UID PasteFootnote(const UIDRef& story, const AnchoredObjectCopy& from, int32_t index) {
    // A copy of another kind makes the cast null, and the paste then returns kInvalidUID without
    // touching the story.
    auto* copy = dynamic_cast<const FootnoteCopy*>(&from);
    const UID note = copy ? MakeFootnote(story, index, copy->thread) : kInvalidUID;
    // Pasted into another document, the note takes that document's separator.
    const WideString separator = Footnotes::Separator(story.GetDataBase());
    // The thread was just inserted with the source's separator, so that is the text to look for. A
    // valid UID here implies that the cast succeeded.
    if (note != kInvalidUID && separator.view() != copy->separator.view())
        ChangeNoteSeparator(ModelOf(story.GetDataBase(), story.GetUID()).get(), note, copy->separator, separator);
    return note;
}

void RemoveFootnote(const UIDRef& story, UID object) {
    IDataBase* db = story.GetDataBase();
    if (!IsFootnote(db, object)) return;
    if (auto model = ModelOf(db, story.GetUID())) {
        const int32_t n = model->FindOwnedThread(object, 0, nullptr, nullptr);
        // The test for a positive number keeps thread 0, the main text, from being removed. The
        // thread goes before the object, so no thread is left owned by a deleted UID.
        if (n > 0) model->DoRemoveThreads(n, 1);
    }
    db->DeleteUID(object);
}

// Hands the three functions to the anchored-object code during static initialisation. The fourth
// hook is left null.
AnchoredObjectHookRecord gFootnoteHooks(AnchoredObjectHooks{CopyFootnote, PasteFootnote, RemoveFootnote, nullptr});

// Makes a footnote of the U+0004 at the index data's start in the story of
// the item list; the new footnote goes to the command's UID data.
class CreateFootnoteCmd : public Command {
public:
    explicit CreateFootnoteCmd(IPMUnknown* boss) : Command(boss, "Create Footnote") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IRangeData> at{QueryData<IRangeData>()};
        InterfacePtr<IUIDData> result{QueryData<IUIDData>()};
        // The command works on exactly one story, so any other item count fails before anything
        // changes.
        if (!at || !result || fItems.Length() != 1) return kFailure;
        const UIDRef story = fItems.GetRef(0);
        auto model = ModelOf(story.GetDataBase(), story.GetUID());
        // MakeFootnote checks the character and its position but not whether it already anchors
        // something, so that is refused here.
        if (!model || model->GetAnchoredObject(at->Get().start) != kInvalidUID) return kFailure;
        const WideString number(std::u16string(1, kTextChar_FootnoteMarker));
        // The new thread has no text of its own yet: with the default tab it is three characters,
        // the number, the tab and the end mark.
        const WideString thread(number.str() + Footnotes::Separator(story.GetDataBase()).str() + u"\r");
        const UID note = MakeFootnote(story, at->Get().start, TextScrap{thread, {}, {}});
        if (note == kInvalidUID) return kFailure;
        // The anchor is set only once the footnote and its thread exist, so a failed MakeFootnote
        // leaves the character anchoring nothing.
        model->DoSetAnchoredObject(at->Get().start, note);
        result->Set({story.GetDataBase(), note});
        return kSuccess;
    }
};

// A reference at the index with its note holding the text.
UIDRef InsertNote(const UIDRef& story, int32_t index, const WideString& text) {
    auto model = ModelOf(story.GetDataBase(), story.GetUID());
    // An index on the end mark is allowed, because the insertion pushes the mark along. With a
    // span of 10 and index 9, the span becomes 11 and the reference at 9 passes MakeFootnote's
    // limit of 10.
    if (!model || index < 0 || index >= model->GetPrimaryStoryThreadSpan()) return kInvalidUIDRef;
    if (model->Insert(index, WideString(std::u16string(1, kTextChar_FootnoteMarker))) != kSuccess)
        return kInvalidUIDRef;
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreateFootnoteCmdBoss)};
    InterfacePtr<IRangeData> at(cmd.get(), IID_IRANGEDATA);
    InterfacePtr<IUIDData> made(cmd.get(), IID_IUIDDATA);
    if (!cmd || !at || !made) return kInvalidUIDRef;
    cmd->SetItemList(UIDList(story));
    // The command reads only the start of the range, so an empty range at the reference is enough.
    at->Set(RangeData(index, index));
    if (CmdUtils::ProcessCommand(cmd) != kSuccess) return kInvalidUIDRef;
    InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>(made->GetRef())};
    if (!note) return kInvalidUIDRef;
    // The text goes between the separator and the end mark. A fresh thread from 120 to 123
    // receives it at 122.
    if (!text.IsEmpty() && model->Insert(note->GetEndIndex() - 1, text) != kSuccess) return kInvalidUIDRef;
    return made->GetRef();
}

HOST_IMPLEMENTATION(Footnote, kFootnoteImpl);
HOST_IMPLEMENTATION(FootnoteReference, kFootnoteReferenceImpl);
HOST_IMPLEMENTATION(FootnoteRange, kFootnoteRangeImpl);
HOST_IMPLEMENTATION(StoryRange, kStoryRangeImpl);
HOST_IMPLEMENTATION(PrimaryTextContainer, kPrimaryTextContainerImpl);
HOST_IMPLEMENTATION(FootnoteOptions, kFootnoteOptionsImpl);
HOST_IMPLEMENTATION(FootnoteUtils, kFootnoteUtilsImpl);
HOST_IMPLEMENTATION(CreateFootnoteCmd, kCreateFootnoteCmdImpl);

// The text, reference and range interfaces share one object, which is what lets FootnoteReference
// and FootnoteRange query their neighbours on this.
HostClassAddIn gFootnote(kFootnoteBoss, "kFootnoteBoss",
                         {{IID_IPMPERSIST, kPMPersistImpl},
                          {IID_IFOOTNOTETEXT, kFootnoteImpl},
                          {IID_IFOOTNOTEREFERENCE, kFootnoteReferenceImpl},
                          {IID_ITEXTCONTAINERRANGE, kFootnoteRangeImpl}});
// StoryRange sits on the story's own class because it asks that same object for its text model.
HostClassAddIn gStoryContainer(kTextStoryBoss, nullptr,
                               {{IID_ITEXTCONTAINERRANGE, kStoryRangeImpl},
                                {IID_IPRIMARYTEXTCONTAINER, kPrimaryTextContainerImpl}});
// The options belong to the document object, where Footnotes::Separator finds them through the
// database's root UID.
HostClassAddIn gDocFootnotes(kDocBoss, nullptr, {{IID_IFOOTNOTEOPTIONS, kFootnoteOptionsImpl}});
HostClassAddIn gFootnoteUtils(kUtilsBoss, nullptr, {{IID_IFOOTNOTEUTILS, kFootnoteUtilsImpl}});
// The range carries the index in and the UID data carries the new footnote out. Do fails when
// either is absent.
HostClassAddIn gCreateFootnote(kCreateFootnoteCmdBoss, "kCreateFootnoteCmdBoss",
                               {{IID_ICOMMAND, kCreateFootnoteCmdImpl},
                                {IID_IRANGEDATA, kRangeDataImpl},
                                {IID_IUIDDATA, kUIDDataImpl}});

}  // namespace

// A null database, absent options or absent utilities all lead to the tab, so callers need no
// check of their own.
WideString Footnotes::Separator(IDataBase* db) {
    InterfacePtr<IFootnoteOptions> options{db ? Instantiate<IFootnoteOptions>({db, db->GetRootUID()}) : nullptr};
    Utils<IFootnoteUtils> utils;
    return options && utils ? utils->GetSeparatorText(options.get()) : WideString(u"\t");
}

// Looks only at anchors in the main text and drops objects of other classes. A story without a
// model gives an empty list.
K2Vector<UID> Footnotes::StoryFootnotes(const UIDRef& story) {
    K2Vector<UID> out;
    auto model = ModelOf(story.GetDataBase(), story.GetUID());
    if (!model) return out;
    for (UID object : model->GetAnchoredObjects(0, model->GetPrimaryStoryThreadSpan()))
        if (IsFootnote(story.GetDataBase(), object)) out.push_back(object);
    return out;
}

UIDRef Footnotes::InsertFootnote(const UIDRef& story, int32_t index, const WideString& text) {
    // The reference, the note and its text are one step: a failure leaves none of them.
    EditStep step(PMString("Insert Footnote"));
    const UIDRef note = InsertNote(story, index, text);
    // InsertNote simply returns when something fails midway, even after the reference character
    // went in. Failing the step is what takes back those partial edits.
    if (note.GetUID() == kInvalidUID) step.Fail();
    return note;
}
