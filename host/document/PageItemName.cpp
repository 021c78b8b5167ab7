#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPageItemName.h"

namespace {

class PageItemName : public CPMPersist<IPageItemName> {
public:
    using InterfaceType = IPageItemName;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        fName = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferString(fName); }

private:
    WideString fName;
};

HOST_IMPLEMENTATION(PageItemName, kPageItemNameImpl);

}  // namespace
