#pragma once
#include <filesystem>
#include <system_error>
#include "host/base/HostAPI.h"

#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"

// Conversions between files and their path texts, and the few file
// operations plug-ins make.
class HOST_API FileUtils {
public:
    // The file's path in the system's form, marked not to be translated.
    static PMString SysFileToPMString(const IDFile& file) {
        PMString s(file.GetPathName());
        s.SetTranslatable(false);
        return s;
    }
    static IDFile PMStringToSysFile(const PMString& path) { return IDFile(path.GetWideString()); }
    static IDFile AppendPath(const IDFile& folder, const PMString& name) {
        return IDFile(folder.GetPath() / name.GetUTF8String());
    }
    // Whether anything has the name: a file, a folder, or a symbolic link,
    // even one that leads nowhere.
    static bool16 DoesFileExist(const IDFile& file);
    // Removes the file (a link itself, never what it leads to); false when
    // nothing was removed.
    static bool16 DeleteFile(const IDFile& file);
    static PMString IDFileToPMString(const IDFile& file) { return SysFileToPMString(file); }
    // The folder that holds the file; false for an empty path or one without a folder.
    static bool16 GetParentDirectory(const IDFile& file, IDFile& parent) {
        const std::filesystem::path p = file.GetPath().parent_path();
        if (file.IsEmpty() || p.empty()) return 0;
        parent = IDFile(p);
        return 1;
    }
    // Makes the folder (and, when asked, the folders above it) unless it
    // exists; 0 when the folder is there afterwards, 1 otherwise.
    static ErrorCode CreateFolderIfNeeded(const IDFile& folder, bool16 createParents = 0) {
        std::error_code ec;
        const std::filesystem::path& p = folder.GetPath();
        if (p.empty()) return 1;
        if (std::filesystem::is_directory(p, ec)) return 0;
        if (createParents)
            std::filesystem::create_directories(p, ec);
        else
            std::filesystem::create_directory(p, ec);
        return std::filesystem::is_directory(p, ec) ? 0 : 1;
    }
    // Copies a regular file (a link to one is followed). The copy is
    // written under a fresh name beside the target and renamed over it, so
    // a file of that name is replaced whole, and a symbolic link there is
    // replaced itself, never written through. False, the target left as it
    // was, when the source is no regular file, the target is a folder, or
    // the copy fails.
    static bool16 CopyFile(const IDFile& source, const IDFile& target);
};
