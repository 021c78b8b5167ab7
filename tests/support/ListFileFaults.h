#pragma once
// The ways a list file can give a tool nothing to work with, each made at a
// path, with what the tool's message says of the file after its name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlemax/common/text/ListFile.h"

struct ListFileFault {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string said;  // after The <what> "<path>"
};

inline std::vector<ListFileFault> ListFileFaults() {
    using Path = std::filesystem::path;
    auto bytes = [](std::string b) {
        return [b](const Path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; };
    };
    return {
        {"empty", bytes(""), "is empty."},
        {"only a UTF-16 byte-order mark", bytes("\xFF\xFE"), "holds only a byte-order mark."},
        {"only a UTF-8 byte-order mark", bytes("\xEF\xBB\xBF"), "holds only a byte-order mark."},
        {"only empty lines", bytes(std::string("\xFE\xFF\0\r\0\n\0\n", 8)), "holds only empty lines."},
        {"a character cut short", bytes("\n\xE4\xB8"), "holds no line, only a character cut short at its end."},
        // The single byte after the last unit is no character of its own.
        {"UTF-16 of odd length, only line breaks", bytes(std::string("\xFF\xFE\r\0\n", 5)),
         "holds no line, only a character cut short at its end."},
        {"UTF-16 without a byte-order mark, only line breaks", bytes(std::string("\r\0\n\0", 4)),
         "holds only empty lines."},
        {"only NUL bytes", bytes(std::string(5, '\0')), "holds only NUL bytes; it is not text."},
        {"NUL bytes of no UTF-16", bytes(std::string("a\0b", 3)),
         "is not text: it holds NUL bytes (the first at byte 1), and not as UTF-16 of either byte order would."},
        {"bad UTF-8", bytes("a\tb\n\xC3\x28"), "is not valid UTF-8 (at byte 4)."},
        {"bad UTF-16",
         bytes(std::string("\xFF\xFE"
                           "a\0\0\xD8",
                           6)),
         "is not valid UTF-16: unpaired surrogate (at byte 4)."},
        {"too large",
         [](const Path& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << "a\tb\n";
             std::filesystem::resize_file(p, kMaxListFileBytes + 1);  // sparse: nothing is written
         },
         "is larger than 16 MB; it was not read."},
        {"missing", [](const Path& p) { std::filesystem::remove_all(p); }, "does not exist."},
        // A regular file whose reading fails, even for the superuser: the
        // process's memory read at address 0.
        {"unreadable",
         [](const Path& p) {
             std::filesystem::remove_all(p);
             std::filesystem::create_symlink("/proc/self/mem", p);
         },
         "cannot be read: Input/output error."},
        {"a folder",
         [](const Path& p) {
             std::filesystem::remove_all(p);
             std::filesystem::create_directories(p);
         },
         "is not a regular file."},
    };
}

// The message a tool gives of the file: The <what> "<path>" <said>
inline std::string ListFileMessage(std::string_view what, const std::filesystem::path& file,
                                   const ListFileFault& fault) {
    return "The " + std::string(what) + " \"" + file.string() + "\" " + fault.said;
}
