#pragma once
// The work behind the ruby panel's buttons: per-character ruby, group ruby and
// removal over all stories of the front document, one story or the text
// selection. Each returns 0, or 1 at the first failure (a missing document or
// interface, a ruby command that fails, a cancelled progress bar, a straddling
// ruby whose reading is too short); the panel then rolls its command sequence
// back, so a failure never leaves partial ruby.
#include "brindlemax/annotation/ruby/RubyReadings.h"

class ITextModel;

// What the panel's options say: where readings come from and which text the
// add operations cover.
struct RubyOptions {
    ReadingKind kind = 0;
    ILexorinData* data = nullptr;
    bool16 keepLetters = 0;
    bool16 keepNumbers = 0;
    bool16 keepPunctuation = 0;
    // kInvalidUIDRef: no filter.
    UIDRef paraFilter;
    UIDRef charFilter;
};

int32_t AddMonoRubyToDocument(const RubyUserDictionary& dictionary, const RubyOptions& options);
int32_t AddMonoRubyToStory(const RubyUserDictionary& dictionary, ITextModel* model, const RubyOptions& options);
int32_t AddMonoRubyToSelection(const RubyUserDictionary& dictionary, ITextModel* model, const RangeData& selection,
                               const RubyOptions& options);
int32_t AddGroupRubyToDocument(const RubyUserDictionary& dictionary, const RubyOptions& options);
int32_t AddGroupRubyToStory(const RubyUserDictionary& dictionary, ITextModel* model, const RubyOptions& options);
int32_t AddGroupRubyToSelection(const RubyUserDictionary& dictionary, ITextModel* model, const RangeData& selection,
                                const RubyOptions& options);
int32_t RemoveRubyFromDocument();
int32_t RemoveRubyFromSelection(ITextModel* model, const RangeData& selection);
