/*
 * Keeps a document's objects in a table from UID to boss, hands out the UIDs, and carries the
 * objects' persistent state to and from JSON. Writing, reading and checking share one walk over an
 * object's parts, ForEachPart. An edit calls PreDirty or PreDirtyPart before it changes anything,
 * so that the journal can take the old state; RestoreImage, RestorePart and UndoEdit put such a
 * state back without recording it again. The last part, the last class and the sorted UIDs are
 * cached, and MakeObject and DropObject must clear these whenever the table changes.
 */
#include "host/document/detail/DataBase.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"
#include "host/document/IPMPersist.h"
#include "host/document/detail/JsonStream.h"

namespace {

// The constructor calls this, so a database can't be built while no host is running: the exception
// leaves it unmade.
ObjectModel& CurrentModel() {
    Host* host = Host::Current();
    if (!host) throw std::logic_error("a database needs a running host");
    return host->Model();
}

// The key of a part in JSON, such as "0x1A" for id 26. WriteParts and ReadParts both build it
// here; another format would make parts already saved unknown to the reader.
std::string ImplKey(ImplementationID id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", id.Get());
    return buffer;
}

}  // namespace

DataBase::DataBase(std::string name) : fName(std::move(name)), fModel(CurrentModel()), fJournal(SessionJournal()) {}

DataBase::~DataBase() { Close(); }

void DataBase::Close() {
    if (fJournal) fJournal->Forget(this);
    // Set before the objects go, so that NewUID and CreateWithUID refuse any made in the meantime.
    fClosed = true;
    fRoot = kInvalidUID;
    // Newest first, as they were made.
    while (!fObjects.Empty()) {
        // GetUIDs returns a copy, which stays whole while DropObject clears the cached list. The
        // outer loop goes round again if the table still holds anything.
        const std::vector<UID> uids = GetUIDs();
        for (auto it = uids.rbegin(); it != uids.rend(); ++it) DropObject(*it);
    }
}

// The table takes over the reference that CreateObject returns, and DropObject gives it up. The
// UID must be free: an object already under it would be overwritten without a release.
IPMUnknown* DataBase::MakeObject(UID uid, ClassID cls) {
    IPMUnknown* boss = fModel.CreateObject(cls);
    if (!boss) return nullptr;
    if (IPMUnknown* p = boss->QueryInterface(IID_IPMPERSIST)) {
        static_cast<IPMPersist*>(p)->SetIdentity(this, uid);
        p->Release();
    }
    fObjects[uid] = boss;
    // GetUIDs compares only sizes to see whether its list is current. One object dropped and
    // another made leaves the size the same, so the list has to be emptied here.
    fUIDsInOrder.clear();
    if (fLastPart.uid == uid) fLastPart = {};
    if (fLastClass.uid == uid) fLastClass = {};
    return boss;
}

void DataBase::DropObject(UID uid) {
    IPMUnknown** found = fObjects.Find(uid);
    if (!found) return;
    // Copied out first, since the pointer found leads into the table and the entry is about to go.
    IPMUnknown* boss = *found;
    // Out of the table before the release, so that code run by the object's end can't find it by
    // its UID.
    fObjects.Erase(uid);
    fUIDsInOrder.clear();
    if (fLastPart.uid == uid) fLastPart = {};
    if (fLastClass.uid == uid) fLastClass = {};
    // A pointer kept elsewhere must no longer reach this database.
    if (Boss::Of(boss)->GetRefCount() > 1) {
        if (IPMUnknown* p = boss->QueryInterface(IID_IPMPERSIST)) {
            static_cast<IPMPersist*>(p)->SetIdentity(nullptr, kInvalidUID);
            p->Release();
        }
    }
    // Gives up the table's own reference; the object lives on for as long as someone else holds
    // one.
    boss->Release();
}

namespace {

// Counted over all databases of the process, not for one.
uint64_t gUIDsRefused = 0;

}  // namespace

uint64_t DataBase::UIDsRefused() { return gUIDsRefused; }

