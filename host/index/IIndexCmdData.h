#pragma once
// The data interfaces of the index commands.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/commands/ICommandData.h"
#include "host/core/IPMUnknown.h"
#include "host/index/IIndexTopics.h"

// The create-index command (0x1300B): the workspace whose document gets an index.
class ICreateIndexCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICREATEINDEXCMDDATA;
    virtual void Set(const UIDRef& workspace) = 0;
    virtual UIDRef GetWorkspace() const = 0;
};

// A topic list and an entry: the add (0x13012, data 0x13012), delete
// (0x13013, data 0x13013) and find (0x13014, data 0x13015) commands.
class ITopicEntryCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IADDTOPICCMDDATA;
    virtual void Set(const UIDRef& topicList, const TopicEntry& entry) = 0;
    virtual UIDRef GetTopicList() const = 0;
    virtual const TopicEntry& GetEntry() const = 0;
};

// The add-page-reference command (0x13010): the topic and the story (0x13011)
// and the text range (0x1015).
class IPageRefCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEREFCMDDATA;
    virtual void Set(const UIDRef& topic, const UIDRef& story) = 0;
    virtual UIDRef GetTopic() const = 0;
    virtual UIDRef GetStory() const = 0;
};
