#pragma once
#include "host/core/IPMUnknown.h"
#include "host/files/SysFileList.h"
#include "host/strings/PMString.h"

// The host's file dialogs. No one sits at this host's screen: each dialog
// takes the next answer that a test or script has queued (a cancel when none;
// detail/IFileDialogAnswers.h).
constexpr ClassID kOpenFileDialogBoss = 0xE11;
constexpr ClassID kSaveFileDialogBoss = 0xE12;
constexpr ClassID kSelectFolderDialogBoss = 0xE1C;
constexpr PMIID IID_ISAVEFILEDIALOG = 0xE0E;
constexpr PMIID IID_IOPENFILEDIALOG = 0xE13;

// Open-file and folder dialogs (0xE13).
class IOpenFileDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOPENFILEDIALOG;
    virtual void AddFilter(const PMString& description, const PMString& extension) = 0;
    virtual void AddAllDocumentsFilter() = 0;
    // True when the user chose; the choice is appended to `files`.
    virtual bool16 DoDialog(const IDFile* defaultFile, SysFileList& files, bool16 allowMultiple,
                            const PMString& title) = 0;
};

// The save-file dialog (0xE0E).
class ISaveFileDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISAVEFILEDIALOG;
    virtual void AddFilter(const PMString& description, const PMString& extension) = 0;
    virtual void SetWindowsFlags(uint32_t flags) = 0;
    // `file` brings the proposed file and takes the chosen one; `filterIndex`
    // takes the index of the chosen filter.
    virtual bool16 DoDialog(IDFile* file, const PMString& title, int32_t* filterIndex, bool16 addExtension,
                            bool16 warnOnReplace) = 0;
};
