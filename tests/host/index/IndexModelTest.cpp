// The document's index: its topic list, topics of up to four levels, groups,
// the commands, files and roll-back.
#include <boost/json.hpp>

#include "host/document/detail/DataBase.h"
#include "tests/host/index/IndexFixture.h"

namespace {

// Each of these entries is the beginning of the next, sort texts included, so adding the deepest
// makes the other two as its ancestors. A sort text that differed would make a separate topic.
const TopicEntry kShanghai = Entry({{u"上海", u"SHANG4,03;HAI3,10"}});
const TopicEntry kPudong = Entry({{u"上海", u"SHANG4,03;HAI3,10"}, {u"浦东", u"PU3,10;DONG1,05"}});
const TopicEntry kLujiazui =
    Entry({{u"上海", u"SHANG4,03;HAI3,10"}, {u"浦东", u"PU3,10;DONG1,05"}, {u"陆家嘴", u"LU4,07;JIA1,10;ZUI3,16"}});

class IndexModelTest : public IndexDocument {};

TEST_F(IndexModelTest, TheIndexIsMadeOnceOnTheWorkspace) {
    // The interface is taken before the index exists and asked again afterwards, so it has to
    // answer from the document's present data.
    InterfacePtr<IDocumentIndex> index{Instantiate<IDocumentIndex>(Workspace())};
    ASSERT_TRUE(index);
    EXPECT_FALSE(index->HasIndex());
    EXPECT_EQ(ListRef(), kInvalidUIDRef);
    ASSERT_EQ(CreateIndex(), kSuccess);
    EXPECT_TRUE(index->HasIndex());
    const UIDRef list = ListRef();
    EXPECT_TRUE(List());
    const std::string dump = Dump();
    ASSERT_EQ(CreateIndex(), kSuccess);  // a second time changes nothing
    EXPECT_EQ(ListRef(), list);
    EXPECT_EQ(Dump(), dump);
}

TEST_F(IndexModelTest, AnEntryAddedTwiceStaysOneAndADeepEntryMakesItsAncestors) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    // One call with three levels makes three topics and answers the deepest.
    const UIDRef deep = Add(kLujiazui);
    ASSERT_NE(deep, kInvalidUIDRef);
    EXPECT_EQ(List()->GetNumTopics(), 3);
    EXPECT_EQ(Add(kLujiazui), deep);
    // The ancestor is there already, so the count stays at 3.
    EXPECT_NE(Add(kShanghai), kInvalidUIDRef);
    EXPECT_EQ(List()->GetNumTopics(), 3);

    const UIDRef top = Find(kShanghai), middle = Find(kPudong);
    EXPECT_EQ(Find(kLujiazui), deep);
    InterfacePtr<IIndexTopic> t{Instantiate<IIndexTopic>(deep)};
    EXPECT_EQ(t->GetDepth(), 3);
    EXPECT_EQ(t->GetParentTopic(), middle.GetUID());
    InterfacePtr<IIndexTopic> m{Instantiate<IIndexTopic>(middle)};
    EXPECT_EQ(m->GetParentTopic(), top.GetUID());
    const TopicEntry entry = t->GetEntry();
    ASSERT_EQ(entry.numLevels, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entry.levels[i].display, kLujiazui.levels[i].display);
        EXPECT_EQ(entry.levels[i].sort, kLujiazui.levels[i].sort);
        // Entry fills in texts only; these are the values a stored level has when the caller gives
        // none.
        EXPECT_EQ(entry.levels[i].value1, 0);
        EXPECT_EQ(entry.levels[i].value2, 0x100);
    }
    // The same display text with another sort text is another topic.
    EXPECT_NE(Add(Entry({{u"上海", u"SHANG3"}})), top);
    EXPECT_EQ(List()->GetNumTopics(), 4);
    // An empty sort text is matched as it stands, not as a wildcard, although two topics have this
    // display text.
    EXPECT_EQ(Find(Entry({{u"上海", u""}})), kInvalidUIDRef);
}

TEST_F(IndexModelTest, EntriesTheIndexCannotHoldAreRefused) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    const std::string dump = Dump();
    // The three entries have no level, five levels, and an empty display text below a valid one.
    // The last shows that the whole entry is checked before anything is stored: otherwise its
    // first level would stay behind and change the dump.
    for (const TopicEntry& bad :
         {TopicEntry(), Entry({{u"a", u""}, {u"b", u""}, {u"c", u""}, {u"d", u""}, {u"e", u""}}),
          Entry({{u"a", u""}, {u"", u"B"}})}) {
        UIDRef made;
        EXPECT_EQ(EntryCommand(kAddTopicEntryCmdBoss, IID_IADDTOPICCMDDATA, bad, &made), kFailure);
        EXPECT_EQ(Dump(), dump);
    }
    EXPECT_EQ(Delete(kShanghai), kFailure);
    EXPECT_EQ(Find(kShanghai), kInvalidUIDRef);
}

