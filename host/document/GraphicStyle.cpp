/*
 * Stores the fill swatch, stroke swatch and stroke weight of an item as persistent data. The
 * setters share one template that calls PreDirty before writing, and ReadWrite passes the fields
 * in a fixed order that stored data depends on.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IGraphicStyle.h"

namespace {

class GraphicStyle : public CPMPersist<IGraphicStyle> {
public:
    using InterfaceType = IGraphicStyle;
    using CPMPersist::CPMPersist;
    UID GetFillSwatch() const override { return fFill; }
    void SetFillSwatch(UID s) override { Set(fFill, s); }
    UID GetStrokeSwatch() const override { return fStroke; }
    void SetStrokeSwatch(UID s) override { Set(fStroke, s); }
    double GetStrokeWeight() const override { return fWeight; }
    void SetStrokeWeight(double w) override { Set(fWeight, w); }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fFill);
        s->XferUID(fStroke);
        s->XferReal(fWeight);
    }

private:
    template <class T>
    void Set(T& field, T value) {
        // Runs even when the new value equals the old one.
        PreDirty();
        field = value;
    }
    // An invalid UID means that no swatch has been set.
    UID fFill = kInvalidUID;
    UID fStroke = kInvalidUID;
    double fWeight = 1;
};

HOST_IMPLEMENTATION(GraphicStyle, kGraphicStyleImpl);

}  // namespace
