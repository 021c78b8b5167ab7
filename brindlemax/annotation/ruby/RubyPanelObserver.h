#pragma once
// The ruby panel (6220): its observer reads the options, keeps the user
// dictionary, and runs each add and remove button in one command sequence
// that a failure rolls back with "WRONG!".
#include "brindlemax/annotation/ruby/RubyReadings.h"
#include "host/ui/CObserver.h"

class RubyPanelObserver : public ActiveSelectionObserver {
public:
    using InterfaceType = IObserver;
    explicit RubyPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}
    ~RubyPanelObserver() override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    // The widgets' first state (once per observer), then the scope radios as
    // the text selection allows them.
    void InitRubyPanelWidgets(IPanelControlData* panel);
    void UpdateScopeRadios(IPanelControlData* panel);
    void ImportDictionary(IPanelControlData* panel);
    int32_t AddMonoRuby(IPanelControlData* panel);
    int32_t AddGroupRuby(IPanelControlData* panel);
    int32_t RemoveRubyByScope(IPanelControlData* panel);

    UID fParaStyle = kInvalidUID;
    UID fCharStyle = kInvalidUID;
    bool16 fFirstTime = 1;
    RubyUserDictionary fDictionary;
};
