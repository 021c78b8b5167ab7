// The path utilities (spline items) and the hierarchy utilities (moving an
// item into a frame).
#include <cmath>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISwatchList.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/ResponderSignals.h"
#include "host/document/detail/TreeLevels.h"

namespace {

// NaN or infinity in either coordinate makes the point unusable; Create refuses such points.
bool Finite(PMPoint p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); }

// Goes from the database to its document, then to the workspace's swatch list. If the document or
// the list is missing the result is kInvalidUID, which Create passes on as the stroke swatch.
UID DefaultSwatch(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    InterfacePtr<ISwatchList> list{doc ? Instantiate<ISwatchList>(doc->GetDocWorkspace()) : nullptr};
    return list ? list->GetDefaultSwatchUID() : kInvalidUID;
}

class PathUtils : public CPMUnknown<IPathUtils> {
public:
    using InterfaceType = IPathUtils;
    using CPMUnknown::CPMUnknown;
    // The bounds are in the item's inner space; the matrix then places them on the pasteboard. The
    // unnamed flag has no effect.
    UIDRef CreateRectangle(const UIDRef& parent, const PMRect& bounds, int32_t kind, bool16,
                           const PMMatrix& transform) override {
        return Create(parent, {RectanglePath(bounds)}, kind, transform);
    }
    UIDRef CreateOval(const UIDRef& parent, const PMRect& bounds, int32_t kind, bool16,
                      const PMMatrix& transform) override {
        return Create(parent, {OvalPath(bounds)}, kind, transform);
    }
    UIDRef CreateSpline(const UIDRef& parent, const K2Vector<PMPathPoint>& points, int32_t kind, bool16, bool16 closed,
                        const PMMatrix& transform) override {
        std::vector<PMPath> paths;
        // No point: an item without paths, which its geometry then takes.
        if (!points.empty()) paths.push_back({std::vector<PMPathPoint>(points.begin(), points.end()), bool(closed)});
        return Create(parent, std::move(paths), kind, transform);
    }
    // True only for a single open path of two different points whose handles all sit on their
    // anchors. A path from (0, 0) to (10, 0) with a handle at (3, 0) looks straight but is not
    // counted as a line.
    bool16 IsLine(const UIDRef& item) const override {
        InterfacePtr<IPathGeometry> g{Instantiate<IPathGeometry>(item)};
        if (!g || g->GetNumPaths() != 1 || g->IsPathClosed(0) || g->GetNumPathPoints(0) != 2) return false;
        const PMPathPoint a = g->GetPathPoint(0, 0), b = g->GetPathPoint(0, 1);
        return a.anchor != b.anchor && a.left == a.anchor && a.right == a.anchor && b.left == b.anchor &&
               b.right == b.anchor;
    }

private:
    // The item's inner space is the pasteboard mapped by the matrix: the
    // points keep their values, the item's transform takes the rest.
    static UIDRef Create(const UIDRef& parent, std::vector<PMPath> paths, int32_t kind, const PMMatrix& transform) {
        // The kind is only checked, not stored: both kinds give an item of the same class.
        if (kind != kDrawnPath && kind != kGraphicFrame) return kInvalidUIDRef;
        if (!InterfacePtr<IHierarchy>{Instantiate<IHierarchy>(parent)}) return kInvalidUIDRef;
        PMMatrix toParent;
        // A parent whose matrix cannot be inverted, for instance one scaled to zero width, has no
        // way back from the pasteboard, so nothing can be placed in it.
        if (!InnerToPasteboardMatrix(parent).Invert(toParent)) return kInvalidUIDRef;
        // Leads from inner space to the pasteboard and from there into the parent. If the
        // transform shifts by (100, 0) and the parent lies at (30, 0), the item is shifted by (70,
        // 0) within its parent.
        const PMMatrix innerToParent = transform.Then(toParent);
        // Every point is checked before the item is made, so a refusal leaves the document as it
        // was.
        for (const PMPath& path : paths)
            for (const PMPathPoint& p : path.points)
                if (!Finite(p.anchor) || !Finite(p.left) || !Finite(p.right)) return kInvalidUIDRef;
        const UIDRef item = CreatePageItem(parent, kSplineItemBoss, paths);
        // An identity matrix is not set, which leaves the transform as CreatePageItem made it.
        if (InterfacePtr<ITransform> t{Instantiate<ITransform>(item)}; t && innerToParent != PMMatrix())
            t->SetInnerToParentMatrix(innerToParent);
        if (InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(item)})
            style->SetStrokeSwatch(DefaultSwatch(item.GetDataBase()));
        // Responders hear of the item as of one a command makes: what they
        // add would otherwise come only when the document opens again.
        if (item.ExistsInDB()) {
            // The signal takes a pointer and a count; this single pair serves as a list of one and
            // needs to live only until the call returns.
            const std::pair<DataBase*, UID> made{static_cast<DataBase*>(item.GetDataBase()), item.GetUID()};
            SignalPageItems({&made, 1});
        }
        return item;
    }
};

