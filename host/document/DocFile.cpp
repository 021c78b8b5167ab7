/*
 * Finds a document's file by querying its own boss for IDocument and asking the document list
 * about it; without a list or a document the answer is an empty IDFile.
 */
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDocFile.h"
#include "host/document/IDocumentList.h"

namespace {

class DocFile : public CPMUnknown<IDocFile> {
public:
    using InterfaceType = IDocFile;
    using CPMUnknown::CPMUnknown;
    IDFile GetSysFile() const override {
        IDocumentList* list = GetDocumentList();
        InterfacePtr<IDocument> doc(this, IID_IDOCUMENT);
        return list && doc ? list->GetDocumentFile(doc) : IDFile();
    }
};

HOST_IMPLEMENTATION(DocFile, kDocFileImpl);
HostClassAddIn gDocFile(kDocBoss, nullptr, {{IID_IDOCFILE, kDocFileImpl}});

}  // namespace
