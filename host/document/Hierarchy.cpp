#include <set>
#include <unordered_set>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"
#include "host/document/detail/TreeLevels.h"

namespace {

class Hierarchy : public CPMPersist<IHierarchy> {
public:
    using InterfaceType = IHierarchy;
    using CPMPersist::CPMPersist;

    UID GetParentUID() const override { return fParent; }
    UID GetLayerUID() const override { return FirstAbove<ISpreadLayer>(); }
    UID GetSpreadUID() const override { return FirstAbove<ISpread>(); }
    int32_t GetChildCount() const override { return fChildren.Count(); }
    UID GetChildUID(int32_t i) const override { return fChildren.At(i); }
    int32_t GetChildIndex(UID child) const override { return fChildren.IndexOf(child); }
    // A child list grows with the document: its edits are journaled one by one.
    void AddChild(UID child, int32_t position) override {
        JournaledInsert(&Hierarchy::fChildren, child, position);
        if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({PersistDataBase(), child})})
            h->SetParentUID(PersistUID());
    }
    void RemoveChild(UID child) override {
        if (!JournaledRemove(&Hierarchy::fChildren, child)) return;
        if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({PersistDataBase(), child})})
            h->SetParentUID(kInvalidUID);
    }
    void RemoveChildren(const UIDList& children) override {
        const std::unordered_set<UID> gone(children.begin(), children.end());
        const bool keep = Journaling();
        auto removed = fChildren.RemoveAll(gone);
        if (removed.empty()) return;
        for (const auto& r : removed)
            if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({PersistDataBase(), r.second})})
                h->SetParentUID(kInvalidUID);
        if (keep)
            RecordEdit<Hierarchy>(
                [removed = std::move(removed)](Hierarchy& self) { self.fChildren.RestoreAll(removed); });
        else
            EditMade();
    }
    void SetParentUID(UID parent) override {
        if (parent != fParent) JournaledSet(&Hierarchy::fParent, parent);
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fParent);
        fChildren.ReadWrite(s);
    }
    // Children name their parent, and every chain of parents ends (the
    // document itself is no one's child: it has no hierarchy). A frame's
    // text content names the frame as its parent without being its child.
    std::string CheckRead(ReadCheck& check) const override {
        return CheckTreeNode<IHierarchy>(check, kHierarchyImpl.Get(), PersistUID(), fParent, *this, kMostItemLevels,
                                         false);
    }

private:
    // This object or the nearest one above it that has the interface.
    template <class T>
    UID FirstAbove() const {
        IDataBase* db = PersistDataBase();
        UID at = PersistUID();
        // A damaged file's parents may run in a circle.
        std::set<UID> seen;
        while (at != kInvalidUID && seen.insert(at).second) {
            if (InterfacePtr<T>{Instantiate<T>({db, at})}) return at;
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, at})};
            at = h ? h->GetParentUID() : kInvalidUID;
        }
        return kInvalidUID;
    }
    UID fParent = kInvalidUID;
    UIDSequence fChildren;
};

HOST_IMPLEMENTATION(Hierarchy, kHierarchyImpl);

}  // namespace
