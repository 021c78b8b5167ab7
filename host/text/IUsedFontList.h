#pragma once
// Fonts in text. A character's font is two attributes (0x1B2B, 0x1B02): its
// family, the UID of a family record of the document font manager
// (fonts/IDocFontMgr.h) that answers 0x3E03 with its name, and its style name. Text that sets no family is in the
// host's default font, which no document lists. The used-font list (0x3E02
// on the document) gives the families the document's stories use, in the
// order first met, each with the styles used, as of its last update.
#include "host/base/HostAPI.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/text/TextIDs.h"

constexpr PMIID IID_IUSEDFONTLIST = 0x3E02;
constexpr PMIID IID_IDOCFONTFAMILY = 0x3E03;
constexpr ImplementationID kUsedFontListImpl = 0xF4A110;
constexpr ImplementationID kDocFontFamilyImpl = 0xF4A111;

class IDocFontFamily : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCFONTFAMILY;
    virtual PMString GetFamilyName() const = 0;
};

class IUsedFontList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUSEDFONTLIST;
    // Reads the stories again; the list answers from its last update.
    virtual void UpdateUsedFonts() = 0;
    virtual int32_t GetFamilyCount() const = 0;
    virtual UID GetNthFamilyUID(int32_t n) const = 0;
    // The styles of the n-th family, in the order first met.
    virtual K2Vector<PMString> GetNthFamilyStyles(int32_t n) const = 0;
};

namespace HOST_API DocumentFonts {
// The document's font family of that name, made when it has none (a
// direct edit, as making a story is).
UID UseFamily(IDataBase* db, const PMString& family);
// Sets the font of [start, start + length) of the story through a text
// command; kFailure for a bad range.
ErrorCode SetFont(const UIDRef& story, int32_t start, int32_t length, const PMString& family, const PMString& style);
}  // namespace DocumentFonts
