#pragma once
#include "host/base/HostAPI.h"
// Graphics made directly in the model, as a file opened with them would
// have them: for the runner and the tests.
#include <vector>

#include "host/base/IDs.h"
#include "host/base/UIDRef.h"

// An embedded graphic under the parent (a frame, normally) that keeps the
// bytes as its data, at the top-left corner of the parent's path. Class 0
// takes the class from the bytes' signature (a PDF, EPS or WMF, else an
// image). The graphic's size is the one its header gives when the bytes
// begin a graphic, else 100 points square. kInvalidUIDRef for a class that
// is not one of the four embedded kinds or a parent without a hierarchy.
HOST_API UIDRef EmbedGraphic(const UIDRef& parent, std::vector<uint8_t> bytes, ClassID cls = ClassID(0));
