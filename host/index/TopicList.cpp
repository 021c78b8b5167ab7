// The document's index on its workspace, the topic list, topics and their
// page-reference settings.
#include <algorithm>
#include <functional>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/UIDSequence.h"
#include "host/index/IPageReference.h"
#include "host/index/TopicOrder.h"
#include "host/index/detail/StoryPageReferences.h"
#include "host/text/TextIDs.h"

namespace {

// Keeps a document's index as a tree of persistent objects: the workspace stores the UID of the
// topic list, the list holds the top-level topics, and each topic holds its subtopics and page
// references. The objects know each other by UID and are instantiated when needed. Finding and
// adding walk down one level at a time with a binary search among the siblings, so both depend on
// sorted order. Deleting takes a topic off its parent, then removes everything below it and the
// places its references have in stories. Groups are worked out from the order and not stored.
class DocumentIndex : public CPMPersist<IDocumentIndex> {
public:
    using InterfaceType = IDocumentIndex;
    using CPMPersist::CPMPersist;
    bool16 HasIndex() const override { return fTopicList != kInvalidUID; }
    UID GetTopicListUID() const override { return fTopicList; }
    void SetTopicListUID(UID list) override {
        PreDirty();
        fTopicList = list;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fTopicList); }

private:
    UID fTopicList = kInvalidUID;
};

// Serves both directions, hence the reference that is not const: reading fills the level in. The
// order of the fields is the stored format.
void XferLevel(IPMStream* s, TopicLevel& level) {
    s->XferInt16(level.value1);
    s->XferString(level.display);
    s->XferString(level.sort);
    s->XferInt16(level.value2);
}

// Stores only its own level and its parent's UID, so the full entry has to be put together from
// the ancestors. Depth is 1 for a top-level topic.
class IndexTopic : public CPMPersist<IIndexTopic> {
public:
    using InterfaceType = IIndexTopic;
    using CPMPersist::CPMPersist;
    TopicLevel GetLevel() const override { return fLevel; }
    int16_t GetDepth() const override { return fDepth; }
    TopicEntry GetEntry() const override {
        TopicEntry entry;
        // Keeps the array index below in range whatever depth is stored; a topic that was never
        // set up has depth 0 and answers an empty entry.
        entry.numLevels = std::clamp<int16_t>(fDepth, 0, kMaxTopicLevels);
        if (entry.numLevels == 0) return entry;
        entry.levels[entry.numLevels - 1] = fLevel;
        UID up = fParent;
        // Filled from the bottom up: at depth 3 the topic's own level is in levels[2], its
        // parent's goes to levels[1] and the grandparent's to levels[0].
        for (int16_t i = int16_t(entry.numLevels - 2); i >= 0 && up != kInvalidUID; --i) {
            InterfacePtr<IIndexTopic> parent{Instantiate<IIndexTopic>({PersistDataBase(), up})};
            // A parent that cannot be instantiated gives an empty entry, not one with a gap in it.
            if (!parent) return TopicEntry();
            entry.levels[i] = parent->GetLevel();
            up = parent->GetParentTopic();
        }
        return entry;
    }
    UID GetTopicList() const override { return fList; }
    UID GetParentTopic() const override { return fParent; }
    int32_t GetChildCount() const override { return fChildren.Count(); }
    UID GetNthChild(int32_t n) const override { return fChildren.At(n); }
    int32_t GetPageReferenceCount() const override { return fReferences.Count(); }
    UID GetNthPageReference(int32_t n) const override { return fReferences.At(n); }

    // The list's AddEntry calls this before it links the topic in, since later searches compare
    // the level of each topic they meet.
    void Init(UID list, UID parent, int16_t depth, const TopicLevel& level) override {
        PreDirty();
        fList = list;
        fParent = parent;
        fDepth = depth;
        fLevel = level;
    }
    // Children and references grow with the index: journaled edit by edit.
    void InsertChild(UID child, int32_t at) override { JournaledInsert(&IndexTopic::fChildren, child, at); }
    void RemoveChild(UID child) override { JournaledRemove(&IndexTopic::fChildren, child); }
    // References are not sorted, so -1 is passed where a subtopic gets its searched position.
    void AddPageReference(UID reference) override { JournaledInsert(&IndexTopic::fReferences, reference, -1); }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fList);
        s->XferUID(fParent);
        s->XferInt16(fDepth);
        XferLevel(s, fLevel);
        fChildren.ReadWrite(s);
        fReferences.ReadWrite(s);
        // Checked after all fields are through, and only if the stream has not failed, as the
        // values mean nothing otherwise. GetEntry needs a depth within the level array, and a
        // topic must have a display text.
        if (s->IsReading() && !s->Failed() && (fDepth < 1 || fDepth > kMaxTopicLevels || fLevel.display.IsEmpty()))
            RefuseStream(s);
    }

