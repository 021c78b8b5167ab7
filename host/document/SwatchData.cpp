/*
 * Holds a swatch's name, colour space and colour values. They are replaced together in one call,
 * which also reports a changed name so that indexes by name can follow.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/ISwatchData.h"
#include "host/document/detail/NameIndexes.h"

namespace {

class SwatchData : public CPMPersist<ISwatchData> {
public:
    using InterfaceType = ISwatchData;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    ColorSpace GetColorSpace() const override { return ColorSpace(fSpace); }
    std::vector<double> GetColorValues() const override { return fValues; }
    void Set(const WideString& name, ColorSpace space, const std::vector<double>& values) override {
        PreDirty();
        // Compared before the name is overwritten; a change of colour alone leaves the indexes in
        // peace.
        const bool renamed = name != fName;
        fName = name;
        fSpace = space;
        fValues = values;
        // Comes last, so whoever is told already finds the new name in place.
        if (renamed) NameChanged(PersistDataBase(), PersistUID());
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        s->XferInt32(fSpace);
        int32_t n = int32_t(fValues.size());
        XferCount(s, n);
        // When reading, n now holds the stored count, and the vector must have that size before
        // the loop can fill it.
        if (s->IsReading()) fValues.assign(size_t(n), 0.0);
        for (double& v : fValues) s->XferReal(v);
    }

private:
    WideString fName;
    int32_t fSpace = kNoColor;
    std::vector<double> fValues;
};

HOST_IMPLEMENTATION(SwatchData, kSwatchDataImpl);

}  // namespace
