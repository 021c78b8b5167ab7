#pragma once
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMRect.h"

// The front document and its view (utilities 0x1D03E).
class IFrontDocumentUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRONTDOCUMENTUTILS;
    // No reference is added; null without documents.
    virtual IDocument* GetFrontDocument() const = 0;  // 3
    // The document of the front layout view, which is the front document:
    // every document has one view. No reference is added; null without documents.
    virtual IDocument* GetFrontLayoutDocument() const = 0;  // 4
    // The pasteboard area the front view shows; false when there is no front view.
    virtual bool GetFrontViewArea(PMRect* area) const = 0;
    // The pages chosen in a pages panel (nil: the application's) of a view
    // (nil: the front view); with frontOnly, only pages of the front
    // document. Every page panel shows the front document here, so the
    // answer is the front document's chosen pages (IDocumentList), an empty
    // list without a front document.
    virtual UIDList GetPagesPanelSelection(IPMUnknown* panel, IPMUnknown* view, bool16 frontOnly) const = 0;
    // 21: the document's views are drawn again (counted as the layout
    // utilities' invalidations, ILayoutUIUtils); nothing for null.
    virtual void InvalidateViews(const IDocument* document) const = 0;
    // 9: the front layout view, with a reference; null without documents.
    // Every document has one view, so it is the front document itself.
    virtual IPMUnknown* QueryFrontLayout() const = 0;
    // 10: the active layer of the document the layout view shows;
    // kInvalidUIDRef for null.
    virtual UIDRef GetActiveDocLayer(const IPMUnknown* layout) const = 0;
};
