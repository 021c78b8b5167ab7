#pragma once
// The document's index: a topic list of topics up to four levels deep, each
// topic with its page-reference settings and its page references. Topics of
// one parent are kept in sort order; the list groups its top-level topics by
// the first character of their sort key.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/index/IndexIDs.h"
#include "host/strings/WideString.h"

constexpr int16_t kMaxTopicLevels = 4;

// One level of a topic entry: the text the index shows and the text it sorts
// by, between two values of the host's own (a new level holds 0 and 0x100).
struct TopicLevel {
    int16_t value1 = 0;
    WideString display;
    WideString sort;
    int16_t value2 = 0x100;
};

// A topic named by its levels, from the top one down; an entry of no levels names nothing.
struct TopicEntry {
    int16_t numLevels = 0;
    TopicLevel levels[kMaxTopicLevels];
};

// On the document's workspace (0x13002).
class IDocumentIndex : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTINDEX;
    // Whether the document has an index yet.
    virtual bool16 HasIndex() const = 0;
    // Its topic list; kInvalidUID without an index.
    virtual UID GetTopicListUID() const = 0;
    // The create-index command sets it.
    virtual void SetTopicListUID(UID topicList) = 0;
};

// The topic list (0x13004). Topics are ordered by their sort key (the sort
// text, or the display text when the sort text is empty), letters compared
// without case first; a group is the run of top-level topics whose keys
// begin with one character, and a group's entries are its topics, each
// followed by its subtopics.
class ITopicList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITOPICLIST;
    // Every topic, of every level.
    virtual int32_t GetNumTopics() const = 0;
    virtual int32_t GetNumGroups() const = 0;
    // The entry at the index of the group; past the last group or entry, an
    // entry of no levels.
    virtual TopicEntry GetTopicEntry(int32_t group, int32_t index) const = 0;
    // The topic at the index of the group; kInvalidUID past the end.
    virtual UID GetTopicUID(int32_t group, int32_t index) const = 0;
    // The group's first character (upper case for letters); empty past the end.
    virtual WideString GetGroupName(int32_t group) const = 0;
    // The topics of the top level, in order.
    virtual int32_t GetTopLevelCount() const = 0;
    virtual UID GetNthTopLevelTopic(int32_t n) const = 0;
    // The topic the entry names; kInvalidUID when there is none.
    virtual UID FindTopic(const TopicEntry& entry) const = 0;

    // What the commands do (direct edits, journaled).
    // Adds the entry's topic with the levels above it that are missing and
    // answers it; an existing topic is answered as it is. kInvalidUID, with
    // nothing made, for an entry of no or more than four levels or with an
    // empty display text.
    virtual UID AddEntry(const TopicEntry& entry) = 0;
    // Deletes the topic with its subtopics and their page references; false
    // for a topic that is not in the list.
    virtual bool16 DeleteTopic(UID topic) = 0;
};

// A topic (on class kIndexTopicBoss).
class IIndexTopic : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINDEXTOPIC;
    // Its own level and its depth (1 for a top-level topic).
    virtual TopicLevel GetLevel() const = 0;
    virtual int16_t GetDepth() const = 0;
    // The entry that names it: its levels and those above it.
    virtual TopicEntry GetEntry() const = 0;
    virtual UID GetTopicList() const = 0;
    // kInvalidUID for a top-level topic.
    virtual UID GetParentTopic() const = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual UID GetNthChild(int32_t n) const = 0;
    virtual int32_t GetPageReferenceCount() const = 0;
    virtual UID GetNthPageReference(int32_t n) const = 0;

    // Direct edits of the topic list and the commands.
    virtual void Init(UID topicList, UID parent, int16_t depth, const TopicLevel& level) = 0;
    virtual void InsertChild(UID child, int32_t at) = 0;
    virtual void RemoveChild(UID child) = 0;
    virtual void AddPageReference(UID reference) = 0;
};

// What a page reference shows: on a topic (0x13008) its settings for new
// page references, which each new page reference copies.
class IPageRefSettings : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEREFSETTINGS;
    // How far a reference reaches (the index's page-range kinds).
    enum PageRangeKind : int32_t {
        kSuppressPageNumber = 0,
        kCurrentPage = 1,  // a new topic's kind
        kToNextStyleChange = 2,
        kToNextUseOfStyle = 3,  // uses the range paragraph style
        kToEndOfStory = 4,
        kToEndOfSection = 5,
        kToEndOfDocument = 6,
        kForNextParagraphs = 7,  // uses the range count
        kForNextPages = 8,       // uses the range count
    };
    // The character style of the page number (0: none).
    virtual UID GetCharStyle() const = 0;
    virtual void SetCharStyle(UID style) = 0;
    virtual int32_t GetPageRangeKind() const = 0;
    virtual UID GetRangeStyle() const = 0;
    virtual int32_t GetRangeCount() const = 0;
    // Sets the three together; a kind outside 0..8 changes nothing.
    virtual void SetPageRange(int32_t kind, UID rangeStyle, int32_t count) = 0;
    // Takes all four from other settings.
    virtual void CopyFrom(const IPageRefSettings* other) = 0;
};