TEST_F(IndexModelTest, DeletingATopicDeletesItsSubtopicsAndTheirPageReferences) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    const UIDRef frame = Frame({0, 0, 300, 200}, u"上海浦东陆家嘴");
    UIDRef ref;
    // The range [4, 7) covers the last three of the story's seven characters. The reference hangs
    // on the deepest topic, two steps from the one deleted by name below.
    ASSERT_EQ(Reference(Add(kLujiazui), frame, {4, 7}, &ref), kSuccess);
    const UIDRef other = Add(Entry({{u"北京", u"BEI3,05;JING1,08"}}));
    ASSERT_EQ(List()->GetNumTopics(), 4);
    const UIDRef middle = Find(kPudong);

    // Of four topics, this one and its subtopic go, which leaves 2. The parent stays, and its
    // child count below shows that it was unlinked as well.
    ASSERT_EQ(Delete(kPudong), kSuccess);
    EXPECT_EQ(List()->GetNumTopics(), 2);
    EXPECT_FALSE(middle.ExistsInDB());
    EXPECT_FALSE(ref.ExistsInDB());
    EXPECT_EQ(Find(kLujiazui), kInvalidUIDRef);
    EXPECT_NE(Find(kShanghai), kInvalidUIDRef);
    InterfacePtr<IIndexTopic> top{Instantiate<IIndexTopic>(Find(kShanghai))};
    EXPECT_EQ(top->GetChildCount(), 0);
    EXPECT_EQ(Delete(kShanghai), kSuccess);
    EXPECT_EQ(List()->GetNumTopics(), 1);
    EXPECT_TRUE(other.ExistsInDB());
}

TEST_F(IndexModelTest, GroupsFollowTheFirstCharacterOfTheSortKeyInSortOrder) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    // The six entries make seven topics, since one of them has two levels. Those with an empty
    // sort text are grouped by their display text, and letter case is ignored: "banana" goes to B.
    for (const TopicEntry& e :
         {kShanghai, Entry({{u"北京", u"BEI3,05;JING1,08"}}), Entry({{u"banana", u""}}), Entry({{u"Apple", u""}}),
          Entry({{u"北", u"BEI3,05"}, {u"北极", u"BEI3,05;JI2,07"}}), Entry({{u"1984", u""}})})
        Add(e);
    auto list = List();
    EXPECT_EQ(list->GetNumTopics(), 7);
    ASSERT_EQ(list->GetNumGroups(), 4);
    std::vector<std::string> groups;
    for (int32_t g = 0; g < list->GetNumGroups(); ++g) groups.push_back(list->GetGroupName(g).ToUTF8());
    EXPECT_EQ(groups, (std::vector<std::string>{"1", "A", "B", "S"}));
    // A group's entries: each topic followed by its subtopics.
    std::vector<std::string> inB;
    // The loop has no bound of its own and ends at the entry of no levels that follows the last
    // one. Group 2 is B, counting from 0.
    for (int32_t i = 0;; ++i) {
        const TopicEntry e = list->GetTopicEntry(2, i);
        if (e.numLevels == 0) break;
        inB.push_back(std::to_string(e.numLevels) + e.levels[e.numLevels - 1].display.ToUTF8());
    }
    // "banana" comes before "BEI3,05" because A precedes E once case is ignored; by raw character
    // codes it would come last. A sort text that begins another goes first, and its subtopic stays
    // with it ahead of the next top-level topic.
    EXPECT_EQ(inB, (std::vector<std::string>{"1banana", "1北", "2北极", "1北京"}));
    // Past the last group or entry: an entry of no levels.
    EXPECT_EQ(list->GetTopicEntry(4, 0).numLevels, 0);
    // Group 0 holds a single entry, so index 1 is already past its end.
    EXPECT_EQ(list->GetTopicEntry(0, 1).numLevels, 0);
    EXPECT_EQ(list->GetTopicEntry(-1, 0).numLevels, 0);
    EXPECT_EQ(list->GetTopicEntry(1, -1).numLevels, 0);
    EXPECT_TRUE(list->GetGroupName(4).IsEmpty());
}

