/*
 * Stands in for the open, folder and save dialogs without showing a window: each DoDialog records
 * what it would have shown and takes its result from a queue of prepared answers. The dialogs
 * collect filters and settings in a Shown record until DoDialog completes it and hands it over.
 * The queue and the record of shown dialogs live in one FileDialogAnswers object, reached through
 * the session. Dialogs of every kind draw on that one queue, so answers have to be queued in the
 * order in which the dialogs will open.
 */
#include <algorithm>
#include <deque>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"

namespace {

constexpr ImplementationID kOpenFileDialogImpl = 0xF42001;
constexpr ImplementationID kSaveFileDialogImpl = 0xF42002;
constexpr ImplementationID kFolderDialogImpl = 0xF42003;
constexpr ImplementationID kFileDialogAnswersImpl = 0xF42004;

// Callers test the result for null, and then treat the dialog as cancelled.
InterfacePtr<IFileDialogAnswers> Answers() {
    return InterfacePtr<IFileDialogAnswers>(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
}

// Serves as both the file and the folder dialog, which share an interface; kFolder changes the
// recorded kind and how the answer's paths are counted.
template <bool kFolder>
class OpenDialog : public CPMUnknown<IOpenFileDialog> {
public:
    using InterfaceType = IOpenFileDialog;
    using CPMUnknown::CPMUnknown;
    // Filters gather in the member, so they have to be added before DoDialog to be recorded, and
    // they are still there if the same dialog is run again.
    void AddFilter(const PMString& description, const PMString& extension) override {
        fShown.filters.push_back({description.GetUTF8String(), extension.GetUTF8String()});
    }
    void AddAllDocumentsFilter() override { fShown.allDocuments = true; }
    bool16 DoDialog(const IDFile* defaultFile, SysFileList& files, bool16 allowMultiple,
                    const PMString& title) override {
        InterfacePtr<IFileDialogAnswers> answers = Answers();
        if (!answers) return 0;
        fShown.kind = kFolder ? "folder" : "open";
        fShown.title = title.GetUTF8String();
        fShown.allowMultiple = allowMultiple != 0;
        fShown.proposedFile = defaultFile ? defaultFile->GetPath().string() : "";
        // Recorded before the answer is taken, so a cancelled dialog appears in the record too.
        answers->RecordShown(fShown);
        IFileDialogAnswers::Answer a = answers->Take();
        if (a.cancel) return 0;
        // A dialog for one file gives one file; a folder dialog gives what it was given.
        size_t n = kFolder || allowMultiple ? a.paths.size() : std::min<size_t>(1, a.paths.size());
        // Paths are added to whatever files already holds. With three paths in the answer, a
        // dialog for one file adds only the first, while one for several files, or for a folder,
        // adds all three.
        for (size_t i = 0; i < n; ++i) files.Append(IDFile(a.paths[i]));
        // An answer without paths counts as cancelled for files but as accepted for a folder.
        return n > 0 || kFolder;
    }

private:
    IFileDialogAnswers::Shown fShown;
};

class SaveDialog : public CPMUnknown<ISaveFileDialog> {
public:
    using InterfaceType = ISaveFileDialog;
    using CPMUnknown::CPMUnknown;
    void AddFilter(const PMString& description, const PMString& extension) override {
        fShown.filters.push_back({description.GetUTF8String(), extension.GetUTF8String()});
    }
    void SetWindowsFlags(uint32_t flags) override { fShown.flags = flags; }
    // file goes both ways: its path is recorded as the proposal and then overwritten with the
    // answer.
    bool16 DoDialog(IDFile* file, const PMString& title, int32_t* filterIndex, bool16, bool16) override {
        InterfacePtr<IFileDialogAnswers> answers = Answers();
        // Without a file to fill in, nothing is recorded and no answer is used up.
        if (!answers || !file) return 0;
        fShown.kind = "save";
        fShown.title = title.GetUTF8String();
        fShown.proposedFile = file->GetPath().string();
        answers->RecordShown(fShown);
        IFileDialogAnswers::Answer a = answers->Take();
        // A cancelled or empty answer leaves file and filterIndex as the caller set them.
        if (a.cancel || a.paths.empty()) return 0;
        *file = IDFile(a.paths.front());
        if (filterIndex) *filterIndex = a.filterIndex;
        return 1;
    }

private:
    IFileDialogAnswers::Shown fShown;
};

class FileDialogAnswers : public CPMUnknown<IFileDialogAnswers> {
public:
    using InterfaceType = IFileDialogAnswers;
    using CPMUnknown::CPMUnknown;
    void Queue(const Answer& answer) override { fQueue.push_back(answer); }
    int32_t CountQueued() const override { return int32_t(fQueue.size()); }
    // Gives the oldest answer and removes it, so each serves one dialog. With none queued it
    // returns a default-made Answer at once instead of waiting.
    Answer Take() override {
        if (fQueue.empty()) return Answer{};
        Answer a = fQueue.front();
        fQueue.pop_front();
        return a;
    }
    // Keeps a copy, in the order shown; the dialog may go on changing its own record. Nothing in
    // this class empties the list.
    void RecordShown(const Shown& shown) override { fShown.push_back(shown); }
    const std::vector<Shown>& GetShown() const override { return fShown; }

private:
    std::deque<Answer> fQueue;
    std::vector<Shown> fShown;
};

using OpenFileDialog = OpenDialog<false>;
using FolderDialog = OpenDialog<true>;
HOST_IMPLEMENTATION(OpenFileDialog, kOpenFileDialogImpl);
HOST_IMPLEMENTATION(FolderDialog, kFolderDialogImpl);
HOST_IMPLEMENTATION(SaveDialog, kSaveFileDialogImpl);
HOST_IMPLEMENTATION(FileDialogAnswers, kFileDialogAnswersImpl);

HostClassAddIn gOpenClass(kOpenFileDialogBoss, "kOpenFileDialogBoss", {{IID_IOPENFILEDIALOG, kOpenFileDialogImpl}});
// Answers to the same interface ID as the open dialog, so the class that a caller creates decides
// between files and folders.
HostClassAddIn gFolderClass(kSelectFolderDialogBoss, "kSelectFolderDialogBoss",
                            {{IID_IOPENFILEDIALOG, kFolderDialogImpl}});
HostClassAddIn gSaveClass(kSaveFileDialogBoss, "kSaveFileDialogBoss", {{IID_ISAVEFILEDIALOG, kSaveFileDialogImpl}});
// Adds the answers to the session's class rather than to a class of their own, so that whoever
// queues answers and the dialogs that take them meet at the same object.
HostClassAddIn gSessionAnswers(kSessionBoss, nullptr, {{IID_IFILEDIALOGANSWERS, kFileDialogAnswersImpl}});

}  // namespace
