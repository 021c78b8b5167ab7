#pragma once
#include <functional>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"

// What other host modules add to every new document (the text model's style
// trees). Runs inside BuildNewDocument, before the document is marked unmodified.
struct HOST_API NewDocumentHookRecord {
    explicit NewDocumentHookRecord(std::function<void(const UIDRef& document)> built);
};

namespace HOST_API DocumentEvents {
void Built(const UIDRef& document);
}  // namespace DocumentEvents
