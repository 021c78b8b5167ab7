// The swatch's rendering object and ink list: views on its persistent swatch
// data (ISwatchData, also the colour data the drawing utilities read), so
// they keep no state and store nothing of their own.
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IInkList.h"
#include "host/document/IPMPersist.h"
#include "host/document/IRenderingObject.h"
#include "host/document/ISwatchData.h"

namespace {

class SwatchRenderingObject : public CPMUnknown<IRenderingObject> {
public:
    using InterfaceType = IRenderingObject;
    using CPMUnknown::CPMUnknown;
    WideString GetName() const override {
        InterfacePtr<ISwatchData> data(this, IID_ISWATCHDATA);
        return data ? data->GetName() : WideString();
    }
    UID GetRenderingUID() const override {
        InterfacePtr<IPMPersist> persist(this, IID_IPMPERSIST);
        return persist ? persist->GetUID() : kInvalidUID;
    }
};

class SwatchInkList : public CPMUnknown<IInkList> {
public:
    using InterfaceType = IInkList;
    using CPMUnknown::CPMUnknown;
    UIDList GetInkUIDs() const override {
        InterfacePtr<IPMPersist> persist(this, IID_IPMPERSIST);
        return UIDList(persist ? persist->GetDataBase() : nullptr);
    }
};

HOST_IMPLEMENTATION(SwatchRenderingObject, kSwatchRenderingObjectImpl);
HOST_IMPLEMENTATION(SwatchInkList, kSwatchInkListImpl);
HostClassAddIn gSwatchColorViews(kSwatchBoss, nullptr,
                                 {{IID_IRENDERINGOBJECT, kSwatchRenderingObjectImpl},
                                  {IID_IINKLIST, kSwatchInkListImpl}});

}  // namespace
