/*
 * Works out an object's bounding box in the space of a given matrix. An object with path geometry
 * is measured by its points; any other joins the boxes of its children, which are asked in turn
 * through their own transforms, down the tree. No result is kept, so each call walks everything
 * below the object.
 */
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ITransform.h"

namespace {

// Computed, not stored: from the paths or from the children.
class Geometry : public CPMUnknown<IGeometry> {
public:
    using InterfaceType = IGeometry;
    using CPMUnknown::CPMUnknown;

    PMRect GetBoundingBox() const override { return GetBoundingBox(PMMatrix()); }

    PMRect GetBoundingBox(const PMMatrix& m) const override {
        if (InterfacePtr<IPathGeometry> paths{static_cast<IPathGeometry*>(QueryInterface(IID_IPATHGEOMETRY))}) {
            bool any = false;
            PMRect box;
            for (const PMPath& path : paths->GetPaths())
                for (const PMPathPoint& p : path.points)
                    for (PMPoint q : {p.left, p.anchor, p.right}) {
                        // The left and right points count as well as the anchor, so the box can
                        // reach beyond the visible outline.
                        PMPoint t = m.Transform(q);
                        // The first point starts the box; including it in the default rectangle
                        // could draw in the origin.
                        if (!any)
                            box = PMRect(t, t);
                        else
                            box.Include(t);
                        any = true;
                    }
            return box;
        }
        InterfacePtr<IHierarchy> h{static_cast<IHierarchy*>(QueryInterface(IID_IHIERARCHY))};
        IDataBase* db = GetDataBase(this);
        if (!h || !db) return {};
        PMRect box;
        bool any = false;
        for (int32_t i = 0; i < h->GetChildCount(); ++i) {
            UIDRef child(db, h->GetChildUID(i));
            InterfacePtr<IGeometry> g{Instantiate<IGeometry>(child)};
            if (!g) continue;
            InterfacePtr<ITransform> t{Instantiate<ITransform>(child)};
            PMMatrix toParent = t ? t->GetInnerToParentMatrix() : PMMatrix();
            // The child's own matrix applies first, then the caller's, which takes its points
            // straight to the target space.
            PMRect r = g->GetBoundingBox(toParent.Then(m));
            // A child with an empty box counts only if it has paths; an empty group would
            // otherwise distort the union.
            if (r.IsEmpty() && !HasPaths(child)) continue;
            box = any ? box.Union(r) : r;
            any = true;
        }
        return box;
    }

private:
    static bool HasPaths(const UIDRef& item) {
        InterfacePtr<IPathGeometry> p{Instantiate<IPathGeometry>(item)};
        return p && p->GetNumPaths() > 0;
    }
};

HOST_IMPLEMENTATION(Geometry, kGeometryImpl);

}  // namespace
