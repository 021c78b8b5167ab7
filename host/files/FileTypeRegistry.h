#pragma once
#include "host/base/HostAPI.h"
#include "host/strings/PMString.h"

// A registered file type: its four-character codes and extension.
struct FileTypeInfo {
    uint32_t fileTypeCode = 0;
    uint32_t creatorCode = 0;
    PMString extension;  // without the dot
    PMString description;
    bool IsValid() const { return !extension.IsEmpty(); }
};

using FileTypeInfoID = uint32_t;
constexpr FileTypeInfoID kPublicationFileTypeInfoID = 257;  // the host's own documents
constexpr FileTypeInfoID kPDFFileTypeInfoID = 0x119;

// The host's registry of file types.
class HOST_API FileTypeRegistry {
public:
    // The type's entry; an invalid (empty) entry for an unknown ID.
    static FileTypeInfo GetCurrentFileTypeInfo(FileTypeInfoID id);
};
