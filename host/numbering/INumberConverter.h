#pragma once
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_INUMBERCONVERTER = 0xF00010;

// A numbering format that plug-ins offer: a name users choose and the text of
// each number. Offered by boss classes declared as "numbering-converter"
// services in a plug-in's resources.
class INumberConverter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INUMBERCONVERTER;
    virtual int32_t GetVersion() const = 0;                                 // 3
    virtual void GetFormatName(PMString& name) const = 0;                   // 4
    virtual void NumberToString(int32_t number, PMString& text) const = 0;  // 5
};
