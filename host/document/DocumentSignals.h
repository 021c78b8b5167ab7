#pragma once
#include "host/base/HostAPI.h"
// After a document is saved, and before it closes, the session's subject
// (0x119) is told change 0x1006 under protocol 0x1012; changedBy is an object
// of class 0xE05 (save) or 0xE02 (close) whose file data (0x730B) names the
// document's file (empty for a document never saved or opened).
#include "host/core/IPMUnknown.h"
#include "host/strings/IDFile.h"

constexpr PMIID IID_ISYSFILEDATA = 0x730B;
constexpr PMIID IID_IDOCUMENTCOMMANDPROTOCOL = 0x1012;
constexpr MessageID kDocumentCommandDoneMessage = 0x1006;
constexpr ClassID kSaveDocCmdBoss = 0xE05;
constexpr ClassID kCloseDocCmdBoss = 0xE02;
constexpr ImplementationID kSysFileDataImpl = 0xF00130;

class ISysFileData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISYSFILEDATA;
    virtual void Set(const IDFile& file) = 0;
    virtual const IDFile& GetSysFile() const = 0;
};

// Tells the session's subject (see above).
HOST_API void TellDocumentSignal(ClassID signal, const IDFile& file);
