// The open dialog that the list-loading tools share.
#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/text/ListFile.h"
#include "host/alerts/CAlert.h"

// Shows an open dialog and appends the chosen file's lines to the caller's list through
// ReadListFile. Cancelling returns false silently, while a failed read shows its message first; a
// file without lines still returns true.
bool ChooseAndReadListFile(K2Vector<WideString>& lines) {
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0, "csv", "CSV files(csv)");
    chooser.AddFilter(0, "CSV", "CSV files(csv)");
    chooser.AddFilter(0, "txt", "Text files(txt)");
    chooser.AddFilter(0, "TXT", "Text files(txt)");
    chooser.AddAllDocumentsFilter();
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return false;
    PMString error;
    if (ReadListFile(chooser.GetIDFile(), lines, &error) != kSuccess) {
        CAlert::ErrorAlert(error);
        return false;
    }
    return true;
}
