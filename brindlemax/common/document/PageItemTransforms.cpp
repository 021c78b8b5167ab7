// Moving, rotating and resizing page items through the host's utilities.
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IPageList.h"
#include "host/document/Utils.h"

namespace {

// The transform request with the pasteboard as coordinate space and mode 2.
ErrorCode Transform(const UIDList& items, const PMPoint& reference, const PMMatrix& m, int32_t o1, int32_t o2) {
    Utils<ITransformUtils> utils;
    if (!utils) return kFailure;
    TransformCoordinateSpace space{0, PMMatrix()};
    TransformReferencePoint point{0, PMMatrix(), 0, 1, reference};
    TransformOperation operation{m, o1, o2};
    return utils->TransformItems(items, space, point, operation, 2);
}

bool HasGeometry(const UIDRef& item) {
    if (item == kInvalidUIDRef) return false;
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    return bool(g);
}

PMMatrix Rotation(double degrees) {
    PMMatrix m;
    // The angle changes sign here, so Rotation(30) calls Rotate(-30), and both rotating functions
    // below share that direction.
    m.Rotate(-degrees);
    return m;
}

}  // namespace

ErrorCode ApplyIdentityTransform() {
    IDocument* document = GetFrontDocument();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!document || !pages) return kFailure;
    UIDList list(GetDataBase(document));
    list.Append(pages->GetNthPageUID(0));
    // The identity matrix about the origin moves nothing; the first page only gives the transform
    // an item to act on.
    return Transform(list, PMPoint(0, 0), PMMatrix(), 0, 0);
}

ErrorCode MoveItemFromTo(const UIDRef& item, const PMPoint& from, const PMPoint& to) {
    return MoveItemsFromTo(UIDList(item), from, to);
}

ErrorCode MoveItemsFromTo(const UIDList& items, const PMPoint& from, const PMPoint& to) {
    // The shift is the difference between the points: from (10, 20) to (25, 15) moves by 15 and
    // -5.
    return Transform(items, to, PMMatrix::Translation(to.X() - from.X(), to.Y() - from.Y()), 0, 0);
}

ErrorCode RotateItemBy(const UIDRef& item, double degrees, const PMPoint& reference) {
    // Nothing to rotate counts as success, so a caller cannot tell a skipped item from a rotated
    // one.
    if (!HasGeometry(item)) return kSuccess;
    return Transform(UIDList(item), reference, Rotation(degrees), 0, 0);
}

ErrorCode RotateItemTo(const UIDRef& item, double degrees, const PMPoint& reference) {
    if (!HasGeometry(item)) return kSuccess;
    // The centre is read before any transform. The first step applies angle 0 about it, the second
    // the wanted angle about the caller's point; both pass 1 and 4 where RotateItemBy passes 0 and
    // 0. If the first fails, the second is not run.
    PMPoint centre = GetItemBounds(item, 0).GetCenter();
    if (Transform(UIDList(item), centre, Rotation(0), 1, 4) != kSuccess) return kFailure;
    return Transform(UIDList(item), reference, Rotation(degrees), 1, 4);
}

ErrorCode ScaleItemAbout(const UIDRef& item, double xFactor, double yFactor, const PMPoint& reference) {
    // Factors of 2 and 0.5 turn an upright item of 100 by 40 into 200 by 20.
    return Transform(UIDList(item), reference, PMMatrix::Scaling(xFactor, yFactor), 0, 0);
}

ErrorCode ResizeItem(const UIDRef& item, double width, double height, const PMPoint& reference) {
    Utils<IGeometryUtils> utils;
    if (!utils) return kFailure;
    // The sizes go straight to the host utility, with no matrix and no geometry check first.
    return utils->ResizeItems(UIDList(item), 0, 0, reference, 2, width, height);
}
