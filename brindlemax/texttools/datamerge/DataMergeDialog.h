#pragma once
// The data-merge dialog (5600): a list file pairs page-item names with value
// files; the value-styling run gives value k a character style inside the
// story of the k-th item of that name, the placing run (OK) places file k
// into the k-th item of that name.
#include "brindlemax/texttools/findchange/ListFilePairs.h"
#include "host/files/IDFile.h"
#include "host/ui/CObserver.h"

class MergeSources;

// Asks once, at the first pair where the running counts of values and items
// differ, whether to go on with the smaller; false when the user answered No.
bool ConfirmMergeCounts(const ListFilePairs& pairs, const MergeSources& sources);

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
    // The run's sources, read anew; false (having said why) when the run ends here.
    bool ReadSources(MergeSources& sources);

    ListFilePairs fPairs;  // second: the value file's path, from the list file's folder
    IDFile fListFolder;
};
