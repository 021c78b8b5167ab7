#pragma once
#include "host/core/HostAPI.h"
#include "host/files/IDFile.h"
#include "host/strings/PMString.h"

// Conversions between files and their path texts.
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
};
