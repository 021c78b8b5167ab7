#pragma once
#include <boost/json/value.hpp>
#include "host/base/HostAPI.h"

#include <filesystem>
#include <memory>
#include <string>

#include "host/document/detail/DataBase.h"

// Saved documents: JSON of our own, versioned.
//   {"format": "brindlemax-document", "version": 1, "name": "...", "root": uid,
//    "nextUID": n, "objects": [{"uid": u, "class": "0x...", "parts": {"0x<impl>": [values]}}]}
constexpr const char* kDocumentFormat = "brindlemax-document";
constexpr int kDocumentFormatVersion = 1;

// Every live object, ascending by UID: the part of the file that tests compare.
HOST_API boost::json::value DumpObjects(const DataBase& db);
// DumpObjects as text.
HOST_API std::string CanonicalDump(const IDataBase* db);

HOST_API boost::json::value DocumentToJson(const DataBase& db);
// Saving goes through a symbolic link to its target and refuses a target that
// is not a regular file; opening reads only a regular file (both:
// host/files/FileContents.h). Neither passes the cap (detail/DocumentFileCap.h):
// a document whose file would be larger is not saved, and nothing is written.
HOST_API bool WriteDocumentFile(const DataBase& db, const std::filesystem::path& file, std::string* error);
// A database read from a file or text; null with an error text when the input
// is not a document of this format (nothing is half-made then).
HOST_API std::unique_ptr<DataBase> ReadDocumentFile(const std::filesystem::path& file, std::string* error);
HOST_API std::unique_ptr<DataBase> DocumentFromJsonText(const std::string& text, std::string* error);
