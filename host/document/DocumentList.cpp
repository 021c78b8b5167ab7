/*
 * Keeps the application's open documents, each as an entry that owns its database. New and opened
 * databases pass through Adopt, which appends the entry and makes it the front one, and only then
 * are responders signalled. Calls that take a document pointer find its entry by comparing it with
 * the document object of each database. Closing moves the database to a second list instead of
 * destroying it. The front document is an index into the entries, so code that removes an entry
 * must also correct that index.
 */
#include <memory>
#include <vector>

#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/ChangeJournal.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/ResponderSignals.h"

namespace {

class DocumentList : public CPMUnknown<IDocumentList> {
public:
    using InterfaceType = IDocumentList;
    using CPMUnknown::CPMUnknown;
    ~DocumentList() override {
        // Newest first, like every other teardown.
        while (!fDocs.empty()) fDocs.pop_back();
    }

    int32_t GetDocCount() const override { return int32_t(fDocs.size()); }
    IDocument* GetNthDoc(int32_t i) const override {
        return i >= 0 && size_t(i) < fDocs.size() ? DocOf(*fDocs[size_t(i)].db) : nullptr;
    }
    IDocument* NewDocument(const WideString& name, PMReal w, PMReal h) override {
        auto db = std::make_unique<DataBase>(name.ToUTF8());
        BuildNewDocument(*db, name, w, h);
        IDocument* doc = Adopt(std::move(db));
        // Signalled after Adopt, so responders already find the document in the list and in front.
        SignalDocument(kAfterNewDocSignalResponderService, *fDocs.back().db);
        return doc;
    }
    IDocument* OpenDocument(const std::filesystem::path& file, std::string* error) override {
        auto db = ReadDocumentFile(file, error);
        if (!db) return nullptr;
        IDocument* doc = Adopt(std::move(db));
        fDocs.back().file = file;
        // This refers to the database, not to its entry: if a responder opens another document the
        // entries may move in memory, but the database stays where it is.
        DataBase& opened = *fDocs.back().db;
        // Read before the responders run and put back after them, so their additions alone do not
        // mark a just opened document as modified, while a flag set during reading survives.
        const bool modified = opened.IsModified();
        SignalDocument(kAfterOpenDocSignalResponderService, opened);
        SignalAllPageItems(opened);
        // What responders add as the document opens is part of opening it,
        // which cannot be undone: it leaves no undo step.
        if (const std::shared_ptr<ChangeJournal> journal = SessionJournal()) journal->Forget(&opened);
        opened.SetModified(modified);
        return doc;
    }
    bool SaveDocument(IDocument* document, const std::filesystem::path& file, std::string* error) override {
        Entry* e = Find(document);
        if (!e) {
            if (error) *error = "the document is not open";
            return false;
        }
        // A failed write returns before the flag, the path or the signals are touched, so the
        // document still counts as modified and keeps its former file.
        if (!WriteDocumentFile(*e->db, file, error)) return false;
        e->db->SetModified(false);
        e->file = file;
        TellDocumentSignal(kSaveDocCmdBoss, IDFile(file));
        SignalDocument(kAfterSaveDocSignalResponderService, *e->db);
        return true;
    }
    void CloseDocument(IDocument* document) override {
        for (size_t i = 0; i < fDocs.size(); ++i)
            if (DocOf(*fDocs[i].db) == document) {
                // Sent while the document is still listed and its database open, so observers can
                // still work with it.
                TellDocumentSignal(kCloseDocCmdBoss, IDFile(fDocs[i].file));
                // The pointer is kept because the index cannot tell whether the front document
                // changed: with front 2, closing document 0 makes the index 1 but leaves the same
                // document in front.
                const DataBase* front = FrontDataBase();
                fDocs[i].db->Close();
                // Moved out before the erase, which would otherwise destroy the database along
                // with its entry.
                fClosed.push_back(std::move(fDocs[i].db));
                fDocs.erase(fDocs.begin() + long(i));
                // Closing the front document brings the last one forward; otherwise the same
                // document stays in front. With four documents and front 2, closing 0 gives 1 and
                // closing 3 leaves 2. With front 3, closing 0 gives 2 by the first branch, still
                // the same document. Closing the only document gives -1, meaning none.
                if (fFront >= int32_t(fDocs.size()) || fFront == int32_t(i))
                    fFront = int32_t(fDocs.size()) - 1;
                else if (fFront > int32_t(i))
                    --fFront;
                DocumentEvents::Closed(fClosed.back().get());
                if (FrontDataBase() != front) DocumentEvents::FrontChanged();
                TellClosed();
                return;
            }
    }
    IDocument* GetFrontDocument() const override { return GetNthDoc(fFront); }
    // A document that is not in the list leaves the front as it was, and FrontChanged goes out
    // only when the front really differs.
    void SetFrontDocument(IDocument* document) override {
        const DataBase* front = FrontDataBase();
        for (size_t i = 0; i < fDocs.size(); ++i)
            if (DocOf(*fDocs[i].db) == document) fFront = int32_t(i);
        if (FrontDataBase() != front) DocumentEvents::FrontChanged();
    }
    // An area set earlier wins; without one the answer is the first spread's box in pasteboard
    // coordinates. An unknown document or one without spreads gives an empty rectangle.
    PMRect GetViewArea(IDocument* document) const override {
        const Entry* e = const_cast<DocumentList*>(this)->Find(document);
        if (!e) return {};
        if (e->view) return *e->view;
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        if (!spreads || spreads->GetSpreadCount() == 0) return {};
        UIDRef first(e->db.get(), spreads->GetNthSpreadUID(0));
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(first)};
        return g ? g->GetBoundingBox(InnerToPasteboardMatrix(first)) : PMRect();
    }
    void SetViewArea(IDocument* document, const PMRect& area) override {
        if (Entry* e = Find(document)) e->view = area;
    }
    void SetChosenPages(IDocument* document, const UIDList& pages) override {
        Entry* e = Find(document);
        // Only the UIDs are stored, so a list from another database is ignored: its numbers would
        // name different objects here. An empty list clears the choice whatever its database.
        if (e && (pages.IsEmpty() || pages.GetDataBase() == e->db.get())) e->pages.assign(pages.begin(), pages.end());
    }
    UIDList GetChosenPages(IDocument* document) const override {
        const Entry* e = const_cast<DocumentList*>(this)->Find(document);
        if (!e) return UIDList();
        UIDList out(e->db.get());
        // Filtered on reading, since a chosen page may have been deleted after it was chosen.
        for (UID page : e->pages)
            if (e->db->IsValidUID(page) && e->db->GetClass(page) == kPageBoss) out.Append(page);
        return out;
    }

