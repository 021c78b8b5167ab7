#pragma once
// The data of the document signals that responders hear
// (host/architecture/IResponder.h): the document of a new, opened or saved
// document (0xE1E) and the page item of a page-item signal (0x2C23), both on
// the signal manager's boss.
#include "host/architecture/IResponder.h"
#include "host/base/UIDRef.h"

constexpr PMIID IID_IDOCUMENTSIGNALDATA = 0xE1E;
constexpr PMIID IID_IPAGEITEMSIGNALDATA = 0x2C23;
constexpr ImplementationID kDocumentSignalDataImpl = 0xF00150;
constexpr ImplementationID kPageItemSignalDataImpl = 0xF00151;
constexpr ClassID kDocumentSignalMgrBoss = 0xF00150;
constexpr ClassID kPageItemSignalMgrBoss = 0xF00151;

class IDocumentSignalData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTSIGNALDATA;
    virtual UIDRef GetDocument() const = 0;
    virtual void SetDocument(const UIDRef& document) = 0;
};

class IPageItemSignalData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMSIGNALDATA;
    virtual UIDRef GetPageItem() const = 0;
    virtual void SetPageItem(const UIDRef& item) = 0;
};
