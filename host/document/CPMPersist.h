#pragma once
#include <utility>

#include "host/core/CPMUnknown.h"
#include "host/document/IPMPersist.h"

// Base of a persistent implementation: enters itself on its object's
// IPMPersist and announces changes through it.
template <class Interface>
class CPMPersist : public CPMUnknown<Interface>, public PersistentPart {
public:
    explicit CPMPersist(IPMUnknown* boss) : CPMUnknown<Interface>(boss) {
        IPMUnknown* p = boss ? boss->QueryInterface(IID_IPMPERSIST) : nullptr;
        if (!p) return;
        fPersist = static_cast<IPMPersist*>(p);
        fPersist->AddPart(static_cast<const Interface*>(this), this);
        // The object owns this implementation: hold no reference to it.
        p->Release();
    }

protected:
    // Call before every change of a small part: its before-image is kept.
    void PreDirty() {
        if (fPersist) fPersist->PreDirtyPart(this);
    }
    // A part that grows with the document keeps no image: after each edit it
    // enters the edit's inverse, a callable that takes the part (as Self) and
    // puts it back as it was before the edit. Journaling() tells whether the
    // inverse is wanted now, so that it is built only then.
    bool Journaling() const { return fPersist && fPersist->WantsEdits(this); }
    template <class Self, class F>
    void RecordEdit(F&& undo) {
        if (!fPersist) return;
        fPersist->RecordEdit(this, std::make_unique<EditUndo<Self, std::decay_t<F>>>(std::forward<F>(undo)));
    }
    // The same with an inverse of the part's own making (one that can take
    // in the inverse of the next edit).
    void RecordUndo(std::unique_ptr<PartUndo> undo) {
        if (fPersist) fPersist->RecordEdit(this, std::move(undo));
    }
    // Instead of RecordUndo: the part's last inverse takes the edit in place
    // (see IPMPersist::FoldEdit); false when none did.
    bool FoldUndo(IPMPersist::Absorber absorb, void* edit) {
        return fPersist && fPersist->FoldEdit(this, absorb, edit);
    }
    // An edit of [start, start + length) that, while journaling, leaves what
    // it changed as it was in `before` (kept by the part, not made per edit;
    // emptied after): the part's last inverse takes it in (Undo::TakeIn),
    // else its own inverse is made (Undo::Made) and entered; not journaling,
    // only the change is counted. Whether the edit changed anything.
    template <class Undo, class Before, class Edit>
    bool RecordOrFold(Before& before, typename Undo::Restore restore, int32_t start, int32_t length, Edit&& edit) {
        const bool keep = Journaling();
        const bool changed = edit(keep ? &before : nullptr);
        if (changed && keep) {
            typename Undo::Edit made{restore, start, length, before};
            if (!FoldUndo(&Undo::TakeIn, &made)) RecordUndo(Undo::Made(made));
        } else if (changed) {
            EditMade();
        }
        before.clear();
        return changed;
    }
    // An edit made while Journaling() was false: only the change is counted.
    void EditMade() {
        if (fPersist) fPersist->RecordEdit(this, nullptr);
    }
    // Journaled edits of a list member (a UIDSequence) and of a field of a
    // part that keeps no images.
    template <class Self, class List>
    void JournaledInsert(List Self::*list, UID uid, int32_t at) {
        const bool keep = Journaling();
        const int32_t i = (static_cast<Self*>(this)->*list).Insert(uid, at);
        if (keep)
            RecordEdit<Self>([list, i](Self& s) { (s.*list).EraseAt(i); });
        else
            EditMade();
    }
    template <class Self, class List>
    bool JournaledRemove(List Self::*list, UID uid) {
        List& l = static_cast<Self*>(this)->*list;
        const int32_t i = l.IndexOf(uid);
        if (i < 0) return false;
        const bool keep = Journaling();
        l.EraseAt(i);
        if (keep)
            RecordEdit<Self>([list, i, uid](Self& s) { (s.*list).Insert(uid, i); });
        else
            EditMade();
        return true;
    }
    template <class Self, class T>
    void JournaledSet(T Self::*field, T value) {
        const bool keep = Journaling();
        T old = std::exchange(static_cast<Self*>(this)->*field, std::move(value));
        if (keep)
            RecordEdit<Self>([field, old = std::move(old)](Self& s) { s.*field = old; });
        else
            EditMade();
    }
    IDataBase* PersistDataBase() const { return fPersist ? fPersist->GetDataBase() : nullptr; }
    UID PersistUID() const { return fPersist ? fPersist->GetUID() : kInvalidUID; }

private:
    template <class Self, class F>
    struct EditUndo final : PartUndo {
        explicit EditUndo(F f) : fUndo(std::move(f)) {}
        void Undo(PersistentPart& part) override { fUndo(static_cast<Self&>(part)); }
        F fUndo;
    };
    IPMPersist* fPersist = nullptr;
};