    IDFile GetDocumentFile(const IDocument* document) const override {
        const Entry* e = const_cast<DocumentList*>(this)->Find(const_cast<IDocument*>(document));
        return e ? IDFile(e->file) : IDFile();
    }

private:
    struct Entry {
        std::unique_ptr<DataBase> db;
        std::optional<PMRect> view;
        std::filesystem::path file;   // saved to or opened from; empty before
        std::vector<UID> pages = {};  // chosen in the pages panel
    };
    // The document list changed by closing a document (see IDocumentList.h).
    void TellClosed() const {
        // Observers receive the address of this value as changedBy; being static, it stays valid
        // after the call.
        static const ClassID by = kCloseDocCmdBoss;
        ISession* session = GetExecutionContextSession();
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        InterfacePtr<ISubject> context(session ? session->GetActiveContext() : nullptr, IID_ISUBJECT);
        for (ISubject* subject : {application.get(), context.get()})
            if (subject) subject->Change(kDocumentClosedMessage, IID_IDOCUMENTLIST, const_cast<ClassID*>(&by));
    }
    static IDocument* DocOf(DataBase& db) {
        // The database keeps the object alive; hand it out without a reference.
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(&db))};
        return doc.get();
    }
    Entry* Find(IDocument* document) {
        // The null test keeps a null argument from matching a database whose document object
        // cannot be obtained. The returned pointer is good only until an entry is added or
        // removed.
        for (Entry& e : fDocs)
            if (document && DocOf(*e.db) == document) return &e;
        return nullptr;
    }
    // Takes ownership and leaves the file path empty; OpenDocument fills it in afterwards through
    // the last entry.
    IDocument* Adopt(std::unique_ptr<DataBase> db) {
        fDocs.push_back({std::move(db), std::nullopt, {}});
        fFront = int32_t(fDocs.size()) - 1;
        DocumentEvents::FrontChanged();
        return DocOf(*fDocs.back().db);
    }
    const DataBase* FrontDataBase() const {
        return fFront >= 0 && size_t(fFront) < fDocs.size() ? fDocs[size_t(fFront)].db.get() : nullptr;
    }

    std::vector<Entry> fDocs;
    // Closed documents' empty databases, kept while the session lasts (see DataBase::Close).
    std::vector<std::unique_ptr<DataBase>> fClosed;
    // Index into fDocs, or -1 when no document is open.
    int32_t fFront = -1;
};

HOST_IMPLEMENTATION(DocumentList, kDocumentListImpl);
HostClassAddIn gApplicationDocuments(kApplicationBoss, nullptr, {{IID_IDOCUMENTLIST, kDocumentListImpl}});

}  // namespace

IDocumentList* GetDocumentList() {
    InterfacePtr<IDocumentList> list(GetExecutionContextApplication(), IID_IDOCUMENTLIST);
    return list.get();  // the application keeps it
}
