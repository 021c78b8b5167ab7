/*
 * Loads a 64-bit ELF library into memory and lists the names in its dynamic symbol table, either
 * defined or undefined. Both public functions share one reader, which goes from the section
 * headers to the symbols and from there to their names. A file that cannot be opened is reported
 * like one that is not ELF, by a runtime_error.
 */
#include "tests/support/ElfSymbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

std::vector<std::string> DynamicSymbols(const std::filesystem::path& library, bool defined) {
    // One read: the sanitizer build's libraries are tens of megabytes, too
    // many to take a character at a time.
    std::ifstream in(library, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg give the size.
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        throw std::runtime_error("not an ELF file: " + library.string());
    auto at = [&](size_t offset, size_t size) {
        if (offset + size > bytes.size()) throw std::runtime_error("truncated ELF file");
        return bytes.data() + offset;
    };
    Elf64_Ehdr header;
    // Copied out, since the bytes need not be aligned for the struct.
    std::memcpy(&header, bytes.data(), sizeof header);
    std::vector<std::string> names;
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, at(header.e_shoff + i * header.e_shentsize, sizeof section), sizeof section);
        if (section.sh_type != SHT_DYNSYM) continue;
        Elf64_Shdr strings;
        // For a symbol table, sh_link is the index of its string table's section.
        std::memcpy(&strings, at(header.e_shoff + section.sh_link * header.e_shentsize, sizeof strings),
                    sizeof strings);
        for (size_t k = 0; k < section.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, at(section.sh_offset + k * sizeof symbol, sizeof symbol), sizeof symbol);
            // Drops the half not asked for, and entries without a name.
            if ((symbol.st_shndx == SHN_UNDEF) == defined || symbol.st_name == 0) continue;
            names.emplace_back(at(strings.sh_offset + symbol.st_name, 1));
        }
    }
    return names;
}

}  // namespace

std::vector<std::string> DefinedDynamicSymbols(const std::filesystem::path& library) {
    return DynamicSymbols(library, true);
}

std::vector<std::string> UndefinedDynamicSymbols(const std::filesystem::path& library) {
    return DynamicSymbols(library, false);
}
