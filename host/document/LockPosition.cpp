/*
 * Holds an object's own position lock and works out whether it is locked in effect, by itself or
 * through a parent. Only the own lock is saved; the inherited one is worked out at each call.
 */
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILockPosition.h"
#include "host/document/IPMStream.h"

namespace {

class LockPosition : public CPMPersist<ILockPosition> {
public:
    using InterfaceType = ILockPosition;
    using CPMPersist::CPMPersist;
    void SetLocked(bool16 locked) override {
        // Both sides are reduced to true or false, so 2 on a locked object counts as no change.
        if ((locked != 0) == fLocked) return;
        PreDirty();
        fLocked = locked != 0;
    }
    bool16 GetOwnLock() const override { return fLocked; }
    bool16 IsLocked() const override {
        if (fLocked) return 1;
        InterfacePtr<IHierarchy> h(this, IID_IHIERARCHY);
        if (!h || h->GetParentUID() == kInvalidUID) return 0;
        // Climbs one parent per call and stops at the first lock. A parent without ILockPosition
        // ends the climb as unlocked.
        InterfacePtr<ILockPosition> parent{Instantiate<ILockPosition>({GetDataBase(this), h->GetParentUID()})};
        return parent ? parent->IsLocked() : 0;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferBool(fLocked); }

private:
    bool fLocked = false;
};

HOST_IMPLEMENTATION(LockPosition, kLockPositionImpl);

}  // namespace
