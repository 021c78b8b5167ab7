#pragma once
#include "host/base/HostAPI.h"
// The document font manager (0x3E04 on the document's workspace, beside its
// 0x2201): the font families the document uses, each a record (a UID of the
// document) that the font-family text attribute (0x1B2B) names. Records are
// made on request and never removed; undo takes a new one back.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

class IDataBase;

constexpr PMIID IID_IDOCFONTMGR = 0x3E04;
constexpr ImplementationID kDocFontMgrImpl = 0xF43010;
constexpr ClassID kDocFontFamilyBoss = 0xF43010;  // a family record

class IDocFontMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCFONTMGR;
    // The record of the family name; with create, a new one when the document
    // has none. kInvalidUID for an empty name or when none is made.
    virtual UID GetFontFamilyUID(const PMString& family, bool16 create) = 0;
    // The family name of a record; empty for a UID that is none.
    virtual PMString GetFamilyName(UID record) const = 0;
    virtual int32_t GetFamilyCount() const = 0;
    virtual UID GetNthFamilyUID(int32_t n) const = 0;  // kInvalidUID out of range
};

// The family name of a record in the database's document; empty for none.
HOST_API PMString GetDocFontFamilyName(IDataBase* db, UID record);
