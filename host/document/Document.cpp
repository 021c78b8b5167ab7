/*
 * Stores a document's name and the UID of its workspace, and streams both in that order. The
 * workspace is kept as a bare UID and joined with the document's own database when asked for;
 * CheckRead requires it to be of the workspace class.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDocument.h"
#include "host/document/detail/ReadCheck.h"

namespace {

class Document : public CPMPersist<IDocument> {
public:
    using InterfaceType = IDocument;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        fName = name;
    }
    UIDRef GetDocWorkspace() const override { return {PersistDataBase(), fWorkspace}; }
    void SetDocWorkspace(UID workspace) override {
        PreDirty();
        fWorkspace = workspace;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        s->XferUID(fWorkspace);
    }
    std::string CheckRead(ReadCheck& check) const override {
        return check.EachOfClass({fWorkspace}, kDocWorkspaceBoss, "workspace");
    }

private:
    WideString fName;
    UID fWorkspace = kInvalidUID;
};

HOST_IMPLEMENTATION(Document, kDocumentImpl);

}  // namespace
