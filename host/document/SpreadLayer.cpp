/*
 * Stores which document layer a spread layer belongs to. The one UID does two jobs: when invalid,
 * its default, it marks the layer that holds the spread's pages.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDocumentLayer.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/detail/ReadCheck.h"

namespace {

class SpreadLayer : public CPMPersist<ISpreadLayer> {
public:
    using InterfaceType = ISpreadLayer;
    using CPMPersist::CPMPersist;
    UID GetDocLayerUID() const override { return fLayer; }
    void SetDocLayerUID(UID layer) override {
        // Called while the old value is still in place, before the change.
        PreDirty();
        fLayer = layer;
    }
    bool IsPagesLayer() const override { return fLayer == kInvalidUID; }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fLayer); }
    // The spread's pages have a layer of their own, 0.
    std::string CheckRead(ReadCheck& check) const override {
        // No document layer is a valid state, so only a UID that is set gets checked.
        return fLayer == kInvalidUID ? std::string() : check.Each<IDocumentLayer>({fLayer}, "layer");
    }

private:
    UID fLayer = kInvalidUID;
};

HOST_IMPLEMENTATION(SpreadLayer, kSpreadLayerImpl);

}  // namespace
