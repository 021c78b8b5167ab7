/*
 * Maps an item's inner coordinates outward by walking parent UIDs and multiplying one matrix per
 * level. The walk to the spread leaves out the spread's own matrix; the pasteboard maps find the
 * spread again and add it last.
 */
#include "host/document/TransformUtils.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpread.h"
#include "host/document/ITransform.h"

namespace {

UID ParentOf(const UIDRef& item) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    return h ? h->GetParentUID() : kInvalidUID;
}

bool IsSpread(const UIDRef& item) {
    InterfacePtr<ISpread> s{Instantiate<ISpread>(item)};
    return bool(s);
}

}  // namespace

PMMatrix InnerToParentMatrix(const UIDRef& item) {
    InterfacePtr<ITransform> t{Instantiate<ITransform>(item)};
    return t ? t->GetInnerToParentMatrix() : PMMatrix();
}

PMMatrix InnerToSpreadMatrix(const UIDRef& item) {
    PMMatrix m;
    // A cycle cannot come from the model, but bad data must not hang us.
    UIDRef at = item;
    for (int guard = 0; at.ExistsInDB() && !IsSpread(at) && guard < 10000; ++guard) {
        // For an item in a group on a spread this gives the item's matrix, then the group's; the
        // order matters, as points pass through the innermost map first. The spread ends the loop
        // before its matrix is taken.
        m = m.Then(InnerToParentMatrix(at));
        // At the top of a chain ParentOf gives kInvalidUID, which ends the walk.
        at = {at.GetDataBase(), ParentOf(at)};
    }
    return m;
}

PMMatrix InnerToPasteboardMatrix(const UIDRef& item) {
    UIDRef spread = GetSpreadOf(item);
    PMMatrix m = InnerToSpreadMatrix(item);
    // With no spread above, the result is the product up to the topmost parent.
    return spread.ExistsInDB() ? m.Then(InnerToParentMatrix(spread)) : m;
}

PMMatrix InnerToPasteboardMatrix(const IPMUnknown* item) { return InnerToPasteboardMatrix(GetUIDRef(item)); }

void TransformInnerPointToPasteboard(const IPMUnknown* item, PMPoint* point) {
    *point = InnerToPasteboardMatrix(item).Transform(*point);
}

void TransformInnerRectToPasteboard(const IPMUnknown* item, PMRect* rect) {
    *rect = InnerToPasteboardMatrix(item).Transform(*rect);
}

UIDRef GetSpreadOf(const UIDRef& item) {
    UIDRef at = item;
    for (int guard = 0; at.ExistsInDB() && guard < 10000; ++guard) {
        if (IsSpread(at)) return at;
        at = {at.GetDataBase(), ParentOf(at)};
    }
    return kInvalidUIDRef;
}
