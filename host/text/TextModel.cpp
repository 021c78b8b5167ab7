// A story's text, its attribute strands, its frame list and the document's story list.
#include <algorithm>
#include <climits>
#include <unordered_set>

#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/NameIndexes.h"
#include "host/document/detail/ReadCheck.h"
#include "host/document/detail/StoryChangeHooks.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/CopyText.h"
#include "host/text/detail/KeyedSpans.h"
#include "host/text/detail/RubyCuts.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/RunTree.h"
#include "host/text/detail/StoryComposition.h"
#include "host/text/detail/TextEditHooks.h"
#include "host/text/detail/TextRope.h"

namespace {

// Callers here hand the result straight to an InterfacePtr. The iid has to name an interface that
// derives from IAttributeStrand, because the cast is unchecked.
IAttributeStrand* StrandOf(const IPMUnknown* self, PMIID iid) {
    return static_cast<IAttributeStrand*>(self->QueryInterface(iid));
}

// The runs when they cover exactly n characters, else null (the text then
// takes the attributes of the character before it).
const AttributeRuns* RunsFitting(const AttributeRuns& runs, int32_t n) {
    // Runs of 3 and 4 characters fit a text of 7, but not one of 8. An empty list fits only an
    // empty text, so text without runs gives null. The pointer returned leads into the caller's
    // own runs, so it is good only as long as they are.
    int32_t total = 0;
    for (const AttributeRun& r : runs) total += r.length;
    return total == n ? &runs : nullptr;
}

// Tells the other modules of a change of the story that holds the part.
void TellChange(IDataBase* db, UID story, StoryChange change) {
    // A part outside a database has no story reference to pass on, so nothing is told. The callers
    // leave change.story empty and it is filled in here.
    if (!db) return;
    change.story = UIDRef(db, story);
    StoryChangeHooks::Run(change);
}

// Three members must stay in step: the spans of fThreads add up to the length of fText, and
// fAnchors has one entry for each anchor character. The public edits go out as commands, while the
// Do methods change the members, record an inverse, tell of the change and then bring the strands
// up to date.
class TextModel : public CPMPersist<ITextModel> {
public:
    using InterfaceType = ITextModel;
    using CPMPersist::CPMPersist;

    int32_t TotalLength() const override { return fText.Length(); }
    // Thread 0 is the main text and starts at index 0, so its span is also the index where the
    // other threads begin.
    int32_t GetPrimaryStoryThreadSpan() const override { return fThreads.At(0).span; }
    int32_t GetThreadCount() const override { return fThreads.Count(); }
    bool16 GetThreadRange(int32_t n, int32_t* start, int32_t* span) const override {
        if (n < 0 || n >= fThreads.Count()) return 0;
        if (start) *start = fThreads.Start(n);
        if (span) *span = fThreads.At(n).span;
        return 1;
    }
    int32_t GetThreadIndex(int32_t index) const override { return fThreads.Find(index); }
    // The main thread is stored with an invalid owner, which is reported as the story's own UID. A
    // caller can therefore tell main text from an object's text by comparing the owner with the
    // story. When no thread holds the index, -1 comes back and the out parameters stay untouched.
    int32_t GetStoryThread(int32_t index, int32_t* start, int32_t* span, UID* owner) const override {
        int32_t n = GetThreadIndex(index);
        if (n < 0) return -1;
        GetThreadRange(n, start, span);
        if (owner) {
            const UID o = fThreads.At(n).key;
            *owner = o != kInvalidUID ? o : PersistUID();
        }
        return n;
    }
    int32_t FindOwnedThread(UID owner, int32_t n, int32_t* start, int32_t* span) const override {
        if (owner == kInvalidUID || n < 0) return -1;
        const int32_t first = fThreads.FirstOf(owner);
        if (first < 0) return -1;
        // An object's threads are stored together: the n-th is n after its first.
        int32_t i = first + n;
        // The quick guess holds when the object's threads lie side by side. Otherwise the loop
        // counts down n over the threads with this owner: with owners A, B, A and n = 1 for A, the
        // guess lands on B and the loop finds thread 2.
        if (fThreads.At(i).key != owner) {
            i = -1;
            for (int32_t j = first; j < fThreads.Count(); ++j)
                if (fThreads.At(j).key == owner && n-- == 0) {
                    i = j;
                    break;
                }
            if (i < 0) return -1;
        }
        GetThreadRange(i, start, span);
        return i;
    }
    WideString GetText(int32_t start, int32_t length) const override { return WideString(fText.Read(start, length)); }
    UTF32TextChar GetCodePoint(int32_t index, int32_t* units) const override {
        if (units) *units = 0;
        if (index < 0 || index >= TotalLength()) return 0;
        char16_t u = fText.At(index);
        char16_t next = index + 1 < TotalLength() ? fText.At(index + 1) : 0;
        UTF32TextChar c = u;
        // A high surrogate followed by a low one makes one code point of two units. D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner is
        // returned as it stands, with one unit.
        if (u >= 0xD800 && u <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
            c = UTF32TextChar(0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(next) - 0xDC00));
        if (units) *units = c.GetValue() > 0xFFFF ? 2 : 1;
        return c;
    }
    RangeData ClipRange(const RangeData& range) const override {
        // The ends may come in either order. The lower one is held to an existing character, since
        // it decides which thread the whole range is confined to.
        int32_t start = std::clamp(std::min(range.start, range.end), 0, std::max(0, TotalLength() - 1));
        int32_t end = std::max(range.start, range.end);
        int32_t thread = std::max(0, GetThreadIndex(start));
        int32_t tStart = 0, tSpan = 0;
        GetThreadRange(thread, &tStart, &tSpan);
        // The last character of a thread is kept out of the range, so a clipped range cannot take
        // in the thread's end or run into the next thread. With spans 10 and 5, the range 3 to 14
        // becomes 3 to 9, and 12 to 20 becomes 12 to 14.
        int32_t editEnd = std::max(tStart, tStart + tSpan - 1);
        start = std::min(start, editEnd);
        return RangeData(start, std::clamp(end, start, editEnd), range.lean);
    }
    int32_t GetParagraphStart(int32_t index, int32_t* length) const override {
        int32_t tStart = 0, tSpan = 0;
        GetThreadRange(std::max(0, GetThreadIndex(index)), &tStart, &tSpan);
        const int32_t tEnd = tStart + tSpan;
        // An index outside the text or at the end of its thread is moved onto a character of the
        // thread, so the search for breaks starts from a real position.
        index = std::clamp(index, tStart, std::max(tStart, tEnd - 1));
        int32_t before = -1, next = -1;
        fText.BreaksAround(index, &before, &next);
        // Breaks of neighbouring threads do not count: the start is held at the thread's start and
        // the end at its end. With breaks at 2 and 5 around index 3 in a thread of 6 characters,
        // the paragraph starts at 3 and has length 3, its break included.
        const int32_t start = std::max(tStart, before + 1);
        if (length) *length = std::min(next >= 0 ? next + 1 : tEnd, tEnd) - start;
        return start;
    }

