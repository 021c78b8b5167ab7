#pragma once
// The batch find-and-change dialog (5800) and its ordered first-match variant
// (5900): same widgets, same list loading; each has its own run.
#include "brindlemax/texttools/findchange/ListFilePairs.h"
#include "host/document/UIDRef.h"
#include "host/ui/CObserver.h"

class FindChangeDialogObserverBase : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    virtual void InitFields(IPanelControlData* panel);
    void LoadListFile(IPanelControlData* panel);
    // 0 success; non-zero rolls the run's sequence back.
    virtual int32_t RunFindChange(IPanelControlData* panel) = 0;

protected:
    // Steps shared by both runs: the mode, the style filters and the option
    // flags written; option flag 6 is the run's own. The search mode.
    int32_t PrepareOptions(IPanelControlData* panel, bool16 flag6);

    ListFilePairs fPairs;
};

class FindChangeDialogObserver : public FindChangeDialogObserverBase {
public:
    using FindChangeDialogObserverBase::FindChangeDialogObserverBase;
    int32_t RunFindChange(IPanelControlData* panel) override;
};

class oneFindChangeDialogObserver : public FindChangeDialogObserverBase {
public:
    using FindChangeDialogObserverBase::FindChangeDialogObserverBase;
    void InitFields(IPanelControlData* panel) override;
    int32_t RunFindChange(IPanelControlData* panel) override;
};

class FindChangeDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class oneFindChangeDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};
