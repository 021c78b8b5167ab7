#pragma once
// The data-merge dialog (5600): a list file pairs page-item names with value
// files; the value-styling run gives value k a character style inside the
// story of the k-th item of that name, the placing run (OK) places file k
// into the k-th item of that name.
#include <vector>

#include "brindlemax/texttools/findchange/ListFilePairs.h"
#include "host/document/UIDList.h"
#include "host/files/IDFile.h"
#include "host/ui/CObserver.h"

// One pair of the list file as a run uses it.
struct MergeRecord {
    K2Vector<WideString> values;  // the value file's lines
    UIDList items;                // the page items of the pair's name
    IDFile folder;                // where the value file lies: a relative value path starts there
};

// The records of the pairs, in pair order, after asking once, at the first
// pair where the running counts of values and items differ, whether to go
// on with the smaller; false when the user answered No.
bool CollectMergeRecords(const K2Vector<ListFilePair>& pairs, std::vector<MergeRecord>& records);

class datamergeDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

class MDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    void LoadListFile(IPanelControlData* panel);
    // 0 success, 1 failure or "No".
    int32_t ApplyValueStyle(IPanelControlData* panel);
    int32_t PlaceMedia(IPanelControlData* panel);

private:
    K2Vector<WideString> fLines;
    K2Vector<ListFilePair> fPairs;  // second: the value file's path, from the list file's folder
};
