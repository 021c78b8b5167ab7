#pragma once
// Numbered frames where tables run on: a small text frame anchored at the
// start of the first body row of every piece after the first, holding the
// user's text and, when asked, a running number. The frames carry a mark on
// their inline objects, so that later runs find and replace them. Statuses:
// 0 success, 1 failure (the dialog rolls its sequence back).
#include <vector>

#include "host/base/UIDRef.h"
#include "host/document/IDataBase.h"
#include "host/strings/WideString.h"
#include "host/text/ITextModel.h"
#include "host/ui/IPanelControlData.h"

int32_t AddNumberedFramesInScope(IPanelControlData* panel);
int32_t DeleteNumberedFramesInScope(IPanelControlData* panel);
int32_t RenumberFramesInScope(IPanelControlData* panel);

// Removes the table's earlier frames, then anchors a frame of the object
// style at each break, the last first; the first break gets number 1.
int32_t AddNumberedCellFrames(const UIDRef& table, UID objectStyle, const WideString& text, bool16 number,
                              bool16 chinese);
// Deletes the marked inline objects of the table's text, the last first.
int32_t DeleteNumberedFrames(const UIDRef& table);
// The object style of the table's first numbered frame; 0 when it has none.
UID GetNumberedFrameStyle(const UIDRef& table);
// Where the frames go: the text start of column 0 of each later piece's
// first body row.
std::vector<int32_t> CollectTableBreakTextIndexes(const UIDRef& table);
// Puts U+FFFC at the index and anchors the frame there; 0 and the inline
// object, or 1.
int32_t AnchorItemAtTextIndex(ITextModel* story, int32_t index, const UIDRef& frame, UIDRef* inlineObject);
// One of the first four object styles of the document (or no style tree entries at all).
bool16 IsDefaultObjectStyle(IDataBase* db, UID style);
int16_t GetItemShortData(const UIDRef& item, PersistKey key, int16_t fallback);
void SetItemIntData(const UIDRef& item, PersistKey key, int32_t value);
