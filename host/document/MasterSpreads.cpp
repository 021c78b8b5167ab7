// Master spreads: the document's list of them and the mark each one carries.
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IMasterSpread.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/PersistentName.h"
#include "host/document/detail/ReadCheck.h"

namespace {

// The document's ordered list of master spreads, held as UIDs; the spreads are objects of their
// own.
class MasterSpreadList : public CPMPersist<IMasterSpreadList> {
public:
    using InterfaceType = IMasterSpreadList;
    using CPMPersist::CPMPersist;
    UID GetNthMasterSpreadUID(int32_t i) const override { return fList.At(i); }
    int32_t GetMasterSpreadCount() const override { return fList.Count(); }
    int32_t GetMasterSpreadIndex(UID u) const override { return fList.IndexOf(u); }
    // The journaled helpers are given the member to change and do the change themselves, so there
    // is no PreDirty call here, unlike in LayerList.
    void InsertMasterSpread(UID u, int32_t at) override { JournaledInsert(&MasterSpreadList::fList, u, at); }
    void RemoveMasterSpread(UID u) override { JournaledRemove(&MasterSpreadList::fList, u); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fList.ReadWrite(s); }
    // A listed UID must lead to an object with IMasterSpread, the interface that marks a master
    // spread.
    std::string CheckRead(ReadCheck& check) const override {
        return check.Each<IMasterSpread>(fList.UIDs(), "master spread");
    }

private:
    UIDSequence fList;
};

using MasterSpread = PersistentName<IMasterSpread>;

HOST_IMPLEMENTATION(MasterSpreadList, kMasterSpreadListImpl);
// MasterSpread is just an alias of PersistentName, so a change to that template changes master
// spreads too.
HOST_IMPLEMENTATION(MasterSpread, kMasterSpreadImpl);

// A master spread has its own place in the hierarchy, with transform, geometry and spread, plus
// IMasterSpread on top. Without that last entry, its objects would lack the interface CheckRead
// asks for.
HostClassAddIn gMasterSpread(kMasterSpreadBoss, "kMasterSpreadBoss",
                             {{IID_IPMPERSIST, kPMPersistImpl},
                              {IID_IHIERARCHY, kHierarchyImpl},
                              {IID_ITRANSFORM, kTransformImpl},
                              {IID_IGEOMETRY, kGeometryImpl},
                              {IID_ISPREAD, kSpreadImpl},
                              {IID_IMASTERSPREAD, kMasterSpreadImpl}});
HostClassAddIn gDocMasters(kDocBoss, nullptr, {{IID_IMASTERSPREADLIST, kMasterSpreadListImpl}});

}  // namespace
