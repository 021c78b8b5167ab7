/*
 * Wraps a filesystem path and converts it to and from WideString through narrow strings.
 */
#pragma once
#include <filesystem>
#include <string>

#include "host/strings/WideString.h"

// A file or folder on disk.
class IDFile {
public:
    IDFile() = default;
    explicit IDFile(std::filesystem::path path) : fPath(std::move(path)) {}
    explicit IDFile(const WideString& path) : fPath(path.ToUTF8()) {}

    const std::filesystem::path& GetPath() const { return fPath; }
    WideString GetPathName() const { return WideString(fPath.string()); }
    WideString GetFileName() const { return WideString(fPath.filename().string()); }
    // Asks the disk on each call and throws filesystem_error when the status cannot be determined.
    bool Exists() const { return std::filesystem::exists(fPath); }
    bool IsEmpty() const { return fPath.empty(); }

    // Compares paths as written, so two spellings of one file differ.
    friend bool operator==(const IDFile&, const IDFile&) = default;

private:
    std::filesystem::path fPath;
};
