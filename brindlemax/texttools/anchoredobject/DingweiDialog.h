#pragma once
// The anchored-object dialog (5400): a copy of the one selected page item is
// anchored before, after or in place of every occurrence of a text in the
// front document, as one step "Anchored Object".
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/PMString.h"
#include "host/ui/CObserver.h"

class DingWDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class DingweiDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

    // The applied object style and the size of the selected item, in the information text.
    void ShowItemInfo(IPanelControlData* panel);
    // The style drop-down lists the front workspace's styles of the kind.
    void FillStyleList(IPanelControlData* panel, WidgetID widget, PMIID kind, UID initial);
    // false for success, true for failure (the caller rolls back).
    bool InsertAnchoredCopies(IPanelControlData* panel);
    bool ReplaceWithAnchoredCopies(IPanelControlData* panel);
};

// One match of the search: its story and range.
struct FoundTextRecord {
    UID story = kInvalidUID;
    RangeData range;
};

// Every place of the front document where the text stands literally and
// carries the styles (kInvalidUIDRef: any), in the order the search meets
// them (stories in story-list order, positions ascending). 0 success; 1 when
// the criteria cannot be set, there is no document or the search fails (the
// records found so far stay).
int32_t FindTextInDocument(K2Vector<FoundTextRecord>& records, const PMString& text, const UIDRef& paraStyle,
                           const UIDRef& charStyle);
// Empties the session's find and change texts and styles; 0 success, 1 when a command fails.
int32_t ClearFindChangeCriteria(bool16 flag);