private:
    UIDSequence fChildren;
    UID fList = kInvalidUID, fParent = kInvalidUID;
    int16_t fDepth = 0;
    TopicLevel fLevel;
    UIDSequence fReferences;
};

// Sits on topics and on page references alike. A topic's values are the pattern from which the
// add-page-reference command sets up a new reference.
class PageRefSettings : public CPMPersist<IPageRefSettings> {
public:
    using InterfaceType = IPageRefSettings;
    using CPMPersist::CPMPersist;
    UID GetCharStyle() const override { return fCharStyle; }
    void SetCharStyle(UID style) override {
        PreDirty();
        fCharStyle = style;
    }
    int32_t GetPageRangeKind() const override { return fKind; }
    UID GetRangeStyle() const override { return fRangeStyle; }
    int32_t GetRangeCount() const override { return fCount; }
    void SetPageRange(int32_t kind, UID rangeStyle, int32_t count) override {
        // A kind outside the known range drops the whole call: style and count stay as they were
        // too, and the caller is not told.
        if (kind < kSuppressPageNumber || kind > kForNextPages) return;
        PreDirty();
        fKind = kind;
        fRangeStyle = rangeStyle;
        fCount = count;
    }
    // Reads through the interface, so the source may be any implementation. A null source changes
    // nothing.
    void CopyFrom(const IPageRefSettings* other) override {
        if (!other) return;
        PreDirty();
        fCharStyle = other->GetCharStyle();
        fKind = other->GetPageRangeKind();
        fRangeStyle = other->GetRangeStyle();
        fCount = other->GetRangeCount();
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fCharStyle);
        s->XferInt32(fKind);
        s->XferUID(fRangeStyle);
        s->XferInt32(fCount);
        // The same limits as in SetPageRange, so a stream cannot bring in a kind that the setter
        // would turn away.
        if (s->IsReading() && !s->Failed() && (fKind < kSuppressPageNumber || fKind > kForNextPages)) RefuseStream(s);
    }

private:
    UID fCharStyle = kInvalidUID;
    int32_t fKind = kCurrentPage;
    UID fRangeStyle = kInvalidUID;
    int32_t fCount = 0;
};

// Owns the order and the count of the tree. Top-level topics are in fTop; deeper ones are reached
// only through their parents.
class TopicList : public CPMPersist<ITopicList> {
public:
    using InterfaceType = ITopicList;
    using CPMPersist::CPMPersist;

    int32_t GetNumTopics() const override { return fCount; }
    // The groups are built anew on each call, so a loop over them does better to keep the number.
    int32_t GetNumGroups() const override { return int32_t(Groups().size()); }
    // A group or index out of range gives kInvalidUID, for which Topic answers null, so the result
    // is an empty entry.
    TopicEntry GetTopicEntry(int32_t group, int32_t index) const override {
        InterfacePtr<IIndexTopic> topic{Topic(GetTopicUID(group, index))};
        return topic ? topic->GetEntry() : TopicEntry();
    }
    UID GetTopicUID(int32_t group, int32_t index) const override {
        const std::vector<Group> groups = Groups();
        if (group < 0 || size_t(group) >= groups.size() || index < 0) return kInvalidUID;
        // The group's topics, each followed by its subtopics, up to the index.
        UID found = kInvalidUID;
        // Shared by all levels of the recursion: each topic visited takes one off, and the one
        // that finds it at 0 is the answer. In a group of A with subtopics A1 and A2, then B,
        // index 0 is A, 1 is A1, 2 is A2 and 3 is B.
        int32_t left = index;
        std::function<bool(UID)> visit = [&](UID uid) {
            if (left-- == 0) {
                found = uid;
                return true;
            }
            InterfacePtr<IIndexTopic> t{Topic(uid)};
            // True from a deeper level ends this loop and those above it, so that no later topic
            // is counted.
            for (int32_t i = 0; t && i < t->GetChildCount(); ++i)
                if (visit(t->GetNthChild(i))) return true;
            return false;
        };
        for (int32_t i = groups[size_t(group)].first; i < groups[size_t(group)].end; ++i)
            if (visit(fTop.At(i))) break;
        // Still kInvalidUID when the index is past the group's last topic.
        return found;
    }
    WideString GetGroupName(int32_t group) const override {
        const std::vector<Group> groups = Groups();
        return group >= 0 && size_t(group) < groups.size() ? groups[size_t(group)].name : WideString();
    }
    int32_t GetTopLevelCount() const override { return fTop.Count(); }
    UID GetNthTopLevelTopic(int32_t n) const override { return fTop.At(n); }

