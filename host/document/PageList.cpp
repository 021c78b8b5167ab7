/*
 * Keeps the pages in order as a sequence of UIDs and derives each page's index and name from its
 * place there. Lookups read the sequence directly, while inserting and removing go through the
 * journaled helpers.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IPageList.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"

#include <string>

namespace {

class PageList : public CPMPersist<IPageList> {
public:
    using InterfaceType = IPageList;
    using CPMPersist::CPMPersist;
    int32_t GetPageCount() const override { return fList.Count(); }
    UID GetNthPageUID(int32_t i) const override { return fList.At(i); }
    int32_t GetPageIndex(UID u) const override { return fList.IndexOf(u); }
    // The member pointer tells the helper which sequence to edit; changing fList directly would go
    // past the journal.
    void InsertPage(UID u, int32_t at) override { JournaledInsert(&PageList::fList, u, at); }
    void RemovePage(UID u) override { JournaledRemove(&PageList::fList, u); }
    PMString GetPageName(UID u) const override {
        const int32_t at = fList.IndexOf(u);
        // Names count from 1, so index 0 is "1", and inserting a page renames those after it. An
        // unlisted page has an empty name.
        return at < 0 ? PMString() : PMString(std::to_string(at + 1).c_str());
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { fList.ReadWrite(s); }
    std::string CheckRead(ReadCheck& check) const override {
        return check.EachOfClass(fList.UIDs(), kPageBoss, "page");
    }

private:
    UIDSequence fList;
};

HOST_IMPLEMENTATION(PageList, kPageListImpl);

}  // namespace
