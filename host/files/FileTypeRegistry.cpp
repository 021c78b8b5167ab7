/*
 * Builds a file type's entry afresh on each call from two fixed cases.
 */
#include "host/files/FileTypeRegistry.h"

namespace {
// Packs four characters, the first in the top byte: "PDF " gives 0x50444620. The array of five
// counts the closing null.
constexpr uint32_t Code(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}
}  // namespace

FileTypeInfo FileTypeRegistry::GetCurrentFileTypeInfo(FileTypeInfoID id) {
    FileTypeInfo info;
    if (id == kPublicationFileTypeInfoID)
        info = {Code("InDd"), Code("InDn"), PMString("indd"), PMString("Publication")};
    else if (id == kPDFFileTypeInfoID)
        info = {Code("PDF "), Code("CARO"), PMString("pdf"), PMString("Adobe PDF")};
    info.extension.SetTranslatable(false);
    return info;
}