TEST_F(IndexModelTest, ARollBackTakesBackTopicsReferencesAndTheIndexItself) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"上海浦东");
    const std::string before = Dump();
    // The frame is made outside the sequence and must survive it, while the index, its topics and
    // the reference all go.
    RolledBack([&] {
        ASSERT_EQ(CreateIndex(), kSuccess);
        UIDRef ref;
        ASSERT_EQ(Reference(Add(kPudong), frame, {2, 4}, &ref), kSuccess);
        ASSERT_EQ(Model(frame)->Insert(0, WideString(u"在")), kSuccess);
        // One character put in at 0 moves both ends of [2, 4) by one.
        EXPECT_EQ(RangeOf(ref), RangeData(3, 5));
        ASSERT_EQ(Delete(kShanghai), kSuccess);
    });
    EXPECT_EQ(Dump(), before);

    // With the index made before, the sequence's own changes go back exactly.
    ASSERT_EQ(CreateIndex(), kSuccess);
    UIDRef kept;
    ASSERT_EQ(Reference(Add(kPudong), frame, {2, 4}, &kept), kSuccess);
    const std::string made = Dump();
    RolledBack([&] {
        Add(Entry({{u"北京", u"BEI3,05;JING1,08"}}));
        ASSERT_EQ(Model(frame)->Delete(1, 2), kSuccess);
        // Characters 1 and 2 go. The start at 2 lay among them and falls back to 1; the end at 4
        // moves back by two to 2.
        EXPECT_EQ(RangeOf(kept), RangeData(1, 2));
        InterfacePtr<IPageRefSettings> settings{Instantiate<IPageRefSettings>(Find(kPudong))};
        // This goes straight to the interface without a command, and the roll-back has to undo it
        // all the same.
        settings->SetPageRange(IPageRefSettings::kToEndOfStory, kInvalidUID, 0);
        ASSERT_EQ(Delete(kShanghai), kSuccess);
        EXPECT_FALSE(kept.ExistsInDB());
    });
    EXPECT_EQ(Dump(), made);
    // The reference was deleted inside the sequence, yet the same UIDRef works again: a roll-back
    // restores the object under its old UID.
    EXPECT_EQ(RangeOf(kept), RangeData(2, 4));
    EXPECT_EQ(List()->GetNumTopics(), 2);
}

TEST_F(IndexModelTest, SaveAndOpenKeepTheIndexAndBadDataIsRefused) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    const UIDRef frame = Frame({0, 0, 300, 200}, u"上海浦东");
    ASSERT_EQ(Reference(Add(kPudong), frame, {2, 4}), kSuccess);
    // The 7 set here is what the third damaged sample below searches for, so the two must be
    // changed together.
    InterfacePtr<IPageRefSettings> { Instantiate<IPageRefSettings>(Find(kPudong)) } -> SetCharStyle(7);
    const std::string text = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    std::string error;
    auto opened = DocumentFromJsonText(text, &error);
    ASSERT_TRUE(opened) << error;
    // Equal dumps show that the reopened document holds the same data, index included.
    EXPECT_EQ(CanonicalDump(opened.get()), Dump());

    // Damaged index data: a place that ends before it starts, a fifth level, an unknown kind.
    const std::string place = "\"0xF58006\":[1," + std::to_string(Find(kPudong).GetUID() + 1) + ",2,4]";
    // The text to be damaged contains a UID, so a change in the order in which objects are made
    // shows up here.
    ASSERT_NE(text.find(place), std::string::npos);
    for (const auto& [good, bad] : std::vector<std::pair<std::string, std::string>>{
             {place, "\"0xF58006\":[1,1,4,2]"},
             {"\"0xF58003\":[" + std::to_string(ListRef().GetUID()) + ",0,1,",
              "\"0xF58003\":[" + std::to_string(ListRef().GetUID()) + ",0,5,"},
             {"\"0xF58004\":[7,1,", "\"0xF58004\":[7,9,"}}) {
        // Each round damages a new copy, so one fault at a time is tested. The replaced text is
        // still well-formed JSON, which means the values themselves are what gets refused.
        std::string damaged = text;
        const size_t at = damaged.find(good);
        ASSERT_NE(at, std::string::npos) << good;
        damaged.replace(at, good.size(), bad);
        EXPECT_FALSE(DocumentFromJsonText(damaged, &error)) << bad;
        EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
}

TEST_F(IndexModelTest, TheFinalProcessingAndTheTopicCommandAreRecorded) {
    ASSERT_EQ(CreateIndex(), kSuccess);
    const UIDRef topic = Add(kShanghai);
    InterfacePtr<IIndexUtils> utils(fHost.GetSession(), IID_IINDEXUTILS);
    EXPECT_EQ(utils->ProcessTopicList(4, ListRef(), 1), kSuccess);
    // A topic is not a topic list. The call fails and leaves no record, which is why one record is
    // expected after two calls.
    EXPECT_EQ(utils->ProcessTopicList(4, topic, 1), kFailure);
    ASSERT_EQ(IndexRecords::ProcessCalls().size(), 1u);
    EXPECT_EQ(IndexRecords::ProcessCalls()[0].option, 4);
    EXPECT_EQ(IndexRecords::ProcessCalls()[0].topicList, ListRef());
    EXPECT_TRUE(IndexRecords::ProcessCalls()[0].flag);

    auto run = [&](const UIDList& items) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kTopicUpdatedCmdBoss));
        cmd->SetItemList(items);
        return CmdUtils::ProcessCommand(cmd);
    };
    EXPECT_EQ(run(UIDList(topic)), kSuccess);
    // The command wants a topic: the list itself is refused, and so is an item list with nothing
    // in it. Neither attempt is recorded, so the first run alone remains.
    EXPECT_EQ(run(UIDList(ListRef())), kFailure);
    EXPECT_EQ(run(UIDList(fDB)), kFailure);
    EXPECT_EQ(IndexRecords::TopicCommands(), std::vector<UIDRef>{topic});
}

}  // namespace
