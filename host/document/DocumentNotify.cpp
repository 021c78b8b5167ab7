/*
 * Passes a change on to the observers of a document through the subject of its database's root
 * object. It relies on the add-in below that gives the document boss a subject; another puts the
 * utility itself on the utilities boss.
 */
#include "host/architecture/ArchitectureIDs.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentNotifyUtils.h"

namespace {

class DocumentNotifyUtils : public CPMUnknown<IDocumentNotifyUtils> {
public:
    using InterfaceType = IDocumentNotifyUtils;
    using CPMUnknown::CPMUnknown;
    // With a null database, or a root object without a subject, the change is dropped silently.
    void NotifyDocumentObservers(IDataBase* db, MessageID change, PMIID protocol, void* changedBy) override {
        if (!db) return;
        InterfacePtr<ISubject> subject{Instantiate<ISubject>(UIDRef(db, db->GetRootUID()))};
        if (subject) subject->Change(change, protocol, changedBy);
    }
};

HOST_IMPLEMENTATION(DocumentNotifyUtils, kDocumentNotifyUtilsImpl);
HostClassAddIn gNotifyUtils(kUtilsBoss, nullptr, {{IID_IDOCUMENTNOTIFYUTILS, kDocumentNotifyUtilsImpl}});
// Observers of a document attach to its boss's subject.
HostClassAddIn gDocumentSubject(kDocBoss, nullptr, {{IID_ISUBJECT, kSubjectImpl}});

}  // namespace
