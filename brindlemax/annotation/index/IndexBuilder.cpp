// Building the index level by level from the styled runs of every story, and
// deleting its topics.
#include "brindlemax/annotation/index/IndexBuilder.h"

#include <array>

#include "brindlemax/annotation/ChineseNumeralText.h"
#include "brindlemax/annotation/index/IndexWidgets.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/index/IIndexCmdData.h"
#include "host/index/IIndexUtils.h"
#include "host/text/ITextModel.h"

namespace {

// The alerts and the deleting bar's title.
const WideString kChooseAStyle(u"选择字符样式或者段落样式后重试");
// Indexed by the level that lacks a parent, minus 2: a level 3 record with no level 2 record above
// it shows kNoParent[1].
const WideString kNoParent[] = {u"存在二级索引找不到父级索引", u"存在三级索引找不到父级索引",
                                u"存在四级索引找不到父级索引"};
const WideString kDeletingTopics(u"正在删除索引主题");

// The page-reference settings of a level as its widgets hold them.
struct PageRefFields {
    // -1 names no kind in PageRangeKindOfEntry, so fields left at this default would leave a
    // topic's page range untouched.
    int32_t kindEntry = -1;
    UID charStyle = kInvalidUID;
    int32_t count = 0;
    UID rangeStyle = kInvalidUID;
};

PageRefFields ReadPageRefFields(IPanelControlData* panel, int32_t level) {
    const IndexLevelWidgets& w = IndexLevel(level);
    return {GetDropDownIndex(panel, w.kindList), GetChosenStyleUID(panel, w.pageRefCharList),
            RangeCountOfValue(GetWidgetTextValue(panel, w.countBox)), GetChosenStyleUID(panel, w.rangeStyleList)};
}

// One checked box of the two is enough, since ChooseStyleCollector can work from either style
// alone.
bool HasStyleBox(IPanelControlData* panel, int32_t level) {
    return GetWidgetBool(panel, IndexLevel(level).charBox) || GetWidgetBool(panel, IndexLevel(level).paraBox);
}

// (paragraph style, character style), each 0 when its box is unchecked.
std::pair<UID, UID> LevelStyles(IPanelControlData* panel, int32_t level) {
    const IndexLevelWidgets& w = IndexLevel(level);
    // An unchecked box yields 0 whatever its list still shows, and ChooseStyleCollector tells its
    // cases apart by that 0. The paragraph style comes first because CollectLevelRanges unpacks
    // the pair in that order.
    return {GetWidgetBool(panel, w.paraBox) ? GetChosenStyleUID(panel, w.paraList) : kInvalidUID,
            GetWidgetBool(panel, w.charBox) ? GetChosenStyleUID(panel, w.charList) : kInvalidUID};
}

// The front document's topic list and stories, with an index made when it has none.
struct IndexTarget {
    UIDRef topicList;
    InterfacePtr<IStoryList> stories;
};

// Fills the target from the front document and answers false as soon as one piece is lacking, so
// the fields may be used only after true. Every level of a build calls it again; the first call
// makes a missing index and the later ones find it there.
bool OpenIndex(IndexTarget& target) {
    IDocument* document = GetFrontDocument();
    const UIDRef workspace = document ? document->GetDocWorkspace() : kInvalidUIDRef;
    // With no front document the workspace is the invalid reference, so this one test is meant for
    // both a missing document and a missing workspace.
    if (!workspace.ExistsInDB()) return false;
    target.stories = InterfacePtr<IStoryList>(document, IID_ISTORYLIST);
    InterfacePtr<IDocumentIndex> index{Instantiate<IDocumentIndex>(workspace)};
    if (!target.stories || !index) return false;
    // The index has to exist before the topic list is asked for below, so a failed creation ends
    // here.
    if (!index->HasIndex() && EnsureDocumentIndex(workspace) != kSuccess) return false;
    InterfacePtr<IIndexUtils> utils(GetExecutionContextSession(), IID_IINDEXUTILS);
    target.topicList = utils ? utils->GetTopicListRef(workspace.GetDataBase()) : kInvalidUIDRef;
    // Instantiated only as a test that the reference leads to a topic list; the callers work with
    // the reference itself.
    InterfacePtr<ITopicList> list{Instantiate<ITopicList>(target.topicList)};
    return list != nullptr;
}

// The topic of the entry, with its settings, a page reference at the run and the topic command.
int32_t AddTopic(const UIDRef& topicList, int16_t levels, const std::array<WideString, 8>& texts,
                 const PageRefFields& fields, const UIDRef& story, const RangeData& run) {
    // The texts alternate display and sort from the top level down; slots beyond the given levels
    // stay empty and are not read by CreateIndexTopic.
    const UIDRef topic = CreateIndexTopic(topicList, levels, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                          texts[6], texts[7]);
    if (topic == kInvalidUIDRef) return 1;
    // A topic without this interface skips the settings but still gets its page reference.
    if (InterfacePtr<IPageRefSettings> settings{Instantiate<IPageRefSettings>(topic)}) {
        settings->SetCharStyle(fields.charStyle);
        SetPageReferenceKind(settings, fields.kindEntry, fields.rangeStyle, fields.count);
    }
    // The order matters: the topic command runs only once the reference has been added, and a
    // failure of either gives 1.
    if (AddPageReference(topic, story, run) != kSuccess || ProcessIndexTopicCommand(topic) != kSuccess) return 1;
    return 0;
}

// Levels 1 to `level` each have a style box checked; otherwise says so.
bool EveryLevelHasAStyle(IPanelControlData* panel, int32_t level) {
    // Stops at the first level without a box, so the user sees one alert at most. The levels above
    // are checked too because their runs supply the parents of the deeper records.
    for (int32_t l = 1; l <= level; ++l)
        if (!HasStyleBox(panel, l)) {
            CAlert::InformationAlert(PMString(kChooseAStyle));
            return false;
        }
    return true;
}

// Runs the pass on the records of the levels' runs of each story in turn,
// under a progress bar of the title over the story's records (which the
// pass sets and asks); the first non-zero status ends it.
template <class Pass>
int32_t ForEachStory(const IndexTarget& target, const LevelStylePairs& pairs, const PMString& title, Pass&& pass) {
    // Each story gets its own records and its own bar, so a parent is never looked for in another
    // story.
    for (int32_t s = 0; s < target.stories->GetUserAccessibleStoryCount(); ++s) {
        const UIDRef story = target.stories->GetNthUserAccessibleStoryUID(s);
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        // A story without a text model is passed over and does not count as a failure.
        if (!model) continue;
        LevelRecords records;
        CollectLevelRanges(model, pairs, records);
        // Must come before the pass: FindParentEntry walks back through positions and relies on
        // the records being in text order.
        SortLevelRecords(records);
        RangeProgressBar bar(title, 0, int32_t(records.size()), true);
        // A cancelled pass also answers 1, so the remaining stories are left alone in that case as
        // well.
        if (int32_t status = pass(story, model.get(), records, bar)) return status;
    }
    return 0;
}

// Level 1: a one-level topic for every run.
int32_t BuildTopLevel(ILexorinData* data, IPanelControlData* panel) {
    if (!EveryLevelHasAStyle(panel, 1)) return 1;
    const PageRefFields fields = ReadPageRefFields(panel, 1);
    // A single pair, so every record collected is of level 1 and the pass needs no level test or
    // parent search.
    const LevelStylePairs pairs{LevelStyles(panel, 1)};
    IndexTarget target;
    if (!OpenIndex(target)) return 1;
    const int32_t status =
        ForEachStory(target, pairs, PMString("Level1"),
                     [&](const UIDRef& story, ITextModel* model, const LevelRecords& runs, RangeProgressBar& bar) {
                         const int32_t n = int32_t(runs.size());
                         // Runs are taken from the last to the first while the bar counts upward:
                         // with 5 runs, j = 4 sets position 0 and j = 0 sets position 4.
                         for (int32_t j = n - 1; j >= 0; --j) {
                             bar.SetPosition(n - 1 - j);
                             if (bar.WasCancelled()) return 1;
                             std::array<WideString, 8> texts;
                             texts[0] = GetRangeText(model, runs[size_t(j)].range);
                             // A run without text makes no topic and does not stop the build.
                             if (texts[0].IsEmpty()) continue;
                             // The key goes into the slot after its text, which CreateIndexTopic
                             // stores as the sort text of the level.
                             BuildReadingKey(data, texts[0], texts[1]);
                             if (AddTopic(target.topicList, 1, texts, fields, story, runs[size_t(j)].range) != 0)
                                 return 1;
                         }
                         return 0;
                     });
    // The closing step below is reached only when every story went through.
    if (status != 0) return status;
    InterfacePtr<IIndexUtils> utils(GetExecutionContextSession(), IID_IINDEXUTILS);
    // Runs once per build, since each deeper level recurses down to this function and only here
    // does the chain end.
    if (utils) utils->ProcessTopicList(4, target.topicList, 1);
    return 0;
}

// Levels 2 to 4: a topic of `level` levels for every run of the level, under
// the runs of the levels above that hold it; then the level above.
int32_t BuildLevel(int16_t level, ILexorinData* data, IPanelControlData* panel) {
    // Ends the recursion; level 1 has no parents to look up and carries the closing step.
    if (level == 1) return BuildTopLevel(data, panel);
    if (!EveryLevelHasAStyle(panel, level)) return 1;
    const PageRefFields fields = ReadPageRefFields(panel, level);
    LevelStylePairs pairs(size_t(level), {kInvalidUID, kInvalidUID});
    // Slot l - 1 holds level l, because CollectLevelRanges derives the level of a record from the
    // slot of its pair.
    for (int32_t l = level; l >= 1; --l) pairs[size_t(l - 1)] = LevelStyles(panel, l);
    IndexTarget target;
    if (!OpenIndex(target)) return 1;
    const int32_t status =
        ForEachStory(target, pairs, PMString(("Level" + std::to_string(level)).c_str()),
                     [&](const UIDRef& story, ITextModel* model, const LevelRecords& records, RangeProgressBar& bar) {
                         const int32_t n = int32_t(records.size());
                         for (int32_t j = n - 1; j >= 0; --j) {
                             bar.SetPosition(n - 1 - j);
                             if (bar.WasCancelled()) return 1;
                             // Records of the levels above are there only as parents; their own
                             // topics are made when the recursion reaches their level.
                             if (records[size_t(j)].level != level) continue;
                             // The record of each level from the top down to this one.
                             std::array<int32_t, kMaxTopicLevels> chain{};
                             // Filled from the deepest level upward. For a level 3 record at 7
                             // whose parent is at 5, with that one's parent at 2, the chain starts
                             // 2, 5, 7.
                             chain[size_t(level - 1)] = j;
                             for (int32_t l = level; l >= 2; --l) {
                                 // The search starts from the parent just found, not from j, so
                                 // each step climbs exactly one level.
                                 const int32_t parent = FindParentEntry(records, chain[size_t(l - 1)]);
                                 if (parent < 0) {
                                     // A record without a parent ends the whole build with 1
                                     // rather than being skipped, and the message names the level
                                     // where the climb broke off.
                                     CAlert::InformationAlert(PMString(kNoParent[l - 2]));
                                     return 1;
                                 }
                                 chain[size_t(l - 2)] = parent;
                             }
                             // The texts and keys from the top; the first empty text skips the record.
                             std::array<WideString, 8> texts;
                             bool empty = false;
                             for (int32_t l = 1; l <= level && !empty; ++l) {
                                 // Level l keeps its text at 2(l - 1) and its key at 2l - 1, so
                                 // level 2 uses slots 2 and 3, the order AddTopic passes on.
                                 WideString& text = texts[size_t(2 * (l - 1))];
                                 text = GetRangeText(model, records[size_t(chain[size_t(l - 1)])].range);
                                 empty = text.IsEmpty();
                                 if (!empty) BuildReadingKey(data, text, texts[size_t(2 * l - 1)]);
                             }
                             // An empty text at a parent level drops the record too, since its
                             // topic would lack a level.
                             if (empty) continue;
                             if (AddTopic(target.topicList, level, texts, fields, story, records[size_t(j)].range) != 0)
                                 return 1;
                         }
                         return 0;
                     });
    // A failure stops before the shallower levels are built. On success the next call reads the
    // panel, opens the index and collects the runs anew for its own level.
    return status != 0 ? status : BuildLevel(int16_t(level - 1), data, panel);
}

}  // namespace