UID DataBase::NewUID(ClassID cls) {
    // An unknown class is refused before a number is spent on it.
    if (fClosed || !fModel.FindClass(cls)) return kInvalidUID;
    // The counter never wraps back onto the document's own objects.
    if (fNextUID > kLargestUID) {
        ++gUIDsRefused;
        return kInvalidUID;
    }
    UID uid = fNextUID++;
    // The journal hears of the UID while it has no object yet, the state that a null image stands
    // for in RestoreImage.
    if (fJournal) fJournal->RecordMade(*this, uid);
    Changed();
    MakeObject(uid, cls);
    return uid;
}

bool DataBase::CreateWithUID(UID uid, ClassID cls) {
    if (fClosed || uid == kInvalidUID || uid > kLargestUID || fObjects.Contains(uid) || !fModel.FindClass(cls))
        return false;
    MakeObject(uid, cls);
    // Keeps NewUID clear of UIDs given from outside. With 5 as the next number, creating UID 12
    // makes the next one 13; creating UID 3 after that leaves it at 13.
    fNextUID = std::max(fNextUID, uid + 1);
    return true;
}

void DataBase::DeleteUID(UID uid) {
    if (!fObjects.Contains(uid)) return;
    // The journal has to see the object while it still exists; after DropObject there is nothing
    // left to record.
    PreDirty(uid);
    DropObject(uid);
}

ClassID DataBase::GetClass(UID uid) const {
    const BossClassDefinition* definition = GetClassDefinition(uid);
    return definition ? definition->id : ClassID();
}

const BossClassDefinition* DataBase::GetClassDefinition(UID uid) const {
    // Asked of the same object (a story) after each command.
    if (fLastClass.definition && fLastClass.uid == uid) return fLastClass.definition;
    // Every object is a boss the model made (MakeObject): no query needed.
    IPMUnknown* const* boss = fObjects.Find(uid);
    if (!boss) return nullptr;
    fLastClass = {uid, &static_cast<const Boss*>(*boss)->GetDefinition()};
    return fLastClass.definition;
}

// The pointer carries a reference of its own from QueryInterface, which the caller must release.
// An unknown UID gives null.
IPMUnknown* DataBase::Instantiate(UID uid, PMIID iid) const {
    IPMUnknown* const* boss = fObjects.Find(uid);
    return boss ? (*boss)->QueryInterface(iid) : nullptr;
}

std::vector<UID> DataBase::GetUIDs() const {
    // Kept until an object is made or dropped: opening, checking, drawing and
    // saving a large document each ask for them all.
    if (fUIDsInOrder.size() != fObjects.Size()) {
        fUIDsInOrder.clear();
        fUIDsInOrder.reserve(fObjects.Size());
        fObjects.ForEach([&](UID uid, IPMUnknown*) { fUIDsInOrder.push_back(uid); });
        std::sort(fUIDsInOrder.begin(), fUIDsInOrder.end());
    }
    // A copy, so callers may make or drop objects while they walk it.
    return fUIDsInOrder;
}

// Records the whole object, where PreDirtyPart can record a single part. Both must come before the
// change.
void DataBase::PreDirty(UID uid) {
    if (fJournal) fJournal->RecordObject(*this, uid);
    Changed();
}

void DataBase::PreDirtyPart(UID uid, ImplementationID part) {
    if (fJournal && fJournal->IsRecording()) {
        // Part id 0 names no part, so the whole object is recorded instead. The change is counted
        // below even when nothing is being recorded.
        if (part.Get() == 0)
            fJournal->RecordObject(*this, uid);
        else
            fJournal->RecordPart(*this, uid, part);
    }
    Changed();
}