// Moves keep an item where it is seen on the pasteboard. The new matrix is worked out while the
// old parent links still stand, and it is set after the item has been relinked.
class HierarchyUtils : public CPMUnknown<IHierarchyUtils> {
public:
    using InterfaceType = IHierarchyUtils;
    using CPMUnknown::CPMUnknown;
    // Takes only an item that has no parent. One that has a parent must first go through
    // RemoveFromParent, or be moved by MoveIntoContainer.
    ErrorCode AddToParent(const UIDRef& item, const UIDRef& parent) override {
        InterfacePtr<IHierarchy> ih{IsPageItem(item) ? Instantiate<IHierarchy>(item) : nullptr};
        // A UID means something only within its own database, so a parent from another one counts
        // as missing and the call fails.
        InterfacePtr<IHierarchy> ph{parent.GetDataBase() == item.GetDataBase() ? Instantiate<IHierarchy>(parent)
                                                                               : nullptr};
        PMMatrix fromParent;
        if (!ih || !ph || ih->GetParentUID() != kInvalidUID || !InnerToPasteboardMatrix(parent).Invert(fromParent))
            return kFailure;
        // The parent must not lie in the item.
        for (UID at = parent.GetUID(); at != kInvalidUID;) {
            // The walk starts at the parent itself, so putting an item into itself is refused too.
            // A circle in the hierarchy would keep upward walks like this one from ending.
            if (at == item.GetUID()) return kFailure;
            InterfacePtr<IHierarchy> up{Instantiate<IHierarchy>({item.GetDataBase(), at})};
            at = up ? up->GetParentUID() : kInvalidUID;
        }
        // Asked before the first change, so that a refusal leaves both item and parent as they
        // were.
        if (!FitUnder(parent, UIDList(item))) return kFailure;
        const PMMatrix innerToParent = InnerToPasteboardMatrix(item).Then(fromParent);
        ih.reset();
        ph->AddChild(item.GetUID());
        SetInnerToParent(item, innerToParent);
        return kSuccess;
    }
    ErrorCode RemoveFromParent(const UIDRef& item) override {
        InterfacePtr<IHierarchy> ih{IsPageItem(item) ? Instantiate<IHierarchy>(item) : nullptr};
        InterfacePtr<IHierarchy> ph{ih ? Instantiate<IHierarchy>({item.GetDataBase(), ih->GetParentUID()}) : nullptr};
        if (!ph) return kFailure;
        // Must be read before RemoveChild cuts the link, since it depends on the parents'
        // transforms. Without a parent, the item's own matrix has to lead straight to the
        // pasteboard.
        const PMMatrix onPasteboard = InnerToPasteboardMatrix(item);
        ih.reset();
        ph->RemoveChild(item.GetUID());
        SetInnerToParent(item, onPasteboard);
        return kSuccess;
    }
    // Changes only the order among siblings. The parent stays the same, so the item's matrix needs
    // no change.
    ErrorCode SetIndexInParent(const UIDRef& item, int32_t index) override {
        InterfacePtr<IHierarchy> ih{IsPageItem(item) ? Instantiate<IHierarchy>(item) : nullptr};
        InterfacePtr<IHierarchy> ph{ih ? Instantiate<IHierarchy>({item.GetDataBase(), ih->GetParentUID()}) : nullptr};
        // The index is the place the item has afterwards, so the count itself is out of range.
        // With children A, B, C, moving A to 2 first leaves B, C and then inserts at the end: B,
        // C, A.
        if (!ph || index < 0 || index >= ph->GetChildCount()) return kFailure;
        // An item already in place is left alone, so the hierarchy is not edited for nothing.
        if (ph->GetChildIndex(item.GetUID()) == index) return kSuccess;
        ph->RemoveChild(item.GetUID());
        ph->AddChild(item.GetUID(), index);
        return kSuccess;
    }
    // Succeeds only for an object of the group class that also hangs under a parent.
    ErrorCode CheckGroup(const UIDRef& group) const override {
        IDataBase* db = group.GetDataBase();
        if (!db || db->GetClass(group.GetUID()) != kGroupItemBoss) return kFailure;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(group)};
        return h && h->GetParentUID() != kInvalidUID ? kSuccess : kFailure;
    }
    // Moves an item from its present parent into an empty frame of the spline class. Each check
    // that can fail comes before RemoveChild, so a failure never leaves the item without a parent.
    ErrorCode MoveIntoContainer(const UIDRef& item, UID container, int32_t position) override {
        IDataBase* db = item.GetDataBase();
        const UIDRef frame(db, container);
        if (!db || !IsContainer(frame)) return kFailure;
        InterfacePtr<IHierarchy> ih{Instantiate<IHierarchy>(item)};
        InterfacePtr<IHierarchy> fh{Instantiate<IHierarchy>(frame)};
        // A frame that already has a child is refused, so this call does not add a second one. An
        // item without a parent is refused as well.
        if (!ih || !fh || fh->GetChildCount() > 0 || ih->GetParentUID() == kInvalidUID) return kFailure;
        // The frame must not lie in the item: walk up from the frame.
        for (UID at = container; at != kInvalidUID;) {
            if (at == item.GetUID()) return kFailure;
            InterfacePtr<IHierarchy> up{Instantiate<IHierarchy>({db, at})};
            at = up ? up->GetParentUID() : kInvalidUID;
        }
        if (!FitUnder(frame, UIDList(item))) return kFailure;
        PMMatrix fromFrame;
        if (!InnerToPasteboardMatrix(frame).Invert(fromFrame)) return kFailure;
        // Taken while the item still hangs under its old parent; after RemoveChild that parent's
        // transform would no longer count.
        const PMMatrix innerToFrame = InnerToPasteboardMatrix(item).Then(fromFrame);
        InterfacePtr<IHierarchy> ph{Instantiate<IHierarchy>({db, ih->GetParentUID()})};
        if (!ph) return kFailure;
        ih.reset();
        // The old link goes before the new one is made, so the item is not listed under two
        // parents at once.
        ph->RemoveChild(item.GetUID());
        fh->AddChild(item.GetUID(), position);
        SetInnerToParent(item, innerToFrame);
        return kSuccess;
    }

