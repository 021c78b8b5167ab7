/*
 * Answers questions about a spread by reading its hierarchy afresh on each call, so the answers
 * follow edits without any cache to update. The spread's children are its layers, and the first of
 * them holds the pages; page counts and page lookups go through that layer. Items are assigned to
 * pages by geometry, not by parentage: their bounds and those of the pages are compared in spread
 * coordinates.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILayerList.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/TreeLevels.h"

namespace {

// Computed from the spread's hierarchy; nothing of its own to store.
class Spread : public CPMUnknown<ISpread> {
public:
    using InterfaceType = ISpread;
    using CPMUnknown::CPMUnknown;

    int32_t GetNumPages() const override {
        InterfacePtr<IHierarchy> pages{Instantiate<IHierarchy>(Ref(GetPagesLayer()))};
        // A spread without layers has an invalid pages layer; when no hierarchy is found for it,
        // the count is 0.
        return pages ? pages->GetChildCount() : 0;
    }
    UID GetNthPageUID(int32_t index) const override {
        InterfacePtr<IHierarchy> pages{Instantiate<IHierarchy>(Ref(GetPagesLayer()))};
        return pages ? pages->GetChildUID(index) : kInvalidUID;
    }
    void GetItemsOnPage(int32_t pageIndex, UIDList* items, bool16 pasteboard, bool16,
                        bool16 topLevelOnly) const override {
        std::vector<PMRect> pages;
        // Measured once up front, since each item below is compared with all of the pages.
        for (int32_t p = 0; p < GetNumPages(); ++p) pages.push_back(SpreadBounds(Ref(GetNthPageUID(p))));
        if (!items || pageIndex < 0 || size_t(pageIndex) >= pages.size()) return;
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
            UIDRef layer = Ref(h->GetChildUID(i));
            InterfacePtr<ISpreadLayer> sl{Instantiate<ISpreadLayer>(layer)};
            InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
            // Pages are not items, so their layer is passed over, as is a child that lacks either
            // interface.
            if (!sl || sl->IsPagesLayer() || !lh) continue;
            for (int32_t j = 0; j < lh->GetChildCount(); ++j) {
                UIDRef item = Ref(lh->GetChildUID(j));
                // The centre of its bounds decides, so an item that straddles two pages is listed
                // for one of them only. An item off every page gives -1, which matches no valid
                // index, unless pasteboard asks for the nearest page.
                if (PageOf(SpreadBounds(item).GetCenter(), pages, pasteboard) != pageIndex) continue;
                if (topLevelOnly)
                    items->Append(item.GetUID());
                else
                    AppendSubtree(item, items);
            }
        }
    }
    UID GetSpreadLayerFor(UID documentLayer) const override {
        // The document's first layer stands for the pages.
        InterfacePtr<ILayerList> layers{Instantiate<ILayerList>(Ref(GetDataBase(this)->GetRootUID()))};
        if (documentLayer != kInvalidUID && layers && layers->GetLayerCount() > 0 &&
            layers->GetNthLayerUID(0) == documentLayer)
            return GetPagesLayer();
        // Other layers are matched by the document layer they name. An invalid UID finds nothing
        // here, because a spread layer that names no document layer is itself the pages layer and
        // is skipped.
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
            InterfacePtr<ISpreadLayer> sl{Instantiate<ISpreadLayer>(Ref(h->GetChildUID(i)))};
            if (sl && !sl->IsPagesLayer() && sl->GetDocLayerUID() == documentLayer) return h->GetChildUID(i);
        }
        return kInvalidUID;
    }
    UID GetPagesLayer() const override {
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        // The pages layer is known by its position, so it has to stay the first child.
        return h && h->GetChildCount() > 0 ? h->GetChildUID(0) : kInvalidUID;
    }

private:
    UIDRef Ref(UID uid) const { return {GetDataBase(this), uid}; }
    // The page whose bounds hold the point, the first of them on a shared
    // edge; without one, the nearest page when asked for, else -1.
    static int32_t PageOf(PMPoint p, const std::vector<PMRect>& pages, bool nearest) {
        int32_t best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < pages.size(); ++i) {
            const PMRect& r = pages[i];
            // The distance outside the page along one axis, 0 within it. With a page from 0 to
            // 100, x = 130 gives max(-130, 0, 30) = 30 and x = 40 gives max(-40, 0, -60) = 0.
            double dx = std::max({r.Left() - p.X(), 0.0, p.X() - r.Right()});
            double dy = std::max({r.Top() - p.Y(), 0.0, p.Y() - r.Bottom()});
            if (dx == 0 && dy == 0) return int32_t(i);
            // Strictly less, so of two pages equally near the earlier one is kept.
            if (std::hypot(dx, dy) < bestDistance) {
                bestDistance = std::hypot(dx, dy);
                best = int32_t(i);
            }
        }
        return nearest ? best : -1;
    }
    // The item, then everything below it, depth first. Without recursion:
    // items nest as deep as a document holds (kMostItemLevels).
    void AppendSubtree(const UIDRef& item, UIDList* items) const {
        // Each entry carries its level in the whole tree, starting from what lies above the item,
        // so the limit is the same wherever the walk begins.
        std::vector<std::pair<UID, int32_t>> stack{{item.GetUID(), LevelsAbove(item)}};
        while (!stack.empty()) {
            const auto [at, level] = stack.back();
            stack.pop_back();
            // Drops the object and with it everything below. As levels only grow, a hierarchy that
            // loops back on itself also comes to an end.
            if (level > kMostItemLevels) continue;
            items->Append(at);
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(Ref(at))};
            // Pushed from last to first so that the first child is popped next: children A and B
            // come out as A, all below A, then B.
            for (int32_t i = h ? h->GetChildCount() : 0; i-- > 0;) stack.push_back({h->GetChildUID(i), level + 1});
        }
    }
    static PMRect SpreadBounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g ? g->GetBoundingBox(InnerToSpreadMatrix(item)) : PMRect();
    }
};

HOST_IMPLEMENTATION(Spread, kSpreadImpl);

}  // namespace
