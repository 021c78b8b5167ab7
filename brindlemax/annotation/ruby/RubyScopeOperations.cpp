#include "brindlemax/annotation/ruby/RubyScopeOperations.h"

#include <functional>
#include <vector>

#include "brindlemax/annotation/ruby/RubyWriting.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

namespace {

const PMString kRubyBar("Ruby");

bool IsSet(const UIDRef& filter) { return filter != kInvalidUIDRef; }

// The characters of a range, one code point at a time: f(index, units) answers
// whether to go on.
bool EachCharacter(const ITextModel* model, const RangeData& range, const std::function<bool(int32_t)>& f) {
    for (int32_t i = range.start; i < range.end;) {
        if (!f(i)) return false;
        int32_t units = 0;
        model->GetCodePoint(i, &units);
        i += std::max(units, 1);
    }
    return true;
}

int32_t CharacterCount(const ITextModel* model, const RangeData& range) {
    int32_t n = 0;
    EachCharacter(model, range, [&](int32_t) { return ++n, true; });
    return n;
}

// Runs f on each piece under a cancellable bar "Ruby"; 1 when cancelled or when f fails.
int32_t EachPiece(const K2Vector<RangeData>& pieces, const std::function<int32_t(size_t)>& f) {
    RangeProgressBar bar(kRubyBar, 0, int32_t(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        bar.SetPosition(int32_t(i));
        if (bar.WasCancelled() || f(i) != 0) return 1;
    }
    return 0;
}

// The keep options' parts of a reading split at each single blank, empty
// parts kept, when it has one part per character of the run (or one more,
// empty, at the end); otherwise its non-empty parts.
K2Vector<WideString> PartsOfRun(const WideString& text, int32_t characters) {
    K2Vector<WideString> parts;
    size_t from = 0;
    for (;;) {
        const size_t blank = text.str().find(u' ', from);
        parts.emplace_back(text.str().substr(from, blank == std::u16string::npos ? blank : blank - from));
        if (blank == std::u16string::npos) break;
        from = blank + 1;
    }
    if (int32_t(parts.size()) == characters || (int32_t(parts.size()) == characters + 1 && parts.back().IsEmpty()))
        return parts;
    parts.clear();
    SplitReading(text, parts);
    return parts;
}

// Parts [from, to) of a run's reading, each followed by one blank.
WideString JoinParts(const K2Vector<WideString>& parts, int32_t from, int32_t to) {
    WideString text;
    for (int32_t i = from; i < to; ++i) text.Append(parts[size_t(i)]).Append(WideString(u" "));
    return text;
}

// Gives the characters of a ruby run that lie in `outside` their own parts
// [from, to) of the run's reading, as a group ruby of their own; the reading
// must have `needed` parts that are not empty, else "WRONG size" and 1 (so a
// paragraph's group, whose end mark has no part, cannot be cut before its end).
int32_t KeepParts(ITextModel* model, ITextModelCmds* cmds, const RangeData& run, const WideString& text,
                  const RangeData& outside, int32_t from, int32_t to, int32_t needed, RubyAttributes& attributes) {
    const K2Vector<WideString> parts = PartsOfRun(text, CharacterCount(model, run));
    K2Vector<WideString> named;
    SplitReading(text, named);
    if (int32_t(named.size()) < needed) {
        CAlert::InformationAlert(PMString("WRONG size"));
        return 1;
    }
    return ApplyGroupRuby(model, cmds, outside, JoinParts(parts, from, to), &attributes) == kSuccess ? 0 : 1;
}

// Keeps the outside parts of ruby runs that straddle the selection's ends:
// the characters outside keep their own parts of the old reading. Both runs
// are read before either is changed, so each character's part is its place
// in the run as it was.
int32_t KeepOutsideParts(ITextModel* model, ITextModelCmds* cmds, const RangeData& s, RubyAttributes& attributes) {
    RangeData before, after;
    WideString beforeText, afterText;
    const bool16 hasBefore = GetRubyRunAt(model, s.start, before, beforeText);
    const bool16 hasAfter = GetRubyRunAt(model, s.end, after, afterText);
    if (hasBefore) {
        const int32_t kept = CharacterCount(model, RangeData(before.start, s.start));
        if (KeepParts(model, cmds, before, beforeText, RangeData(before.start, s.start), 0, kept, kept, attributes))
            return 1;
    }
    if (hasAfter) {
        const int32_t characters = CharacterCount(model, after);
        const int32_t inside = CharacterCount(model, RangeData(after.start, s.end));
        if (KeepParts(model, cmds, after, afterText, RangeData(s.end, after.end), inside, characters, characters,
                      attributes))
            return 1;
    }
    return 0;
}

// One add operation on one story: what every pass works with.
class RubyPass {
public:
    RubyPass(const RubyUserDictionary& dictionary, ITextModel* model, const RubyOptions& options)
        : fDictionary(dictionary), fModel(model), fOptions(options) {}

    // The common start: the ruby strand and the story's commands; 1 when either is missing.
    int32_t Begin() {
        if (!fModel || EnsureRubyStrand(fModel) != kSuccess) return 1;
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        return fCmds && fAttributes.IsValid() ? 0 : 1;
    }
    RangeData Story() const { return RangeData(0, fModel->TotalLength()); }
    bool HasFilter() const { return IsSet(fOptions.paraFilter) || IsSet(fOptions.charFilter); }

    int32_t Remove(const RangeData& range) { return RemoveRuby(fModel, range); }
    int32_t KeepOutside(const RangeData& selection) { return KeepOutsideParts(fModel, fCmds, selection, fAttributes); }

    // Dictionary words, each character its own part when the parts match the characters.
    int32_t MonoWordPass(const RangeData& range) {
        return EachWord(range, [&](const RangeData& match) {
            K2Vector<WideString> parts;
            SplitReading(fDictionary.GetWordReading(fModel, match), parts);
            if (CharacterCount(fModel, match) != int32_t(parts.size())) return 0;
            size_t k = 0;
            return EachCharacter(fModel, match, [&](int32_t i) { return Char(i, parts[k++]) == kSuccess; }) ? 0 : 1;
        });
    }
    // Dictionary words, each one group ruby; a later match that overlaps an
    // earlier one wins, and the earlier one's other characters lose ruby so
    // that the piece pass gives them their own readings.
    int32_t GroupWordPass(const RangeData& range) {
        InterfacePtr<IRubyStrand> strand(
            static_cast<IRubyStrand*>(fModel->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
        return EachWord(range, [&](const RangeData& match) {
            int32_t count = 0, start = 0;
            if (strand && strand->GetRubyRun(match.start, &count, &start) && start < match.start &&
                Remove(RangeData(start, match.start)) != 0)
                return 1;
            if (strand && strand->GetRubyRun(match.end - 1, &count, &start) && match.end - 1 + count > match.end &&
                Remove(RangeData(match.end, match.end - 1 + count)) != 0)
                return 1;
            return Group(match, fDictionary.GetWordReading(fModel, match)) == kSuccess ? 0 : 1;
        });
    }
    // Every character of the piece its own reading, also an empty one. The
    // piece's text is read once (a pair at its end comes whole).
    int32_t CharPass(const RangeData& piece) {
        const WideString text = GetTextSpan(fModel, piece.start, piece.end - piece.start);
        int32_t at = piece.start;
        for (size_t i = 0; i < size_t(text.Length());) {
            const uint32_t c = text.CodePointAt(i);
            const int32_t units = c > 0xFFFF ? 2 : 1;
            const RubyAttributes::Reading* reading = ReadingOf(c);
            if (!reading || ApplyCharRuby(fCmds, at, units, *reading, fAttributes) != kSuccess) return 1;
            i += size_t(units);
            at += units;
        }
        return 0;
    }
    // The character pass over the pieces of the range outside ruby.
    int32_t CharPassOutsideRuby(const RangeData& range) {
        K2Vector<RangeData> pieces;
        K2Vector<bool16> flags;
        SplitRangeByRuby(fModel, range, pieces, flags);
        for (size_t i = 0; i < pieces.size(); ++i)
            if (!flags[i] && CharPass(pieces[i]) != 0) return 1;
        return 0;
    }
    // Under a bar "Ruby": each piece of the range outside ruby gets what f gives it.
    int32_t OutsideRubyUnderBar(const RangeData& range, int32_t (RubyPass::*f)(const RangeData&)) {
        K2Vector<RangeData> pieces;
        K2Vector<bool16> flags;
        SplitRangeByRuby(fModel, range, pieces, flags);
        return EachPiece(pieces, [&](size_t i) { return flags[i] ? 0 : (this->*f)(pieces[i]); });
    }
    int32_t GroupPiece(const RangeData& piece) {
        const WideString reading =
            fDictionary.GetGroupReading(fModel, piece, fOptions.kind, fOptions.data, fOptions.keepLetters,
                                        fOptions.keepNumbers, fOptions.keepPunctuation);
        return Group(piece, reading) == kSuccess ? 0 : 1;
    }
    // The pieces of the range (or the story) that the style filters let through.
    K2Vector<RangeData> FilteredPieces(const RangeData* range) const {
        K2Vector<RangeData> pieces;
        const UID para = fOptions.paraFilter.GetUID(), chars = fOptions.charFilter.GetUID();
        const bool hasPara = IsSet(fOptions.paraFilter), hasChars = IsSet(fOptions.charFilter);
        if (hasChars && hasPara) {
            if (range)
                FindStyleRanges(fModel, *range, chars, para, pieces);
            else
                FindStoryStyleRanges(fModel, chars, para, pieces);
        } else if (hasChars) {
            if (range)
                FindCharStyleRanges(fModel, *range, chars, pieces);
            else
                FindStoryCharStyleRanges(fModel, chars, pieces);
        } else if (hasPara) {
            if (range)
                FindParaStyleRanges(fModel, *range, para, pieces);
            else
                FindStoryParaStyleRanges(fModel, para, pieces);
        }
        return pieces;
    }

private:
    // Runs f on each dictionary match of the range; a large dictionary finds
    // many, so they go under a cancellable bar "Ruby" of their own.
    int32_t EachWord(const RangeData& range, const std::function<int32_t(const RangeData&)>& f) const {
        K2Vector<RangeData> matches;
        fDictionary.FindDictionaryWords(fModel, range, matches, fOptions.paraFilter, fOptions.charFilter);
        if (matches.empty()) return 0;
        return EachPiece(matches, [&](size_t i) { return f(matches[i]); });
    }
    ErrorCode Char(int32_t i, const WideString& reading) {
        return ApplyCharRuby(fModel, fCmds, i, reading, &fAttributes);
    }
    ErrorCode Group(const RangeData& range, const WideString& reading) {
        return ApplyGroupRuby(fModel, fCmds, range, reading, &fAttributes);
    }
    // A character's reading, interned; the table's characters are looked up
    // once per operation (the options and the dictionary stay as they are).
    const RubyAttributes::Reading* ReadingOf(uint32_t c) {
        if (fCJK.empty()) fCJK.resize(0x9FA5 - 0x4E00 + 1);  // made at the first character: a story may have none
        RubyAttributes::Reading* known = IsRubyCJK(c) ? &fCJK[c - 0x4E00] : nullptr;
        if (known && known->list) return known;
        const RubyAttributes::Reading* reading = fAttributes.Intern(fDictionary.GetReadingOf(
            c, fOptions.kind, fOptions.data, fOptions.keepLetters, fOptions.keepNumbers, fOptions.keepPunctuation));
        if (!known || !reading) return reading;
        *known = *reading;
        return known;
    }

    const RubyUserDictionary& fDictionary;
    ITextModel* fModel;
    const RubyOptions& fOptions;
    InterfacePtr<ITextModelCmds> fCmds;
    RubyAttributes fAttributes;
    // By code point from U+4E00, copies of the interned readings: read in
    // place, a character at a time, without going through a pointer.
    std::vector<RubyAttributes::Reading> fCJK;
};

// Runs the story operation on every story of the front document under a bar.
int32_t EachStory(const PMString& title, const std::function<int32_t(ITextModel*)>& operation) {
    IDocument* document = GetFrontDocument();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return 1;
    const int32_t n = stories->GetUserAccessibleStoryCount();
    RangeProgressBar bar(title, 0, n);
    for (int32_t i = 0; i < n; ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        InterfacePtr<ITextModel> model(TextStories::QueryTextModel(stories->GetNthUserAccessibleStoryUID(i)));
        if (model && operation(model.get()) != 0) return 1;
    }
    return 0;
}

}  // namespace

int32_t AddMonoRubyToStory(const RubyUserDictionary& dictionary, ITextModel* model, const RubyOptions& options) {
    RubyPass pass(dictionary, model, options);
    if (pass.Begin() != 0) return 1;
    if (!pass.HasFilter()) {
        const RangeData story = pass.Story();
        if (pass.Remove(story) != 0 || pass.MonoWordPass(story) != 0) return 1;
        return pass.OutsideRubyUnderBar(story, &RubyPass::CharPass);
    }
    const K2Vector<RangeData> pieces = pass.FilteredPieces(nullptr);
    return EachPiece(pieces, [&](size_t i) {
        const RangeData& piece = pieces[i];
        return pass.Remove(piece) != 0 || pass.MonoWordPass(piece) != 0 || pass.CharPassOutsideRuby(piece) != 0;
    });
}

int32_t AddMonoRubyToSelection(const RubyUserDictionary& dictionary, ITextModel* model, const RangeData& selection,
                               const RubyOptions& options) {
    RubyPass pass(dictionary, model, options);
    // Ruby runs that reach from the selection to outside it are left as they
    // are: their outside characters keep the run's whole reading.
    if (pass.Begin() != 0) return 1;
    if (pass.Remove(selection) != 0 || pass.MonoWordPass(selection) != 0) return 1;
    if (!pass.HasFilter()) return pass.OutsideRubyUnderBar(selection, &RubyPass::CharPass);
    const K2Vector<RangeData> pieces = pass.FilteredPieces(&selection);
    return EachPiece(pieces, [&](size_t i) { return pass.CharPassOutsideRuby(pieces[i]); });
}

int32_t AddGroupRubyToStory(const RubyUserDictionary& dictionary, ITextModel* model, const RubyOptions& options) {
    RubyPass pass(dictionary, model, options);
    if (pass.Begin() != 0) return 1;
    const RangeData story = pass.Story();
    if (pass.Remove(story) != 0 || pass.GroupWordPass(story) != 0) return 1;
    return pass.OutsideRubyUnderBar(story, &RubyPass::GroupPiece);
}

int32_t AddGroupRubyToSelection(const RubyUserDictionary& dictionary, ITextModel* model, const RangeData& selection,
                                const RubyOptions& options) {
    RubyPass pass(dictionary, model, options);
    if (pass.Begin() != 0 || pass.KeepOutside(selection) != 0) return 1;
    if (pass.Remove(selection) != 0 || pass.GroupWordPass(selection) != 0) return 1;
    return pass.OutsideRubyUnderBar(selection, &RubyPass::GroupPiece);
}

int32_t AddMonoRubyToDocument(const RubyUserDictionary& dictionary, const RubyOptions& options) {
    return EachStory(kRubyBar, [&](ITextModel* model) { return AddMonoRubyToStory(dictionary, model, options); });
}

int32_t AddGroupRubyToDocument(const RubyUserDictionary& dictionary, const RubyOptions& options) {
    return EachStory(kRubyBar, [&](ITextModel* model) { return AddGroupRubyToStory(dictionary, model, options); });
}

int32_t RemoveRubyFromSelection(ITextModel* model, const RangeData& selection) {
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    RubyAttributes attributes;
    if (!cmds || KeepOutsideParts(model, cmds, selection, attributes) != 0) return 1;
    return RemoveRuby(model, selection);
}

int32_t RemoveRubyFromDocument() {
    return EachStory(PMString("removeRuby"),
                     [](ITextModel* model) { return RemoveRuby(model, RangeData(0, model->TotalLength())); });
}
