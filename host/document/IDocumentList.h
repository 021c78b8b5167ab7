#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include "host/base/HostAPI.h"

#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMRect.h"
#include "host/strings/IDFile.h"

// The application's open documents and which of them is in front. Documents
// are returned without a reference: the list keeps them until they close.
class IDocumentList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLIST;
    virtual int32_t GetDocCount() const = 0;
    virtual IDocument* GetNthDoc(int32_t index) const = 0;
    // A new document in front.
    virtual IDocument* NewDocument(const WideString& name, PMReal pageWidth, PMReal pageHeight) = 0;
    // Opens a saved document and puts it in front; null with an error text when it cannot be read.
    virtual IDocument* OpenDocument(const std::filesystem::path& file, std::string* error) = 0;
    // Saves the document and clears its modified flag; false with an error text on failure.
    virtual bool SaveDocument(IDocument* document, const std::filesystem::path& file, std::string* error) = 0;
    virtual void CloseDocument(IDocument* document) = 0;
    virtual IDocument* GetFrontDocument() const = 0;
    virtual void SetFrontDocument(IDocument* document) = 0;
    // The part of the pasteboard the document's view shows; by default its first spread.
    virtual PMRect GetViewArea(IDocument* document) const = 0;
    virtual void SetViewArea(IDocument* document, const PMRect& area) = 0;
    // The pages the user chose in the pages panel for the document (tests and
    // the runner choose them); a list of another database is refused.
    virtual void SetChosenPages(IDocument* document, const UIDList& pages) = 0;
    // Those of them that still exist, in the order chosen.
    virtual UIDList GetChosenPages(IDocument* document) const = 0;
    // The file the document was opened from or saved to last; empty before.
    virtual IDFile GetDocumentFile(const IDocument* document) const = 0;
};

// The application's document list; null when no host runs.
HOST_API IDocumentList* GetDocumentList();

// After a document has left the list (closed), the subjects (0x119) of the
// application and of the session's active context are told, in that order,
// kDocumentClosedMessage under the protocol IID_IDOCUMENTLIST (0x122);
// changedBy points to the class of the command that changed the list, the
// close command kCloseDocCmdBoss (0xE02).
constexpr MessageID kDocumentClosedMessage = 0xE02;

// Whether a change's changedBy data begins with the class (a document-list
// change made by that command).
inline bool ChangedByNames(const void* changedBy, ClassID cls) {
    return changedBy && *static_cast<const ClassID*>(changedBy) == cls;
}
