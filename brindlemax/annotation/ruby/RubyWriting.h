#pragma once
// Reading and writing ruby in a story: the host's ruby flag (0x422D) and ruby
// string (0x422E) attributes on the character strand and the story's ruby
// strand (0x420C). Every change goes through the story's text-model commands,
// so it joins the caller's command sequence and rolls back with it. None of
// these shows a message; failures come back as results.
#include <memory>

#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/strings/WideString.h"

class ITextModel;
class ITextModelCmds;
class AttributeBossList;

// 0 when the story has its ruby strand, also after adding it through the
// add-strand command; the command's error, or 1 when it cannot be made.
ErrorCode EnsureRubyStrand(ITextModel* model);

// Clears the attribute's overrides on [start, start + length) of the
// character and paragraph strands, then gives the range the value on the
// strand; 0, or 1 at the first command that fails (the rest not processed).
int32_t ApplyBoolTextAttribute(ITextModel* model, int32_t start, int32_t length, bool16 value, ClassID attribute,
                               ClassID strand);

// Switches the ruby flag off over the range; the ruby string stays, and a ruby
// run that reaches outside keeps ruby there. 1, changing nothing, when the
// range holds ruby whose text cannot be read.
int32_t RemoveRuby(ITextModel* model, const RangeData& range);

// The ruby flag on and a reading, in attribute lists made once for many
// commands. A group's reading goes into one shared list whose reading value is
// set before each command is built (commands take the values when built).
// Per-character readings repeat: each distinct one gets a list of its own,
// made once, whose values never change, so the host reads them once.
class RubyAttributes {
public:
    // A reading with its own attribute list; copies share the list.
    struct Reading {
        std::shared_ptr<AttributeBossList> list;
    };

    RubyAttributes();
    ~RubyAttributes();
    RubyAttributes(const RubyAttributes&) = delete;
    RubyAttributes& operator=(const RubyAttributes&) = delete;
    // False when an attribute could not be made.
    bool IsValid() const;
    // The reading's own list, made on first use; null when an attribute could not be made.
    const Reading* Intern(const WideString& reading);
    // One apply command over [start, start + length) of the character strand:
    // that range becomes one ruby run with the reading. Its error; 1 without a command.
    ErrorCode Apply(ITextModelCmds* cmds, int32_t start, int32_t length, const WideString& reading);
    ErrorCode Apply(ITextModelCmds* cmds, int32_t start, int32_t length, const Reading& reading);

private:
    struct Parts;
    std::unique_ptr<Parts> fParts;
};

// Per-character ruby on the character at the index (both halves of a
// surrogate pair); an empty reading still switches ruby on. Given
// attributes are reused, else made for this one command.
ErrorCode ApplyCharRuby(ITextModel* model, ITextModelCmds* cmds, int32_t index, const WideString& reading,
                        RubyAttributes* attributes = nullptr);
// The same with a reading already interned in the attributes, for a caller
// that has read the character and knows its UTF-16 units.
ErrorCode ApplyCharRuby(ITextModelCmds* cmds, int32_t index, int32_t units, const RubyAttributes::Reading& reading,
                        RubyAttributes& attributes);
// One group ruby over the whole range.
ErrorCode ApplyGroupRuby(ITextModel* model, ITextModelCmds* cmds, const RangeData& range, const WideString& reading,
                         RubyAttributes* attributes = nullptr);

// Cuts the range at ruby-run boundaries and after every paragraph end mark;
// appends the pieces in text order and, in step, whether each lies in a ruby
// run. Nothing without the ruby strand; the walk stops at a run count below 1.
int32_t SplitRangeByRuby(ITextModel* model, const RangeData& range, K2Vector<RangeData>& pieces,
                         K2Vector<bool16>& flags);

// The ruby run that holds the index and begins before it, with its ruby text;
// false when there is none, or its text is missing or empty.
bool16 GetRubyRunAt(ITextModel* model, int32_t index, RangeData& run, WideString& text);

// Appends the non-empty parts of the reading between white space, in order
// (a surrogate pair is one character).
void SplitReading(const WideString& reading, K2Vector<WideString>& parts);
