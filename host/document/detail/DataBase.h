#pragma once
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include "host/base/HostAPI.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/core/detail/FlatIdMap.h"
#include "host/document/IDataBase.h"
#include "host/document/detail/ChangeJournal.h"

class ObjectModel;
struct BossClassDefinition;
class PersistentPart;
class ReadCheck;

// The host's document database. It holds one reference to each live object.
class HOST_API DataBase final : public IDataBase {
public:
    // UIDs are never reused: past this the database makes no more objects.
    // A file's counter may be one above it and no more, so what a database
    // holds always opens again.
    static constexpr UID kLargestUID = 0x7FFFFFFF;
    static constexpr UID kLargestNextUID = kLargestUID + 1;

    explicit DataBase(std::string name);
    ~DataBase() override;
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    UID NewUID(ClassID cls) override;
    // How often NewUID has answered kInvalidUID for want of UIDs, in every
    // database: an edit during which this moves made less than it meant to,
    // and is refused as a whole.
    static uint64_t UIDsRefused();
    void DeleteUID(UID uid) override;
    bool IsValidUID(UID uid) const override { return fObjects.Contains(uid); }
    ClassID GetClass(UID uid) const override;
    // The object's class as the object model defines it; null for no object.
    const BossClassDefinition* GetClassDefinition(UID uid) const;
    IPMUnknown* Instantiate(UID uid, PMIID iid) const override;
    UID GetRootUID() const override { return fRoot; }
    std::vector<UID> GetUIDs() const override;
    // The object will be asked for soon (see FlatIdMap::Prefetch).
    void Prefetch(UID uid) const { fObjects.Prefetch(uid); }
    UID GetEndOfUIDRange() const override { return fNextUID; }
    bool IsModified() const override { return fModified; }
    void SetModified(bool modified) override { fModified = modified; }
    std::string GetName() const override { return fName; }
    void SetName(std::string name) { fName = std::move(name); }
    void SetRootUID(UID root) { fRoot = root; }

    // An object announces a change of its whole state before it makes it.
    void PreDirty(UID uid);
    // A small part announces a change before it makes it: its image is kept.
    void PreDirtyPart(UID uid, ImplementationID part);
    // A part that grows with the document announces each edit after making it,
    // with its inverse (null when WantsEdits is false: nothing is kept then).
    bool WantsEdits(UID uid) const { return fJournal && fJournal->WantsEdits(*this, uid); }
    void RecordEdit(UID uid, ImplementationID part, std::unique_ptr<PartUndo> undo) {
        if (undo && fJournal && part.Get() != 0) fJournal->RecordEdit(*this, uid, part, std::move(undo));
        Changed();
    }
    bool FoldEdit(UID uid, ImplementationID part, IPMPersist::Absorber absorb, void* edit) {
        if (!fJournal || !fJournal->FoldEdit(*this, uid, part, absorb, edit)) return false;
        Changed();
        return true;
    }
    // Counts every change of every object, undoing included: what is derived
    // from the objects (composition) is stale once it moves.
    uint64_t ChangeCount() const { return fChangeCount; }
    // Counts the changes undone (roll-backs and undo): what keeps in step
    // with edits as they are made (the indexes of names) starts again once
    // it moves, as undoing passes by the objects' setters.
    uint64_t RestoreCount() const { return fRestoreCount; }

    // Takes every object out and keeps the empty shell, so that a UIDRef into
    // a closed document still reaches a database that answers "gone". A
    // closed database makes no objects.
    void Close();
    bool IsClosed() const { return fClosed; }

    // The object's whole persistent state: {"class": id, "parts": {impl: [...]}},
    // or null when there is no such object.
    boost::json::value CaptureImage(UID uid) const;
    // Puts the object back as the image has it (null: removes it). Records nothing.
    void RestoreImage(UID uid, const boost::json::value& image);
    // The same for one part (an array of its values), and for an edit's inverse.
    boost::json::value CapturePart(UID uid, ImplementationID part) const;
    void RestorePart(UID uid, ImplementationID part, const boost::json::value& image);
    void UndoEdit(UID uid, ImplementationID part, PartUndo& undo);
    // The implementation ID under which the object's class serves the implementation.
    ImplementationID FindImplementationID(UID uid, const IPMUnknown* implementation) const;

    // Writes the object's parts into the object, keyed by implementation ID
    // (as an image: see IPMStream::IsImage).
    boost::json::object WriteParts(UID uid, bool image = false) const;
    // Reads parts into a live object; the remap maps each UID read. Returns an
    // error text, empty on success.
    std::string ReadParts(UID uid, const boost::json::object& parts, const std::function<UID(UID)>& remap = {},
                          bool image = false);
    // Each persistent part of the object, in its class's order, with the
    // implementation ID that keys it in a file.
    void VisitParts(UID uid, const std::function<void(ImplementationID, PersistentPart*)>& visit) const;
    // What the object's parts claim of the document that does not hold
    // (PersistentPart::CheckRead), as an error text; empty when all holds.
    std::string CheckParts(UID uid, ReadCheck& check) const;
    // Makes an object under a given UID (opening a document); false when the
    // UID is taken or the class is unknown.
    bool CreateWithUID(UID uid, ClassID cls);

    UID NextUID() const { return fNextUID; }
    void SetNextUID(UID next) { fNextUID = std::max(fNextUID, next); }

private:
    IPMUnknown* MakeObject(UID uid, ClassID cls);
    void DropObject(UID uid);
    template <class F>
    void ForEachPart(UID uid, F&& f) const;
    PersistentPart* FindPart(UID uid, ImplementationID part) const;
    void Changed() {
        fModified = true;
        ++fChangeCount;
    }

    std::string fName;
    ObjectModel& fModel;
    std::shared_ptr<ChangeJournal> fJournal;
    FlatIdMap<IPMUnknown*> fObjects;
    mutable std::vector<UID> fUIDsInOrder;  // of fObjects, sorted; empty when not known
    // The part found last: roll-back and undo ask for one part entry after entry.
    mutable struct {
        UID uid = kInvalidUID;
        ImplementationID part;
        PersistentPart* found = nullptr;
    } fLastPart;
    // The class found last (GetClassDefinition); forgotten when its object goes or is made anew.
    mutable struct {
        UID uid = kInvalidUID;
        const BossClassDefinition* definition = nullptr;
    } fLastClass;
    // For each class walked (ForEachPart), the bindings whose implementation
    // proved to be no persistent part, by the function that makes it: its
    // objects do not make them to look.
    mutable std::unordered_map<const BossClassDefinition*, std::vector<const void*>> fNoParts;
    UID fNextUID = 1;
    UID fRoot = kInvalidUID;
    bool fModified = false;
    bool fClosed = false;
    uint64_t fChangeCount = 0;
    uint64_t fRestoreCount = 0;
};
