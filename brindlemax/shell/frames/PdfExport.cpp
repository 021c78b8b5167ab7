/*
 * Asks for a target file and hands the front document, together with the active selection, to the
 * host's export providers that accept the format. The dialog comes first, so a cancelled choice
 * ends the run before a provider is queried.
 */
#include "brindlemax/shell/frames/PdfExport.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/export/IExportProvider.h"
#include "host/selection/ISelection.h"

void ExportPdf() {
    IDocument* document = GetFrontDocument();
    if (!document) return;
    SDKFileSaveChooser chooser;
    chooser.AddFilter(kPDFFileTypeInfoID, PMString("Adobe PDF(Last)"));
    chooser.SetTitle(PMString("PDF Export"));
    chooser.SetFilename(PMString(document->GetName()));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    const IDFile file = chooser.GetIDFile();
    PMString format("Adobe PDF");
    // The name is a key that providers compare, not text for the user, so it must not pass through
    // string translation.
    format.SetTranslatable(false);
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<IPMUnknown> selection(selectionUtils ? selectionUtils->QueryActiveSelection() : nullptr);
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    if (!registry) return;
    // The loop does not stop at the first match: if two providers accept the format, both write to
    // the same file in turn.
    for (int32_t n = 0; n < registry->GetServiceProviderCount(kExportProviderService); ++n) {
        InterfacePtr<IPMUnknown> service(registry->QueryNthServiceProvider(kExportProviderService, n));
        InterfacePtr<IExportProvider> provider(service.get(), IID_IEXPORTPROVIDER);
        // A provider's failure is its own to report.
        if (provider && provider->CanExportThisFormat(document, selection.get(), format))
            provider->ExportToFile(file, document, selection.get(), format, 2);
    }
}

namespace {
// The action table needs a function with a status. It is 0 even after a cancelled dialog or a
// failed export.
int32_t ExportPdfAction() {
    ExportPdf();
    return 0;
}
}  // namespace

BM_ACTION_ROW(kBrindlemaxExportPdfActionID, nullptr, ExportPdfAction, ActionRunner::kDirect);
