#pragma once
// The story's part that holds its ruby strand (IID_IRUBYSTRANDPART): there
// from the story's making, answered as the ruby strand only once added.
#include <string_view>

#include "host/base/HostAPI.h"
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

// The share of a ruby run's reading that shows over [from, to) of its base
// text (UTF-16 offsets into the run), when a line break cuts the run. The
// reading is divided when it has one syllable per base character: its
// fields between single blanks (an empty field is a character without a
// reading; a trailing blank makes an empty last field) go one to one to the
// run's characters, or to those that take room (line ends take none), an
// empty last field then being left over. The part shows its characters'
// fields joined by blanks. Otherwise the whole reading (without trailing
// blanks) shows over the part that starts the run, none elsewhere.
HOST_API WideString RubyReadingShare(std::u16string_view reading, std::u16string_view base, size_t from, size_t to);
