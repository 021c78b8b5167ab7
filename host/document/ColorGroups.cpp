// Colour groups of the workspace and the names the host gives colours.
#include <cmath>
#include <string>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IColorGroups.h"
#include "host/document/IDataBase.h"
#include "host/document/ISwatchData.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"

namespace {

// Holds a name and the ordered UIDs of its swatches. The swatches are objects of their own in the
// database, so the group keeps references and no colour values.
class ColorGroup : public CPMPersist<IColorGroup> {
public:
    using InterfaceType = IColorGroup;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        // Announced while the old name is still in place: a journal that records after the
        // assignment would keep the new name.
        PreDirty();
        fName = name;
    }
    int32_t GetSwatchCount() const override { return fSwatches.Count(); }
    UID GetNthSwatchUID(int32_t i) const override { return fSwatches.At(i); }
    // A swatch stands once in its group (opening refuses a group that lists one twice).
    void InsertSwatch(UID swatch, int32_t position) override {
        // A swatch already in the group is left where it is, whatever position is asked for, and
        // nothing is journaled. With swatches 7 and 9, inserting 7 at position 1 still leaves 7,
        // 9.
        if (fSwatches.IndexOf(swatch) < 0) JournaledInsert(&ColorGroup::fSwatches, swatch, position);
    }
    // The same calls serve reading and writing, so their order is the stored order: the name, then
    // the swatches.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        fSwatches.ReadWrite(s);
    }
    std::string CheckRead(ReadCheck& check) const override {
        return check.Each<ISwatchData>(fSwatches.UIDs(), "swatch");
    }

private:
    WideString fName;
    UIDSequence fSwatches;
};

// Groups are few: a look-up by name may walk them.
class ColorGroupList : public CPMPersist<IColorGroupList> {
public:
    using InterfaceType = IColorGroupList;
    using CPMPersist::CPMPersist;
    int32_t GetGroupCount() const override { return fGroups.Count(); }
    UID GetNthGroupUID(int32_t i) const override { return fGroups.At(i); }
    // The first group in list order wins when two share a name. A listed UID that gives no
    // IColorGroup is passed over, and no match gives kInvalidUID.
    UID FindGroup(const WideString& name) const override {
        for (int32_t i = 0; i < fGroups.Count(); ++i) {
            InterfacePtr<IColorGroup> g{Instantiate<IColorGroup>({PersistDataBase(), fGroups.At(i)})};
            if (g && g->GetName() == name) return fGroups.At(i);
        }
        return kInvalidUID;
    }
    void InsertGroup(UID group, int32_t position) override {
        JournaledInsert(&ColorGroupList::fGroups, group, position);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fGroups.ReadWrite(s); }
    std::string CheckRead(ReadCheck& check) const override {
        return check.Each<IColorGroup>(fGroups.UIDs(), "colour group");
    }

private:
    UIDSequence fGroups;
};

class ColorGroupUtils : public CPMUnknown<IColorGroupUtils> {
public:
    using InterfaceType = IColorGroupUtils;
    using CPMUnknown::CPMUnknown;
    UIDRef CreateColorGroup(IColorGroupList* list, const WideString& name, int32_t position) override {
        IDataBase* db = list ? GetDataBase(list) : nullptr;
        if (!db) return kInvalidUIDRef;
        // The object is made, then named, then listed, so a group that can't be made never reaches
        // the list. The name isn't compared with those of other groups.
        const UIDRef group(db, db->NewUID(kColorGroupBoss));
        InterfacePtr<IColorGroup> g{Instantiate<IColorGroup>(group)};
        // NewUID gives kInvalidUID once the numbers have run out, and then there is no object to
        // name.
        if (!g) return kInvalidUIDRef;
        g->SetName(name);
        list->InsertGroup(group.GetUID(), position);
        return group;
    }
    ErrorCode AddSwatchToGroup(const UIDRef& group, const UIDRef& swatch, int32_t position) override {
        InterfacePtr<IColorGroup> g{Instantiate<IColorGroup>(group)};
        InterfacePtr<ISwatchData> s{Instantiate<ISwatchData>(swatch)};
        // The group stores a bare UID, which means something only inside its own database, so a
        // swatch of another one is refused. A swatch the group already has still gives kSuccess.
        if (!g || !s || group.GetDataBase() != swatch.GetDataBase()) return kFailure;
        g->InsertSwatch(swatch.GetUID(), position);
        return kSuccess;
    }
};

class SwatchUtils : public CPMUnknown<ISwatchUtils> {
public:
    using InterfaceType = ISwatchUtils;
    using CPMUnknown::CPMUnknown;
    // CMYK parts are written as percentages and RGB parts on a scale to 255. CMYK {0, 0.5, 1, 0}
    // gives "C=0 M=50 Y=100 K=0"; RGB {1, 0.5, 0} gives "R=255 G=128 B=0", as lround takes 127.5
    // up. Another space, or a count of values that doesn't fit the space, gives an empty name.
    WideString GetColorName(int32_t space, const std::vector<double>& values) const override {
        const char* cmyk[] = {"C", "M", "Y", "K"};
        const char* rgb[] = {"R", "G", "B"};
        const bool isCmyk = space == ISwatchData::kCMYK && values.size() == 4;
        const bool isRgb = space == ISwatchData::kRGB && values.size() == 3;
        if (!isCmyk && !isRgb) return WideString();
        std::string name;
        for (size_t i = 0; i < values.size(); ++i) {
            // lround has no defined result for NaN or infinity, so these count as 0.
            const double v = std::isfinite(values[i]) ? values[i] : 0.0;
            const long whole = std::lround(v * (isCmyk ? 100 : 255));
            name += (i ? " " : "") + std::string(isCmyk ? cmyk[i] : rgb[i]) + "=" + std::to_string(whole);
        }
        return WideString(name);
    }
};

HOST_IMPLEMENTATION(ColorGroup, kColorGroupImpl);
HOST_IMPLEMENTATION(ColorGroupList, kColorGroupListImpl);
HOST_IMPLEMENTATION(ColorGroupUtils, kColorGroupUtilsImpl);
HOST_IMPLEMENTATION(SwatchUtils, kSwatchUtilsImpl);
HostClassAddIn gColorGroup(kColorGroupBoss, "kColorGroupBoss",
                           {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ICOLORGROUP, kColorGroupImpl}});
HostClassAddIn gWorkspaceGroups(kDocWorkspaceBoss, nullptr, {{IID_ICOLORGROUPLIST, kColorGroupListImpl}});
HostClassAddIn gUtils(kUtilsBoss, nullptr,
                      {{IID_ICOLORGROUPUTILS, kColorGroupUtilsImpl}, {IID_ISWATCHUTILS, kSwatchUtilsImpl}});

}  // namespace
