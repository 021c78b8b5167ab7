// The page items: paths and graphic frames (spline items), text frames,
// groups and guides. Other kinds are added by classes of their own.
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"

namespace {

// The interfaces that spline items and text frames have in common; a change here reaches both
// classes. IPMPersist carries the UID and database that GetUIDRef reads from an object.
std::vector<InterfaceBinding> PathItem() {
    return {{IID_IPMPERSIST, kPMPersistImpl},       {IID_IHIERARCHY, kHierarchyImpl},
            {IID_ITRANSFORM, kTransformImpl},       {IID_IPATHGEOMETRY, kPathGeometryImpl},
            {IID_IGEOMETRY, kGeometryImpl},         {IID_IGRAPHICSTYLE, kGraphicStyleImpl},
            {IID_IPAGEITEMNAME, kPageItemNameImpl}, {IID_IKEYEDDATA, kKeyedDataImpl},
            {IID_ILOCKPOSITION, kLockPositionImpl}};
}

HostClassAddIn gSpline(kSplineItemBoss, "kSplineItemBoss", PathItem());
HostClassAddIn gTextFrame(kTextFrameBoss, "kTextFrameBoss", PathItem());
// This list gives a group neither path geometry nor a graphic style: it has a place, a transform
// and children, but no outline of its own to stroke.
HostClassAddIn gGroup(kGroupItemBoss, "kGroupItemBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_IHIERARCHY, kHierarchyImpl},
                       {IID_ITRANSFORM, kTransformImpl},
                       {IID_IGEOMETRY, kGeometryImpl},
                       {IID_IPAGEITEMNAME, kPageItemNameImpl},
                       {IID_IKEYEDDATA, kKeyedDataImpl},
                       {IID_ILOCKPOSITION, kLockPositionImpl}});
// A guide gets path geometry but, in this list, no graphic style, name, keyed data or position
// lock.
HostClassAddIn gGuide(kGuideItemBoss, "kGuideItemBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_IHIERARCHY, kHierarchyImpl},
                       {IID_ITRANSFORM, kTransformImpl},
                       {IID_IPATHGEOMETRY, kPathGeometryImpl},
                       {IID_IGEOMETRY, kGeometryImpl}});

}  // namespace
