/*
 * Carries out the palette's host calls: opening dialogs and panels, clearing the selection and
 * exporting fonts. The openers return quietly when a host interface is absent, so a click then
 * simply opens nothing. Font export runs through the helpers in order: the front document's path
 * suggests a starting folder, the chooser returns a folder or an empty string, and the responder's
 * functions list and copy the files.
 */
#include "brindlemax/shell/palette/PaletteOperations.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/shell/responder/Responder.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/document/IDocFile.h"
#include "host/document/Utils.h"
#include "host/files/FileUtils.h"
#include "host/files/IFileDialogs.h"
#include "host/selection/ISelection.h"
#include "host/ui/IDialog.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/LocaleSetting.h"

namespace {

RsrcSpec ViewSpec(PluginID plugin, RsrcID rsrc) { return {WLocaleSetting::GetLocale(), plugin, kViewRsrcType, rsrc}; }

}  // namespace

void OpenDialogByResource(RsrcID rsrc, int32_t dialogType) {
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextApplication(), IID_IDIALOGMGR);
    if (!mgr) return;
    InterfacePtr<IDialog> dialog(mgr->CreateNewDialog(ViewSpec(kBrindlemaxPluginID, rsrc), dialogType, 1, 1, 0));
    if (dialog) dialog->Open(nullptr, 1);
}

void OpenPanelByResource(PluginID plugin, RsrcID rsrc, WidgetID panel) {
    InterfacePtr<IPanelMgr> mgr(GetExecutionContextApplication(), IID_IPANELMGR);
    // A visible panel is left alone and a registered but hidden one is only shown, so creation and
    // registration below happen just for a panel the manager does not know. The panel ID has to be
    // that of the view in the resource, since the lookups and the showing go by it.
    if (!mgr || mgr->IsPanelWithWidgetIDShown(panel)) return;
    if (mgr->DoesPanelExist(panel)) {
        mgr->ShowPanelByWidgetID(panel, 1);
        return;
    }
    InterfacePtr<IControlView> view(mgr->CreatePanelView(ViewSpec(plugin, rsrc)));
    if (!view) return;
    mgr->RegisterPanel(8, view, 0, PMString(), 0, PMString(), 0, 0x43504E53, plugin, 0);
    mgr->ShowPanelByWidgetID(panel, 1);
}

void OpenSelectableDialog(ServiceID openID, ClassID dialogBoss, WidgetID switcherWidget, WidgetID panel) {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> provider(
        registry ? registry->QueryServiceProviderByClassID(kDialogCreatorService, dialogBoss) : nullptr);
    InterfacePtr<IDialogCreator> creator(provider.get(), IID_IDIALOGCREATOR);
    if (!creator) return;
    InterfacePtr<IDialog> dialog(creator->CreateDialog());
    InterfacePtr<IPanelControlData> panels(dialog.get(), IID_IPANELCONTROLDATA);
    IControlView* widget = panels ? panels->FindWidget(switcherWidget, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<ISelectableDialogSwitcher> switcher(widget, IID_ISELECTABLEDIALOGSWITCHER);
    // Also covers a dialog that was not created: without it there are no panels, no widget and no
    // switcher, so the Open call below has a dialog.
    if (!switcher) return;
    // The switcher needs the service and interface IDs before it can be asked for a panel, and the
    // panel is chosen before the dialog becomes visible.
    switcher->SetDialogInfo(openID, IID_IDIALOGCREATOR, IID_IPANELCREATOR, IID_ISELECTABLEDIALOGSWITCHER);
    switcher->SwitchDialogPanelByID(panel);
    dialog->Open(nullptr, 1);
}

void ClearActiveSelection() {
    Utils<ISelectionUtils> selection;
    InterfacePtr<IPMUnknown> active(selection ? selection->QueryActiveSelection() : nullptr);
    if (active) selection->DeselectAll();
}

PMString GetFrontDocumentPath() {
    InterfacePtr<IDocFile> file(GetFrontDocument(), IID_IDOCFILE);
    return file ? FileUtils::IDFileToPMString(file->GetSysFile()) : PMString();
}

PMString ChooseExportFolder(const PMString& documentPath) {
    InterfacePtr<IOpenFileDialog> dialog{CreateObject<IOpenFileDialog>(kSelectFolderDialogBoss)};
    if (!dialog) return PMString();
    IDFile documentFolder;
    // documentFolder holds a usable value only when this is true, so both later uses of it test
    // the flag first.
    const bool hasFolder = !documentPath.IsEmpty() &&
                           FileUtils::GetParentDirectory(FileUtils::PMStringToSysFile(documentPath), documentFolder);
    SysFileList chosen;
    PMString title("Choose a Folder");
    title.SetTranslatable(false);
    if (!dialog->DoDialog(hasFolder ? &documentFolder : nullptr, chosen, 0, title)) return PMString();
    const IDFile* first = chosen.GetNthFile(0);
    if (!first) return PMString();
    std::error_code ec;
    // The overload with an error code reports trouble as false instead of throwing, and the choice
    // is then treated like a file.
    if (std::filesystem::is_directory(first->GetPath(), ec)) return FileUtils::IDFileToPMString(*first);
    return hasFolder ? FileUtils::IDFileToPMString(documentFolder) : PMString();
}

void ExportDocumentFonts() {
    const PMString folder = ChooseExportFolder(GetFrontDocumentPath());
    if (folder.IsEmpty()) return;
    K2Vector<PMString> paths;
    if (IDocument* front = GetFrontDocument()) ListUsedFontFiles(front, paths);
    // The positions are the zero-based indexes CopyFilesInto reports before each copy: 12 files
    // run from 0 to 11.
    RangeProgressBar bar(PMString(), 0, int32_t(paths.size()) - 1);
    CopyFilesInto(paths, folder, [&](int32_t i) { bar.SetPosition(i); });
}
