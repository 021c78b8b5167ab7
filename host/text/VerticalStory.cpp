// A story's vertical-text flag (0x257): what the adornments read to turn
// their glyphs; composition sets text across whatever it says.
#include "host/architecture/IPlainData.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IPMStream.h"
#include "host/text/ITextModel.h"

namespace {

// Saved with the story; false for a new one.
class VerticalStory : public CPMPersist<IBoolData> {
public:
    using InterfaceType = IBoolData;
    using CPMPersist::CPMPersist;
    void Set(bool16 value) override {
        if ((value != 0) == fVertical) return;
        PreDirty();
        fVertical = value != 0;
    }
    bool16 Get() const override { return fVertical; }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferBool(fVertical); }

private:
    bool fVertical = false;
};

HOST_IMPLEMENTATION(VerticalStory, kVerticalStoryImpl);
HostClassAddIn gVertical(kTextStoryBoss, nullptr, {{IID_IVERTICALSTORY, kVerticalStoryImpl}});

}  // namespace
