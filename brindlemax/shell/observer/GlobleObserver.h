#pragma once
// The session observer: records the path of the document saved last, and
// takes out the line breaks that "Fit TextFrame Width" put into a frame once
// a step that changed the frame's story is over ("delete cr").
#include <unordered_map>
#include <vector>

#include "host/base/UIDList.h"
#include "host/strings/PMString.h"
#include "host/ui/CObserver.h"

struct UIDRefHash {
    size_t operator()(const UIDRef& r) const noexcept { return std::hash<uint32_t>()(r.GetUID()); }
};

// The breaks inserted for one fitted frame: the story and the positions they
// went in at, in insertion (ascending) order. The breaks themselves carry the
// fit's mark (kBrindlemaxFittedBreakAttrBoss), by which "delete cr" finds
// them wherever later edits moved or copied them.
struct FittedBreaks {
    UIDRef story;
    std::vector<int32_t> positions;
};
using FittedBreaksMap = std::unordered_map<UIDRef, FittedBreaks, UIDRefHash>;

// Session-wide records shared by every observer instance; they go when their
// document closes.
PMString& SavedDocumentPath();
FittedBreaksMap& FittedFrameBreaks();
// The mark of the newest fit's breaks, new with each fit and unlike any of
// another session (a saved document keeps the marks; opened again no
// record answers them); empty before the first.
const WideString& FittedBreakMark();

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
// Deletes every line break of the story that carries the mark; how many in
// `removed`. 1 when a deletion fails.
int32_t RemoveFittedBreaks(const UIDRef& story, const WideString& mark, int32_t* removed = nullptr);
// The answer to a step over that changed the stories (of one database): the
// fit's own step is passed over; after it, the recorded frames whose story
// a step changed, or that it deleted, lose their records and, in one step
// "delete cr", the fit's breaks in those stories and in every story the step
// changed (where the breaks went with moved or copied text), and the fit's
// auto-sizing.
void AnswerFittedFrames(const UIDList& stories);
