#pragma once
// A ruby run that an edit takes apart shows its reading once: each part that
// goes its own way keeps its characters' part of the reading
// (RubyReadingPart) as a run of its own. Text moved or copied out of a run
// (the move and copy commands, copies of frames) parts it, and so does text
// put inside a run that does not join it. The changes are direct edits of
// the strands, so undo brings back the one run with its whole reading.
#include <vector>

#include "host/text/ITextModel.h"

// The ruby runs that reach from [start, end) of a story to outside it, seen
// before the range is moved or copied, with their readings and text.
class RubyCuts {
public:
    RubyCuts(const ITextModel* model, int32_t start, int32_t end);
    // The range was taken out of the model where `at` is now: what stays of
    // each run keeps its part. When the range went in again in the same
    // model at `piece` (text goes in before it leaves, PutIn first), a run
    // that it landed inside keeps its part on each side of it.
    void LeftBehind(ITextModel* model, int32_t at, int32_t piece = -1) const;
    // The range's text went in at `at` of the model: its pieces of the runs
    // keep theirs.
    void PutIn(ITextModel* model, int32_t at) const;

private:
    struct Run {
        int32_t start, end;  // from the range's start
        WideString reading, base;
    };
    std::vector<Run> fRuns;
    int32_t fLength = 0;
};

// Text put in at [at, at + n) of a story that parts the ruby run around it
// (the run goes on on both sides, the text does not belong to it): each side
// becomes a run of its own with its part of the reading.
void PartRubyRunAround(ITextModel* model, int32_t at, int32_t n);