    UID GetAnchoredObject(int32_t index) const override {
        if (index < 0 || index >= TotalLength() || !IsAnchorCharacter(fText.At(index))) return kInvalidUID;
        // The number of anchors before the index is also the place of this anchor's entry in
        // fAnchors. Any edit that puts in or takes out an anchor character must therefore change
        // both by the same count.
        return fAnchors.At(fText.ObjectsBefore(index)).key;
    }
    int32_t GetAnchorIndex(UID object) const override {
        const int32_t k = fAnchors.FirstOf(object);
        return k < 0 ? -1 : fText.NthObject(k);
    }
    int32_t GetNextAnchorIndex(int32_t index) const override {
        // If k anchors lie before the index, anchor number k, counted from 0, is the first one at
        // or after it. An anchor at the index itself is thus found.
        return fText.NthObject(fText.ObjectsBefore(std::clamp(index, 0, TotalLength())));
    }
    std::vector<UID> GetAnchoredObjects(int32_t start, int32_t length) const override {
        std::vector<UID> out;
        const int32_t from = std::clamp(start, 0, TotalLength());
        // A negative length counts as 0, and the lower bound of from keeps the range from turning
        // around. Anchors that stand for nothing are left out below, so the result can be shorter
        // than the number of anchors.
        const int32_t to = std::clamp(start + std::max(length, 0), from, TotalLength());
        const int32_t first = fText.ObjectsBefore(from), last = fText.ObjectsBefore(to);
        for (int32_t k = first; k < last && k < fAnchors.Count(); ++k)
            if (const UID object = fAnchors.At(k).key; object != kInvalidUID) out.push_back(object);
        return out;
    }

    ErrorCode Insert(int32_t position, const WideString& text) override {
        // The text goes in as a scrap without runs, objects or source. Nothing in this model
        // changes before the command is processed.
        return Edit(kInsertTextCmdBoss, position, 0, TextScrap{text, {}, {}});
    }
    ErrorCode Delete(int32_t position, int32_t length) override {
        return Edit(kDeleteTextCmdBoss, position, length, {});
    }
    ErrorCode Replace(int32_t position, int32_t length, const WideString& text) override {
        return Edit(kReplaceTextCmdBoss, position, length, TextScrap{text, {}, {}});
    }
    TextScrap Copy(const RangeData& range) const override {
        // Clipping keeps the copy inside one thread and leaves out that thread's last character,
        // so a copy of the whole main text does not bring its final character.
        RangeData r = ClipRange(range);
        TextScrap scrap = CopyTextWithRuns(this, r.start, r.Length());
        // The objects anchored in the range come along as copies.
        const UIDRef story(PersistDataBase(), PersistUID());
        for (int32_t k = fText.ObjectsBefore(r.start), end = fText.ObjectsBefore(r.end); k < end; ++k) {
            const UID object = fAnchors.At(k).key;
            if (object == kInvalidUID) continue;
            // Offsets are counted from the start of the scrap, not of the story: an anchor at 13
            // in a range from 10 is stored with offset 3. An object for which no copy is made
            // leaves its anchor character in the text without an entry here.
            if (auto copy = AnchoredObjects::Copy(story, object))
                scrap.objects.push_back({fText.NthObject(k) - r.start, std::move(copy)});
        }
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
        // The range is passed on unclipped. The extent goes into attributeLength and not into
        // removed, because no characters leave the text.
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
            // The reference held by the local pointer is passed to the caller by forget. Without
            // it, the pointer would give the reference up on return.
            return iid == IID_IRUBYSTRAND && ruby && ruby->IsAdded() ? static_cast<IRubyStrand*>(ruby.forget())
                                                                     : nullptr;
        }
        PMIID own = strand == kCharAttrStrandBoss       ? IID_ICHARATTRSTRAND
                    : strand == kParaAttrStrandBoss     ? IID_IPARAATTRSTRAND
                    : strand == kComposedLineStrandBoss ? IID_ICOMPOSEDLINES
                                                        : PMIID();
        // A strand answers to its own interface. The character and paragraph strands also answer
        // to the general IID_IATTRIBUTESTRAND, but composed lines do not, as they are no attribute
        // strand and the caller's cast would be wrong.
        if (own == PMIID() || (own != iid && !(iid == IID_IATTRIBUTESTRAND && own != IID_ICOMPOSEDLINES)))
            return nullptr;
        return QueryInterface(own);
    }

