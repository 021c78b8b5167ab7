#pragma once
#include <string>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"

// A document database: objects (bosses) numbered by UID. Every change of an
// object's persistent state is announced by the object (PreDirty) so that a
// command sequence can roll it back.
class IDataBase {
public:
    virtual ~IDataBase() = default;

    // Makes a new object of the class under a new UID; kInvalidUID for an unknown class.
    virtual UID NewUID(ClassID cls) = 0;
    // Deletes the object; its before-image is kept for roll-back.
    virtual void DeleteUID(UID uid) = 0;
    virtual bool IsValidUID(UID uid) const = 0;
    // The class of a live object; 0 when there is none.
    virtual ClassID GetClass(UID uid) const = 0;
    // An interface of a live object, with a reference; null when missing.
    virtual IPMUnknown* Instantiate(UID uid, PMIID iid) const = 0;
    // The UID of the database's root object (the document).
    virtual UID GetRootUID() const = 0;
    // Every live UID, ascending.
    virtual std::vector<UID> GetUIDs() const = 0;
    // One past the largest UID the database has given out: every object's
    // UID lies below it.
    virtual UID GetEndOfUIDRange() const = 0;

    // Set by any change; reset by saving or by a caller.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;

    virtual std::string GetName() const = 0;
};

// The database that holds a persistent object; null for objects outside a database.
HOST_API IDataBase* GetDataBase(const IPMUnknown* object);
// The UIDRef of a persistent object; kInvalidUIDRef outside a database.
HOST_API UIDRef GetUIDRef(const IPMUnknown* object);

// An interface of a database object, with a reference.
template <class T>
T* Instantiate(const UIDRef& ref, PMIID iid = T::kDefaultIID) {
    IDataBase* db = ref.GetDataBase();
    return db ? static_cast<T*>(db->Instantiate(ref.GetUID(), iid)) : nullptr;
}
