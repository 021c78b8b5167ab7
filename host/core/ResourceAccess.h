#pragma once
#include "host/strings/IDFile.h"

// Where a plug-in's resources live: beside its module, in <module>.rsrc/.
class WBaseResourceAccess {
public:
    struct ResourceFileInfo {
        IDFile file;
        int32_t refCount = 0;
        void* handle = nullptr;
    };
};

class WResourceAccess : public WBaseResourceAccess {
public:
    explicit WResourceAccess(const ResourceFileInfo& info) : fInfo(info) {}
    const IDFile& GetResourceFile() const { return fInfo.file; }

private:
    const ResourceFileInfo& fInfo;
};