int32_t BuildIndexLevel1(ILexorinData* data, IPanelControlData* panel) { return BuildLevel(1, data, panel); }
int32_t BuildIndexLevel2(ILexorinData* data, IPanelControlData* panel) { return BuildLevel(2, data, panel); }
int32_t BuildIndexLevel3(ILexorinData* data, IPanelControlData* panel) { return BuildLevel(3, data, panel); }
int32_t BuildIndexLevel4(ILexorinData* data, IPanelControlData* panel) { return BuildLevel(4, data, panel); }

// Picks one search per level from the pair's styles and tags its runs with the slot plus 1, so
// pair 0 gives level 1. Records are appended rather than replaced, and the shallow-first order is
// what the stable sort in SortLevelRecords keeps for runs with equal starts.
void CollectLevelRanges(const ITextModel* model, const LevelStylePairs& pairs, LevelRecords& records) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto [para, chars] = pairs[i];
        K2Vector<RangeData> ranges;
        switch (ChooseStyleCollector(para, chars)) {
        case StyleCollector::kCharacter: FindStoryCharStyleRanges(model, chars, ranges); break;
        case StyleCollector::kParagraph: FindStoryParaStyleRanges(model, para, ranges); break;
        case StyleCollector::kBoth: FindStoryStyleRanges(model, chars, para, ranges); break;
        }
        for (const RangeData& r : ranges) records.push_back({int16_t(i + 1), r});
    }
}

