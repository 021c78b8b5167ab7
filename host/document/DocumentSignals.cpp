/*
 * Announces a save or a close by creating an object of the signal's class, storing the file in it
 * and passing it to the session's subject. The add-ins give both classes the file data this needs;
 * for a class without it nothing is sent.
 */
#include "host/document/DocumentSignals.h"

#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class SysFileData : public CPMUnknown<ISysFileData> {
public:
    using InterfaceType = ISysFileData;
    using CPMUnknown::CPMUnknown;
    void Set(const IDFile& file) override { fFile = file; }
    const IDFile& GetSysFile() const override { return fFile; }

private:
    IDFile fFile;
};

HOST_IMPLEMENTATION(SysFileData, kSysFileDataImpl);
HostClassAddIn gSave(kSaveDocCmdBoss, "kSaveDocCmdBoss", {{IID_ISYSFILEDATA, kSysFileDataImpl}});
HostClassAddIn gClose(kCloseDocCmdBoss, "kCloseDocCmdBoss", {{IID_ISYSFILEDATA, kSysFileDataImpl}});

}  // namespace

void TellDocumentSignal(ClassID signal, const IDFile& file) {
    Host* host = Host::Current();
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    if (!host || !subject) return;
    // Held only for this call: an observer that needs the file later must copy it or take its own
    // reference.
    InterfacePtr<IPMUnknown> command(host->Model().CreateObject(signal));
    InterfacePtr<ISysFileData> data(command.get(), IID_ISYSFILEDATA);
    if (!data) return;
    data->Set(file);
    subject->Change(kDocumentCommandDoneMessage, IID_IDOCUMENTCOMMANDPROTOCOL, command.get());
}