    void DoInsert(int32_t position, const TextScrap& scrap) override {
        InsertInThread(position, GetThreadIndex(position), scrap);
    }
    // The thread is given outright because the position just after the main text already belongs
    // to the next thread. With a main span of 10 and more threads behind it, looking up index 10
    // would find thread 1 and lengthen the wrong one.
    void DoAppendToMainText(const TextScrap& scrap) override { InsertInThread(GetPrimaryStoryThreadSpan(), 0, scrap); }
    // Text of another document as it reads here (BringText); none for text
    // of this one, which goes in as it is, without a copy.
    std::optional<TextScrap> Foreign(const TextScrap& scrap) {
        if (!scrap.source || scrap.source == PersistDataBase()) return std::nullopt;
        TextScrap own = scrap;
        BringText(own, PersistDataBase());
        return own;
    }
    void InsertInThread(int32_t position, int32_t thread, const TextScrap& scrap) {
        // The text is brought over first and the method is then run again with it. BringText must
        // leave a source that is null or this database, or the call would repeat without end.
        if (auto own = Foreign(scrap)) return InsertInThread(position, thread, *own);
        int32_t n = scrap.text.Length();
        if (n == 0 || thread < 0) return;
        const bool keep = Journaling();
        // The order matters from here on. The text and spans change first, then listeners are
        // told, and the strands come last. WithoutRuby and StrandsInserted rely on the strands
        // still having their old length when they are called.
        InsertText(position, scrap.text.view(), thread);
        if (keep)
            RecordEdit<TextModel>([position, n, thread](TextModel& m) {
                // The inverse covers only the text, spans and anchors. An attribute strand records
                // its own inverse in TextInserted, so telling the strands here as well would
                // remove the same runs twice.
                m.EraseText(position, n, thread);
                m.TellText(position, n, 0);
            });
        else
            EditMade();
        TellText(position, 0, n);
        StrandsInserted(position, IsReference(scrap) ? WithoutRuby(position, scrap) : scrap);
    }
    void DoDelete(int32_t position, int32_t length) override {
        int32_t thread = GetThreadIndex(position);
        if (thread < 0 || length <= 0) return;
        const bool keep = Journaling();
        // The range has to lie within the thread that holds its start, because the whole length is
        // taken off that one span. The erased text and anchor objects are kept for the inverse.
        Erased removed = EraseText(position, length, thread);
        if (keep)
            RecordEdit<TextModel>([position, thread, was = std::move(removed)](TextModel& m) {
                // The saved objects go back with the text. Without them the restored anchor
                // characters would stand for nothing.
                m.InsertText(position, was.text, thread, &was.anchors);
                m.TellText(position, 0, int32_t(was.text.size()));
            });
        else
            EditMade();
        TellText(position, length, 0);
        StrandsDeleted(position, length);
    }
    void DoAppendThread(const TextScrap& text, UID owner) override {
        if (auto own = Foreign(text)) return DoAppendThread(*own, owner);
        int32_t n = text.text.Length();
        if (n == 0) return;
        const bool keep = Journaling();
        int32_t at = TotalLength();
        // The thread is entered with span 0 and gets its length from InsertText, which adds n.
        // Entering it with n here would count the characters twice. Empty text returned above, so
        // no empty thread is left behind.
        fThreads.Insert(fThreads.Count(), {{owner, 0}});
        InsertText(at, text.text.view(), fThreads.Count() - 1);
        if (keep)
            RecordEdit<TextModel>([at, n](TextModel& m) {
                // The inverse expects the added thread to be the last one again, which holds when
                // later edits have been undone first. The text is erased while the thread's entry
                // still exists, since its span is reduced along the way.
                m.EraseText(at, n, m.fThreads.Count() - 1);
                m.fThreads.Erase(m.fThreads.Count() - 1, 1);
                m.TellText(at, n, 0);
            });
        else
            EditMade();
        TellText(at, 0, n);
        StrandsInserted(at, WithoutRuby(at, text));
    }
    void DoInsertThread(int32_t n, const TextScrap& text, UID owner) override {
        if (auto own = Foreign(text)) return DoInsertThread(n, *own, owner);
        const int32_t length = text.text.Length();
        if (n >= fThreads.Count()) return DoAppendThread(text, owner);
        // Thread 0 is the story's main text, so nothing may go in before it. A number at or past
        // the count was already handled as an append.
        if (n < 1 || length == 0) return;
        const bool keep = Journaling();
        const int32_t at = fThreads.Start(n);
        Threads thread{{std::u16string(text.text.view()), {}}, {{owner, length}}};
        // One empty object is made for each anchor character, so the list has the size InsertRaw
        // requires before it takes the objects over.
        thread.text.anchors.assign(
            size_t(std::count_if(thread.text.text.begin(), thread.text.text.end(), IsAnchorCharacter)), kInvalidUID);
        InsertThreads(n, thread);
        if (keep)
            RecordEdit<TextModel>([n, at, length](TextModel& m) {
                m.EraseThreads(n, 1);
                m.TellText(at, length, 0);
            });
        else
            EditMade();
        TellText(at, 0, length);
        StrandsInserted(at, WithoutRuby(at, text));
    }
    void DoRemoveThreads(int32_t first, int32_t count) override {
        // The main thread cannot be removed, and a count reaching past the last thread is refused
        // as a whole rather than shortened.
        if (first < 1 || count < 1 || first + count > fThreads.Count()) return;
        const bool keep = Journaling();
        const int32_t start = fThreads.Start(first);
        // Both ends are read before the erase, since the spans they come from are gone afterwards.
        // With spans 10, 5, 7 and 4, removing two threads from number 1 takes out characters 10 to
        // 22, a length of 12.
        const int32_t end = first + count < fThreads.Count() ? fThreads.Start(first + count) : TotalLength();
        Threads was = EraseThreads(first, count);
        if (keep)
            RecordEdit<TextModel>([first, was = std::move(was)](TextModel& m) {
                m.InsertThreads(first, was);
                m.TellText(m.fThreads.Start(first), 0, int32_t(was.text.text.size()));
            });
        else
            EditMade();
        TellText(start, end - start, 0);
        StrandsDeleted(start, end - start);
    }
    void DoSetAnchoredObject(int32_t index, UID object) override {
        if (index < 0 || index >= TotalLength() || !IsAnchorCharacter(fText.At(index))) return;
        const int32_t k = fText.ObjectsBefore(index);
        if (k >= fAnchors.Count()) return;
        const UID old = fAnchors.At(k).key;
        if (old == object) return;
        const bool keep = Journaling();
        // Only the entry behind the anchor changes. The text keeps its length and its runs, so
        // neither the strands nor the edit hooks need to hear of it.
        fAnchors.SetKey(k, object);
        if (keep)
            RecordEdit<TextModel>([k, old](TextModel& m) { m.fAnchors.SetKey(k, old); });
        else
            EditMade();
    }
    void InitEmpty() override {
        PreDirty();
        const int32_t was = TotalLength();
        // An empty story still holds one carriage return in one thread that the story itself owns.
        // ClipRange keeps that last character out of its ranges.
        fText.Assign(std::u16string(1, kTextChar_CR));
        fThreads.Assign({{kInvalidUID, 1}});
        fAnchors.Assign({});
        TellText(0, was, 1);
        // The strands are given a run of length 1 to match the new text. Leaving their old runs
        // would break the rule that runs cover the text exactly, which their CheckRead tests.
        for (PMIID iid : {IID_IPARAATTRSTRAND, IID_ICHARATTRSTRAND})
            if (InterfacePtr<IAttributeStrand> s{StrandOf(this, iid)}) s->SetRuns({{1, kInvalidUID, {}}});
        TextEditHooks::Run(UIDRef(PersistDataBase(), PersistUID()), 0, was, 1);
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        WideString text;
        if (s->IsWriting()) text = WideString(fText.Read(0, TotalLength()));
        // The same code reads and writes, so the order of the calls is the file format: text,
        // thread count, all spans, all owners, then the anchor count and the objects. A changed
        // order would make stored stories unreadable.
        s->XferString(text);
        if (s->IsReading()) fText.Assign(text.view());
        int32_t n = fThreads.Count();
        XferCount(s, n);
        std::vector<KeyedSpans::Entry> threads = fThreads.Entries();
        if (s->IsReading()) threads.assign(size_t(n), {});
        for (KeyedSpans::Entry& t : threads) s->XferInt32(t.span);
        // The owner of each thread (0: the story itself).
        for (KeyedSpans::Entry& t : threads) s->XferUID(t.key);
        if (s->IsReading()) {
            // Spans that no text can have are not taken in (CheckRead compares the rest with the text).
            int64_t total = 0;
            // A negative span is counted as INT32_MAX + 1, so a single one is enough to pass the
            // limit and cannot be hidden by large positive ones. The sum is kept in 64 bits so
            // that it does not wrap.
            for (const KeyedSpans::Entry& t : threads) total += t.span < 0 ? int64_t(INT32_MAX) + 1 : t.span;
            if (total > INT32_MAX) {
                // Even when the stream is refused, the part is left with one thread that covers
                // its whole text, so code that looks at thread 0 still finds one.
                threads.assign(1, {kInvalidUID, TotalLength()});
                RefuseStream(s);
            }
            fThreads.Assign(threads);
        }
        // The object of each anchor, in text order; a file written before
        // anchors were kept has none, and its anchors stand for nothing.
        const int32_t anchors = fText.ObjectCount();
        if (s->IsReading() && s->RemainingValues() == 0) {
            fAnchors.Assign(std::vector<KeyedSpans::Entry>(size_t(anchors)));
            return;
        }
        int32_t k = fAnchors.Count();
        XferCount(s, k);
        std::vector<KeyedSpans::Entry> objects = fAnchors.Entries();
        if (s->IsReading()) objects.assign(size_t(k), {});
        for (KeyedSpans::Entry& o : objects) s->XferUID(o.key);
        if (s->IsReading()) fAnchors.Assign(objects);
        if (s->IsReading() && k != anchors) {
            // One object per anchor, or the data is not a story.
            RefuseStream(s);
        }
    }

