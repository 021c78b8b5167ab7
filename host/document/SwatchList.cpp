#include <map>
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/ISwatchList.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/ISwatchData.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"
#include "host/document/detail/SwatchNames.h"

namespace {

class SwatchList : public CPMPersist<ISwatchList> {
public:
    using InterfaceType = ISwatchList;
    using CPMPersist::CPMPersist;
    int32_t GetSwatchCount() const override { return fList.Count(); }
    UID GetNthSwatchUID(int32_t i) const override { return fList.At(i); }
    void AddSwatch(UID u) override {
        PreDirty();
        SwatchNamesChanged();
        fList.Insert(u, -1);
    }
    void SetDefaultSwatchUID(UID u) override {
        PreDirty();
        fDefault = u;
    }
    UID GetDefaultSwatchUID() const override { return fDefault; }
    UID FindSwatchByName(const WideString& name) const override {
        if (fIndexEpoch != SwatchNamesEpoch()) Reindex();
        auto it = fIndex.find(name);
        return it == fIndex.end() ? kInvalidUID : it->second;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        if (s->IsReading()) SwatchNamesChanged();
        fList.ReadWrite(s);
        s->XferUID(fDefault);
    }
    std::string CheckRead(ReadCheck& check) const override {
        std::string problem = check.Each<ISwatchData>(fList.UIDs(), "swatch");
        if (problem.empty() && fDefault != kInvalidUID && fList.IndexOf(fDefault) < 0)
            problem = "its default swatch " + std::to_string(fDefault) + " is not in the list";
        return problem;
    }

private:
    // Rebuilt only after a name or a list changed: a drawing that looks up
    // its few colours for many items walks the list once per new colour.
    void Reindex() const {
        fIndex.clear();
        for (int32_t i = fList.Count() - 1; i >= 0; --i) {
            InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({PersistDataBase(), fList.At(i)})};
            if (data) fIndex[data->GetName()] = fList.At(i);
        }
        fIndexEpoch = SwatchNamesEpoch();
    }
    UIDSequence fList;
    mutable std::map<WideString, UID> fIndex;
    mutable uint64_t fIndexEpoch = ~uint64_t(0);
    UID fDefault = kInvalidUID;
};

HOST_IMPLEMENTATION(SwatchList, kSwatchListImpl);

}  // namespace

namespace {
uint64_t gSwatchNamesEpoch = 0;
}
uint64_t SwatchNamesEpoch() { return gSwatchNamesEpoch; }
void SwatchNamesChanged() { ++gSwatchNamesEpoch; }