ErrorCode EnsureDocumentIndex(const UIDRef& workspace) {
    InterfacePtr<ICommand> command{CmdUtils::CreateCommand(kCreateIndexCmdBoss)};
    InterfacePtr<ICreateIndexCmdData> data(command.get(), IID_ICREATEINDEXCMDDATA);
    if (!command || !data) return kFailure;
    data->Set(workspace);
    command->SetItemList(UIDList(workspace));
    return CmdUtils::ProcessCommand(command);
}

namespace {

// Runs a topic-entry command of the class with its data under the interface.
ErrorCode ProcessEntryCommand(ClassID cls, PMIID dataIID, const UIDRef& topicList, const TopicEntry& entry,
                              UIDList* items) {
    InterfacePtr<ICommand> command{CmdUtils::CreateCommand(cls)};
    InterfacePtr<ITopicEntryCmdData> data(command.get(), dataIID);
    if (!command || !data) return kFailure;
    data->Set(topicList, entry);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // Taken after processing, and whether or not it succeeded, so the caller has to check the
    // result before using the items.
    if (items) *items = command->GetItemList();
    return result;
}

}  // namespace

UIDRef CreateIndexTopic(const UIDRef& topicList, int16_t levels, const WideString& display1, const WideString& sort1,
                        const WideString& display2, const WideString& sort2, const WideString& display3,
                        const WideString& sort3, const WideString& display4, const WideString& sort4) {
    // Display and sort texts alternate, so the level at index i, counted from 0, takes entries 2i
    // and 2i + 1.
    const WideString* texts[] = {&display1, &sort1, &display2, &sort2, &display3, &sort3, &display4, &sort4};
    TopicEntry entry;
    entry.numLevels = levels;
    // Bounded by kMaxTopicLevels as well, so a larger count cannot write past the levels of the
    // entry.
    for (int16_t i = 0; i < levels && i < kMaxTopicLevels; ++i) {
        entry.levels[i].display = *texts[2 * i];
        entry.levels[i].sort = *texts[2 * i + 1];
    }
    // The topic is added first and then looked up with the same entry, because the reference is
    // taken from the items of the find command.
    if (ProcessEntryCommand(kAddTopicEntryCmdBoss, IID_IADDTOPICCMDDATA, topicList, entry, nullptr) != kSuccess)
        return kInvalidUIDRef;
    UIDList found;
    // A search that succeeds but finds nothing is treated as a failure, which also keeps GetRef(0)
    // below valid.
    if (ProcessEntryCommand(kFindTopicCmdBoss, IID_IFINDTOPICCMDDATA, topicList, entry, &found) != kSuccess ||
        found.IsEmpty())
        return kInvalidUIDRef;
    return found.GetRef(0);
}