    // The threads cover the text exactly, and the owners and anchored
    // objects it names are the document's. An object is anchored at one
    // place of the document, and the threads it owns are in the story that
    // anchors it: deleting its anchor deletes it with its threads.
    std::string CheckRead(ReadCheck& check) const override {
        const std::vector<KeyedSpans::Entry> threads = fThreads.Entries();
        int64_t spans = 0;
        // The sum is taken in 64 bits before it is compared. Spans 10 and 5 with a text of 14
        // characters are reported as 15 against 14. An empty string as the result means that the
        // story passed.
        for (const KeyedSpans::Entry& t : threads) spans += t.span;
        if (threads.empty() || spans != TotalLength())
            return "its threads cover " + std::to_string(spans) + " characters but its text holds " +
                   std::to_string(TotalLength());
        std::unordered_set<UID> anchored;
        for (const KeyedSpans::Entry& a : fAnchors.Entries()) {
            if (a.key == kInvalidUID) continue;
            if (!check.Exists(a.key)) return "its anchored object " + std::to_string(a.key) + " does not exist";
            // Own takes the object for this story under one shared label. A non-empty answer is
            // the message to report, which is how a second anchor for the same object comes to
            // light.
            if (std::string twice = check.Own(kTextModelImpl.Get(), a.key, PersistUID(), "anchored object");
                !twice.empty())
                return twice;
            anchored.insert(a.key);
        }
        for (const KeyedSpans::Entry& t : threads) {
            if (t.key == kInvalidUID) continue;
            if (!check.Exists(t.key)) return "a thread's owner " + std::to_string(t.key) + " does not exist";
            // This needs the full set of anchored objects, which is why the anchors are gone
            // through before the threads.
            if (!anchored.count(t.key)) return "a thread's owner " + std::to_string(t.key) + " is not anchored in it";
        }
        return {};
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
        // The scrap is copied into the command's data, so the command does not depend on the
        // caller's text staying alive. The result of processing the command is returned unchanged.
        e.inserted = inserted;
        return CmdUtils::ProcessCommand(cmd);
    }
    // What an edit took out: the text and the objects of its anchors.
    struct Erased {
        // The objects are in text order, one for each anchor character of the text, including
        // those that stand for nothing. InsertRaw compares the two counts when the text is put
        // back.
        std::u16string text;
        std::vector<UID> anchors;
    };
    // Whole threads taken out: their text, and their owners and spans.
    struct Threads {
        Erased text;
        std::vector<KeyedSpans::Entry> threads;
    };

