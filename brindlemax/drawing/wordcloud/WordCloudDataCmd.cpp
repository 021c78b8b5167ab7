// The command that copies its record onto the page items of its list.
#include "brindlemax/drawing/wordcloud/IWordCloudData.h"
#include "host/commands/Command.h"
#include "host/commands/ErrorUtils.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentNotifyUtils.h"
#include "host/document/Utils.h"

namespace {

// The record to apply sits on the command itself and the targets are its item list, so both have
// to be set before the command is processed.
class WordCloudDataCmd : public Command {
public:
    explicit WordCloudDataCmd(IPMUnknown* boss) : Command(boss, "WordCloud") {}

    // Observers are told once for the whole list, through the database the items share, not once
    // per item.
    void DoNotify() override {
        if (fItems.IsEmpty()) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        if (Utils<IDocumentNotifyUtils> notify; notify)
            notify->NotifyDocumentObservers(fItems.GetDataBase(), kPageItemDataChangedMessage,
                                            IID_IPAGEITEMDATAPROTOCOL, static_cast<ICommand*>(this));
    }

protected:
    // A failure is reported through the global error code.
    ErrorCode Do() override {
        fCount = fItems.Length();
        if (fCount == 0) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return kSuccess;
        }
        InterfacePtr<IWordCloudData> own{QueryData<IWordCloudData>()};
        if (!own) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return kSuccess;
        }
        // Copied once, so the targets all start from the same values; Set then binds the colour
        // UIDs to the target's own database.
        const WordCloudRecord record = own->Get();
        // An item that does not offer the interface is passed over without an error, so a mixed
        // selection still gets the record where it can be held.
        for (UID uid : fItems)
            if (InterfacePtr<IWordCloudData> data{Instantiate<IWordCloudData>(UIDRef(fItems.GetDataBase(), uid))}; data)
                data->Set(record);
        return kSuccess;
    }

private:
    int32_t fCount = 0;
};

HOST_IMPLEMENTATION(WordCloudDataCmd, kBrindlemaxWordCloudDataCmdImpl);

}  // namespace
