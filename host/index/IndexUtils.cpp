// The index utilities on the session, the topic command, and what both were asked.
#include "host/commands/Command.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDocument.h"
#include "host/index/IIndexTopics.h"
#include "host/index/IIndexUtils.h"
#include "host/index/detail/IndexRecords.h"

namespace {

// Kept on the session, so that each host starts clean.
class IndexUtils : public CPMUnknown<IIndexUtils> {
public:
    using InterfaceType = IIndexUtils;
    using CPMUnknown::CPMUnknown;

    UIDRef GetTopicListRef(IDataBase* db) const override {
        if (!db) return kInvalidUIDRef;
        InterfacePtr<IDocument> document{Instantiate<IDocument>({db, db->GetRootUID()})};
        InterfacePtr<IDocumentIndex> index{document ? Instantiate<IDocumentIndex>(document->GetDocWorkspace())
                                                    : nullptr};
        return index && index->HasIndex() ? UIDRef(db, index->GetTopicListUID()) : kInvalidUIDRef;
    }
    ErrorCode ProcessTopicList(int32_t option, const UIDRef& topicList, bool16 flag) override {
        InterfacePtr<ITopicList> list{Instantiate<ITopicList>(topicList)};
        if (!list) return kFailure;
        processCalls.push_back({option, topicList, flag != 0});
        return kSuccess;
    }

    std::vector<IndexRecords::ProcessCall> processCalls;
    std::vector<UIDRef> topicCommands;
};

IndexUtils* Utilities() {
    InterfacePtr<IIndexUtils> utils(GetExecutionContextSession(), IID_IINDEXUTILS);
    return static_cast<IndexUtils*>(utils.get());  // the session keeps it
}

// Run on each topic of its item list after a page reference was added; the
// host has nothing to bring up to date, so each topic is recorded. Fails,
// recording nothing, when the list is empty or holds anything but a topic.
class TopicUpdatedCmd : public Command {
public:
    explicit TopicUpdatedCmd(IPMUnknown* boss) : Command(boss, "Update Topic") {}

protected:
    ErrorCode Do() override {
        if (fItems.Length() == 0) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<IIndexTopic> topic{Instantiate<IIndexTopic>({fItems.GetDataBase(), u})};
            if (!topic) return kFailure;
        }
        if (IndexUtils* utils = Utilities())
            for (UID u : fItems) utils->topicCommands.push_back({fItems.GetDataBase(), u});
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(IndexUtils, kIndexUtilsImpl);
HOST_IMPLEMENTATION(TopicUpdatedCmd, kTopicUpdatedCmdImpl);
HostClassAddIn gSessionIndexUtils(kSessionBoss, nullptr, {{IID_IINDEXUTILS, kIndexUtilsImpl}});
HostClassAddIn gTopicUpdated(kTopicUpdatedCmdBoss, "kTopicUpdatedCmdBoss", {{IID_ICOMMAND, kTopicUpdatedCmdImpl}});

}  // namespace

std::vector<IndexRecords::ProcessCall> IndexRecords::ProcessCalls() {
    IndexUtils* utils = Utilities();
    return utils ? utils->processCalls : std::vector<ProcessCall>();
}

std::vector<UIDRef> IndexRecords::TopicCommands() {
    IndexUtils* utils = Utilities();
    return utils ? utils->topicCommands : std::vector<UIDRef>();
}

void IndexRecords::Clear() {
    if (IndexUtils* utils = Utilities()) {
        utils->processCalls.clear();
        utils->topicCommands.clear();
    }
}