    UID FindTopic(const TopicEntry& entry) const override {
        if (!topicorder::IsValidEntry(entry)) return kInvalidUID;
        UID parent = kInvalidUID;
        // Each level found becomes the parent for the next search. A level that is missing ends
        // it, so a path that matches only in part is not found.
        for (int16_t i = 0; i < entry.numLevels; ++i) {
            const auto [at, same] = Locate(parent, entry.levels[i]);
            if (!same) return kInvalidUID;
            parent = Sibling(parent, at);
        }
        return parent;
    }

    // Walks like FindTopic but makes what is missing. With Animals in the list, adding Animals >
    // Cats makes one topic and raises the count by 1; with neither there it makes two. An entry
    // found whole makes nothing and answers its topic.
    UID AddEntry(const TopicEntry& entry) override {
        IDataBase* db = PersistDataBase();
        if (!db || !topicorder::IsValidEntry(entry)) return kInvalidUID;
        UID parent = kInvalidUID;
        for (int16_t i = 0; i < entry.numLevels; ++i) {
            const auto [at, same] = Locate(parent, entry.levels[i]);
            if (same) {
                parent = Sibling(parent, at);
                continue;
            }
            const UID made = db->NewUID(kIndexTopicBoss);
            InterfacePtr<IIndexTopic> topic{Topic(made)};
            if (!topic) return kInvalidUID;
            topic->Init(PersistUID(), parent, int16_t(i + 1), entry.levels[i]);
            if (parent == kInvalidUID) {
                // Nothing has been inserted since Locate gave the position, so it still fits and
                // keeps the siblings sorted.
                JournaledInsert(&TopicList::fTop, made, at);
            } else {
                InterfacePtr<IIndexTopic> above{Topic(parent)};
                above->InsertChild(made, at);
            }
            // Counted topic by topic, next to each insertion, so that the count and its undo stay
            // in step with the tree.
            JournaledSet(&TopicList::fCount, fCount + 1);
            parent = made;
        }
        return parent;
    }