// Calls f with the implementation id and the part for each binding of the object's class that has
// persistent data. An unknown UID, or an object without IPMPersist, is passed over in silence.
template <class F>
void DataBase::ForEachPart(UID uid, F&& f) const {
    IPMUnknown* const* found = fObjects.Find(uid);
    if (!found) return;
    IPMUnknown* boss = *found;
    const BossClassDefinition* definition = fModel.FindClass(Boss::Of(boss)->GetClass());
    IPMUnknown* p = boss->QueryInterface(IID_IPMPERSIST);
    if (!definition || !p) {
        if (p) p->Release();
        return;
    }
    auto* persist = static_cast<IPMPersist*>(p);
    // For each binding of the class, by index, the factory already seen to give no part. Since the
    // factory is kept and not a plain flag, a binding whose implementation is replaced no longer
    // matches and is tried again.
    std::vector<const void*>& noParts = fNoParts[definition];
    // The class may grow while we walk it (add-ins): walk by index, on copies.
    for (size_t i = 0; i < definition->interfaces.size(); ++i) {
        const InterfaceBinding binding = definition->interfaces[i];
        if (binding.iid == IID_IPMPERSIST) continue;
        // An implementation that is no part is not made for it.
        const IImplementationRegistry::Entry* factory = fModel.FactoryOf(*definition, i);
        const void* made = factory ? reinterpret_cast<const void*>(factory->create) : nullptr;
        if (made && i < noParts.size() && noParts[i] == made) continue;
        IPMUnknown* implementation = boss->QueryInterface(binding.iid);
        if (!implementation) continue;
        PersistentPart* part = persist->FindPart(implementation);
        if (!part && made) {
            if (noParts.size() <= i) noParts.resize(i + 1);
            noParts[i] = made;
        }
        // The reference from QueryInterface is held until f returns, so the part can't go away
        // under it.
        if (part) f(binding.implementation, part);
        implementation->Release();
    }
    p->Release();
}

PersistentPart* DataBase::FindPart(UID uid, ImplementationID part) const {
    // Only parts that were found are remembered; a miss is searched for again.
    if (fLastPart.found && fLastPart.uid == uid && fLastPart.part == part) return fLastPart.found;
    IPMUnknown* const* object = fObjects.Find(uid);
    if (!object) return nullptr;
    IPMUnknown* boss = *object;
    const BossClassDefinition* definition = fModel.FindClass(Boss::Of(boss)->GetClass());
    if (!definition) return nullptr;
    PersistentPart* found = nullptr;
    for (const InterfaceBinding& binding : definition->interfaces) {
        if (binding.implementation != part || binding.iid == IID_IPMPERSIST) continue;
        InterfacePtr<IPMPersist> persist(boss, IID_IPMPERSIST);
        InterfacePtr<IPMUnknown> implementation(boss->QueryInterface(binding.iid));
        if (persist && implementation) found = persist->FindPart(implementation.get());
        // The first binding with this implementation decides, even if it yields no part.
        break;
    }
    // Parts live as long as their object.
    if (found) fLastPart = {uid, part, found};
    return found;
}

ImplementationID DataBase::FindImplementationID(UID uid, const IPMUnknown* implementation) const {
    IPMUnknown* const* found = fObjects.Find(uid);
    if (!found) return ImplementationID();
    IPMUnknown* boss = *found;
    const BossClassDefinition* definition = fModel.FindClass(Boss::Of(boss)->GetClass());
    if (!definition) return ImplementationID();
    // The class may grow while we walk it (add-ins): walk by index, on copies.
    for (size_t i = 0; i < definition->interfaces.size(); ++i) {
        const InterfaceBinding binding = definition->interfaces[i];
        if (binding.iid == IID_IPMPERSIST) continue;
        InterfacePtr<IPMUnknown> candidate(boss->QueryInterface(binding.iid));
        // Compares pointers, so the caller must pass the one that QueryInterface gives for the
        // interface. The walk makes implementations that were not made yet.
        if (candidate.get() == implementation) return binding.implementation;
    }
    return ImplementationID();
}

// Null when there is no such part. RestorePart ignores whatever is not an array, so a null image
// changes nothing there.
boost::json::value DataBase::CapturePart(UID uid, ImplementationID part) const {
    PersistentPart* p = FindPart(uid, part);
    if (!p) return nullptr;
    boost::json::array data;
    JsonStream stream(data, true);
    p->ReadWrite(&stream, part);
    return data;
}

