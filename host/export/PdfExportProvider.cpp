// The host's export provider for "Adobe PDF" (service 0x16303).
#include "host/architecture/IServiceRegistry.h"
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"
#include "host/export/IExportProvider.h"
#include "host/export/detail/PdfWriter.h"

namespace {

// The class ID below and the implementation ID here share a number but are of different kinds; the
// two registrations at the end tie them together.
constexpr ClassID kPdfExportProviderBoss = 0xF50001;
constexpr ImplementationID kPdfExportProviderImpl = 0xF50001;

class PdfExportProvider : public CPMUnknown<IExportProvider> {
public:
    using InterfaceType = IExportProvider;
    using CPMUnknown::CPMUnknown;
    // The selection plays no part. The format must match exactly, case included, so "adobe pdf" is
    // refused, and a null document answers false.
    bool16 CanExportThisFormat(IDocument* document, IPMUnknown*, const PMString& format) const override {
        return document && format.GetUTF8String() == "Adobe PDF";
    }
    ErrorCode ExportToFile(const IDFile& file, IDocument* document, IPMUnknown* selection, const PMString& format,
                           int32_t) override {
        // The same test runs again here, so a null document never gets as far as GetDataBase. The
        // error text stays in this function: callers learn only kFailure.
        if (!CanExportThisFormat(document, selection, format) || file.IsEmpty()) return kFailure;
        std::string error;
        return WriteDocumentPdf(GetDataBase(document), file.GetPath(), &error) ? kSuccess : kFailure;
    }
};

HOST_IMPLEMENTATION(PdfExportProvider, kPdfExportProviderImpl);
HostClassAddIn gProvider(kPdfExportProviderBoss, "kPdfExportProviderBoss",
                         {{IID_IEXPORTPROVIDER, kPdfExportProviderImpl}});
HostServiceProvider gPdfProvider(kExportProviderService, kPdfExportProviderBoss);

}  // namespace
