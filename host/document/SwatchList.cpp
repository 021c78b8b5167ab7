/*
 * Keeps a document's swatches in order, with one of them as the default, and finds them by name
 * through an index. Adding a swatch updates list and index together. A rename starts in the swatch
 * itself: it reaches the hook at the end, which finds the document's list and passes the UID to
 * its index.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/ISwatchList.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/ISwatchData.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/NameIndexes.h"
#include "host/document/detail/ReadCheck.h"

namespace {

// Its index by name is built once, then kept in step as swatches are added
// and renamed: a copy that brings thousands of swatches, or a drawing that
// looks up its colours for thousands of items, never walks the list.
class SwatchList : public CPMPersist<ISwatchList> {
public:
    using InterfaceType = ISwatchList;
    using CPMPersist::CPMPersist;
    int32_t GetSwatchCount() const override { return fList.Count(); }
    UID GetNthSwatchUID(int32_t i) const override { return fList.At(i); }
    void AddSwatch(UID u) override {
        PreDirty();
        fList.Insert(u, -1);
        // The index is told of the addition at once, or a search by name could miss the new
        // swatch.
        fIndex.Added(PersistDataBase(), u);
    }
    void SetDefaultSwatchUID(UID u) override {
        PreDirty();
        fDefault = u;
    }
    UID GetDefaultSwatchUID() const override { return fDefault; }
    UID FindSwatchByName(const WideString& name) const override {
        // The index needs the database to read the names, so a list outside any database finds
        // nothing.
        return PersistDataBase() ? fIndex.Find(PersistDataBase(), fList.UIDs(), name) : kInvalidUID;
    }
    void Renamed(UID swatch) { fIndex.Renamed(swatch); }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // Reading replaces the list, so an index made from the old one has to go first; otherwise
        // a search could return swatches that are no longer listed.
        if (s->IsReading()) fIndex.Forget();
        fList.ReadWrite(s);
        s->XferUID(fDefault);
    }
    std::string CheckRead(ReadCheck& check) const override {
        std::string problem = check.Each<ISwatchData>(fList.UIDs(), "swatch");
        // Looked at only when the swatches themselves pass. Having no default is fine, but one
        // that is set must be a member of the list.
        if (problem.empty() && fDefault != kInvalidUID && fList.IndexOf(fDefault) < 0)
            problem = "its default swatch " + std::to_string(fDefault) + " is not in the list";
        return problem;
    }

private:
    UIDSequence fList;
    // Mutable because the search by name is const yet may have to build the index.
    mutable NameIndex<ISwatchData> fIndex;
    UID fDefault = kInvalidUID;
};

HOST_IMPLEMENTATION(SwatchList, kSwatchListImpl);

// Registered during static initialisation and called for renamed objects of any class, hence the
// test of the class first.
NameChangeHookRecord gRenamed([](IDataBase* db, UID uid) {
    if (db->GetClass(uid) != kSwatchBoss) return;
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    // The list belongs to the document's workspace; without a document it stays null, and the cast
    // below then gives null too.
    InterfacePtr<ISwatchList> list{doc ? Instantiate<ISwatchList>(doc->GetDocWorkspace()) : nullptr};
    // Renamed is not part of ISwatchList, so the concrete class is needed to reach it.
    if (auto* swatches = dynamic_cast<SwatchList*>(list.get())) swatches->Renamed(uid);
});

}  // namespace
