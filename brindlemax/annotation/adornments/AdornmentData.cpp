// The data objects of the adornment families: the values themselves sit in
// the host's data interfaces that the data bosses carry.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/text/ITextAdornment.h"

namespace {

class AdornmentData : public CPMUnknown<ITextAdornmentData> {
public:
    using InterfaceType = ITextAdornmentData;
    using CPMUnknown::CPMUnknown;
    bool16 IsValid() const override { return 1; }
    void Reset() override {}
};

class GlyAdornmentData : public AdornmentData {
    using AdornmentData::AdornmentData;
};

class strokesAdornmentData : public AdornmentData {
    using AdornmentData::AdornmentData;
};

HOST_IMPLEMENTATION(GlyAdornmentData, kBrindlemaxGlyAdornmentDataImpl);
HOST_IMPLEMENTATION(strokesAdornmentData, kBrindlemaxstrokesAdornmentDataImpl);

}  // namespace
