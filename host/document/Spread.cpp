#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/TransformUtils.h"

namespace {

// Computed from the spread's hierarchy; nothing of its own to store.
class Spread : public CPMUnknown<ISpread> {
public:
    using InterfaceType = ISpread;
    using CPMUnknown::CPMUnknown;

    int32_t GetNumPages() const override {
        InterfacePtr<IHierarchy> pages{Instantiate<IHierarchy>(Ref(GetPagesLayer()))};
        return pages ? pages->GetChildCount() : 0;
    }
    UID GetNthPageUID(int32_t index) const override {
        InterfacePtr<IHierarchy> pages{Instantiate<IHierarchy>(Ref(GetPagesLayer()))};
        return pages ? pages->GetChildUID(index) : kInvalidUID;
    }
    void GetItemsOnPage(int32_t pageIndex, UIDList* items, bool16, bool16, bool16) const override {
        UID page = GetNthPageUID(pageIndex);
        if (!items || page == kInvalidUID) return;
        PMRect pageBox = SpreadBounds(Ref(page));
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
            UIDRef layer = Ref(h->GetChildUID(i));
            InterfacePtr<ISpreadLayer> sl{Instantiate<ISpreadLayer>(layer)};
            InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
            if (!sl || sl->IsPagesLayer() || !lh) continue;
            for (int32_t j = 0; j < lh->GetChildCount(); ++j) {
                UIDRef item = Ref(lh->GetChildUID(j));
                if (SpreadBounds(item).Intersects(pageBox)) items->Append(item.GetUID());
            }
        }
    }
    UID GetSpreadLayerFor(UID documentLayer) const override {
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
            InterfacePtr<ISpreadLayer> sl{Instantiate<ISpreadLayer>(Ref(h->GetChildUID(i)))};
            if (sl && !sl->IsPagesLayer() && sl->GetDocLayerUID() == documentLayer) return h->GetChildUID(i);
        }
        return kInvalidUID;
    }
    UID GetPagesLayer() const override {
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        return h && h->GetChildCount() > 0 ? h->GetChildUID(0) : kInvalidUID;
    }

private:
    UIDRef Ref(UID uid) const { return {GetDataBase(this), uid}; }
    static PMRect SpreadBounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g ? g->GetBoundingBox(InnerToSpreadMatrix(item)) : PMRect();
    }
};

HOST_IMPLEMENTATION(Spread, kSpreadImpl);

}  // namespace
