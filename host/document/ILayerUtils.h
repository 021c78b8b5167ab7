#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"

// The layer the user draws on (utilities 0x30C).
class ILayerUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYERUTILS;
    // The document's active layer: the one last made active that is still
    // in its layer list, else its first layer; kInvalidUIDRef without layers.
    virtual UIDRef GetActiveLayer(const IDocument* document) const = 0;
    // Saved with the document; a layer that is not the document's is refused (false).
    virtual bool SetActiveLayer(IDocument* document, UID layer) = 0;
};
