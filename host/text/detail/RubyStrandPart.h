#pragma once
// The story's part that holds its ruby strand (IID_IRUBYSTRANDPART): there
// from the story's making, answered as the ruby strand only once added.
#include "host/text/IRubyStrand.h"

class IRubyStrandPart : public IRubyStrand {
public:
    static constexpr PMIID kDefaultIID = IID_IRUBYSTRANDPART;
    virtual bool16 IsAdded() const = 0;
    // Adds the strand over the story whose character runs are given: each run
    // that carries the ruby flag is a ruby run, the rest is without ruby.
    virtual void Add(const AttributeRuns& characterRuns) = 0;
};
