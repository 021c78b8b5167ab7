// Graphic attribute objects and the utilities that make them.
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IGraphicAttributes.h"

namespace {

// A kind with a swatch UID, held in memory only: it has no ReadWrite and is not stored with a
// document. Until Set is called it is a fill without a swatch.
class GraphicAttrValue : public CPMUnknown<IGraphicAttrValue> {
public:
    using InterfaceType = IGraphicAttrValue;
    using CPMUnknown::CPMUnknown;
    void Set(Kind kind, UID swatch) override {
        fKind = kind;
        fSwatch = swatch;
    }
    Kind GetKind() const override { return fKind; }
    UID GetSwatch() const override { return fSwatch; }

private:
    Kind fKind = kFill;
    UID fSwatch = kInvalidUID;
};

class GraphicAttributeUtils : public CPMUnknown<IGraphicAttributeUtils> {
public:
    using InterfaceType = IGraphicAttributeUtils;
    using CPMUnknown::CPMUnknown;
    // Returns a new object whose reference passes to the caller, or null for an invalid UID. The
    // UID carries no database, so whether the swatch exists is not checked here.
    IPMUnknown* CreateFillRenderingAttribute(UID swatch) const override {
        if (swatch == kInvalidUID) return nullptr;
        IGraphicAttrValue* value = CreateObject<IGraphicAttrValue>(kGraphicAttrBoss);
        if (value) value->Set(IGraphicAttrValue::kFill, swatch);
        return value;
    }
};

HOST_IMPLEMENTATION(GraphicAttrValue, kGraphicAttrValueImpl);
HOST_IMPLEMENTATION(GraphicAttributeUtils, kGraphicAttributeUtilsImpl);
// CreateObject can return the value interface only because this add-in puts it on the attribute's
// class.
HostClassAddIn gAttr(kGraphicAttrBoss, "kGraphicAttrBoss", {{IID_IGRAPHICATTRVALUE, kGraphicAttrValueImpl}});
HostClassAddIn gUtils(kUtilsBoss, nullptr, {{IID_IGRAPHICATTRIBUTEUTILS, kGraphicAttributeUtilsImpl}});

}  // namespace
