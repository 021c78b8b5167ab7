#pragma once
// The story's part that holds its ruby strand (IID_IRUBYSTRANDPART): there
// from the story's making, answered as the ruby strand only once added.
#include <span>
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

// The ruby string in force at the index, as it is.
HOST_API WideString RubyReadingAt(const ITextScanner* scanner, int32_t index);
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

// The reading that a part of a ruby run keeps when it goes apart from the
// rest of the run (moved or copied into other text, or parted from it by
// text put inside the run), so that the reading shows once: where the
// reading has one syllable per base character (divided as RubyReadingShare
// divides it), the fields of the part's characters, an empty one too, joined
// by single blanks, so that the part's reading is divided over it in the
// same way; otherwise the whole reading for the part that holds the run's
// first character and none for the others. The part is the base characters
// that start in the spans (UTF-16 offsets into the run's text).
struct BaseSpan {
    size_t from, to;
};
HOST_API WideString RubyReadingPart(std::u16string_view reading, std::u16string_view base,
                                    std::span<const BaseSpan> part);
