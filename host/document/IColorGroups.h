#pragma once
#include <vector>

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// A named group of swatches of the workspace, in the order they were added.
class IColorGroup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOLORGROUP;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
    virtual int32_t GetSwatchCount() const = 0;
    virtual UID GetNthSwatchUID(int32_t index) const = 0;
    // At the position (-1: last).
    virtual void InsertSwatch(UID swatch, int32_t position) = 0;
};

// The workspace's colour groups (0x1F2D).
class IColorGroupList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOLORGROUPLIST;
    virtual int32_t GetGroupCount() const = 0;
    virtual UID GetNthGroupUID(int32_t index) const = 0;
    // The first group of the name; kInvalidUID when none.
    virtual UID FindGroup(const WideString& name) const = 0;
    // At the position (-1: last).
    virtual void InsertGroup(UID group, int32_t position) = 0;
};

// Making and filling colour groups (utilities 0x1F2E).
class IColorGroupUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOLORGROUPUTILS;
    // A new empty group of the name in the list at the position (-1: last);
    // kInvalidUIDRef when the list is nil.
    virtual UIDRef CreateColorGroup(IColorGroupList* list, const WideString& name, int32_t position) = 0;
    // Puts the swatch into the group at the position (-1: last); 1 when the
    // group or the swatch is missing or they are of different databases.
    virtual ErrorCode AddSwatchToGroup(const UIDRef& group, const UIDRef& swatch, int32_t position) = 0;
};

// Swatch names (utilities 0x16108).
class ISwatchUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHUTILS;
    // The name the host gives a colour of the space (ISwatchData::ColorSpace)
    // and values (0..1): for CMYK "C=c M=m Y=y K=k" with the percentages
    // rounded to whole numbers, for RGB "R=r G=g B=b" in 0..255; the same
    // values give the same name. Empty for other spaces or a wrong count.
    virtual WideString GetColorName(int32_t space, const std::vector<double>& values) const = 0;
};
