#pragma once
#include <functional>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"

class IDataBase;

// What other host modules add to every new document (the text model's style
// trees). Runs inside BuildNewDocument, before the document is marked unmodified.
struct HOST_API NewDocumentHookRecord {
    explicit NewDocumentHookRecord(std::function<void(const UIDRef& document)> built);
};

// What other host modules learn of the document list (the selection keeps to
// the front document): a document closed, once it has left the list with its
// database emptied; the front document changed (made, opened, shown, or
// another after a close), after the change. Both run before the list tells
// its observers.
struct DocumentListHooks {
    std::function<void(const IDataBase* closed)> closed;
    std::function<void()> frontChanged;
};
struct HOST_API DocumentListHookRecord {
    explicit DocumentListHookRecord(DocumentListHooks hooks);
};

namespace HOST_API DocumentEvents {
void Built(const UIDRef& document);
void Closed(const IDataBase* closed);
void FrontChanged();
}  // namespace DocumentEvents