    // The edits themselves, also run backwards by roll-back and undo. New
    // anchors stand for nothing unless their objects are given.
    void InsertText(int32_t at, std::u16string_view text, int32_t thread, const std::vector<UID>* anchors = nullptr) {
        InsertRaw(at, text, anchors);
        // The span grows by exactly the length of the text put in, which keeps the sum of the
        // spans equal to the text's length.
        fThreads.AddSpan(thread, int32_t(text.size()));
    }
    Erased EraseText(int32_t at, int32_t n, int32_t thread) {
        fThreads.AddSpan(thread, -n);
        return EraseRaw(at, n);
    }
    // Text and anchors alone; the caller keeps the thread spans.
    void InsertRaw(int32_t at, std::u16string_view text, const std::vector<UID>* anchors) {
        const auto count = std::count_if(text.begin(), text.end(), IsAnchorCharacter);
        // The place of the new entries is the number of anchors before the insertion point. With
        // anchors at 2 and 8, an anchor put in at 5 gets entry 1, between the two. Text without
        // anchors leaves fAnchors alone.
        const int32_t before = count > 0 ? fText.ObjectsBefore(at) : 0;
        fText.Insert(at, text);
        if (count == 0) return;
        std::vector<KeyedSpans::Entry> objects(static_cast<size_t>(count));
        // A list of the wrong size is passed over as a whole, so objects cannot end up at the
        // wrong anchors. The new anchors then stand for nothing.
        if (anchors && anchors->size() == size_t(count))
            for (size_t i = 0; i < objects.size(); ++i) objects[i].key = (*anchors)[i];
        fAnchors.Insert(before, objects);
    }
    Erased EraseRaw(int32_t at, int32_t n) {
        Erased out{fText.Erase(at, n), {}};
        const auto count = std::count_if(out.text.begin(), out.text.end(), IsAnchorCharacter);
        if (count > 0) {
            const int32_t k = fText.ObjectsBefore(at);  // the same before the erase
            for (const KeyedSpans::Entry& o : fAnchors.Erase(k, int32_t(count))) out.anchors.push_back(o.key);
        }
        return out;
    }
    Threads EraseThreads(int32_t first, int32_t count) {
        Threads out;
        const int32_t at = fThreads.Start(first);
        // The text is erased while the thread entries are still there, because both ends of the
        // stretch are worked out from them.
        out.text = EraseRaw(at, fThreads.Start(first + count) - at);
        out.threads = fThreads.Erase(first, count);
        return out;
    }
    void InsertThreads(int32_t first, const Threads& threads) {
        InsertRaw(fThreads.Start(first), threads.text.text, &threads.text.anchors);
        // The entries arrive with their full spans, so InsertRaw is used above instead of
        // InsertText, which would add the length to an existing thread.
        fThreads.Insert(first, threads.threads);
    }
    // Every edit of the characters, threads included, tells every strand and
    // the edit hooks, so that each keeps the text's length and its runs on
    // their characters. Inserted text brings its runs when they cover it.
    void StrandsInserted(int32_t at, const TextScrap& scrap) {
        const int32_t n = scrap.text.Length();
        const AttributeRuns* character = RunsFitting(scrap.character, n);
        const AttributeRuns* ruby = RunsFitting(scrap.ruby, n);
        InterfacePtr<IAttributeStrand> chars{StrandOf(this, IID_ICHARATTRSTRAND)};
        InterfacePtr<IRubyStrandPart> rubyPart{this, IID_IRUBYSTRANDPART};
        // Ruby that comes into a story without the strand brings the strand,
        // made (as its command does) from the story's text before it came.
        if (ruby && rubyPart && chars && !rubyPart->IsAdded() &&
            std::any_of(ruby->begin(), ruby->end(), [](const AttributeRun& r) { return r.style != kInvalidUID; }))
            rubyPart->Add(chars->GetRuns(0, TotalLength() - n));
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)})
            s->TextInserted(at, n, RunsFitting(scrap.paragraph, n));
        if (chars) chars->TextInserted(at, n, character);
        if (rubyPart) rubyPart->TextInserted(at, n, character, ruby);
        // Text that brings its own runs may part a ruby run it lands in.
        if (character || ruby) PartRubyRunAround(this, at, n);
        // The hooks run after the strands, so a hook that reads attributes finds runs that match
        // the new text.
        TextEditHooks::Run(UIDRef(PersistDataBase(), PersistUID()), at, 0, n);
    }
    // Footnote references typed in, which annotate nothing themselves.
    static bool IsReference(const TextScrap& scrap) {
        const std::u16string_view text = scrap.text.view();
        // Runs that cover the text settle the matter: such text brings its own attributes and is
        // not treated as a typed reference. One other character among the markers also makes it
        // ordinary text.
        return !text.empty() && !RunsFitting(scrap.character, int32_t(text.size())) &&
               std::all_of(text.begin(), text.end(), [](char16_t c) { return c == kTextChar_FootnoteMarker; });
    }
    // A new thread's text (a note's, a cell's) or a footnote reference that
    // brings no character runs takes those of the character before it (of
    // the first at 0), but no ruby and no marks: they belong to the
    // characters they were given to, and this is other text.
    TextScrap WithoutRuby(int32_t at, const TextScrap& text) const {
        const int32_t n = text.text.Length();
        InterfacePtr<IAttributeStrand> chars{StrandOf(this, IID_ICHARATTRSTRAND)};
        // The strand is still as it was before the text came.
        const AttributeRun* before = chars ? chars->GetRunAt(at > 0 ? at - 1 : 0) : nullptr;
        if (RunsFitting(text.character, n) || !before) return text;
        // The paragraph runs are carried over, while the character run is copied from the
        // neighbour and made n long. The copy is then trimmed, so the neighbour's own run stays as
        // it is.
        TextScrap own{text.text, text.paragraph, {{n, before->style, before->overrides}}};
        own.character.front().overrides.erase(kTextAttrRubyFlagBoss);
        own.character.front().overrides.erase(kTextAttrRubyStringBoss);
        std::erase_if(own.character.front().overrides,
                      [](const auto& entry) { return TextAttributes::IsMark(entry.first); });
        // One run without a style says outright that the new text has no ruby. It covers the text,
        // so StrandsInserted parts a ruby run around it, yet having no style it does not cause the
        // ruby strand to be added.
        own.ruby = {{n, kInvalidUID, {}}};
        return own;
    }
    void StrandsDeleted(int32_t at, int32_t n) {
        // The characters are already gone from the text here. Each strand cuts the same stretch,
        // and the hooks follow once all of them agree with the text again.
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_IPARAATTRSTRAND)}) s->TextDeleted(at, n);
        if (InterfacePtr<IAttributeStrand> s{StrandOf(this, IID_ICHARATTRSTRAND)}) s->TextDeleted(at, n);
        if (InterfacePtr<IRubyStrandPart> ruby{this, IID_IRUBYSTRANDPART}) ruby->TextDeleted(at, n);
        TextEditHooks::Run(UIDRef(PersistDataBase(), PersistUID()), at, n, 0);
    }
    void TellText(int32_t start, int32_t removed, int32_t inserted) const {
        // The last value marks a change of the characters. TellAttributes fills the same structure
        // with false and an attribute length instead.
        TellChange(PersistDataBase(), PersistUID(), {{}, start, removed, inserted, 0, true});
    }

    // Besides the characters, the rope answers where paragraph breaks and anchor characters lie,
    // which the paragraph and anchor lookups above depend on.
    TextRope fText;
    KeyedSpans fThreads;  // each thread's owner (none: the story itself) and length
    KeyedSpans fAnchors;  // the object of each anchor (U+FFFC, U+0004) of the text, in order
};

