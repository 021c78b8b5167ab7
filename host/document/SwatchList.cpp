#include <unordered_map>
#include <unordered_set>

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

class SwatchList : public CPMPersist<ISwatchList> {
public:
    using InterfaceType = ISwatchList;
    using CPMPersist::CPMPersist;
    int32_t GetSwatchCount() const override { return fList.Count(); }
    UID GetNthSwatchUID(int32_t i) const override { return fList.At(i); }
    void AddSwatch(UID u) override {
        PreDirty();
        fList.Insert(u, -1);
        if (fStamp.Current(PersistDataBase())) Enter(u);
    }
    void SetDefaultSwatchUID(UID u) override {
        PreDirty();
        fDefault = u;
    }
    UID GetDefaultSwatchUID() const override { return fDefault; }
    UID FindSwatchByName(const WideString& name) const override {
        if (!fStamp.Current(PersistDataBase())) Reindex();
        auto it = fIndex.find(name);
        if (it == fIndex.end()) return kInvalidUID;
        // A swatch deleted without leaving the list: the next of the name, if any.
        if (IDataBase* db = PersistDataBase(); db && !db->IsValidUID(it->second)) {
            Reindex();
            it = fIndex.find(name);
        }
        return it == fIndex.end() ? kInvalidUID : it->second;
    }
    // A swatch was renamed: the index starts again when it holds it.
    void Renamed(UID swatch) {
        if (fMembers.count(swatch)) fStamp.Forget();
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        if (s->IsReading()) fStamp.Forget();
        fList.ReadWrite(s);
        s->XferUID(fDefault);
    }
    std::string CheckRead(ReadCheck& check) const override {
        std::string problem = check.Each<ISwatchData>(fList.UIDs(), "swatch");
        if (problem.empty() && fDefault != kInvalidUID && fList.IndexOf(fDefault) < 0)
            problem = "its default swatch " + std::to_string(fDefault) + " is not in the list";
        return problem;
    }

private:
    // Built once, then kept in step as swatches are added and renamed, so
    // that a copy that brings thousands of swatches never walks the list.
    void Reindex() const {
        fIndex.clear();
        fMembers.clear();
        for (UID u : fList.UIDs()) Enter(u);
        fStamp.Built(PersistDataBase());
    }
    // The first swatch of a name is the one found.
    void Enter(UID u) const {
        fMembers.insert(u);
        InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({PersistDataBase(), u})};
        if (data) fIndex.emplace(data->GetName(), u);
    }
    UIDSequence fList;
    mutable std::unordered_map<WideString, UID, NameHash> fIndex;
    mutable std::unordered_set<UID> fMembers;
    mutable NameIndexStamp fStamp;
    UID fDefault = kInvalidUID;
};

HOST_IMPLEMENTATION(SwatchList, kSwatchListImpl);

NameChangeHookRecord gRenamed([](IDataBase* db, UID uid) {
    if (db->GetClass(uid) != kSwatchBoss) return;
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    InterfacePtr<ISwatchList> list{doc ? Instantiate<ISwatchList>(doc->GetDocWorkspace()) : nullptr};
    if (auto* swatches = dynamic_cast<SwatchList*>(list.get())) swatches->Renamed(uid);
});

}  // namespace
