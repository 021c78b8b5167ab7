/*
 * Keeps one database pointer beside an ordered array of UIDs, and joins the two into a UIDRef when
 * asked. UIDs are stored as given: duplicates and 0 are accepted, and the caller sees to it that
 * they belong to the list's database.
 */
#pragma once
#include <algorithm>
#include "host/base/HostAPI.h"

#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"

// UIDs of objects of one database, in order.
class HOST_API UIDList {
public:
    UIDList() = default;
    explicit UIDList(IDataBase* db) : fDataBase(db) {}
    explicit UIDList(const UIDRef& ref) : fDataBase(ref.GetDataBase()) { fUIDs.push_back(ref.GetUID()); }

    IDataBase* GetDataBase() const { return fDataBase; }
    int32_t Length() const { return int32_t(fUIDs.size()); }
    bool IsEmpty() const { return fUIDs.empty(); }
    // The index is not checked: it must be from 0 to Length() - 1.
    UID At(int32_t i) const { return fUIDs[size_t(i)]; }
    UID operator[](int32_t i) const { return At(i); }
    UIDRef GetRef(int32_t i) const { return {fDataBase, At(i)}; }
    // Index of the UID, or -1.
    int32_t Location(UID uid) const {
        auto it = std::find(fUIDs.begin(), fUIDs.end(), uid);
        return it == fUIDs.end() ? -1 : int32_t(it - fUIDs.begin());
    }
    bool Contains(UID uid) const { return Location(uid) >= 0; }

    void Append(UID uid) { fUIDs.push_back(uid); }
    // Inserting at Length() appends.
    void Insert(UID uid, int32_t at) { fUIDs.insert(fUIDs.begin() + at, uid); }
    void Remove(int32_t i) { fUIDs.erase(fUIDs.begin() + i); }
    // The database stays, so the list can be filled again.
    void Clear() { fUIDs.clear(); }

    auto begin() const { return fUIDs.begin(); }
    auto end() const { return fUIDs.end(); }
    const K2Vector<UID>& UIDs() const { return fUIDs; }

    // Equal lists share the database and the order: 5, 9 differs from 9, 5.
    friend bool operator==(const UIDList&, const UIDList&) = default;

private:
    IDataBase* fDataBase = nullptr;
    K2Vector<UID> fUIDs;
};
