#pragma once
// The session observer: records the path of the document saved last, and
// takes out the line breaks that "Fit TextFrame Width" put into a frame
// once that frame's story changes ("delete cr").
#include <unordered_map>
#include <vector>

#include "host/base/UIDList.h"
#include "host/strings/PMString.h"
#include "host/ui/CObserver.h"

struct UIDRefHash {
    size_t operator()(const UIDRef& r) const noexcept { return std::hash<uint32_t>()(r.GetUID()); }
};

// The breaks inserted into one fitted frame's story: their positions in
// insertion (ascending) order, and the story's length that they are counted
// in, by which "delete cr" sees whether the story changed in ways it was not
// told of. The records of one story always count in the same length.
// `followed` is the reported command whose changes the positions follow
// already (compared, never used).
struct FittedBreaks {
    UIDRef story;
    std::vector<int32_t> positions;
    int32_t storyLength = 0;
    const IPMUnknown* followed = nullptr;
};
using FittedBreaksMap = std::unordered_map<UIDRef, FittedBreaks, UIDRefHash>;

// Session-wide records shared by every observer instance.
PMString& SavedDocumentPath();
FittedBreaksMap& FittedFrameBreaks();

class GlobleObserver : public CObserver {
public:
    explicit GlobleObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

int32_t FitTextFrameWidth();
int32_t FitFramesToWidth(const UIDList& items, FittedBreaksMap& breaks);
int32_t InsertLineEndBreaks(const UIDRef& frame, FittedBreaksMap& breaks);
ErrorCode SetFrameAutoSizing(const UIDRef& frame, int32_t type);
// The edit is the command that the notification reported (null: none): every
// record of the story follows its changes of the story first, once. Only a position that still holds a line
// break is deleted; the story's other records follow each deletion.
int32_t RemoveFittedBreaks(FittedBreaksMap& breaks, const UIDRef& frame, const IPMUnknown* edit = nullptr);
void AttachFrameObserver(IPMUnknown* observer, const UIDRef& frame);
void DetachFrameObserver(IPMUnknown* observer, const UIDRef& frame);
