#pragma once
// The frame-creation panel (9400): small layout tools over the page items
// of one name (count, fill with a table column's texts, fit, width,
// backgrounds, exchange of places) and over the selection (remember a table
// column, remember an arrow and lay copies of it along lines). Each tool
// that changes the document is one named command sequence, rolled back when
// it fails.
#include "host/document/UIDRef.h"
#include "host/ui/CObserver.h"

class CreatFramesObserver : public ActiveSelectionObserver {
public:
    using InterfaceType = IObserver;
    explicit CreatFramesObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

    // The insert button: the remembered column's texts into the named
    // frames, one each, in page order. 0 success.
    int32_t InsertColumnTexts(IPanelControlData* panel);
    // The create-arrow button: a copy of the remembered arrow laid along the
    // selected line, tied to the other selected item; the line goes. 0 success.
    int32_t CreateArrowOnLine(IPanelControlData* panel);

private:
    void RememberTable(IPanelControlData* panel);
    void RememberArrow(IPanelControlData* panel);
    void Forget(IPanelControlData* panel);
    void Attach(IPanelControlData* panel, bool attach);

    // What was remembered. The references keep their document: once it is
    // closed, or the item is gone, they reach nothing.
    UIDRef fTable;
    int32_t fColumn = -1;
    UIDRef fArrow;
};
