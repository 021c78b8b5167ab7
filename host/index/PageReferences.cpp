// Page references, where a story's page references stand, and how they find
// their page.
#include <algorithm>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IGeometry.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/index/IIndexTopics.h"
#include "host/index/IPageReference.h"
#include "host/index/detail/StoryPageReferences.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/TextEditHooks.h"

namespace {

using Place = IStoryPageReferences::Place;

// Places in order of their starts. An edit moves the places after it by
// one offset (journaled as that offset) and changes the few it touches
// (journaled as they were), so it costs what it changes.
class StoryPageReferences : public CPMPersist<IStoryPageReferences> {
public:
    using InterfaceType = IStoryPageReferences;
    using CPMPersist::CPMPersist;

    int32_t GetCount() const override { return int32_t(fPlaces.size()); }
    // An index out of range, negative included, answers a default Place.
    Place GetNth(int32_t n) const override { return n >= 0 && n < GetCount() ? fPlaces[size_t(n)] : Place{}; }
    // Leaves the range untouched when the reference has no place here; a caller that only asks
    // whether it has one may pass null.
    bool16 Find(UID reference, RangeData* range) const override {
        const int32_t i = IndexOf(reference);
        if (i < 0) return 0;
        if (range) *range = RangeData(fPlaces[size_t(i)].start, fPlaces[size_t(i)].end);
        return 1;
    }
    void Add(UID reference, const RangeData& range) override {
        const Place place{reference, range.start, range.end};
        // A new place goes after those with the same start, so equal starts keep the order in
        // which they were added: among starts 5, 10, 10, 20 a new 10 gets index 3.
        auto at = std::upper_bound(fPlaces.begin(), fPlaces.end(), place.start,
                                   [](int32_t start, const Place& p) { return start < p.start; });
        const int32_t i = int32_t(at - fPlaces.begin());
        InsertAt(i, place);
        // Erasing by index is right only once later edits have been undone. fLongest is not
        // lowered: too large a value only lengthens a search.
        Journal([i](StoryPageReferences& s) { s.fPlaces.erase(s.fPlaces.begin() + i); });
    }
    bool16 Remove(UID reference) override {
        const int32_t i = IndexOf(reference);
        if (i < 0) return 0;
        // Copied before the erase, so that the undo can put it back at the same index, also among
        // equal starts.
        const Place place = fPlaces[size_t(i)];
        fPlaces.erase(fPlaces.begin() + i);
        Journal([i, place](StoryPageReferences& s) { s.InsertAt(i, place); });
        return 1;
    }
    void TextReplaced(int32_t start, int32_t removed, int32_t inserted) override {
        // The deletion goes first, so the insertion works on positions in the shortened text.
        // Replacing 3 characters at 10 with 5 takes a start of 20 to 17 and then to 22; a start of
        // 11, inside the replaced text, goes to 10 and then to 15, behind the new text. Each half
        // journals its own undo.
        if (removed > 0) Deleted(start, removed);
        if (inserted > 0) Inserted(start, inserted);
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = GetCount();
        XferCount(s, n, 3);
        // Sized beforehand, so that one loop serves both reading and writing.
        if (s->IsReading()) fPlaces.assign(size_t(n), Place{});
        for (Place& p : fPlaces) {
            s->XferUID(p.reference);
            s->XferInt32(p.start);
            s->XferInt32(p.end);
        }
        if (!s->IsReading()) return;
        // Not part of the stream, so it is worked out again from the places read.
        fLongest = 0;
        for (size_t i = 0; i < fPlaces.size(); ++i) {
            const Place& p = fPlaces[i];
            fLongest = std::max(fLongest, p.end - p.start);
            // The searches rely on rising starts and on ends not before their starts, so data that
            // breaks either is refused. Equal starts are allowed.
            if (p.start < 0 || p.end < p.start || (i > 0 && p.start < fPlaces[i - 1].start)) return RefuseStream(s);
        }
    }

private:
    // A linear search, as the order by start says nothing about UIDs; -1 when there is none.
    int32_t IndexOf(UID reference) const {
        auto it =
            std::find_if(fPlaces.begin(), fPlaces.end(), [&](const Place& p) { return p.reference == reference; });
        return it == fPlaces.end() ? -1 : int32_t(it - fPlaces.begin());
    }
    // Used by Add and by the undo of Remove, so it journals nothing itself. The caller must pass
    // an index that keeps the order.
    void InsertAt(int32_t i, const Place& place) {
        fPlaces.insert(fPlaces.begin() + i, place);
        fLongest = std::max(fLongest, place.end - place.start);
    }
    // Called after the edit, with the change that reverses it; when not journaling, that change is
    // dropped.
    template <class F>
    void Journal(F&& undo) {
        if (Journaling())
            RecordEdit<StoryPageReferences>(std::forward<F>(undo));
        else
            EditMade();
    }
    // The first place that starts at or after the index.
    int32_t FirstFrom(int32_t index) const {
        return int32_t(std::lower_bound(fPlaces.begin(), fPlaces.end(), index,
                                        [](const Place& p, int32_t at) { return p.start < at; }) -
                       fPlaces.begin());
    }
    // Places before `before` that may reach past the index (none that starts
    // fLongest or more before it can), last first.
    template <class F>
    void ForEachReaching(int32_t before, int32_t index, F&& f) {
        // With fLongest 4 and index 10, a start of 7 may reach 11 and is visited. A start of 6
        // ends at 10 at the latest, as does any place before it, so the loop can stop there.
        for (int32_t i = before - 1; i >= 0 && index - fPlaces[size_t(i)].start < fLongest; --i)
            f(i, fPlaces[size_t(i)]);
    }
    // Text put in at a place's start pushes the place along, inside it stretches it, and at its
    // end leaves it alone. Inserting 3 at 10 turns 10-12 into 13-15 and 8-12 into 8-15, while 6-10
    // stays; an empty place at 10 moves to 13. The order holds, as the starts from 10 on all move
    // by the same amount.
    void Inserted(int32_t at, int32_t n) {
        const int32_t first = FirstFrom(at);
        std::vector<int32_t> grown;
        ForEachReaching(first, at, [&](int32_t i, Place& p) {
            if (p.end <= at) return;
            p.end += n;
            fLongest = std::max(fLongest, p.end - p.start);
            grown.push_back(i);
        });
        for (size_t i = size_t(first); i < fPlaces.size(); ++i) {
            fPlaces[i].start += n;
            fPlaces[i].end += n;
        }
        if (grown.empty() && size_t(first) == fPlaces.size()) return;
        // The edit reorders nothing, so the indexes still fit at undo. The grown places lie before
        // first, so no end is reduced twice.
        Journal([first, n, grown = std::move(grown)](StoryPageReferences& s) {
            for (size_t i = size_t(first); i < s.fPlaces.size(); ++i) {
                s.fPlaces[i].start -= n;
                s.fPlaces[i].end -= n;
            }
            for (int32_t i : grown) s.fPlaces[size_t(i)].end -= n;
        });
    }
    // A place wholly inside the deleted text shrinks to an empty one and stays in the list.
    // Deleting 5 at 10 turns 8-12 into 8-10, 11-13 into 10-10, 12-18 into 10-13 and 15-17 into
    // 10-12.
    void Deleted(int32_t at, int32_t n) {
        const int32_t end = at + n;
        const int32_t first = FirstFrom(end);
        // Never swaps two positions, so the sort order and start <= end survive the mapping.
        auto map = [&](int32_t x) { return x < at ? x : x >= end ? x - n : at; };
        std::vector<std::pair<int32_t, Place>> changed;
        for (int32_t i = first - 1; i >= 0; --i) {
            Place& p = fPlaces[size_t(i)];
            // The length cutoff holds only for places that start before the deletion; one that
            // starts inside it must be looked at whatever its length.
            if (p.start < at && at - p.start >= fLongest) break;
            const Place was = p;
            p.start = map(p.start);
            p.end = map(p.end);
            // Different positions can land on the same one, so no offset brings them back; the old
            // place is saved whole.
            if (p.start != was.start || p.end != was.end) changed.emplace_back(i, was);
        }
        for (size_t i = size_t(first); i < fPlaces.size(); ++i) {
            fPlaces[i].start -= n;
            fPlaces[i].end -= n;
        }
        if (changed.empty() && size_t(first) == fPlaces.size()) return;
        Journal([first, n, changed = std::move(changed)](StoryPageReferences& s) {
            for (size_t i = size_t(first); i < s.fPlaces.size(); ++i) {
                s.fPlaces[i].start += n;
                s.fPlaces[i].end += n;
            }
            for (const auto& [i, was] : changed) s.fPlaces[size_t(i)] = was;
        });
    }

