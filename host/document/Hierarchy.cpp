#include <algorithm>
#include <set>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpreadLayer.h"

namespace {

class Hierarchy : public CPMPersist<IHierarchy> {
public:
    using InterfaceType = IHierarchy;
    using CPMPersist::CPMPersist;

    UID GetParentUID() const override { return fParent; }
    UID GetLayerUID() const override {
        IDataBase* db = PersistDataBase();
        UID at = PersistUID();
        // A damaged file's parents may run in a circle.
        std::set<UID> seen;
        while (at != kInvalidUID && seen.insert(at).second) {
            if (InterfacePtr<ISpreadLayer>{Instantiate<ISpreadLayer>({db, at})}) return at;
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, at})};
            at = h ? h->GetParentUID() : kInvalidUID;
        }
        return kInvalidUID;
    }
    int32_t GetChildCount() const override { return int32_t(fChildren.size()); }
    UID GetChildUID(int32_t i) const override {
        return i >= 0 && size_t(i) < fChildren.size() ? fChildren[size_t(i)] : kInvalidUID;
    }
    int32_t GetChildIndex(UID child) const override {
        auto it = std::find(fChildren.begin(), fChildren.end(), child);
        return it == fChildren.end() ? -1 : int32_t(it - fChildren.begin());
    }
    void AddChild(UID child, int32_t position) override {
        PreDirty();
        if (position < 0 || size_t(position) > fChildren.size()) position = int32_t(fChildren.size());
        fChildren.insert(fChildren.begin() + position, child);
        if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({PersistDataBase(), child})}) h->SetParentUID(PersistUID());
    }
    void RemoveChild(UID child) override {
        int32_t i = GetChildIndex(child);
        if (i < 0) return;
        PreDirty();
        fChildren.erase(fChildren.begin() + i);
        if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({PersistDataBase(), child})}) h->SetParentUID(kInvalidUID);
    }
    void SetParentUID(UID parent) override {
        if (parent == fParent) return;
        PreDirty();
        fParent = parent;
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fParent);
        int32_t n = int32_t(fChildren.size());
        XferCount(s, n);
        if (s->IsReading()) fChildren.assign(size_t(n), kInvalidUID);
        for (UID& c : fChildren) s->XferUID(c);
    }

private:
    UID fParent = kInvalidUID;
    std::vector<UID> fChildren;
};

HOST_IMPLEMENTATION(Hierarchy, kHierarchyImpl);

}  // namespace
