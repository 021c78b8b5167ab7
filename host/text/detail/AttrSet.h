#pragma once
// The attributes of a run (a style and local overrides) kept once for the
// whole process: equal attributes are one shared, unchangeable record, so a
// run holds a pointer, runs compare by pointer and copying a run copies no
// map. A record counts its holders and goes with the last. Like the rest of
// the host's objects, records are used from one thread.
#include <cstdint>
#include <memory>
#include <utility>

#include "host/core/BlockPool.h"
#include "host/text/TextAttributes.h"

class HOST_API AttrSet {
public:
    AttrSet(const AttrSet&) = delete;
    AttrSet& operator=(const AttrSet&) = delete;

    UID Style() const { return fStyle; }
    const TextAttrMap& Overrides() const { return fOverrides ? *fOverrides : NoOverrides(); }

    // The record of the attributes, with a reference for the caller.
    static const AttrSet* Intern(UID style, const TextAttrMap& overrides);
    // The record of the attributes with the overrides set over them (for a
    // style other than kInvalidUID: that style, the record's marks and the
    // overrides), with a reference; made only when no such record lives.
    static const AttrSet* Apply(const AttrSet* from, const TextAttrMap& overrides, UID style);
    // The same for a shared map, remembered by the map.
    static const AttrSet* ApplyShared(const AttrSet* from, const SharedAttrMap& overrides, UID style);
    // The record without its marks (TextAttributes::IsMark), with a
    // reference; null when it has none.
    static const AttrSet* Unmarked(const AttrSet* from);
    // A record of the style alone that equals no other record, the style
    // being a number given once (a ruby run's): made without the table,
    // with a reference.
    static const AttrSet* Unlisted(UID style);
    // Lets FindUnlisted find the unlisted record by its style while it lives
    // (an image of its strand names it, so that reading the image back gives
    // the runs their own records again).
    static void MakeFindable(const AttrSet* unlisted);
    // That record of the style, with a reference; a new Unlisted record when
    // none lives.
    static const AttrSet* FindUnlisted(UID style);
    // The record of no style and no overrides, with a reference.
    static const AttrSet* Plain();
    // Records alive now.
    static size_t LiveCount();
    // Records gone while a shared map's memo named them, whose room is not
    // given again yet; they are let go together at kParkedBatch.
    static size_t ParkedCount();
    static constexpr size_t kParkedBatch = 4096;

    void AddRef() const { ++fRefs; }
    void Release() const {
        if (fRefs == 1)
            Drop(this);
        else
            --fRefs;
    }
    // n references more or less at once (the runs of a whole strand that move from one set to another).
    void AddRefs(uint32_t n) const { fRefs += n; }
    void Release(uint32_t n) const {
        if (n == 0) return;
        fRefs -= n - 1;
        Release();
    }

private:
    // A ruby run has a record of its own: records come and go by the million.
    HOST_POOLED_OBJECT
    AttrSet(UID style, const TextAttrMap& overrides, bool listed = true);
    ~AttrSet() = default;
    static void Drop(const AttrSet* set);
    static const TextAttrMap& NoOverrides();
    friend struct AttrSetTable;

    // Two words: a record per ruby run numbers a million for a long story.
    UID fStyle;
    uint32_t fListed : 1;                // in the table
    mutable uint32_t fInMemo : 1 = 0;    // named by an entry of the apply memo
    mutable uint32_t fFindable : 1 = 0;  // FindUnlisted finds it
    // Last, so that a reference more or less is one addition to the word.
    mutable uint32_t fRefs : 29 = 0;
    // Kept apart, and only when there are any: most records (every ruby
    // run's) have none.
    std::unique_ptr<const TextAttrMap> fOverrides;
};

// A counted pointer to a record.
class AttrSetRef {
public:
    AttrSetRef() = default;
    // Takes over a reference the caller holds.
    static AttrSetRef Adopt(const AttrSet* set) { return AttrSetRef(set); }
    // Adds a reference of its own.
    static AttrSetRef Share(const AttrSet* set) {
        if (set) set->AddRef();
        return AttrSetRef(set);
    }
    AttrSetRef(const AttrSetRef& o) : fSet(o.fSet) {
        if (fSet) fSet->AddRef();
    }
    AttrSetRef(AttrSetRef&& o) noexcept : fSet(std::exchange(o.fSet, nullptr)) {}
    AttrSetRef& operator=(AttrSetRef o) noexcept {
        std::swap(fSet, o.fSet);
        return *this;
    }
    // Inline: undo keeps and lets go of one a character at a time.
    [[gnu::always_inline]] ~AttrSetRef() {
        if (fSet) fSet->Release();
    }
    const AttrSet* get() const { return fSet; }
    const AttrSet* operator->() const { return fSet; }
    // Gives the reference up to the caller.
    const AttrSet* release() { return std::exchange(fSet, nullptr); }
    friend bool operator==(const AttrSetRef& a, const AttrSetRef& b) { return a.fSet == b.fSet; }

private:
    explicit AttrSetRef(const AttrSet* set) : fSet(set) {}
    const AttrSet* fSet = nullptr;
};
