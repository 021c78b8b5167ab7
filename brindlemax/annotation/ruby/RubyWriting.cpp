/*
 * Puts ruby on text as two character attributes, a flag and a reading string, and finds existing
 * ruby through the story's ruby strand. Writing goes through RubyAttributes, which holds
 * ready-made attribute lists and turns each application into a host command; removal sets the flag
 * to false and leaves the reading string alone. Reading back pairs the strand, which gives run
 * limits, with the text scanner, which gives the run's string and the paragraph limits.
 * EnsureRubyStrand comes before work that needs the strand, since without one the run lookups here
 * report no ruby.
 */
#include "brindlemax/annotation/ruby/RubyWriting.h"

#include <algorithm>
#include <unordered_map>

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/UnicodeClass.h"

namespace {

InterfacePtr<IRubyStrand> QueryRubyStrand(const ITextModel* model) {
    return InterfacePtr<IRubyStrand>(
        model ? static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)) : nullptr);
}

// The ruby string over the range, read through the scanner; none without one.
std::optional<WideString> RubyTextOver(const ITextModel* model, const RangeData& range) {
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    auto value = scanner ? scanner->GetAttributeValue(kTextAttrRubyStringBoss, range) : std::nullopt;
    const WideString* text = value ? std::get_if<WideString>(&*value) : nullptr;
    return text ? std::optional<WideString>(*text) : std::nullopt;
}

// The character at the index in UTF-16 units (1 outside the story).
int32_t UnitsAt(const ITextModel* model, int32_t index) {
    int32_t units = 0;
    if (model) model->GetCodePoint(index, &units);
    // The floor of 1 keeps the length usable when GetCodePoint reports no units; a character above
    // U+FFFF gives 2, so both halves of its pair get the ruby.
    return std::max(units, 1);
}

ErrorCode Process(ICommand* command) { return command ? CmdUtils::ProcessCommand(command) : kFailure; }

}  // namespace

ErrorCode EnsureRubyStrand(ITextModel* model) {
    if (!model) return kFailure;
    // A story that already has the strand gets no second one, so repeated calls are harmless.
    if (QueryRubyStrand(model)) return kSuccess;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddStrandCmdBoss));
    InterfacePtr<IUIDData> story(command.get(), IID_IUIDDATA);
    InterfacePtr<IClassIDData> strand(command.get(), IID_ICLASSIDDATA);
    if (!command || !story || !strand) return kFailure;
    story->Set(GetUIDRef(model));
    strand->Set(kRubyStrandBoss);
    return CmdUtils::ProcessCommand(command);
}

int32_t ApplyBoolTextAttribute(ITextModel* model, int32_t start, int32_t length, bool16 value, ClassID attribute,
                               ClassID strand) {
    InterfacePtr<ITextAttribute> made(CreateTextAttribute(attribute, bool(value)));
    if (!made) return 1;
    auto list = std::make_shared<AttributeBossList>();
    list->ApplyAttribute(made);
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    if (!cmds) return 1;
    InterfacePtr<ICommand> commands[] = {
        InterfacePtr<ICommand>(cmds->QueryClearOverridesCommand(start, length, list, kCharAttrStrandBoss)),
        InterfacePtr<ICommand>(cmds->QueryClearOverridesCommand(start, length, list, kParaAttrStrandBoss)),
        InterfacePtr<ICommand>(cmds->QueryApplyCommand(start, length, list, strand))};
    // The order matters: the attribute is first cleared from the character and paragraph strands,
    // then applied to the requested strand, as a later clear could take away the new value. A
    // command that could not be made is skipped; one that fails ends the loop with 1, and those
    // already processed are not undone here.
    for (const InterfacePtr<ICommand>& command : commands)
        if (command && CmdUtils::ProcessCommand(command) != kSuccess) return 1;
    return 0;
}

int32_t RemoveRuby(ITextModel* model, const RangeData& range) {
    // The first ruby run of the range must have a readable text.
    if (InterfacePtr<IRubyStrand> strand = QueryRubyStrand(model)) {
        // Steps run by run to the first ruby, before anything is changed, so a return of 1 from
        // this check leaves the text as it was. Later runs are not checked. A count below 1 ends
        // the loop, as the position would no longer advance.
        for (int32_t pos = range.start; pos < range.end;) {
            int32_t count = 0, start = 0;
            const bool16 ruby = strand->GetRubyRun(pos, &count, &start);
            if (count < 1) break;
            if (ruby) {
                if (!RubyTextOver(model, RangeData(start, pos + count))) return 1;
                break;
            }
            pos += count;
        }
    }
    return ApplyBoolTextAttribute(model, range.start, range.end - range.start, 0, kTextAttrRubyFlagBoss,
                                  kCharAttrStrandBoss);
}

