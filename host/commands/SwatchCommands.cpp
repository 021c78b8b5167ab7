// New colour swatches, the swatch-list check and applying graphic attributes.
#include <cmath>
#include <vector>

#include "host/architecture/IPlainData.h"
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IColorGroups.h"
#include "host/document/IDataBase.h"
#include "host/document/IGraphicAttributes.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/Utils.h"

namespace {

// Takes four values for CMYK or three for RGB; a different space leaves the count at 0 and is
// refused. RGB {0.2, 0.5, 1} passes, while {0.2, 0.5, 1.2} fails on its third value.
bool ValidColor(ISwatchData::ColorSpace space, const std::vector<double>& values) {
    const size_t count = space == ISwatchData::kCMYK ? 4 : space == ISwatchData::kRGB ? 3 : 0;
    if (count == 0 || values.size() != count) return false;
    for (double v : values)
        if (!std::isfinite(v) || v < 0 || v > 1) return false;
    return true;
}

// Adds a swatch of the colour to the list; without a name it takes the one
// the swatch utilities give. A name the list already has is refused.
class NewColorCmd : public Command {
public:
    explicit NewColorCmd(IPMUnknown* boss) : Command(boss, "New Color") {}

protected:
    // Every check on the request comes before NewUID, so a refused colour or name leaves the
    // database untouched.
    ErrorCode Do() override {
        InterfacePtr<IUIDData> listRef{QueryData<IUIDData>()};
        InterfacePtr<IWideStringData> nameData{QueryData<IWideStringData>(IID_ICOLORNAMEDATA)};
        InterfacePtr<ISwatchData> color{QueryData<ISwatchData>(IID_ISWATCHDATA)};
        if (!listRef || !nameData || !color) return kFailure;
        const UIDRef listOwner = listRef->GetRef();
        InterfacePtr<ISwatchList> list{Instantiate<ISwatchList>(listOwner)};
        const std::vector<double> values = color->GetColorValues();
        if (!list || !ValidColor(color->GetColorSpace(), values)) return kFailure;
        WideString name = nameData->Get();
        if (name.IsEmpty()) name = Utils<ISwatchUtils>()->GetColorName(color->GetColorSpace(), values);
        // A generated name goes through the same duplicate test as a given one, since
        // CheckSwatchesCmd later finds a swatch by its name alone.
        if (name.IsEmpty() || list->FindSwatchByName(name) != kInvalidUID) return kFailure;
        IDataBase* db = listOwner.GetDataBase();
        const UIDRef swatch(db, db->NewUID(kSwatchBoss));
        InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>(swatch)};
        // The UID already exists here; the command processor's roll-back on failure takes it away
        // again.
        if (!data) return kFailure;
        // Name and colour are filled in before the list takes the UID, so the list is never handed
        // a blank swatch.
        data->Set(name, color->GetColorSpace(), values);
        list->AddSwatch(swatch.GetUID());
        fItems = UIDList(swatch);
        return kSuccess;
    }
};

// Checks that its items are swatches of the list in its UID data (as the
// new-colour command leaves them); changes nothing.
class CheckSwatchesCmd : public Command {
public:
    explicit CheckSwatchesCmd(IPMUnknown* boss) : Command(boss, "Swatches") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IUIDData> listRef{QueryData<IUIDData>()};
        // Without UID data the list stays null too, and the test below stops before it
        // dereferences listRef.
        InterfacePtr<ISwatchList> list{listRef ? Instantiate<ISwatchList>(listRef->GetRef()) : nullptr};
        // A UID has meaning only within its database, so the databases must match before UIDs are
        // compared. An empty item list of the right database passes.
        if (!list || fItems.GetDataBase() != listRef->GetRef().GetDataBase()) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({fItems.GetDataBase(), u})};
            // Looking the name up must lead back to this very UID: a swatch outside the list fails
            // even if a listed one has the same name.
            if (!data || list->FindSwatchByName(data->GetName()) != u) return kFailure;
        }
        return kSuccess;
    }
};

