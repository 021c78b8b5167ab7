#pragma once
#include "host/base/HostAPI.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"

// Coordinate maps of database objects, composed up the hierarchy. Spreads
// and layers sit on the pasteboard; an object without a transform maps by
// the identity.
HOST_API PMMatrix InnerToParentMatrix(const UIDRef& item);
// Up to the spread that holds the item.
HOST_API PMMatrix InnerToSpreadMatrix(const UIDRef& item);
HOST_API PMMatrix InnerToPasteboardMatrix(const UIDRef& item);
HOST_API PMMatrix InnerToPasteboardMatrix(const IPMUnknown* item);
HOST_API void TransformInnerPointToPasteboard(const IPMUnknown* item, PMPoint* point);
HOST_API void TransformInnerRectToPasteboard(const IPMUnknown* item, PMRect* rect);
// The spread above the item (the item itself for a spread); kInvalidUIDRef when none.
HOST_API UIDRef GetSpreadOf(const UIDRef& item);
