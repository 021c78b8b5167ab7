// The document font manager: family records by name on the workspace.
#include <algorithm>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/IPMStream.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/fonts/IDocFontMgr.h"

namespace {

// Gives each font family name a record object, and so a UID that other data can refer to. The
// record carries nothing but its persistent identity; the name is kept here beside its UID.
class DocFontMgr : public CPMPersist<IDocFontMgr> {
public:
    using InterfaceType = IDocFontMgr;
    using CPMPersist::CPMPersist;
    UID GetFontFamilyUID(const PMString& family, bool16 create) override {
        const WideString name = family.GetWideString();
        if (name.empty()) return kInvalidUID;
        auto it = std::find_if(fFamilies.begin(), fFamilies.end(), [&](const Family& f) { return f.name == name; });
        if (it != fFamilies.end()) return it->record;
        // Without create this is a plain look-up, and an unknown family gives kInvalidUID. An
        // empty name is refused in either case.
        IDataBase* db = create ? PersistDataBase() : nullptr;
        if (!db) return kInvalidUID;
        const UID record = db->NewUID(kDocFontFamilyBoss);
        if (record == kInvalidUID) return kInvalidUID;
        // Comes after the record is known to exist, so running out of UIDs leaves the list
        // untouched, and before push_back, so the old list is what gets recorded.
        PreDirty();
        fFamilies.push_back({record, name});
        return record;
    }
    PMString GetFamilyName(UID record) const override {
        for (const Family& f : fFamilies)
            if (f.record == record) return PMString(f.name);
        return PMString();
    }
    int32_t GetFamilyCount() const override { return int32_t(fFamilies.size()); }
    UID GetNthFamilyUID(int32_t n) const override {
        return n >= 0 && n < GetFamilyCount() ? fFamilies[size_t(n)].record : kInvalidUID;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fFamilies.size());
        XferCount(s, n, 2);
        // When reading, the count just transferred sizes the list with blank families, which the
        // loop then fills; whatever it held before is dropped.
        if (s->IsReading()) fFamilies.assign(size_t(n), Family());
        for (Family& f : fFamilies) {
            s->XferUID(f.record);
            s->XferString(f.name);
        }
    }

private:
    struct Family {
        UID record = kInvalidUID;
        WideString name;
    };
    std::vector<Family> fFamilies;
};

HOST_IMPLEMENTATION(DocFontMgr, kDocFontMgrImpl);
HostClassAddIn gDocFontMgr(kDocWorkspaceBoss, nullptr, {{IID_IDOCFONTMGR, kDocFontMgrImpl}});
HostClassAddIn gFamilyRecord(kDocFontFamilyBoss, "kDocFontFamilyBoss", {{IID_IPMPERSIST, kPMPersistImpl}});

}  // namespace

// Goes from the database's root to the document, on to its workspace and then to the font manager.
// A null database, or a step that finds nothing, ends in an empty name.
PMString GetDocFontFamilyName(IDataBase* db, UID record) {
    InterfacePtr<IDocument> doc{db ? Instantiate<IDocument>(GetDocumentRef(db)) : nullptr};
    InterfacePtr<IDocFontMgr> fonts{doc ? Instantiate<IDocFontMgr>(doc->GetDocWorkspace()) : nullptr};
    return fonts ? fonts->GetFamilyName(record) : PMString();
}
