/*
 * Keeps the spreads of a document in order and finds them by position or by UID. The list itself
 * is a UID sequence; edits reach it through journaled helpers, while reading and writing a stream
 * transfer it directly.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"

namespace {

class SpreadList : public CPMPersist<ISpreadList> {
public:
    using InterfaceType = ISpreadList;
    using CPMPersist::CPMPersist;
    int32_t GetSpreadCount() const override { return fList.Count(); }
    UID GetNthSpreadUID(int32_t i) const override { return fList.At(i); }
    int32_t GetSpreadIndex(UID u) const override { return fList.IndexOf(u); }
    // The pointer to member tells the helper which sequence to edit, so insertions must not bypass
    // it by changing fList here.
    void InsertSpread(UID u, int32_t at) override { JournaledInsert(&SpreadList::fList, u, at); }
    void RemoveSpread(UID u) override { JournaledRemove(&SpreadList::fList, u); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fList.ReadWrite(s); }
    std::string CheckRead(ReadCheck& check) const override { return check.Each<ISpread>(fList.UIDs(), "spread"); }

private:
    UIDSequence fList;
};

HOST_IMPLEMENTATION(SpreadList, kSpreadListImpl);

}  // namespace
