#pragma once
#include <cstdint>
#include "host/base/HostAPI.h"

class IDataBase;

// An object's number in its database. UIDs are never reused; 0 names nothing.
using UID = uint32_t;
constexpr UID kInvalidUID = 0;

// A database object: its database and its UID.
class HOST_API UIDRef {
public:
    constexpr UIDRef() = default;
    constexpr UIDRef(IDataBase* db, UID uid) : fDataBase(db), fUID(uid) {}

    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    // True when the database holds a live object under the UID.
    bool ExistsInDB() const;

    friend constexpr bool operator==(const UIDRef&, const UIDRef&) = default;

    static const UIDRef gNull;

private:
    IDataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
};

inline constexpr UIDRef kInvalidUIDRef{};
