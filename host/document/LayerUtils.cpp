// The active layer of a document, kept with it, and the layer utilities.
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentLayer.h"
#include "host/document/ILayerList.h"
#include "host/document/ILayerUtils.h"
#include "host/document/detail/ReadCheck.h"

namespace {

class IActiveLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIVELAYER;
    virtual UID Get() const = 0;
    virtual void Set(UID layer) = 0;
};

// Stores the chosen UID as given. Whether it names a usable layer is decided in LayerUtils, both
// when it is set and when it is asked for.
class ActiveLayer : public CPMPersist<IActiveLayer> {
public:
    using InterfaceType = IActiveLayer;
    using CPMPersist::CPMPersist;
    UID Get() const override { return fLayer; }
    void Set(UID layer) override {
        PreDirty();
        fLayer = layer;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fLayer); }
    std::string CheckRead(ReadCheck& check) const override {
        // kInvalidUID means that no layer was chosen, which is a valid state to read back, so it
        // isn't checked as a layer.
        return fLayer == kInvalidUID ? std::string() : check.Each<IDocumentLayer>({fLayer}, "layer");
    }

private:
    UID fLayer = kInvalidUID;
};

// Layers are few: membership may walk the list. The first layer stands for
// the pages and takes no page items, so it is never the active one.
bool HasLayer(ILayerList* layers, UID layer) {
    // With three layers, indexes 1 and 2 are tested. A null list ends the loop at once and gives
    // false.
    for (int32_t i = 1; layers && i < layers->GetLayerCount(); ++i)
        if (layers->GetNthLayerUID(i) == layer) return true;
    return false;
}

class LayerUtils : public CPMUnknown<ILayerUtils> {
public:
    using InterfaceType = ILayerUtils;
    using CPMUnknown::CPMUnknown;
    UIDRef GetActiveLayer(const IDocument* document) const override {
        IDataBase* db = document ? GetDataBase(document) : nullptr;
        InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
        // A single layer is the one for the pages, so with fewer than two there is none to return.
        if (!db || !layers || layers->GetLayerCount() < 2) return kInvalidUIDRef;
        InterfacePtr<IActiveLayer> active(document, IID_IACTIVELAYER);
        const UID chosen = active ? active->Get() : kInvalidUID;
        // A choice that is unset or no longer in the list gives way to the layer at index 1. The
        // stored choice isn't changed by this.
        return {db, chosen != kInvalidUID && HasLayer(layers, chosen) ? chosen : layers->GetNthLayerUID(1)};
    }
    // Returns false, and changes nothing, if the layer isn't in the list or is the first one.
    bool SetActiveLayer(IDocument* document, UID layer) override {
        InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
        InterfacePtr<IActiveLayer> active(document, IID_IACTIVELAYER);
        if (!active || !HasLayer(layers, layer)) return false;
        // Choosing the layer that is already active skips Set and its PreDirty, so the document
        // isn't marked as changed.
        if (active->Get() != layer) active->Set(layer);
        return true;
    }
};

HOST_IMPLEMENTATION(ActiveLayer, kActiveLayerImpl);
HOST_IMPLEMENTATION(LayerUtils, kLayerUtilsImpl);
// Puts IActiveLayer on the document's boss, which is where LayerUtils looks it up by
// IID_IACTIVELAYER.
HostClassAddIn gDocActiveLayer(kDocBoss, nullptr, {{IID_IACTIVELAYER, kActiveLayerImpl}});
HostClassAddIn gUtils(kUtilsBoss, nullptr, {{IID_ILAYERUTILS, kLayerUtilsImpl}});

}  // namespace
