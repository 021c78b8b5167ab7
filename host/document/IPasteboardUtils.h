#pragma once
#include "host/base/UIDRef.h"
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
    // The spread of the document (its view) whose bounds hold the point, with
    // a reference; null when the point lies on no spread.
    virtual IPMUnknown* QuerySpreadAtPoint(IDocument* document, const PMPoint& point) const = 0;  // 7
    // The page of the spread whose bounds hold the point, and its index in
    // the spread; kInvalidUID (index -1) when none does.
    virtual UID GetPageAtPoint(const IPMUnknown* spread, const PMPoint& point, int32_t* index) const = 0;  // 11
    // The pasteboard of the document: its pages' bounds together, with as
    // much room again beside them on either side; the empty rectangle for a
    // document without pages. The host's own: no length on the pasteboard
    // is longer than its larger side.
    virtual PMRect GetPasteboardBounds(IDocument* document) const = 0;
};
