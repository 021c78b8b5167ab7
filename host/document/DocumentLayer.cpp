/*
 * Keeps a document layer's name and visibility as persistent data. Both setters call PreDirty
 * before they touch a field.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDocumentLayer.h"

namespace {

class DocumentLayer : public CPMPersist<IDocumentLayer> {
public:
    using InterfaceType = IDocumentLayer;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        fName = name;
    }
    bool IsVisible() const override { return fVisible; }
    void SetVisible(bool visible) override {
        PreDirty();
        fVisible = visible;
    }
    // The name goes first, then the visibility; this order is the stored format, so swapping the
    // two would misread saved layers.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        s->XferBool(fVisible);
    }

private:
    WideString fName;
    bool fVisible = true;
};

HOST_IMPLEMENTATION(DocumentLayer, kDocumentLayerImpl);

}  // namespace