void SetPageReferenceKind(IPageRefSettings* settings, int32_t kindEntry, UID rangeStyle, int32_t count) {
    // Entries such as -1 or 0 give no value here, and the page range then stays as it was.
    const std::optional<int32_t> kind = PageRangeKindOfEntry(kindEntry);
    if (settings && kind) settings->SetPageRange(*kind, rangeStyle, count);
}

ErrorCode AddPageReference(const UIDRef& topic, const UIDRef& story, const RangeData& range) {
    InterfacePtr<ICommand> command{CmdUtils::CreateCommand(kAddPageReferenceCmdBoss)};
    InterfacePtr<IPageRefCmdData> data(command.get(), IID_IPAGEREFCMDDATA);
    InterfacePtr<IRangeData> rangeData(command.get(), IID_IRANGEDATA);
    if (!command || !data || !rangeData) return kFailure;
    // The command takes its input through two interfaces: this one names the topic and the story,
    // the other the run within that story.
    data->Set(topic, story);
    rangeData->Set(range);
    return CmdUtils::ProcessCommand(command);
}

ErrorCode ProcessIndexTopicCommand(const UIDRef& topic) {
    InterfacePtr<ICommand> command{CmdUtils::CreateCommand(kTopicUpdatedCmdBoss)};
    if (!command) return kFailure;
    // The topic travels in the item list alone; this command gets no data interface.
    command->SetItemList(UIDList(topic));
    return CmdUtils::ProcessCommand(command);
}

