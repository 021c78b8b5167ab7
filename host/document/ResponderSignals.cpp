/*
 * Tells responder services that a document or its page items changed. Each signal is sent with a
 * boss object that also carries a small data interface, and a callback given to the sender writes
 * the document or item reference into it for responders to read. The two entry points for page
 * items differ in where their candidates come from, a given list or a sweep of the whole database,
 * but both keep just the objects that pass the page item test and pass them to the same sender.
 */
#include "host/document/detail/ResponderSignals.h"

#include <algorithm>

#include "host/architecture/detail/Signals.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDocumentSignalData.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

class DocumentSignalData : public CPMUnknown<IDocumentSignalData> {
public:
    using InterfaceType = IDocumentSignalData;
    using CPMUnknown::CPMUnknown;
    UIDRef GetDocument() const override { return fDocument; }
    void SetDocument(const UIDRef& document) override { fDocument = document; }

private:
    UIDRef fDocument;
};

class PageItemSignalData : public CPMUnknown<IPageItemSignalData> {
public:
    using InterfaceType = IPageItemSignalData;
    using CPMUnknown::CPMUnknown;
    UIDRef GetPageItem() const override { return fItem; }
    void SetPageItem(const UIDRef& item) override { fItem = item; }

private:
    UIDRef fItem;
};

HOST_IMPLEMENTATION(DocumentSignalData, kDocumentSignalDataImpl);
HOST_IMPLEMENTATION(PageItemSignalData, kPageItemSignalDataImpl);
// The signal manager and the data interface sit on one boss, which is why the callbacks below can
// query the data from the boss they are handed.
HostClassAddIn gDocumentSignal(kDocumentSignalMgrBoss, "kDocumentSignalMgrBoss",
                               {{IID_ISIGNALMGR, kSignalMgrImpl}, {IID_IDOCUMENTSIGNALDATA, kDocumentSignalDataImpl}});
HostClassAddIn gPageItemSignal(kPageItemSignalMgrBoss, "kPageItemSignalMgrBoss",
                               {{IID_ISIGNALMGR, kSignalMgrImpl}, {IID_IPAGEITEMSIGNALDATA, kPageItemSignalDataImpl}});

// Asked for every object every command changes: the class's interfaces
// tell, without a query that would look through the object's own first.
bool IsPageItem(DataBase& db, UID uid) {
    // Tested before the class lookup, so nothing in a closed database counts as a page item.
    if (db.IsClosed()) return false;
    const BossClassDefinition* definition = db.GetClassDefinition(uid);
    // Any class that binds an adornment list counts, whatever its ID; a UID without a class
    // definition does not.
    return definition && definition->Binds(IID_IPAGEITEMADORNMENTLIST);
}

// Responders hear of each item in turn.
void SignalItems(const std::vector<std::pair<DataBase*, UID>>& items) {
    SendSignals(kPageItemChangedSignalResponderService, kPageItemSignalMgrBoss, items.size(),
                [&](IPMUnknown* boss, size_t i) {
                    // The index picks the pair from items, which is captured by reference and not
                    // copied.
                    InterfacePtr<IPageItemSignalData> data(boss, IID_IPAGEITEMSIGNALDATA);
                    if (data) data->SetPageItem(UIDRef(items[i].first, items[i].second));
                });
}

}  // namespace

void SignalDocument(ServiceID signal, DataBase& document) {
    SendSignal(signal, kDocumentSignalMgrBoss, [&](IPMUnknown* boss) {
        InterfacePtr<IDocumentSignalData> data(boss, IID_IDOCUMENTSIGNALDATA);
        if (data) data->SetDocument(GetDocumentRef(&document));
    });
}

void SignalPageItems(std::span<const std::pair<DataBase*, UID>> objects) {
    // Most commands change no page item (a story's text): asking for responders costs more.
    std::vector<std::pair<DataBase*, UID>> items;
    // Entries without a database are skipped. Duplicates are kept, so an object listed twice is
    // signalled twice.
    for (const auto& [db, uid] : objects)
        if (db && IsPageItem(*db, uid)) items.emplace_back(db, uid);
    if (items.empty() || !HasResponders(kPageItemChangedSignalResponderService)) return;
    SignalItems(items);
}

void SignalAllPageItems(DataBase& document) {
    // The reverse of the order in SignalPageItems: here gathering walks every UID in the document,
    // so the responder test comes first to save that walk.
    if (!HasResponders(kPageItemChangedSignalResponderService)) return;
    std::vector<std::pair<DataBase*, UID>> items;
    for (UID uid : document.GetUIDs())
        if (IsPageItem(document, uid)) items.emplace_back(&document, uid);
    SignalItems(items);
}
