#pragma once
// The export-embedded-links dialog (9500): each embedded graphic of the
// front document is written to a file of a chosen folder, named with the
// prefix typed, a blank and a number, and then placed, linked, into its frame.
#include "host/ui/CObserver.h"

class HideLinksDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class hidelinksDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// 0 for success; 1 for a refused prefix, no folder chosen, a cancelled
// progress bar or a graphic that cannot be put back; else the failing
// command's code. A run that fails removes the files it wrote, as the
// caller rolls its changes back.
int32_t ExportEmbeddedLinks(IObserver* observer, IPanelControlData* panel);
