#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMTypes.h"

// Pasteboard queries (utilities 0x2C3B).
class IPasteboardUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPASTEBOARDUTILS;
    // The spread of the document whose area holds the pasteboard point, or
    // the nearest one; with a reference; null for a document without spreads.
    virtual IPMUnknown* QuerySpreadNearestPoint(IDocument* document, const PMPoint& point) const = 0;  // 3
};