int32_t DeleteIndexTopics() {
    IDocument* document = GetFrontDocument();
    const UIDRef workspace = document ? document->GetDocWorkspace() : kInvalidUIDRef;
    InterfacePtr<IDocumentIndex> index{Instantiate<IDocumentIndex>(workspace)};
    if (!index) return 1;
    // No index means there is nothing to delete, which counts as success.
    if (!index->HasIndex()) return 0;
    InterfacePtr<IIndexUtils> utils(GetExecutionContextSession(), IID_IINDEXUTILS);
    const UIDRef listRef = utils ? utils->GetTopicListRef(workspace.GetDataBase()) : kInvalidUIDRef;
    InterfacePtr<ITopicList> list{Instantiate<ITopicList>(listRef)};
    if (!list) return 1;
    // Kept from before the first deletion, as the fixed end of the bar against which the remaining
    // topics are measured.
    const int32_t total = list->GetNumTopics();
    RangeProgressBar bar(PMString(kDeletingTopics), 0, total, false);
    // Repeats whole passes over the groups until no topic is left. Each further pass requires that
    // the previous one deleted something, so the loop cannot spin without progress.
    while (list->GetNumTopics() > 0) {
        bool deleted = false;
        // The group count is read again after each deletion: a group may go.
        for (int32_t i = 0; i < list->GetNumGroups();) {
            const TopicEntry entry = list->GetTopicEntry(i, 0);
            // An entry without levels means this group offers nothing to delete, so only here does
            // the index move on. After a deletion it stays, to read the same group again or the
            // one that took its place.
            if (entry.numLevels == 0) {
                ++i;
                continue;
            }
            if (ProcessEntryCommand(kDeleteTopicEntryCmdBoss, IID_IDELETETOPICCMDDATA, listRef, entry, nullptr) !=
                kSuccess)
                return 1;
            deleted = true;
            // Measured from what is left rather than by counting deletions: with 10 topics at the
            // start and 7 remaining, the bar stands at 3.
            bar.SetPosition(total - list->GetNumTopics());
        }
        // Topics the groups do not reach cannot be deleted: never report them gone.
        if (!deleted) return 1;
    }
    return 0;
}
