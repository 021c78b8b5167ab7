#include "host/document/CPMPersist.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPageList.h"
#include "host/document/UIDSequence.h"

namespace {

class PageList : public CPMPersist<IPageList> {
public:
    using InterfaceType = IPageList;
    using CPMPersist::CPMPersist;
    int32_t GetPageCount() const override { return fList.Count(); }
    UID GetNthPageUID(int32_t i) const override { return fList.At(i); }
    int32_t GetPageIndex(UID u) const override { return fList.IndexOf(u); }
    void InsertPage(UID u, int32_t at) override {
        JournaledInsert(&PageList::fList, u, at);
    }
    void RemovePage(UID u) override {
        JournaledRemove(&PageList::fList, u);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fList.ReadWrite(s); }

private:
    UIDSequence fList;
};

HOST_IMPLEMENTATION(PageList, kPageListImpl);

}  // namespace