// Kind is not used in the body. It makes the paragraph and character strands two different types,
// so that each can be registered under its own implementation ID at the end.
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
        // The count includes the character at the index: in a run that starts at 10 with length 5,
        // index 12 gives 3. An index outside the runs gives 0 and no style.
        if (countToRunEnd) *countToRunEnd = run ? start + run->length - index : 0;
        return run ? run->style : kInvalidUID;
    }
    void ApplyAttributes(int32_t start, int32_t length, const TextAttrMap& overrides, UID style) override {
        if (length <= 0) return;
        std::unique_ptr<RunsUndo> undo = Undo(start, length);
        // The tree stores the old runs in the undo object while it makes the change. If it reports
        // that nothing changed, the object is dropped and neither the journal nor the listeners
        // hear of it.
        if (fRuns.Apply(start, length, overrides, style, undo ? undo->Runs() : nullptr)) Changed(start, length, undo);
    }
    void ApplySharedAttributes(int32_t start, int32_t length, const SharedAttrMap& overrides, UID style) override {
        if (length <= 0) return;
        // Here the old runs go through fBefore. Listeners are told only when the call reports a
        // change.
        if (RecordOrFold<RunsUndo>(fBefore, &PutBack, start, length, [&](RunTree::Before* before) {
                return fRuns.ApplyShared(start, length, overrides, style, before);
            }))
            TellAttributes(start, length);
    }
    void ClearOverrides(int32_t start, int32_t length, const std::vector<ClassID>& classes) override {
        if (length <= 0) return;
        std::unique_ptr<RunsUndo> undo = Undo(start, length);
        const auto clear = [&](AttributeRun& r) {
            // Erasing an attribute the run does not have does nothing, and the run's style is left
            // in place, so the text falls back to what the style gives it.
            for (ClassID cls : classes) r.overrides.erase(cls);
        };
        if (fRuns.ChangeShared(start, length, clear, undo ? undo->Runs() : nullptr)) Changed(start, length, undo);
    }
    void SetRuns(const AttributeRuns& runs) override {
        const bool keep = Journaling();
        RunTree::SharedRuns before;
        // The old runs are fetched only when an inverse will be recorded, and before Assign
        // replaces them.
        if (keep) before = fRuns.Shared();
        fRuns.Assign(runs);
        Recorded(keep, [runs = std::move(before)](AttrStrand& s) {
            // The length is read when the inverse runs, so all runs present at that moment are
            // replaced, even if the old ones covered a different number of characters.
            s.fRuns.Put(0, s.fRuns.Length(), runs);
            s.TellAttributes(0, s.fRuns.Length());
        });
        TellAttributes(0, fRuns.Length());
    }
    void TextInserted(int32_t position, int32_t length, const AttributeRuns* runs) override {
        if (length <= 0) return;
        const bool keep = Journaling();
        if (runs)
            fRuns.Splice(position, 0, *runs);
        else
            fRuns.Extend(position, length);
        Recorded(keep, [position, length](AttrStrand& s) {
            s.fRuns.Cut(position, length);
            // After a cut there are no characters left at this place to have new attributes, so
            // the length told is 0.
            s.TellAttributes(position, 0);
        });
        TellAttributes(position, length);
    }
    void TextDeleted(int32_t position, int32_t length) override {
        if (length <= 0) return;
        const bool keep = Journaling();
        // Cut hands back the runs it removes, so the inverse can put back exactly these at the
        // same position without replacing anything.
        RunTree::SharedRuns removed = fRuns.Cut(position, length);
        Recorded(keep, [position, length, runs = std::move(removed)](AttrStrand& s) {
            s.fRuns.Put(position, 0, runs);
            s.TellAttributes(position, length);
        });
        TellAttributes(position, 0);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fRuns.ReadWrite(s); }
    // The runs cover the story's text exactly.
    std::string CheckRead(ReadCheck&) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        // Without a text model beside the strand there is nothing to compare with, and the check
        // passes.
        if (!model || fRuns.Length() == model->TotalLength()) return {};
        return "its runs cover " + std::to_string(fRuns.Length()) + " characters but the text holds " +
               std::to_string(model->TotalLength());
    }

