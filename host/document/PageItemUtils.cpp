// The path utilities (spline items) and the hierarchy utilities (moving an
// item into a frame).
#include <cmath>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISwatchList.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

bool Finite(PMPoint p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); }

UID DefaultSwatch(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    InterfacePtr<ISwatchList> list{doc ? Instantiate<ISwatchList>(doc->GetDocWorkspace()) : nullptr};
    return list ? list->GetDefaultSwatchUID() : kInvalidUID;
}

class PathUtils : public CPMUnknown<IPathUtils> {
public:
    using InterfaceType = IPathUtils;
    using CPMUnknown::CPMUnknown;
    UIDRef CreateSpline(const UIDRef& parent, const K2Vector<PMPathPoint>& points, int32_t kind, bool16,
                        bool16 closed, const PMMatrix& transform) override {
        if (kind != kDrawnPath && kind != kGraphicFrame) return kInvalidUIDRef;
        if (!InterfacePtr<IHierarchy>{Instantiate<IHierarchy>(parent)}) return kInvalidUIDRef;
        PMMatrix toParent;
        if (!InnerToPasteboardMatrix(parent).Invert(toParent)) return kInvalidUIDRef;
        // The item's inner space is the pasteboard mapped by the matrix: the
        // points keep their values, the item's transform takes the rest.
        const PMMatrix innerToParent = transform.Then(toParent);
        std::vector<PMPath> paths;
        if (!points.empty()) {
            PMPath path;
            path.closed = closed;
            path.points.reserve(points.size());
            for (const PMPathPoint& p : points) {
                if (!Finite(p.anchor) || !Finite(p.left) || !Finite(p.right)) return kInvalidUIDRef;
                path.points.push_back(p);
            }
            paths.push_back(std::move(path));
        }
        const UIDRef item = CreatePageItem(parent, kSplineItemBoss, paths);
        if (InterfacePtr<ITransform> t{Instantiate<ITransform>(item)}; t && innerToParent != PMMatrix())
            t->SetInnerToParentMatrix(innerToParent);
        if (InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(item)})
            style->SetStrokeSwatch(DefaultSwatch(item.GetDataBase()));
        return item;
    }
};

class HierarchyUtils : public CPMUnknown<IHierarchyUtils> {
public:
    using InterfaceType = IHierarchyUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode CheckGroup(const UIDRef& group) const override {
        IDataBase* db = group.GetDataBase();
        if (!db || db->GetClass(group.GetUID()) != kGroupItemBoss) return kFailure;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(group)};
        return h && h->GetParentUID() != kInvalidUID ? kSuccess : kFailure;
    }
    ErrorCode MoveIntoContainer(const UIDRef& item, UID container, int32_t position) override {
        IDataBase* db = item.GetDataBase();
        const UIDRef frame(db, container);
        if (!db || !IsContainer(frame)) return kFailure;
        InterfacePtr<IHierarchy> ih{Instantiate<IHierarchy>(item)};
        InterfacePtr<IHierarchy> fh{Instantiate<IHierarchy>(frame)};
        if (!ih || !fh || fh->GetChildCount() > 0 || ih->GetParentUID() == kInvalidUID) return kFailure;
        // The frame must not lie in the item: walk up from the frame.
        for (UID at = container; at != kInvalidUID;) {
            if (at == item.GetUID()) return kFailure;
            InterfacePtr<IHierarchy> up{Instantiate<IHierarchy>({db, at})};
            at = up ? up->GetParentUID() : kInvalidUID;
        }
        PMMatrix fromFrame;
        if (!InnerToPasteboardMatrix(frame).Invert(fromFrame)) return kFailure;
        const PMMatrix innerToFrame = InnerToPasteboardMatrix(item).Then(fromFrame);
        InterfacePtr<IHierarchy> ph{Instantiate<IHierarchy>({db, ih->GetParentUID()})};
        if (!ph) return kFailure;
        ih.reset();
        ph->RemoveChild(item.GetUID());
        fh->AddChild(item.GetUID(), position);
        if (InterfacePtr<ITransform> t{Instantiate<ITransform>(item)}; t && t->GetInnerToParentMatrix() != innerToFrame)
            t->SetInnerToParentMatrix(innerToFrame);
        return kSuccess;
    }

private:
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
