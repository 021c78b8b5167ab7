// The index commands: make the index, add, find and delete topic entries, add
// page references; and their data.
#include "host/commands/Command.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/index/IIndexCmdData.h"
#include "host/index/IPageReference.h"
#include "host/index/detail/StoryPageReferences.h"
#include "host/text/ITextModel.h"

namespace {

// Carries out index changes and lookups as commands that take their input from a data interface on
// the same boss. A caller fills the data first; Do then reads it and instantiates the objects it
// names. The topic commands share one Do and differ only in the Run step each supplies, which
// leaves the work to ITopicList. Adding a page reference ties together three objects: the new
// reference, the story that keeps its place and the topic that lists it. The topic and
// page-reference commands hand back their result in the item list; creating an index leaves that
// list alone.
class CreateIndexCmdData : public CPMUnknown<ICreateIndexCmdData> {
public:
    using InterfaceType = ICreateIndexCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& workspace) override { fWorkspace = workspace; }
    UIDRef GetWorkspace() const override { return fWorkspace; }

private:
    UIDRef fWorkspace;
};

// One class serves the add, find and delete commands. The add-ins register it under a different
// interface ID on each boss, so the type alone does not say which data is meant.
class TopicEntryCmdData : public CPMUnknown<ITopicEntryCmdData> {
public:
    using InterfaceType = ITopicEntryCmdData;
    using CPMUnknown::CPMUnknown;
    // Keeps its own copy of the entry, so the caller's may change or go away after the call.
    void Set(const UIDRef& topicList, const TopicEntry& entry) override {
        fList = topicList;
        fEntry = entry;
    }
    UIDRef GetTopicList() const override { return fList; }
    // Refers to the member: it is good only while this object lives, and a later Set changes what
    // it shows.
    const TopicEntry& GetEntry() const override { return fEntry; }

private:
    UIDRef fList;
    TopicEntry fEntry;
};

// Holds the topic and the story only; the text range comes from a separate IRangeData on the same
// boss.
class PageRefCmdData : public CPMUnknown<IPageRefCmdData> {
public:
    using InterfaceType = IPageRefCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& topic, const UIDRef& story) override {
        fTopic = topic;
        fStory = story;
    }
    UIDRef GetTopic() const override { return fTopic; }
    UIDRef GetStory() const override { return fStory; }

private:
    UIDRef fTopic, fStory;
};

// Gives the workspace's document a topic list; one that has one keeps it.
class CreateIndexCmd : public Command {
public:
    explicit CreateIndexCmd(IPMUnknown* boss) : Command(boss, "Create Index") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ICreateIndexCmdData> data{QueryData<ICreateIndexCmdData>()};
        if (!data) return kFailure;
        const UIDRef workspace = data->GetWorkspace();
        InterfacePtr<IDocumentIndex> index{Instantiate<IDocumentIndex>(workspace)};
        if (!index) return kFailure;
        // Success without a new list makes the command repeatable. Storing another UID here would
        // cut the workspace off from the existing list and its topics.
        if (index->HasIndex()) return kSuccess;
        const UID list = workspace.GetDataBase()->NewUID(kIndexTopicListBoss);
        // The index reads kInvalidUID as having no list, so a failed allocation must not be stored
        // and reported as success.
        if (list == kInvalidUID) return kFailure;
        index->SetTopicListUID(list);
        return kSuccess;
    }
};

// The topic list and entry of the data under the command's own interface.
class TopicEntryCmd : public Command {
public:
    // The ID must be the one under which the command's add-in registers its data; with another, Do
    // finds no data and fails.
    TopicEntryCmd(IPMUnknown* boss, const char* name, PMIID data) : Command(boss, name), fData(data) {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITopicEntryCmdData> data{QueryData<ITopicEntryCmdData>(fData)};
        // Without data the list stays null, so the one test below covers both missing data and a
        // reference that is no topic list.
        InterfacePtr<ITopicList> list{data ? Instantiate<ITopicList>(data->GetTopicList()) : nullptr};
        if (!list) return kFailure;
        const UID topic = Run(*list, data->GetEntry());
        // For the find command this makes an entry that is not in the list a failure, not a
        // success with an empty item list.
        if (topic == kInvalidUID) return kFailure;
        fItems = UIDList(UIDRef(data->GetTopicList().GetDataBase(), topic));
        return kSuccess;
    }
    // The topic the command answers in its item list; kInvalidUID fails it.
    virtual UID Run(ITopicList& list, const TopicEntry& entry) = 0;

private:
    PMIID fData;
};

// Adds the entry (and the levels above it that are missing); an entry the
// list has already is not added again.
class AddTopicEntryCmd : public TopicEntryCmd {
public:
    explicit AddTopicEntryCmd(IPMUnknown* boss) : TopicEntryCmd(boss, "Add Topic", IID_IADDTOPICCMDDATA) {}

protected:
    // An entry already there answers its existing topic, so the caller gets a UID whether or not
    // anything was made.
    UID Run(ITopicList& list, const TopicEntry& entry) override { return list.AddEntry(entry); }
};

// Finds the entry's topic; changes nothing.
class FindTopicCmd : public TopicEntryCmd {
public:
    explicit FindTopicCmd(IPMUnknown* boss) : TopicEntryCmd(boss, "Find Topic", IID_IFINDTOPICCMDDATA) {}

protected:
    UID Run(ITopicList& list, const TopicEntry& entry) override { return list.FindTopic(entry); }
};

