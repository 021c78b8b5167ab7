#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/ISpreadLayer.h"

namespace {

class SpreadLayer : public CPMPersist<ISpreadLayer> {
public:
    using InterfaceType = ISpreadLayer;
    using CPMPersist::CPMPersist;
    UID GetDocLayerUID() const override { return fLayer; }
    void SetDocLayerUID(UID layer) override {
        PreDirty();
        fLayer = layer;
    }
    bool IsPagesLayer() const override { return fLayer == kInvalidUID; }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fLayer); }

private:
    UID fLayer = kInvalidUID;
};

HOST_IMPLEMENTATION(SpreadLayer, kSpreadLayerImpl);

}  // namespace