private:
    // Geometry alone does not make a page item: objects that carry a spread or spread layer
    // interface are ruled out, so they cannot be moved about like items.
    static bool IsPageItem(const UIDRef& item) {
        IDataBase* db = item.GetDataBase();
        return db && item.GetUID() != kInvalidUID && InterfacePtr<IGeometry>{Instantiate<IGeometry>(item)} &&
               !InterfacePtr<IPMUnknown>{Instantiate<IPMUnknown>(item, IID_ISPREADLAYER)} &&
               !InterfacePtr<IPMUnknown>{Instantiate<IPMUnknown>(item, IID_ISPREAD)};
    }
    // Sets the matrix only when it differs, which spares the item a needless edit.
    static void SetInnerToParent(const UIDRef& item, const PMMatrix& m) {
        if (InterfacePtr<ITransform> t{Instantiate<ITransform>(item)}; t && t->GetInnerToParentMatrix() != m)
            t->SetInnerToParentMatrix(m);
    }
    // Text frames and groups do not count as containers here. The database must not be null;
    // MoveIntoContainer tests that first.
    static bool IsContainer(const UIDRef& frame) {
        const ClassID cls = frame.GetDataBase()->GetClass(frame.GetUID());
        return cls == kSplineItemBoss;
    }
};

HOST_IMPLEMENTATION(PathUtils, kPathUtilsImpl);
HOST_IMPLEMENTATION(HierarchyUtils, kHierarchyUtilsImpl);
HostClassAddIn gUtils(kUtilsBoss, nullptr,
                      {{IID_IPATHUTILS, kPathUtilsImpl}, {IID_IHIERARCHYUTILS, kHierarchyUtilsImpl}});

}  // namespace