// Members are initialised in this order, so reading must stay above readingValue, which is taken
// from it. The map holds each Reading by unique_ptr, so the pointers Intern hands out stay good
// when the map grows.
struct RubyAttributes::Parts {
    std::shared_ptr<AttributeBossList> list = std::make_shared<AttributeBossList>();
    InterfacePtr<ITextAttribute> flag{CreateTextAttribute(kTextAttrRubyFlagBoss, true)};
    InterfacePtr<ITextAttribute> reading{CreateTextAttribute(kTextAttrRubyStringBoss, WideString())};
    InterfacePtr<ITextAttrWideString> readingValue{reading.get(), IID_ITEXTATTRWIDESTRING};
    std::unordered_map<std::u16string, std::unique_ptr<Reading>> readings;
};

// If an attribute could not be made the list stays empty, and callers learn of it through IsValid.
RubyAttributes::RubyAttributes() : fParts(std::make_unique<Parts>()) {
    if (!IsValid()) return;
    fParts->list->ApplyAttribute(fParts->flag);
    fParts->list->ApplyAttribute(fParts->reading);
}

// Defined below Parts because the unique_ptr needs the complete type to delete it.
RubyAttributes::~RubyAttributes() = default;

bool RubyAttributes::IsValid() const { return fParts->flag && fParts->reading && fParts->readingValue; }

const RubyAttributes::Reading* RubyAttributes::Intern(const WideString& reading) {
    // One lookup both finds and reserves the place: a reading seen before returns its existing
    // list, and a new one starts as a null entry that is filled in below.
    auto [it, added] = fParts->readings.try_emplace(reading.str());
    if (!added) return it->second.get();
    InterfacePtr<ITextAttribute> text(CreateTextAttribute(kTextAttrRubyStringBoss, reading));
    if (!IsValid() || !text) {
        // The null entry has to go, or the next call with this reading would find it and return
        // null without trying again.
        fParts->readings.erase(it);
        return nullptr;
    }
    auto made = std::make_unique<Reading>();
    made->list = std::make_shared<AttributeBossList>();
    made->list->ApplyAttribute(fParts->flag);
    made->list->ApplyAttribute(text);
    it->second = std::move(made);
    return it->second.get();
}

// Changes the one shared reading attribute and applies the shared list, so it relies on the list
// seeing the new value. The command is processed before returning, ahead of the next Set.
ErrorCode RubyAttributes::Apply(ITextModelCmds* cmds, int32_t start, int32_t length, const WideString& reading) {
    if (!cmds || !IsValid()) return kFailure;
    fParts->readingValue->Set(reading);
    InterfacePtr<ICommand> command(cmds->QueryApplyCommand(start, length, fParts->list, kCharAttrStrandBoss));
    return Process(command);
}

// Takes a list that Intern built, so nothing shared is rewritten between characters that have
// different readings.
ErrorCode RubyAttributes::Apply(ITextModelCmds* cmds, int32_t start, int32_t length, const Reading& reading) {
    if (!cmds) return kFailure;
    InterfacePtr<ICommand> command(cmds->QueryApplyCommand(start, length, reading.list, kCharAttrStrandBoss));
    return Process(command);
}

ErrorCode ApplyCharRuby(ITextModel* model, ITextModelCmds* cmds, int32_t index, const WideString& reading,
                        RubyAttributes* attributes) {
    // Without a caller's attributes a set is made for this one call; a caller with many characters
    // should pass its own, so that equal readings share a list.
    if (!attributes) {
        RubyAttributes own;
        return ApplyCharRuby(model, cmds, index, reading, &own);
    }
    const RubyAttributes::Reading* interned = attributes->Intern(reading);
    return interned ? ApplyCharRuby(cmds, index, UnitsAt(model, index), *interned, *attributes) : kFailure;
}

