#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/UIDRef.h"
#include "host/geometry/PMMatrix.h"

// Coordinate maps of database objects, composed up the hierarchy. Spreads
// and layers sit on the pasteboard; an object without a transform maps by
// the identity.
PMMatrix InnerToParentMatrix(const UIDRef& item);
// Up to the spread that holds the item.
PMMatrix InnerToSpreadMatrix(const UIDRef& item);
PMMatrix InnerToPasteboardMatrix(const UIDRef& item);
PMMatrix InnerToPasteboardMatrix(const IPMUnknown* item);
void TransformInnerPointToPasteboard(const IPMUnknown* item, PMPoint* point);
void TransformInnerRectToPasteboard(const IPMUnknown* item, PMRect* rect);
// The spread above the item (the item itself for a spread); kInvalidUIDRef when none.
UIDRef GetSpreadOf(const UIDRef& item);