// Deletes the entry's topic with its subtopics and their page references.
class DeleteTopicEntryCmd : public TopicEntryCmd {
public:
    explicit DeleteTopicEntryCmd(IPMUnknown* boss) : TopicEntryCmd(boss, "Delete Topic", IID_IDELETETOPICCMDDATA) {}

protected:
    UID Run(ITopicList& list, const TopicEntry& entry) override {
        const UID topic = list.FindTopic(entry);
        // The UID answered belongs to a topic that is already deleted: it tells which one went and
        // is not there to be looked up.
        return topic != kInvalidUID && list.DeleteTopic(topic) ? topic : kInvalidUID;
    }
};

// A page reference of the topic at the range of the story: the range lies in
// one thread of the story, before its end mark. The reference takes the
// topic's page-reference settings; the item list becomes the reference.
class AddPageReferenceCmd : public Command {
public:
    explicit AddPageReferenceCmd(IPMUnknown* boss) : Command(boss, "Add Page Reference") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IPageRefCmdData> data{QueryData<IPageRefCmdData>()};
        InterfacePtr<IRangeData> rangeData{QueryData<IRangeData>()};
        if (!data || !rangeData) return kFailure;
        const UIDRef topicRef = data->GetTopic(), story = data->GetStory();
        IDataBase* db = topicRef.GetDataBase();
        InterfacePtr<IIndexTopic> topic{Instantiate<IIndexTopic>(topicRef)};
        InterfacePtr<IPageRefSettings> settings{Instantiate<IPageRefSettings>(topicRef)};
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        InterfacePtr<IStoryPageReferences> places{Instantiate<IStoryPageReferences>(story)};
        // The story must share the topic's database, because a page reference stores only the
        // story's UID and looks it up in its own database.
        if (!topic || !settings || !model || !places || story.GetDataBase() != db) return kFailure;
        const RangeData range = rangeData->Get();
        int32_t threadStart = 0, threadSpan = 0;
        // A thread that starts at 20 with a span of 11 has its end mark at 30, so 25 to 30 passes
        // and 25 to 31 fails. An empty range is accepted, even at 30. The order of the tests
        // matters: the last one reads what GetStoryThread has filled in.
        if (range.start < 0 || range.end < range.start ||
            model->GetStoryThread(range.start, &threadStart, &threadSpan, nullptr) < 0 ||
            range.end > threadStart + threadSpan - 1)
            return kFailure;
        const UIDRef reference(db, db->NewUID(kPageReferenceBoss));
        InterfacePtr<IPageReference> made{Instantiate<IPageReference>(reference)};
        InterfacePtr<IPageRefSettings> copied{Instantiate<IPageRefSettings>(reference)};
        if (!made || !copied) return kFailure;
        made->Init(topicRef.GetUID(), story.GetUID());
        // Copied as values, so changing the topic's settings later does not alter the references
        // it already has.
        copied->CopyFrom(settings);
        // The reference itself holds no position. Until the story has its place, its GetRange
        // answers (-1, -1).
        places->Add(reference.GetUID(), RangeData(range.start, range.end));
        // Deleting a topic walks this list to find the references that go with it; one left out
        // would outlive its topic.
        topic->AddPageReference(reference.GetUID());
        fItems = UIDList(reference);
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(CreateIndexCmdData, kCreateIndexCmdDataImpl);
HOST_IMPLEMENTATION(TopicEntryCmdData, kTopicEntryCmdDataImpl);
HOST_IMPLEMENTATION(PageRefCmdData, kPageRefCmdDataImpl);
HOST_IMPLEMENTATION(CreateIndexCmd, kCreateIndexCmdImpl);
HOST_IMPLEMENTATION(AddTopicEntryCmd, kAddTopicEntryCmdImpl);
HOST_IMPLEMENTATION(FindTopicCmd, kFindTopicCmdImpl);
HOST_IMPLEMENTATION(DeleteTopicEntryCmd, kDeleteTopicEntryCmdImpl);
HOST_IMPLEMENTATION(AddPageReferenceCmd, kAddPageReferenceCmdImpl);

HostClassAddIn gCreateIndex(kCreateIndexCmdBoss, "kCreateIndexCmdBoss",
                            {{IID_ICOMMAND, kCreateIndexCmdImpl}, {IID_ICREATEINDEXCMDDATA, kCreateIndexCmdDataImpl}});
HostClassAddIn gAddTopic(kAddTopicEntryCmdBoss, "kAddTopicEntryCmdBoss",
                         {{IID_ICOMMAND, kAddTopicEntryCmdImpl}, {IID_IADDTOPICCMDDATA, kTopicEntryCmdDataImpl}});
HostClassAddIn gFindTopic(kFindTopicCmdBoss, "kFindTopicCmdBoss",
                          {{IID_ICOMMAND, kFindTopicCmdImpl}, {IID_IFINDTOPICCMDDATA, kTopicEntryCmdDataImpl}});
HostClassAddIn gDeleteTopic(kDeleteTopicEntryCmdBoss, "kDeleteTopicEntryCmdBoss",
                            {{IID_ICOMMAND, kDeleteTopicEntryCmdImpl},
                             {IID_IDELETETOPICCMDDATA, kTopicEntryCmdDataImpl}});
// This boss has two data interfaces, and Do fails if either is missing: the topic and story go in
// one, the range in the other.
HostClassAddIn gAddPageReference(kAddPageReferenceCmdBoss, "kAddPageReferenceCmdBoss",
                                 {{IID_ICOMMAND, kAddPageReferenceCmdImpl},
                                  {IID_IPAGEREFCMDDATA, kPageRefCmdDataImpl},
                                  {IID_IRANGEDATA, kRangeDataImpl}});

}  // namespace