ErrorCode ApplyCharRuby(ITextModelCmds* cmds, int32_t index, int32_t units, const RubyAttributes::Reading& reading,
                        RubyAttributes& attributes) {
    return attributes.Apply(cmds, index, units, reading);
}

ErrorCode ApplyGroupRuby(ITextModel*, ITextModelCmds* cmds, const RangeData& range, const WideString& reading,
                         RubyAttributes* attributes) {
    // Uses the string form of Apply, so group readings do not collect in the interning map.
    if (attributes) return attributes->Apply(cmds, range.start, range.end - range.start, reading);
    RubyAttributes own;
    return own.Apply(cmds, range.start, range.end - range.start, reading);
}

// Appends pieces cut at both ruby and paragraph limits, with one flag for each piece. With
// paragraphs 0..12 and 12..30 and ruby on 8..14, the range 5..25 gives 5..8 plain, 8..12 ruby,
// 12..14 ruby and 14..25 plain. It returns 0 even when a missing strand or scanner leaves the
// lists unchanged.
int32_t SplitRangeByRuby(ITextModel* model, const RangeData& range, K2Vector<RangeData>& pieces,
                         K2Vector<bool16>& flags) {
    // The paragraphs that meet the range, end marks included.
    K2Vector<RangeData> paragraphs;
    if (InterfacePtr<ITextScanner> scanner{model, IID_ITEXTSCANNER}) {
        for (int32_t pos = range.start; pos < range.end;) {
            int32_t length = 0;
            const int32_t start = scanner->GetParagraphStart(pos, &length);
            // Stops at a paragraph that does not reach past pos, which would otherwise repeat for
            // ever.
            if (length < 1 || start + length <= pos) break;
            paragraphs.emplace_back(start, start + length);
            pos = start + length;
        }
    }
    InterfacePtr<IRubyStrand> strand = QueryRubyStrand(model);
    if (!strand) return 0;
    // Runs and paragraphs both go forward: the paragraphs before a run's piece are done with.
    size_t first = 0;
    for (int32_t pos = range.start; pos < range.end;) {
        int32_t count = 0, runStart = 0;
        const bool16 ruby = strand->GetRubyRun(pos, &count, &runStart);
        if (count < 1) break;
        // A run may begin before the range or end after it, so both ends are clamped.
        const RangeData piece(std::max(runStart, range.start), std::min(pos + count, range.end));
        while (first < paragraphs.size() && paragraphs[first].end <= piece.start) ++first;
        for (size_t p = first; p < paragraphs.size() && paragraphs[p].start < piece.end; ++p) {
            const RangeData cut(std::max(piece.start, paragraphs[p].start), std::min(piece.end, paragraphs[p].end));
            if (cut.end <= cut.start) continue;
            pieces.push_back(cut);
            flags.push_back(ruby ? 1 : 0);
        }
        pos += count;
    }
    return 0;
}

// Answers 1 just for a run that began before the index, one that a cut at the index would split.
// For ruby on 10..16, index 12 gives start 10 and count 4, hence 10..16; index 10 gives 0. On 0
// run and text keep their old values.
bool16 GetRubyRunAt(ITextModel* model, int32_t index, RangeData& run, WideString& text) {
    if (!model || index < 0 || index >= model->TotalLength()) return 0;
    InterfacePtr<IRubyStrand> strand = QueryRubyStrand(model);
    int32_t count = 0, start = 0;
    if (!strand || !strand->GetRubyRun(index, &count, &start) || start >= index) return 0;
    const RangeData found(start, index + count);
    const std::optional<WideString> ruby = RubyTextOver(model, found);
    if (!ruby || ruby->IsEmpty()) return 0;
    run = found;
    text = *ruby;
    return 1;
}

// Appends to parts without clearing it. Neighbouring blanks make no empty part: "ni  hao " gives
// "ni" and "hao".
void SplitReading(const WideString& reading, K2Vector<WideString>& parts) {
    WideString part;
    for (size_t i = 0; i < size_t(reading.Length());) {
        const UTF32TextChar c = reading.CodePointAt(i);
        i += c.GetValue() > 0xFFFF ? 2 : 1;
        if (!UnicodeClass::IsWhiteSpace(c)) {
            part.Append(c);
            continue;
        }
        if (!part.IsEmpty()) parts.push_back(part);
        part.Clear();
    }
    // The last part has no blank after it to close it, so it is added here.
    if (!part.IsEmpty()) parts.push_back(part);
}