    bool16 DeleteTopic(UID uid) override {
        InterfacePtr<IIndexTopic> topic{Topic(uid)};
        // A topic of another list is turned away, since this list's count and top level know
        // nothing of it.
        if (!topic || topic->GetTopicList() != PersistUID()) return 0;
        const UID parent = topic->GetParentTopic();
        if (parent == kInvalidUID) {
            // Unlinked before it is deleted, so that neither the list nor the parent is left with
            // the UID of a topic that is gone.
            if (!JournaledRemove(&TopicList::fTop, uid)) return 0;
        } else {
            InterfacePtr<IIndexTopic> above{Topic(parent)};
            if (!above) return 0;
            above->RemoveChild(uid);
        }
        // The whole subtree comes off the count: with 10 topics, deleting one that has two
        // subtopics leaves 7.
        JournaledSet(&TopicList::fCount, fCount - DeleteSubtree(uid));
        return 1;
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        fTop.ReadWrite(s);
        s->XferInt32(fCount);
        // The count includes the top-level topics, so a smaller one contradicts the list just
        // read.
        if (s->IsReading() && !s->Failed() && fCount < fTop.Count()) RefuseStream(s);
    }

private:
    struct Group {
        WideString name;
        int32_t first, end;  // top-level topics [first, end)
    };
    // Null for kInvalidUID, so a failed lookup can be passed straight in. The callers put the
    // result in an InterfacePtr.
    IIndexTopic* Topic(UID uid) const {
        return uid == kInvalidUID ? nullptr : Instantiate<IIndexTopic>({PersistDataBase(), uid});
    }
    // The topics under the parent (the top level for kInvalidUID).
    int32_t SiblingCount(UID parent) const {
        if (parent == kInvalidUID) return fTop.Count();
        InterfacePtr<IIndexTopic> t{Topic(parent)};
        return t ? t->GetChildCount() : 0;
    }
    UID Sibling(UID parent, int32_t n) const {
        if (parent == kInvalidUID) return fTop.At(n);
        InterfacePtr<IIndexTopic> t{Topic(parent)};
        return t ? t->GetNthChild(n) : kInvalidUID;
    }
    // Where the level goes among the parent's topics, and whether the topic there is it.
    std::pair<int32_t, bool> Locate(UID parent, const TopicLevel& level) const {
        // Searches for the first sibling that does not sort before the level, which needs siblings
        // in Compare's order. If that order is alphabetical, Cow among Ant, Cat, Dog goes past
        // Cat, stops at Dog and answers position 2, not the same topic.
        int32_t lo = 0, hi = SiblingCount(parent);
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            InterfacePtr<IIndexTopic> t{Topic(Sibling(parent, mid))};
            if (t && topicorder::Compare(t->GetLevel(), level) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // lo equals the count when the level sorts after all its siblings; no topic is found
        // there, and the answer is a new last position.
        InterfacePtr<IIndexTopic> t{Topic(Sibling(parent, lo))};
        return {lo, t && topicorder::SameTopic(t->GetLevel(), level)};
    }
    std::vector<Group> Groups() const {
        std::vector<Group> groups;
        for (int32_t i = 0; i < fTop.Count(); ++i) {
            InterfacePtr<IIndexTopic> t{Topic(fTop.At(i))};
            const WideString name = t ? topicorder::GroupName(t->GetLevel()) : WideString();
            // Only neighbours are joined, so topics of one group must stand together in the sort
            // order. Names A, A, B give the ranges 0 to 2 and 2 to 3.
            if (groups.empty() || groups.back().name != name)
                groups.push_back({name, i, i + 1});
            else
                groups.back().end = i + 1;
        }
        return groups;
    }
    // Deletes the topic, its subtopics and their page references; answers how many topics went.
    int32_t DeleteSubtree(UID uid) {
        IDataBase* db = PersistDataBase();
        InterfacePtr<IIndexTopic> topic{Topic(uid)};
        if (!topic) return 0;
        int32_t gone = 1;
        // A subtopic does not take itself off this topic's list, so the indexes stay right while
        // the loop deletes.
        for (int32_t i = 0; i < topic->GetChildCount(); ++i) gone += DeleteSubtree(topic->GetNthChild(i));
        for (int32_t i = 0; i < topic->GetPageReferenceCount(); ++i) {
            const UID ref = topic->GetNthPageReference(i);
            InterfacePtr<IPageReference> reference{Instantiate<IPageReference>({db, ref})};
            if (!reference) continue;
            InterfacePtr<IStoryPageReferences> places{Instantiate<IStoryPageReferences>(reference->GetStory())};
            // The place goes while the reference can still name its story; left behind, it would
            // be moved with each edit for a reference that no longer exists.
            if (places) places->Remove(ref);
            reference.reset();
            db->DeleteUID(ref);
        }
        topic.reset();
        db->DeleteUID(uid);
        return gone;
    }

    UIDSequence fTop;  // the top-level topics, in order
    // Topics of all levels, not just those in fTop.
    int32_t fCount = 0;
};

HOST_IMPLEMENTATION(DocumentIndex, kDocumentIndexImpl);
HOST_IMPLEMENTATION(TopicList, kTopicListImpl);
HOST_IMPLEMENTATION(IndexTopic, kIndexTopicImpl);
HOST_IMPLEMENTATION(PageRefSettings, kPageRefSettingsImpl);
HostClassAddIn gWorkspaceIndex(kDocWorkspaceBoss, nullptr, {{IID_IDOCUMENTINDEX, kDocumentIndexImpl}});
HostClassAddIn gTopicList(kIndexTopicListBoss, "kIndexTopicListBoss",
                          {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ITOPICLIST, kTopicListImpl}});
// Carries page-reference settings besides the topic itself; the add-page-reference command fails
// on a topic without them.
HostClassAddIn gTopic(kIndexTopicBoss, "kIndexTopicBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_IINDEXTOPIC, kIndexTopicImpl},
                       {IID_IPAGEREFSETTINGS, kPageRefSettingsImpl}});

}  // namespace
