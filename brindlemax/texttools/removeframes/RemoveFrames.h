#pragma once
// The remove-frames dialog (5300): every story of the front document no
// longer than the number typed loses all its frames; master stories stay.
#include "host/ui/CObserver.h"

class RemoveFramesDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class removeFramesDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// Deletes the frames of the short stories, last story first, each story's
// frames last first. 0 for success (also for a number that is no number,
// which removes nothing); 1 without the number field or a front document,
// or when the progress bar is cancelled; else the failing delete's code.
int32_t RemoveShortStoryFrames(IPanelControlData* panel);
