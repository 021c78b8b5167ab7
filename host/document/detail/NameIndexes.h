#pragma once
// Indexes of objects by name (the swatch list's, the object styles', the
// style trees') keep in step with the edits made through the objects'
// setters, so that finding an object by name never walks every one.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/base/UIDRef.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/strings/WideString.h"

class IDataBase;

// Tells the indexes that the object's name, or its place in a tree found by
// name, changed: an index that holds the object starts again at its next
// look-up; one that does not hold it yet (an object being made) is left as
// it is, so that adding one more costs no walk.
void NameChanged(IDataBase* db, UID uid);

// How a module that keeps an index hears of it; entered at static initialisation.
struct NameChangeHookRecord {
    explicit NameChangeHookRecord(void (*hook)(IDataBase* db, UID uid));
};

// Names as keys of the indexes' hash tables.
struct NameHash {
    size_t operator()(const WideString& name) const noexcept { return std::hash<std::u16string>()(name.str()); }
};

// When an index was built: it is in step while its database has undone
// nothing since (undo and roll-back pass by the setters) and nothing it
// holds has changed since (Forget).
class NameIndexStamp {
public:
    bool Current(const IDataBase* db) const;
    void Built(const IDataBase* db);
    void Forget() { fBuilt = false; }

private:
    bool fBuilt = false;
    uint64_t fRestores = 0;
};

// The index of a list of objects that answer Named (GetName), as the list's
// owner keeps it: the first of each name, as a walk of the list finds it.
template <class Named>
class NameIndex {
public:
    // The first object of the list with the name; kInvalidUID when none. An
    // object deleted while listed is passed over.
    UID Find(IDataBase* db, const std::vector<UID>& list, const WideString& name) {
        if (!fStamp.Current(db)) Build(db, list);
        auto it = fFirst.find(name);
        if (it != fFirst.end() && !db->IsValidUID(it->second)) {
            Build(db, list);
            it = fFirst.find(name);
        }
        return it == fFirst.end() ? kInvalidUID : it->second;
    }
    bool Holds(IDataBase* db, const std::vector<UID>& list, UID uid) {
        if (!fStamp.Current(db)) Build(db, list);
        return fMembers.count(uid) > 0;
    }
    // The list has grown by the object at its end.
    void Added(IDataBase* db, UID uid) {
        if (fStamp.Current(db)) Enter(db, uid);
    }
    void Renamed(UID uid) {
        if (fMembers.count(uid)) fStamp.Forget();
    }
    void Forget() { fStamp.Forget(); }

private:
    void Build(IDataBase* db, const std::vector<UID>& list) {
        fFirst.clear();
        fMembers.clear();
        for (UID uid : list) Enter(db, uid);
        fStamp.Built(db);
    }
    void Enter(IDataBase* db, UID uid) {
        fMembers.insert(uid);
        if (InterfacePtr<Named> named{Instantiate<Named>({db, uid})}) fFirst.emplace(named->GetName(), uid);
    }
    std::unordered_map<WideString, UID, NameHash> fFirst;
    std::unordered_set<UID> fMembers;
    NameIndexStamp fStamp;
};
