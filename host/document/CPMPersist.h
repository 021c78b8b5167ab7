#pragma once
#include "host/core/CPMUnknown.h"
#include "host/document/IPMPersist.h"

// Base of a persistent implementation: enters itself on its object's
// IPMPersist and announces changes through it.
template <class Interface>
class CPMPersist : public CPMUnknown<Interface>, public PersistentPart {
public:
    explicit CPMPersist(IPMUnknown* boss) : CPMUnknown<Interface>(boss) {
        IPMUnknown* p = boss ? boss->QueryInterface(IID_IPMPERSIST) : nullptr;
        if (!p) return;
        fPersist = static_cast<IPMPersist*>(p);
        fPersist->AddPart(static_cast<const Interface*>(this), this);
        // The object owns this implementation: hold no reference to it.
        p->Release();
    }

protected:
    // Call before every change of the persistent state.
    void PreDirty() { if (fPersist) fPersist->PreDirty(); }
    IDataBase* PersistDataBase() const { return fPersist ? fPersist->GetDataBase() : nullptr; }
    UID PersistUID() const { return fPersist ? fPersist->GetUID() : kInvalidUID; }

private:
    IPMPersist* fPersist = nullptr;
};
