#pragma once
#include <filesystem>
#include <string>
#include "host/base/HostAPI.h"

#include "host/document/IDataBase.h"

// Writes the document as a PDF with cairo: a page per document page, in
// document order, each the size of its page, showing what the page's spread
// shows on it (Scene.h), text in "WenQuanYi Micro Hei" stretched to its
// composed width. The file is replaced whole (FileContents.h); false with an
// error when it cannot be written.
HOST_API bool WriteDocumentPdf(IDataBase* db, const std::filesystem::path& file, std::string* error);

// The font that PDF text is set in.
constexpr const char* kPdfTextFont = "WenQuanYi Micro Hei";
