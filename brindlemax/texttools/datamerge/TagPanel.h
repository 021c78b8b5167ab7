#pragma once
// The data merge's tag panel (5500): shows the names of the selected page
// items and gives them the name typed.
#include "host/strings/PMString.h"
#include "host/ui/CObserver.h"

class DatamergeDialogObserver : public ActiveSelectionObserver {
public:
    using ActiveSelectionObserver::ActiveSelectionObserver;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

    void InitPanel(IPanelControlData* panel);
    // The names of the selected page items, each followed by CR.
    PMString GetSelectionNames() const;
    void RefreshSelectionNames(IPanelControlData* panel);
    void ApplyTagName(IPanelControlData* panel);
    // Gives each selected item the name, in one undoable step.
    void NameSelectedItems(const PMString& name);

private:
    IPanelControlData* Panel() const;
};
