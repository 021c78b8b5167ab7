/*
 * Keeps an ordered list of layer UIDs and saves it with its object. The work is handed to a
 * UIDSequence; what is added here is the PreDirty call before an insertion and the check of the
 * UIDs after reading.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDocumentLayer.h"
#include "host/document/ILayerList.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"

namespace {

class LayerList : public CPMPersist<ILayerList> {
public:
    using InterfaceType = ILayerList;
    using CPMPersist::CPMPersist;
    int32_t GetLayerCount() const override { return fList.Count(); }
    UID GetNthLayerUID(int32_t i) const override { return fList.At(i); }
    void InsertLayer(UID u, int32_t at) override {
        PreDirty();
        fList.Insert(u, at);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fList.ReadWrite(s); }
    // The listed UIDs are meant to be objects that offer IDocumentLayer.
    std::string CheckRead(ReadCheck& check) const override { return check.Each<IDocumentLayer>(fList.UIDs(), "layer"); }

private:
    UIDSequence fList;
};

HOST_IMPLEMENTATION(LayerList, kLayerListImpl);

}  // namespace
