#pragma once
// Building the front document's index from styled text runs, and deleting
// its topics. The builders read the level settings from the Chinese index
// dialog's widgets; each answers 0 for success and 1 for a failure, after
// which the caller rolls its command sequence back.
#include <utility>
#include <vector>

#include "brindlemax/annotation/index/IndexLevels.h"
#include "host/base/UIDRef.h"
#include "host/index/IIndexTopics.h"
#include "host/strings/WideString.h"
#include "host/ui/IPanelControlData.h"
#include "lexorin/ILexorinData.h"

class ITextModel;

// A level-N builder makes the topics of level N, then runs the builder of
// level N - 1; level 1 ends with the index utilities' final processing.
int32_t BuildIndexLevel1(ILexorinData* data, IPanelControlData* panel);
int32_t BuildIndexLevel2(ILexorinData* data, IPanelControlData* panel);
int32_t BuildIndexLevel3(ILexorinData* data, IPanelControlData* panel);
int32_t BuildIndexLevel4(ILexorinData* data, IPanelControlData* panel);

// Deletes every topic of the front document's index; 0 also when it has none.
int32_t DeleteIndexTopics();

// Gives the workspace's document an index (command 0x1300B).
ErrorCode EnsureDocumentIndex(const UIDRef& workspace);

// A topic of `levels` levels (1 to 4) from the (display, sort) texts of the
// levels from the top; the invalid UIDRef on any failure.
UIDRef CreateIndexTopic(const UIDRef& topicList, int16_t levels, const WideString& display1, const WideString& sort1,
                        const WideString& display2, const WideString& sort2, const WideString& display3,
                        const WideString& sort3, const WideString& display4, const WideString& sort4);

// Sets the page-range kind of the kind list's entry, with the range
// paragraph style and count; an entry that names no kind sets nothing.
void SetPageReferenceKind(IPageRefSettings* settings, int32_t kindEntry, UID rangeStyle, int32_t count);

ErrorCode AddPageReference(const UIDRef& topic, const UIDRef& story, const RangeData& range);
ErrorCode ProcessIndexTopicCommand(const UIDRef& topic);

// (paragraph-style UID, character-style UID) of levels 1 to N.
using LevelStylePairs = std::vector<std::pair<UID, UID>>;
// Appends a record (level, run) for every run of each level's styles in the
// whole story, level by level.
void CollectLevelRanges(const ITextModel* model, const LevelStylePairs& pairs, LevelRecords& records);
