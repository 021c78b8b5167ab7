#pragma once
// Export providers: services (0x16303) that write the document in a format.
// The host offers one, for the format "Adobe PDF": a page per document page,
// drawn as the document's SVG pictures show it, text in the CJK font
// "WenQuanYi Micro Hei".
#include "host/core/IPMUnknown.h"
#include "host/document/IDocument.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"

constexpr ServiceID kExportProviderService = 0x16303;
constexpr PMIID IID_IEXPORTPROVIDER = 0x16317;

class IExportProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEXPORTPROVIDER;
    // Whether it writes the document (with that selection, which may be nil) in the format.
    virtual bool16 CanExportThisFormat(IDocument* document, IPMUnknown* selection, const PMString& format) const = 0;
    // Writes the document to the file; the user-interface flags are the
    // host's (no dialog is shown here). kFailure when the file cannot be
    // written or the format is not this provider's.
    virtual ErrorCode ExportToFile(const IDFile& file, IDocument* document, IPMUnknown* selection,
                                   const PMString& format, int32_t uiFlags) = 0;
};
