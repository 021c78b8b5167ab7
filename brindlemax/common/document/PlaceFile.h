#pragma once
// Placing a file into a frame, for the text tools that fill frames.
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "host/strings/IDFile.h"

// Places the file into the frame in place of what it held (the host's
// import-and-place command) and fits it: option 0 the content in proportion,
// 1 centred, 2 the frame to the content, 3 the content to the frame; any
// other option does not fit. The frame that holds the file goes to `placed`
// (the host may have replaced the frame by one of the kind the file needs).
// 0 for success, and also, changing nothing, for an item without a
// hierarchy or a group; 1 when the file cannot be placed or a host object is
// missing; else the fitting's error code.
int32_t PlaceFileInFrame(const UIDRef& item, const IDFile& file, UIDRef* placed, int32_t option);
