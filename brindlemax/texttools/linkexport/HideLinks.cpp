#include "brindlemax/texttools/linkexport/HideLinks.h"

#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/PlaceFile.h"
#include "brindlemax/texttools/linkexport/LinkFiles.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/files/FileUtils.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

namespace {

// How often a name found taken while the file is made moves on to the next number.
constexpr int32_t kNameAttempts = 1000;

// Whether a graphic's place can take the file written for it: a frame with
// a hierarchy and a geometry, not a group (where nothing would be placed).
bool PlaceableParent(const UIDRef& parent) {
    return InterfacePtr<IHierarchy>{Instantiate<IHierarchy>(parent)} &&
           InterfacePtr<IGeometry>{Instantiate<IGeometry>(parent)} &&
           parent.GetDataBase()->GetClass(parent.GetUID()) != kGroupItemBoss;
}

// Writes the graphic under the next free number; true with the file.
bool WriteUnderFreeName(const UIDRef& item, const PMString& prefix, const IDFile& folder, int32_t& counter,
                        IDFile& file) {
    PMString extension;
    if (!GetLinkExtension(item, extension)) return false;
    for (int32_t attempt = 0; attempt < kNameAttempts; ++attempt) {
        const PMString name = MakeUniqueFileName(prefix, folder, counter, extension);
        if (WriteLinkData(item, folder, name, file)) return true;
        PMString taken = name;
        taken.Append(extension);
        // Not because something took the name meanwhile: the graphic is passed over.
        if (!FileUtils::DoesFileExist(FileUtils::AppendPath(folder, taken))) return false;
        ++counter;
    }
    return false;
}

// The files a run has written: a run that fails is rolled back, and its
// files go with it, unless the run is kept.
class WrittenFiles {
public:
    WrittenFiles() = default;
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    ~WrittenFiles() {
        if (!fKeep)
            for (const IDFile& file : fFiles) FileUtils::DeleteFile(file);
    }
    void Add(const IDFile& file) { fFiles.push_back(file); }
    int32_t Keep() {
        fKeep = true;
        return 0;
    }

private:
    std::vector<IDFile> fFiles;
    bool fKeep = false;
};

}  // namespace

void hidelinksDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    if (change == kDialogOpenedMessage) return;
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    IPanelControlData* panel = GetPanelControlData();
    if (!view || !panel || view->GetWidgetID() != kOKButtonWidgetID || change != kTrueStateMessage) return;
    RunInCommandSequence([&] { return ExportEmbeddedLinks(this, panel); }, PMString("Export hiden links"));
}

int32_t ExportEmbeddedLinks(IObserver*, IPanelControlData* panel) {
    const PMString prefix = GetWidgetText(panel, kBrindlemaxHideLinksPrefixWidgetID);
    if (prefix.IsEmpty()) {
        CAlert::InformationAlert(PMString("The name cannot be empty"));
        return 1;
    }
    // The prefix becomes part of a file name: it must not lead anywhere else.
    if (!IsValidFilePrefix(prefix)) {
        CAlert::InformationAlert(PMString("The filename contains illegal characters"));
        return 1;
    }
    SDKFolderChooser chooser;
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return 1;
    const IDFile folder = chooser.GetIDFile();
    UIDList graphics;
    CollectEmbeddedLinks(graphics);
    IDataBase* db = graphics.GetDataBase();
    RangeProgressBar bar(PMString("..."), 0, graphics.Length(), true);
    WrittenFiles written;
    int32_t counter = 1;
    for (int32_t i = 0; i < graphics.Length(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        const UIDRef graphic = graphics.GetRef(i);
        IDFile file;
        // A graphic whose data cannot be read or written is passed over, its number not used up.
        if (!WriteUnderFreeName(graphic, prefix, folder, counter, file)) continue;
        written.Add(file);
        ++counter;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(graphic)};
        const UIDRef parent(db, h ? h->GetParentUID() : kInvalidUID);
        h.reset();
        if (!PlaceableParent(parent)) continue;
        if (ErrorCode e = DeleteItems(UIDList(graphic)); e != kSuccess) return e;
        UIDRef placed;
        if (int32_t e = PlaceFileInFrame(parent, file, &placed, 0); e != 0) return e;
        if (!placed.ExistsInDB()) return 1;
    }
    return written.Keep();
}

HOST_IMPLEMENTATION(HideLinksDialogController, kBrindlemaxHideLinksDialogControllerImpl);
HOST_IMPLEMENTATION(hidelinksDialogObserver, kBrindlemaxHidelinksDialogObserverImpl);
