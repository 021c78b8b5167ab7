#pragma once
// A story's ruby strand: runs of text that carry ruby, one run per command
// that gave text the ruby flag (a group ruby is one run; two neighbouring
// characters given ruby one by one are two runs, even with one reading).
// Text without ruby lies in runs of its own, joined where they meet. A story
// has no ruby strand until the add-strand command (0x292) adds it;
// ITextModel::QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND) answers it from
// then on. The strand follows the story: the character strand's apply
// commands that set, clear or replace the ruby flag override (0x422D) set its
// runs, and text edits grow and shrink them as they do the attribute runs.
#include "host/core/IPMUnknown.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

class IRubyStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRUBYSTRAND;
    // Whether the run that holds the index carries ruby; the number of
    // characters from the index to the run's end (at least 1 inside the
    // story) and the run's start, when asked. Outside the story: false, 0,
    // and the index itself.
    virtual bool16 GetRubyRun(int32_t index, int32_t* countToRunEnd = nullptr, int32_t* runStart = nullptr) const = 0;
    virtual int32_t GetRunCount() const = 0;
    // The runs of [start, start + length), clipped: each run's style tells
    // ruby runs apart (kInvalidUID: no ruby; two neighbours of one style are
    // pieces of one run), what a copy of the text takes along.
    virtual AttributeRuns GetRuns(int32_t start, int32_t length) const = 0;

    // The edits the host's text model and commands make; positions are not
    // checked here. Each costs a logarithm of the number of runs plus the
    // runs it replaces, and journals its inverse.
    // [start, start + length) becomes one ruby run, or text without ruby.
    virtual void SetRun(int32_t start, int32_t length, bool16 ruby) = 0;
    // Inserted text joins the run of the character before it (of the first
    // run at 0); with the ruby runs it brings (a paste of text copied from a
    // story with the strand, GetRuns), each of them becomes a ruby run of its
    // own; with only the character runs it brings, each of them that carries
    // the ruby flag does.
    virtual void TextInserted(int32_t position, int32_t length, const AttributeRuns* characterRuns,
                              const AttributeRuns* rubyRuns = nullptr) = 0;
    virtual void TextDeleted(int32_t position, int32_t length) = 0;
};
