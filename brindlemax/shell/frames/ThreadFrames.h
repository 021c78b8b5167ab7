#pragma once
// Threading text frames: link the selected frames in their order on the
// page, link the frames named "ALL_LINK" page by page, break a thread in
// front of a frame, split a thread into independent frames.
#include <vector>

#include "host/base/UIDList.h"
#include "host/strings/PMString.h"

// Status 0 success, 1 nothing to do or a missing piece, else the host's status.
int32_t LinkTextFrames();
int32_t ThreadFrames(const UIDList& items);
int32_t LinkNamedFrames();
int32_t BreakTextFrames();
int32_t BreakThreadBefore(const UIDRef& item);
int32_t SplitTextFrames();

// Thread helpers. Text frames are text-frame objects (0xCA12).
void CollectThreadFrames(const UIDRef& textFrame, UIDList& items);
UID GetStoryFirstTextFrame(const UIDRef& item);
UID GetStoryLastTextFrame(IDataBase* db, UID textFrame);
UID GetItemTextFrame(const UIDRef& item);
// In the front document.
bool16 IsLastInThread(UID textFrame);
UID GetTextFrameItem(UID textFrame);

// Selection order of frames whose tops lie within 1e-8 of each other is kept.
struct ThreadSortEntry {
    double key;
    int32_t position;
};
bool ThreadEntryBefore(const ThreadSortEntry& a, const ThreadSortEntry& b);
