// The host's IPMPersist: identity and persistent parts of a database object,
// and the session's change journal.
#include <algorithm>
#include <vector>

#include "host/core/BlockPool.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPMPersist.h"
#include "host/document/detail/ChangeJournal.h"
#include "host/document/detail/DataBase.h"

namespace {

class PMPersist : public CPMUnknown<IPMPersist> {
public:
    using InterfaceType = IPMPersist;
    using CPMUnknown::CPMUnknown;

    IDataBase* GetDataBase() const override { return fDataBase; }
    UID GetUID() const override { return fUID; }
    void PreDirty() override {
        if (fDataBase) fDataBase->PreDirty(fUID);
    }
    void SetIdentity(IDataBase* db, UID uid) override {
        fDataBase = static_cast<DataBase*>(db);
        fUID = uid;
    }
    void AddPart(const IPMUnknown* implementation, PersistentPart* part) override {
        fParts.push_back({implementation, part, ImplementationID()});
    }
    PersistentPart* FindPart(const IPMUnknown* implementation) const override {
        for (const auto& p : fParts)
            if (p.implementation == implementation) return p.part;
        return nullptr;
    }
    void PreDirtyPart(const PersistentPart* part) override {
        if (fDataBase) fDataBase->PreDirtyPart(fUID, PartID(part));
    }
    bool WantsEdits(const PersistentPart* part) override {
        if (!fDataBase || !fDataBase->WantsEdits(fUID)) return false;
        if (PartID(part).Get() != 0) return true;
        fDataBase->PreDirty(fUID);  // a part the class does not name: keep the whole object
        return false;
    }
    void RecordEdit(const PersistentPart* part, std::unique_ptr<PartUndo> undo) override {
        if (!fDataBase) return;
        const ImplementationID id = undo ? PartID(part) : ImplementationID();
        fDataBase->RecordEdit(fUID, id, std::move(undo));
    }
    bool FoldEdit(const PersistentPart* part, Absorber absorb, void* edit) override {
        const ImplementationID id = fDataBase ? PartID(part) : ImplementationID();
        return id.Get() != 0 && fDataBase->FoldEdit(fUID, id, absorb, edit);
    }

private:
    // The part's implementation ID, found once. The two parts asked last are
    // kept apart: a story has dozens of parts, and a command a character at
    // a time edits two of them by turns.
    ImplementationID PartID(const PersistentPart* part) {
        for (const Recent& r : fRecent)
            if (r.part == part) return r.id;
        return FindPartID(part);
    }
    // Apart, so that the edits of the parts asked last take a short path.
    [[gnu::noinline]] ImplementationID FindPartID(const PersistentPart* part) {
        for (size_t i = 0; i < fParts.size(); ++i) {
            if (fParts[i].part != part) continue;
            if (fParts[i].id.Get() == 0) {
                // Finding it may make other implementations, which enter themselves here.
                ImplementationID id = fDataBase->FindImplementationID(fUID, fParts[i].implementation);
                fParts[i].id = id;
            }
            if (fParts[i].id.Get() != 0) {
                fRecent[1] = fRecent[0];
                fRecent[0] = {part, fParts[i].id};
            }
            return fParts[i].id;
        }
        return ImplementationID();
    }

    struct Part {
        const IPMUnknown* implementation;
        PersistentPart* part;
        ImplementationID id;  // 0 until asked
    };
    DataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
    struct Recent {
        const PersistentPart* part = nullptr;
        ImplementationID id;
    };
    std::vector<Part, PoolAllocator<Part>> fParts;
    Recent fRecent[2];
};

// Keeps the session's journal; databases share it.
class IJournalHolder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IJOURNALHOLDER;
    virtual std::shared_ptr<ChangeJournal> Get() = 0;
};

class JournalHolder : public CPMUnknown<IJournalHolder> {
public:
    using InterfaceType = IJournalHolder;
    using CPMUnknown::CPMUnknown;
    std::shared_ptr<ChangeJournal> Get() override { return fJournal; }

private:
    std::shared_ptr<ChangeJournal> fJournal = std::make_shared<ChangeJournal>();
};

HOST_IMPLEMENTATION(PMPersist, kPMPersistImpl);
HOST_IMPLEMENTATION(JournalHolder, kJournalHolderImpl);
HostClassAddIn gSessionJournal(kSessionBoss, nullptr, {{IID_IJOURNALHOLDER, kJournalHolderImpl}});

}  // namespace

std::shared_ptr<ChangeJournal> SessionJournal() {
    InterfacePtr<IJournalHolder> holder(GetExecutionContextSession(), IID_IJOURNALHOLDER);
    return holder ? holder->Get() : nullptr;
}

const UIDRef UIDRef::gNull{};

bool UIDRef::ExistsInDB() const { return fDataBase && fDataBase->IsValidUID(fUID); }

IDataBase* GetDataBase(const IPMUnknown* object) {
    InterfacePtr<IPMPersist> persist(object, IID_IPMPERSIST);
    return persist ? persist->GetDataBase() : nullptr;
}

UIDRef GetUIDRef(const IPMUnknown* object) {
    InterfacePtr<IPMPersist> persist(object, IID_IPMPERSIST);
    if (!persist || !persist->GetDataBase()) return kInvalidUIDRef;
    return {persist->GetDataBase(), persist->GetUID()};
}
