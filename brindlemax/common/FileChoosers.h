#pragma once
// Asking the user for files and folders through the host's file dialogs:
// construct a chooser, add filters, ShowDialog, then IsChosen and the result.
#include <memory>
#include <vector>

#include "host/files/FileTypeRegistry.h"
#include "host/files/SysFileList.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"

class SDKFileHelper {
public:
    virtual ~SDKFileHelper() = default;
    bool16 IsChosen() const { return fChosen; }
    IDFile GetIDFile() const { return fFile; }
    PMString GetPath() const { return fPath; }

protected:
    void SetChosenFile(const IDFile& file);

    IDFile fFile;
    PMString fPath;
    bool16 fChosen = 0;
};

class SDKFileOpenChooser : public SDKFileHelper {
public:
    class Filter {
    public:
        Filter(uint32_t fileType, const PMString& extension, const PMString& description)
            : fileType(fileType), extension(extension), description(description) {}
        virtual ~Filter() = default;
        uint32_t fileType;
        PMString extension;
        PMString description;
    };

    SDKFileOpenChooser();
    ~SDKFileOpenChooser() override;
    void AddFilter(uint32_t fileType, const PMString& extension, const PMString& description);
    bool16 AddAllDocumentsFilter();
    void SetTitle(const PMString& title);
    virtual void ShowDialog();

protected:
    // Runs the open dialog; true with the choice appended to `files`.
    bool RunDialog(SysFileList& files, bool allowMultiple);

    PMString fTitle;
    std::vector<std::unique_ptr<Filter>> fFilters;
    bool16 fAllDocuments = 0;
};

class SDKFileOpenMultipleFileChooser : public SDKFileOpenChooser {
public:
    SDKFileOpenMultipleFileChooser() = default;
    ~SDKFileOpenMultipleFileChooser() override;
    void ShowDialog() override;
    int32_t GetFileCount() const { return fFiles.GetFileCount(); }
    // Owned by the chooser; null for an index out of range.
    const IDFile* GetNthFile(int32_t n) const { return fFiles.GetNthFile(n); }

private:
    SysFileList fFiles;
};

class SDKFileSaveChooser : public SDKFileHelper {
public:
    class Filter {
    public:
        Filter(const FileTypeInfo& type, const PMString& description) : type(type), description(description) {}
        virtual ~Filter() = default;
        FileTypeInfo type;
        PMString description;
    };

    SDKFileSaveChooser();
    ~SDKFileSaveChooser() override;
    // A type the registry does not know is refused.
    void AddFilter(FileTypeInfoID type, const PMString& description);
    void SetFilename(const PMString& name);
    void SetTitle(const PMString& title);
    void ShowDialog();
    int32_t GetChosenFilterIndex() const { return fFilterIndex; }

private:
    PMString fTitle;
    std::vector<std::unique_ptr<Filter>> fFilters;
    PMString fFilename;
    int32_t fFilterIndex = -1;
};

class SDKFolderChooser : public SDKFileHelper {
public:
    SDKFolderChooser();
    ~SDKFolderChooser() override;
    void SetTitle(const PMString& title);
    void ShowDialog();

private:
    PMString fTitle;
};