    std::vector<Place> fPlaces;
    int32_t fLongest = 0;  // no place is longer (it may be shorter after edits)
};

// The page whose box overlaps the item's most; kInvalidUID when none does.
UID PageOfItem(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(item)};
    InterfacePtr<ISpread> spread{Instantiate<ISpread>(GetSpreadOf(item))};
    if (!geometry || !spread) return kInvalidUID;
    // Item and page are both measured on the pasteboard, as their inner coordinates cannot be
    // compared directly.
    const PMRect box = geometry->GetBoundingBox(InnerToPasteboardMatrix(item));
    UID best = kInvalidUID;
    double bestArea = 0;
    for (int32_t i = 0; i < spread->GetNumPages(); ++i) {
        const UIDRef page(item.GetDataBase(), spread->GetNthPageUID(i));
        InterfacePtr<IGeometry> pageGeometry{Instantiate<IGeometry>(page)};
        if (!pageGeometry) continue;
        const PMRect p = pageGeometry->GetBoundingBox(InnerToPasteboardMatrix(page));
        const double w = std::min(box.Right(), p.Right()) - std::max(box.Left(), p.Left());
        const double h = std::min(box.Bottom(), p.Bottom()) - std::max(box.Top(), p.Top());
        // Each side is tested by itself, since two negative ones would multiply to a positive
        // area. Zero counts, so an item without width, or one that just touches a page, still
        // finds it; on equal areas the earlier page stays. An item 10 high from 90 to 130, over
        // pages 0 to 100 and 100 to 200 that cover its height, gives 100 and 300, so the second
        // page wins.
        if (w >= 0 && h >= 0 && (best == kInvalidUID || w * h > bestArea)) {
            best = page.GetUID();
            bestArea = w * h;
        }
    }
    return best;
}

