#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMRect.h"

// The front document and its view (utilities 0x1D03E).
class IFrontDocumentUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRONTDOCUMENTUTILS;
    // No reference is added; null without documents.
    virtual IDocument* GetFrontDocument() const = 0;     // 3
    // The pasteboard area the front view shows; false when there is no front view.
    virtual bool GetFrontViewArea(PMRect* area) const = 0;  // 4
};
