#pragma once
// The swatch drop-down (kSwatchDropDownWidgetBoss): a drop-down (0x636 with
// its entry list 0x637) whose entries are the swatches of a swatch list, by
// name; choosing one tells 0x637, 0x603 and 0x607 as a style drop-down does.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ISWATCHDROPDOWN = 0x69A;
constexpr ClassID kSwatchDropDownWidgetBoss = 0xF40040;
constexpr ImplementationID kSwatchDropDownImpl = 0xF40040;

class ISwatchDropDown : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHDROPDOWN;
    // Lists the swatches of the swatch list (0x1F02) on the object and
    // selects the chosen one, without notifying; the [None] swatch (one that
    // paints nothing) is listed only when noneEntry is set.
    virtual void BindSwatchList(const UIDRef& swatchList, UID chosen, bool16 noneEntry) = 0;
    // The chosen swatch; kInvalidUID when none is chosen.
    virtual UID GetSelectedSwatch() const = 0;
    // Selects the entry of the swatch; nothing when it is not listed.
    virtual void SelectSwatch(UID swatch, bool16 invalidate = 1, bool16 notify = 0) = 0;
};
