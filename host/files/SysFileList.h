#pragma once
#include <vector>

#include "host/strings/IDFile.h"

// A list of files, as file dialogs give them.
class SysFileList {
public:
    int32_t GetFileCount() const { return int32_t(fFiles.size()); }
    // Null for an index out of range; valid while the list is unchanged.
    const IDFile* GetNthFile(int32_t n) const { return n >= 0 && n < GetFileCount() ? &fFiles[size_t(n)] : nullptr; }
    void Append(const IDFile& file) { fFiles.push_back(file); }
    void Clear() { fFiles.clear(); }

private:
    std::vector<IDFile> fFiles;
};