// Knows its topic and story but not its position, for which it asks the story each time; a stored
// copy would go stale with the next edit.
class PageReference : public CPMPersist<IPageReference> {
public:
    using InterfaceType = IPageReference;
    using CPMPersist::CPMPersist;
    UID GetTopic() const override { return fTopic; }
    UIDRef GetStory() const override { return {PersistDataBase(), fStory}; }
    RangeData GetRange() const override {
        InterfacePtr<IStoryPageReferences> places{Instantiate<IStoryPageReferences>(GetStory())};
        RangeData range(-1, -1);
        if (!places || !places->Find(PersistUID(), &range)) return RangeData(-1, -1);
        return range;
    }
    UID GetPage() const override {
        const RangeData range = GetRange();
        InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(GetStory())};
        if (range.start < 0 || !frames) return kInvalidUID;
        for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
            InterfacePtr<ITextFrameColumn> frame{
                Instantiate<ITextFrameColumn>({PersistDataBase(), frames->GetNthFrameUID(i)})};
            // A frame's text is half-open: with frames covering 0 to 50 and 50 to 80, a start of
            // 50 belongs to the second.
            if (!frame || range.start < frame->TextStart() || range.start >= frame->TextStart() + frame->TextSpan())
                continue;
            // The first frame that shows the start settles the answer, even when it lies on no
            // page. Later frames that the range runs into do not count.
            return PageOfItem({PersistDataBase(), frame->GetPageItemUID()});
        }
        return kInvalidUID;
    }
    void Init(UID topic, UID story) override {
        PreDirty();
        fTopic = topic;
        fStory = story;
    }
    // The range is missing here on purpose of the split: the story writes it with its places.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fTopic);
        s->XferUID(fStory);
    }

private:
    UID fTopic = kInvalidUID, fStory = kInvalidUID;
};

HOST_IMPLEMENTATION(StoryPageReferences, kStoryPageReferencesImpl);
HOST_IMPLEMENTATION(PageReference, kPageReferenceImpl);
HostClassAddIn gStoryPlaces(kTextStoryBoss, nullptr, {{IID_ISTORYPAGEREFERENCES, kStoryPageReferencesImpl}});
// The settings use the same implementation as on a topic, so a new reference can take over the
// topic's values.
HostClassAddIn gPageReference(kPageReferenceBoss, "kPageReferenceBoss",
                              {{IID_IPMPERSIST, kPMPersistImpl},
                               {IID_IPAGEREFERENCE, kPageReferenceImpl},
                               {IID_IPAGEREFSETTINGS, kPageRefSettingsImpl}});

// Passes text edits on to the story's places; a story without any is left before work is done or
// an undo recorded.
TextEditHookRecord gFollow([](const UIDRef& story, int32_t start, int32_t removed, int32_t inserted) {
    InterfacePtr<IStoryPageReferences> places{Instantiate<IStoryPageReferences>(story)};
    if (places && places->GetCount() > 0) places->TextReplaced(start, removed, inserted);
});

}  // namespace

int32_t PageReferences::PageNumber(const UIDRef& page) {
    IDataBase* db = page.GetDataBase();
    InterfacePtr<IPageList> pages{db ? Instantiate<IPageList>({db, db->GetRootUID()}) : nullptr};
    const int32_t index = pages && page.GetUID() != kInvalidUID ? pages->GetPageIndex(page.GetUID()) : -1;
    // With no database or no page the index is -1, which gives 0; index 4 gives page 5.
    return index + 1;
}
