#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/ISwatchList.h"
#include "host/document/UIDSequence.h"

namespace {

class SwatchList : public CPMPersist<ISwatchList> {
public:
    using InterfaceType = ISwatchList;
    using CPMPersist::CPMPersist;
    int32_t GetSwatchCount() const override { return fList.Count(); }
    UID GetNthSwatchUID(int32_t i) const override { return fList.At(i); }
    void AddSwatch(UID u) override {
        PreDirty();
        fList.Insert(u, -1);
    }
    void SetDefaultSwatchUID(UID u) override {
        PreDirty();
        fDefault = u;
    }
    UID GetDefaultSwatchUID() const override { return fDefault; }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        fList.ReadWrite(s);
        s->XferUID(fDefault);
    }

private:
    UIDSequence fList;
    UID fDefault = kInvalidUID;
};

HOST_IMPLEMENTATION(SwatchList, kSwatchListImpl);

}  // namespace
