/*
 * Wraps the host's open, save and folder dialogs in choosers that gather titles and filters first
 * and run the dialog afterwards. Each show clears the chosen flag, creates a new dialog object and
 * passes the gathered settings to it. A single pick is stored in the base class with its path. The
 * flag is cleared but the earlier file and path are not, so after a cancel they still hold the old
 * values and IsChosen has to be asked first.
 */
#include "brindlemax/common/FileChoosers.h"

#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/files/FileUtils.h"
#include "host/files/IFileDialogs.h"

namespace {

// Translate changes the string in place, so it works on a copy and leaves the caller's text alone.
PMString Translated(const PMString& text) {
    PMString t = text;
    t.Translate();
    return t;
}

template <class T>
InterfacePtr<T> CreateDialog(ClassID dialogClass) {
    return InterfacePtr<T>(CreateObject<T>(dialogClass));
}

constexpr const char* kDocumentFilterDescription = "PubFileFamily";

}  // namespace

void SDKFileHelper::SetChosenFile(const IDFile& file) {
    fFile = file;
    fPath = FileUtils::SysFileToPMString(file);
    fChosen = 1;
}

SDKFileOpenChooser::SDKFileOpenChooser() : fTitle(Translated("Open a File")) {}
SDKFileOpenChooser::~SDKFileOpenChooser() = default;

void SDKFileOpenChooser::AddFilter(uint32_t fileType, const PMString& extension, const PMString& description) {
    fFilters.push_back(std::make_unique<Filter>(fileType, extension, Translated(description)));
}

// Only records the wish: RunDialog puts this entry after the named filters, whatever the order of
// the calls. It also keeps the default document filter from being added.
bool16 SDKFileOpenChooser::AddAllDocumentsFilter() {
    fAllDocuments = 1;
    return 1;
}

void SDKFileOpenChooser::SetTitle(const PMString& title) { fTitle = Translated(title); }

bool SDKFileOpenChooser::RunDialog(SysFileList& files, bool allowMultiple) {
    fChosen = 0;
    InterfacePtr<IOpenFileDialog> dialog = CreateDialog<IOpenFileDialog>(kOpenFileDialogBoss);
    if (!dialog) return false;
    // The default filter is stored in the chooser, not just in this dialog, so it stays for later
    // shows, and a filter added after the first show joins it instead of replacing it.
    if (fFilters.empty() && !fAllDocuments) {
        FileTypeInfo doc = FileTypeRegistry::GetCurrentFileTypeInfo(kPublicationFileTypeInfoID);
        AddFilter(doc.fileTypeCode, doc.extension, kDocumentFilterDescription);
        fAllDocuments = 1;
    }
    if (fFilters.size() == 1 && !fAllDocuments) {
        dialog->AddFilter(fFilters.front()->description, fFilters.front()->extension);
    } else {
        for (const auto& f : fFilters) dialog->AddFilter(f->description, f->extension);
        if (fAllDocuments) dialog->AddAllDocumentsFilter();
    }
    return dialog->DoDialog(nullptr, files, allowMultiple, fTitle) != 0;
}

void SDKFileOpenChooser::ShowDialog() {
    SysFileList files;
    if (RunDialog(files, false) && files.GetFileCount() > 0) SetChosenFile(*files.GetNthFile(0));
}

SDKFileOpenMultipleFileChooser::~SDKFileOpenMultipleFileChooser() = default;

void SDKFileOpenMultipleFileChooser::ShowDialog() {
    // A new choice replaces the files of an earlier show; a cancel keeps them, as the one-file chooser does.
    SysFileList files;
    if (!RunDialog(files, true)) return;
    fFiles = std::move(files);
    // Only the flag is set, not fFile or fPath, so the choice has to be read through GetNthFile.
    fChosen = 1;
}

SDKFileSaveChooser::SDKFileSaveChooser() : fTitle(Translated("Save As")) {}
SDKFileSaveChooser::~SDKFileSaveChooser() = default;

void SDKFileSaveChooser::AddFilter(FileTypeInfoID type, const PMString& description) {
    FileTypeInfo info = FileTypeRegistry::GetCurrentFileTypeInfo(type);
    // A refused type takes no place in the list; if every type is refused, ShowDialog falls back
    // to the document filter.
    if (!info.IsValid()) return;
    fFilters.push_back(std::make_unique<Filter>(info, Translated(description)));
}

void SDKFileSaveChooser::SetFilename(const PMString& name) { fFilename = Translated(name); }

void SDKFileSaveChooser::SetTitle(const PMString& title) { fTitle = Translated(title); }

void SDKFileSaveChooser::ShowDialog() {
    fChosen = 0;
    InterfacePtr<ISaveFileDialog> dialog = CreateDialog<ISaveFileDialog>(kSaveFileDialogBoss);
    if (!dialog) return;
    if (fFilters.empty()) AddFilter(kPublicationFileTypeInfoID, kDocumentFilterDescription);
    for (const auto& f : fFilters) dialog->AddFilter(f->description, f->type.extension);
    PMString name = fFilename.IsEmpty() ? Translated("Untitled") : fFilename;
    IDFile file(name.GetWideString());
    dialog->SetWindowsFlags(0x8002);
    // The dialog writes to locals, so a cancel leaves the stored file and filter index as they
    // were, the index at -1 before any successful show.
    int32_t index = 0;
    if (!dialog->DoDialog(&file, fTitle, &index, 1, 1)) return;
    SetChosenFile(file);
    fFilterIndex = index;
}

SDKFolderChooser::SDKFolderChooser() : fTitle(Translated("Choose a Folder")) {}
SDKFolderChooser::~SDKFolderChooser() = default;

void SDKFolderChooser::SetTitle(const PMString& title) { fTitle = Translated(title); }

void SDKFolderChooser::ShowDialog() {
    fChosen = 0;
    InterfacePtr<IOpenFileDialog> dialog = CreateDialog<IOpenFileDialog>(kSelectFolderDialogBoss);
    if (!dialog) return;
    SysFileList folders;
    // Any count other than one folder leaves the chooser unchosen.
    if (dialog->DoDialog(nullptr, folders, 0, fTitle) && folders.GetFileCount() == 1)
        SetChosenFile(*folders.GetNthFile(0));
}