private:
    // Records the runs of [start, start + length) as they were and tells of the change.
    // The inverse of a change of [start, start + length), to be filled by the
    // change, when the journal takes one now.
    std::unique_ptr<RunsUndo> Undo(int32_t start, int32_t length) const {
        // Null stands for an edit that is not recorded. The callers pass it on to the tree as a
        // null store, and Changed then calls EditMade.
        return Journaling() ? std::make_unique<RunsUndo>(&PutBack, start, length) : nullptr;
    }
    void Changed(int32_t start, int32_t length, std::unique_ptr<RunsUndo>& undo) {
        if (undo)
            RecordUndo(std::move(undo));
        else
            EditMade();
        TellAttributes(start, length);
    }
    static void PutBack(PersistentPart& part, int32_t start, int32_t length, RunTree::Before& before) {
        // The function is static because RunsUndo keeps a plain function pointer. The cast holds
        // as long as the undo is given back to the strand that made it.
        auto& s = static_cast<AttrStrand&>(part);
        s.fRuns.PutBack(start, length, before);
        s.TellAttributes(start, length);
    }
    template <class F>
    void Recorded(bool keep, F&& undo) {
        if (keep)
            RecordEdit<AttrStrand>(std::forward<F>(undo));
        else
            EditMade();
    }
    void TellAttributes(int32_t start, int32_t length) const {
        TellChange(PersistDataBase(), PersistUID(), {{}, start, 0, 0, length, false});
    }

    RunTree fRuns;
    // An edit's runs as they were, kept here (not made and dropped per edit).
    RunTree::Before fBefore;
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
    bool16 IsOverset() const override {
        // Only the main text counts. With a main span of 10 and an overset start of 8, two
        // characters do not fit and the answer is true. A story without frames is not overset,
        // however much text it holds.
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        InterfacePtr<IComposedLines> lines(this, IID_ICOMPOSEDLINES);
        return model && lines && fFrames.Count() > 0 && lines->GetOversetStart() < model->GetPrimaryStoryThreadSpan();
    }
    ITextColumn* QueryFrameContaining(int32_t index, int32_t) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model || index < 0 || index >= model->TotalLength()) return nullptr;
        const UIDRef story = GetUIDRef(this);
        StoryCompositionRef c = ComposeStory(story);
        UID frame = kInvalidUID;
        int32_t column = 0;
        if (index < model->GetPrimaryStoryThreadSpan()) {
            // Text from the overset start on is shown in no frame, so there is no column to
            // return.
            if (index >= c->oversetStart) return nullptr;
            for (const ComposedColumn& col : c->columns)
                if (index >= col.first && index < col.first + col.span) {
                    frame = col.frame;
                    column = col.column;
                    break;
                }
        } else {
            // A cell's text: the piece that shows the cell's top row.
            UID owner = kInvalidUID;
            model->GetStoryThread(index, nullptr, nullptr, &owner);
            // The owner of a main thread would be the story itself, but that case was handled
            // above. Here the owner should be an object anchored in this story. If it has no
            // anchor or is not a grid, null is returned.
            const int32_t anchor = model->GetAnchorIndex(owner);
            auto grid = anchor >= 0 ? AnchoredObjects::Grid(story, owner) : std::nullopt;
            if (!grid) return nullptr;
            int32_t top = -1;
            for (const AnchoredGrid::Cell& cell : grid->cells)
                if (index >= cell.start && index < cell.start + cell.span) top = cell.top;
            for (const ComposedPiece& p : c->pieces) {
                // Once a frame is found, later pieces are passed over, so the first piece that
                // shows the row decides.
                if (p.anchor != anchor || frame != kInvalidUID) continue;
                for (const ComposedPiece::Row& r : p.rows)
                    if (r.row == top) {
                        frame = p.frame;
                        column = p.column;
                    }
            }
        }
        InterfacePtr<ITextFrameColumn> f{
            frame != kInvalidUID ? Instantiate<ITextFrameColumn>({story.GetDataBase(), frame}) : nullptr};
        // The composition names a frame and a column number within it. The frame turns the two
        // into the UID of the column.
        const UID uid = f ? f->GetNthColumnUID(column) : kInvalidUID;
        return uid != kInvalidUID ? Instantiate<ITextColumn>({story.GetDataBase(), uid}) : nullptr;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fFrames.ReadWrite(s); }
    // Each frame is a text frame of this story, listed once.
    std::string CheckRead(ReadCheck&) const override {
        // The set tells a repeated frame from a new one. The result names the first entry that
        // fails, and an empty string means that all passed.
        std::unordered_set<UID> seen;
        for (UID frame : fFrames.UIDs()) {
            InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({PersistDataBase(), frame})};
            if (!column || column->GetStoryUID() != PersistUID())
                return "its frame " + std::to_string(frame) + " is not a frame of the story";
            if (!seen.insert(frame).second) return "it lists its frame " + std::to_string(frame) + " twice";
        }
        return {};
    }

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
        // An entry without a story becomes kInvalidUIDRef and not a reference that pairs a real
        // database with an invalid UID.
        return story != kInvalidUID ? UIDRef(PersistDataBase(), story) : kInvalidUIDRef;
    }
    void AddStory(UID story) override { JournaledInsert(&StoryList::fStories, story, -1); }
    void RemoveStory(UID story) override { JournaledRemove(&StoryList::fStories, story); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fStories.ReadWrite(s); }
    std::string CheckRead(ReadCheck& check) const override { return check.Each<ITextModel>(fStories.UIDs(), "story"); }