// Holds one reference to each added attribute until the data object goes, and keeps them in the
// order added, which is the order they are applied in.
class ApplyGraphicAttrData : public CPMUnknown<IApplyGraphicAttrData> {
public:
    using InterfaceType = IApplyGraphicAttrData;
    using CPMUnknown::CPMUnknown;
    void AddAttribute(IPMUnknown* attribute) override {
        // The smart pointer takes over a reference without adding one, so the caller's own is kept
        // intact by this AddRef. A null attribute is still stored and counted.
        if (attribute) attribute->AddRef();
        fAttributes.emplace_back(attribute);
    }
    int32_t GetAttributeCount() const override { return int32_t(fAttributes.size()); }
    // Lends the pointer without a reference for the caller; an index out of range gives null.
    IPMUnknown* GetAttribute(int32_t i) const override {
        return i >= 0 && size_t(i) < fAttributes.size() ? fAttributes[size_t(i)].get() : nullptr;
    }

private:
    std::vector<InterfacePtr<IPMUnknown>> fAttributes;
};

// Gives every item each attribute: a fill or stroke swatch of the item's own
// database. An item without graphic style, or a swatch that is not one, fails.
class ApplyGraphicAttrCmd : public Command {
public:
    explicit ApplyGraphicAttrCmd(IPMUnknown* boss) : Command(boss, "Apply Attributes") {}

protected:
    // Works in two passes: the first proves that every attribute has a value and names a swatch of
    // the items' database, the second changes the items. A bad attribute therefore fails before an
    // item is touched.
    ErrorCode Do() override {
        InterfacePtr<IApplyGraphicAttrData> data{QueryData<IApplyGraphicAttrData>()};
        if (!data || data->GetAttributeCount() == 0) return kFailure;
        IDataBase* db = fItems.GetDataBase();
        for (int32_t i = 0; i < data->GetAttributeCount(); ++i) {
            InterfacePtr<IGraphicAttrValue> value(data->GetAttribute(i), IID_IGRAPHICATTRVALUE);
            if (!value || !InterfacePtr<ISwatchData>{Instantiate<ISwatchData>({db, value->GetSwatch()})})
                return kFailure;
        }
        for (UID u : fItems) {
            InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>({db, u})};
            // Earlier items may already be changed when a later one has no style; the processor's
            // roll-back restores them.
            if (!style) return kFailure;
            for (int32_t i = 0; i < data->GetAttributeCount(); ++i) {
                // Needs no null check, because the first pass queried the same attributes.
                InterfacePtr<IGraphicAttrValue> value(data->GetAttribute(i), IID_IGRAPHICATTRVALUE);
                // Kinds other than fill are applied as stroke. With two fills A and then B, the
                // item ends with B.
                if (value->GetKind() == IGraphicAttrValue::kFill)
                    style->SetFillSwatch(value->GetSwatch());
                else
                    style->SetStrokeSwatch(value->GetSwatch());
            }
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(NewColorCmd, kNewColorCmdImpl);
HOST_IMPLEMENTATION(CheckSwatchesCmd, kCheckSwatchesCmdImpl);
HOST_IMPLEMENTATION(ApplyGraphicAttrCmd, kApplyGraphicAttrCmdImpl);
HOST_IMPLEMENTATION(ApplyGraphicAttrData, kApplyGraphicAttrDataImpl);
// The name's string data is bound under IID_ICOLORNAMEDATA, so the command has to query it by that
// ID.
HostClassAddIn gNewColor(kNewColorCmdBoss, "kNewColorCmdBoss",
                         {{IID_ICOMMAND, kNewColorCmdImpl},
                          {IID_IUIDDATA, kUIDDataImpl},
                          {IID_ICOLORNAMEDATA, kWideStringDataImpl},
                          {IID_ISWATCHDATA, kSwatchDataImpl},
                          {IID_ICOLORINKDATA, kIntDataImpl}});
HostClassAddIn gCheckSwatches(kCheckSwatchesCmdBoss, "kCheckSwatchesCmdBoss",
                              {{IID_ICOMMAND, kCheckSwatchesCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}});
// Command and attribute list sit on one boss, which is how QueryData reaches the attributes the
// caller added.
HostClassAddIn gApplyAttr(kApplyGraphicAttrCmdBoss, "kApplyGraphicAttrCmdBoss",
                          {{IID_ICOMMAND, kApplyGraphicAttrCmdImpl},
                           {IID_IAPPLYGRAPHICATTRDATA, kApplyGraphicAttrDataImpl}});

}  // namespace