void DataBase::RestorePart(UID uid, ImplementationID part, const boost::json::value& image) {
    PersistentPart* p = FindPart(uid, part);
    if (!p || !image.is_array()) return;
    // No remap is given: the image goes back to the database it came from, where its UIDs still
    // hold.
    JsonStream stream(image.as_array(), {}, true);
    p->ReadWrite(&stream, part);
    // Counted directly and not through PreDirtyPart, so that putting a state back is not itself
    // recorded as an edit.
    ++fChangeCount;
    ++fRestoreCount;
}

void DataBase::UndoEdit(UID uid, ImplementationID part, PartUndo& undo) {
    PersistentPart* p = FindPart(uid, part);
    if (!p) return;
    ++fChangeCount;
    ++fRestoreCount;
    // The PartUndo works on the live part, with no JSON image to read back.
    undo.Undo(*p);
}

boost::json::object DataBase::WriteParts(UID uid, bool image) const {
    boost::json::object parts;
    ForEachPart(uid, [&](ImplementationID id, PersistentPart* part) {
        boost::json::array data;
        JsonStream stream(data, image);
        part->ReadWrite(&stream, id);
        parts[ImplKey(id)] = std::move(data);
    });
    return parts;
}

std::string DataBase::ReadParts(UID uid, const boost::json::object& parts, const std::function<UID(UID)>& remap,
                                bool image) {
    std::string error;
    size_t used = 0;
    ForEachPart(uid, [&](ImplementationID id, PersistentPart* part) {
        const boost::json::value* data = parts.if_contains(ImplKey(id));
        if (!data) return;  // a part the file does not know keeps its defaults
        // Counts the entries that the class knows. With three parts in the JSON and two known,
        // used ends at 2, and the comparison below reports the stranger.
        ++used;
        if (!data->is_array()) {
            // The first error is the one reported. The walk still reads the remaining parts, so
            // the object may be partly filled when an error comes back.
            if (error.empty()) error = "object " + std::to_string(uid) + ": part " + ImplKey(id) + " is not an array";
            return;
        }
        JsonStream stream(data->as_array(), remap, image);
        part->ReadWrite(&stream, id);
        if ((stream.Failed() || !stream.ReadAll()) && error.empty())
            error = "object " + std::to_string(uid) + ": part " + ImplKey(id) + " is malformed";
    });
    if (error.empty() && used != parts.size())
        error = "object " + std::to_string(uid) + " has parts that its class does not know";
    return error;
}

void DataBase::VisitParts(UID uid, const std::function<void(ImplementationID, PersistentPart*)>& visit) const {
    ForEachPart(uid, visit);
}

std::string DataBase::CheckParts(UID uid, ReadCheck& check) const {
    std::string error;
    ForEachPart(uid, [&](ImplementationID id, PersistentPart* part) {
        // The walk can't be stopped from here, so after the first problem the remaining parts are
        // skipped one by one.
        if (!error.empty()) return;
        std::string problem = part->CheckRead(check);
        if (!problem.empty()) error = "object " + std::to_string(uid) + ": part " + ImplKey(id) + ": " + problem;
    });
    return error;
}

boost::json::value DataBase::CaptureImage(UID uid) const {
    // Null stands for "no such object", and RestoreImage answers it by dropping the object.
    if (!fObjects.Contains(uid)) return nullptr;
    boost::json::object image;
    image["class"] = GetClass(uid).Get();
    image["parts"] = WriteParts(uid, true);
    return image;
}

void DataBase::RestoreImage(UID uid, const boost::json::value& image) {
    ++fRestoreCount;
    if (image.is_null()) {
        DropObject(uid);
        ++fChangeCount;
        return;
    }
    const boost::json::object& o = image.as_object();
    ClassID cls(uint32_t(o.at("class").to_number<uint64_t>()));
    // An object can't change its class, so one of another class is dropped and made anew. One of
    // the same class is refilled in place, and pointers to it stay good.
    if (fObjects.Contains(uid) && GetClass(uid) != cls) DropObject(uid);
    if (!fObjects.Contains(uid)) MakeObject(uid, cls);
    ReadParts(uid, o.at("parts").as_object(), {}, true);
    ++fChangeCount;
}
