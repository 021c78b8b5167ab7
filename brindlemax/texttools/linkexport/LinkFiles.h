#pragma once
// Embedded graphics written out as files of their own, for the export of
// embedded links.
#include "host/base/UIDList.h"
#include "host/files/StreamUtil.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"

// The embedded graphics of the front document, in ascending UID order.
void CollectEmbeddedLinks(UIDList& items);

// The extension of a graphic's file by the item's class, an image's by its
// data's first bytes; false when the item has no data that can be read.
bool16 GetLinkExtension(const UIDRef& item, PMString& extension);

// "<prefix> <counter>", the counter raised until no name of the folder is
// that followed by the extension.
PMString MakeUniqueFileName(const PMString& prefix, const IDFile& folder, int32_t& counter, const PMString& extension);

// Writes the graphic's data into a new file of the folder, named with the
// extension added; true with the file when the file was written whole. The
// file is made new: a name already there (a file or a symbolic link) makes
// it fail, and a file left short by a failing write is removed.
bool16 WriteLinkData(const UIDRef& item, const IDFile& folder, const PMString& name, IDFile& file);

// The extension that the first 8 bytes of an image's data name; empty for
// none, or when fewer than 8 bytes can be read.
PMString SniffImageExtension(IByteStream* stream);

// Whether a prefix may start a file name: no character that a path or the
// system would read otherwise (\ / : * ? " < > | and the control
// characters), and no unpaired surrogate.
bool16 IsValidFilePrefix(const PMString& prefix);
