#pragma once
#include <functional>

#include "host/document/UIDRef.h"

// What other host modules add to every new document (the text model's style
// trees). Runs inside BuildNewDocument, before the document is marked unmodified.
struct NewDocumentHookRecord {
    explicit NewDocumentHookRecord(std::function<void(const UIDRef& document)> built);
};

namespace DocumentEvents {
void Built(const UIDRef& document);
}  // namespace DocumentEvents
