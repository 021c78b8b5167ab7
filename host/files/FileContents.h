#pragma once
// Whole files read and replaced safely: only regular files, never more than a
// cap, and a save that goes through a symbolic link writes the link's target.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include "host/base/HostAPI.h"

// The file that the path names once its symbolic links are followed; empty
// with an error for a loop or a chain of more than 40 links.
HOST_API std::filesystem::path ResolveLinks(const std::filesystem::path& file, std::string* error);

// How reading a file ended, for callers that word their own message.
enum class FileReadStatus { kRead, kMissing, kNotRegular, kTooLarge, kCannotRead };

// The contents of a regular file (a link to one is followed) of at most cap
// bytes; false with an error for anything else (a folder, a device, a pipe:
// "<file> is not a regular file"). Never waits on a pipe or reads past the cap.
HOST_API bool ReadRegularFile(const std::filesystem::path& file, size_t cap, std::string* contents, std::string* error,
                              FileReadStatus* status = nullptr);

// Replaces the contents of the file that the path names (a link is followed
// to its target): writes a new file of a fresh name beside it and renames it
// over the old one, which keeps its permissions. A target that exists and is
// not a regular file is refused and left alone.
HOST_API bool ReplaceFileContents(const std::filesystem::path& file, const std::string& contents, std::string* error);

// The same with the contents handed over piece by piece, so that they need
// not be held whole: `write` calls `put` with each piece in order, and
// answers false to give up, saying why in its error (or when `put` answered
// false: the file could not take the piece). Giving up replaces nothing.
using ContentsWriter = std::function<bool(const std::function<bool(std::string_view)>& put, std::string* error)>;
HOST_API bool ReplaceFileContents(const std::filesystem::path& file, const ContentsWriter& write, std::string* error);
