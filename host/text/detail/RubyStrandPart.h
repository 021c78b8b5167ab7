#pragma once
// The story's part that holds its ruby strand (IID_IRUBYSTRANDPART): there
// from the story's making, answered as the ruby strand only once added.
#include "host/text/IRubyStrand.h"
#include "host/text/ITextModel.h"

class IRubyStrandPart : public IRubyStrand {
public:
    static constexpr PMIID kDefaultIID = IID_IRUBYSTRANDPART;
    virtual bool16 IsAdded() const = 0;
    // Adds the strand over the story whose character runs are given: each run
    // that carries the ruby flag is a ruby run, the rest is without ruby.
    virtual void Add(const AttributeRuns& characterRuns) = 0;
};

// The reading that ruby shows over the index (its ruby string without
// trailing blanks); empty where none shows.
WideString ShownRubyReading(const ITextScanner* scanner, int32_t index);