private:
    UIDSequence fStories;
};

// The setters call PreDirty before they write and record no inverse here, unlike the frame and
// story lists, which journal their edits one by one.
class TextStyle : public CPMPersist<ITextStyle> {
public:
    using InterfaceType = ITextStyle;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        // The comparison has to come before the assignment. NameChanged follows it, so that
        // whoever it informs can read the new name from the style.
        const bool renamed = name != fName;
        fName = name;
        if (renamed) NameChanged(PersistDataBase(), PersistUID());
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
        // Removing an attribute that is not there leaves the style untouched and does not mark it
        // as changed.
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
    if (story.GetUID() == kInvalidUID) return kInvalidUIDRef;
    // The story gets its text before it enters the list, so a story found through the list already
    // has its carriage return and its main thread.
    if (InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)}) model->InitEmpty();
    if (InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(db))}) list->AddStory(story.GetUID());
    return story;
}

void TextStories::DeleteStory(const UIDRef& story) {
    IDataBase* db = story.GetDataBase();
    if (!db || !story.ExistsInDB()) return;
    // The objects anchored in the story go with it.
    if (InterfacePtr<ITextModel> model{QueryTextModel(story)}) {
        // The UIDs are collected before any object is removed, so the loop does not depend on the
        // anchors while objects go. The model is released first, and the story still exists while
        // Removed is called with it.
        const std::vector<UID> objects = model->GetAnchoredObjects(0, model->TotalLength());
        model.reset();
        for (UID object : objects) AnchoredObjects::Removed(story, object);
    }
    // The list lets go of the story before the database deletes it, so the list does not name a
    // story that is gone.
    if (InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(db))}) list->RemoveStory(story.GetUID());
    db->DeleteUID(story.GetUID());
}

ITextModel* TextStories::QueryTextModel(const UIDRef& story) { return Instantiate<ITextModel>(story); }

TextScrap CopyTextWithRuns(const ITextModel* model, int32_t start, int32_t length) {
    TextScrap scrap;
    if (!model) return scrap;
    // Foreign compares this database with the target's to decide whether the text must be brought
    // over. A null model returns earlier and leaves the source unset.
    scrap.source = GetDataBase(model);
    scrap.text = model->GetText(start, length);
    if (InterfacePtr<IAttributeStrand> para{StrandOf(model, IID_IPARAATTRSTRAND)})
        scrap.paragraph = para->GetRuns(start, length);
    if (InterfacePtr<IAttributeStrand> chars{StrandOf(model, IID_ICHARATTRSTRAND)})
        scrap.character = chars->GetRuns(start, length);
    // The cast relies on QueryStrand returning an IRubyStrand for this pair of arguments. A story
    // without the strand leaves scrap.ruby empty, which RunsFitting later treats as no runs for
    // any text that is not empty.
    if (InterfacePtr<IRubyStrand> ruby{static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND))})
        scrap.ruby = ruby->GetRuns(start, length);
    return scrap;
}

void AppendTextWithRuns(TextScrap& scrap, const TextScrap& more) {
    // Runs are joined end to end without merging, so 3 and 4 characters with full runs give 7
    // covered by 7. If only the second part has runs, they cover 4 of 7, RunsFitting turns them
    // down, and on insertion the text takes its neighbour's attributes. The source and objects of
    // scrap stay as they were.
    scrap.text.Append(more.text);
    for (auto [to, from] : {std::pair{&scrap.paragraph, &more.paragraph}, std::pair{&scrap.character, &more.character},
                            std::pair{&scrap.ruby, &more.ruby}})
        to->insert(to->end(), from->begin(), from->end());
}
