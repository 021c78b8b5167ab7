#pragma once
// Telling a document's observers of a change (utilities 0x2C2F): the
// document's subject (on the document's boss) tells every observer attached
// for the protocol.
#include "host/architecture/ISubject.h"
#include "host/core/IPMUnknown.h"

class IDataBase;

constexpr PMIID IID_IDOCUMENTNOTIFYUTILS = 0x2C2F;
constexpr ImplementationID kDocumentNotifyUtilsImpl = 0xF001C0;
// What a command that changed page items' own data tells, and under which protocol.
constexpr MessageID kPageItemDataChangedMessage = 0x2CCF;
constexpr PMIID IID_IPAGEITEMDATAPROTOCOL = 0x2C1F;

class IDocumentNotifyUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTNOTIFYUTILS;
    // The document at the root of the database tells its observers; nothing
    // for a null or closed database.
    virtual void NotifyDocumentObservers(IDataBase* db, MessageID change, PMIID protocol, void* changedBy) = 0;  // 6
};
