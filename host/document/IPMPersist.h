#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IPMStream.h"

class IDataBase;

// The persistent state of one implementation on a database object.
class PersistentPart {
public:
    // Writes or reads the whole state; reading replaces what was there.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;

protected:
    ~PersistentPart() = default;
};

// On every database object: where it lives and which of its implementations
// are persistent. An implementation announces a change with PreDirty before
// it makes it, so that the database keeps the object's before-image.
class IPMPersist : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMPERSIST;

    virtual IDataBase* GetDataBase() const = 0;  // 3
    virtual UID GetUID() const = 0;              // 4
    virtual void PreDirty() = 0;                 // 5
    // Made by the database; no persistent part may be made before.
    virtual void SetIdentity(IDataBase* db, UID uid) = 0;
    // Each persistent implementation enters itself when it is made.
    virtual void AddPart(const IPMUnknown* implementation, PersistentPart* part) = 0;
    virtual PersistentPart* FindPart(const IPMUnknown* implementation) const = 0;
};
