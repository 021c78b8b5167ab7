// A story's ruby strand and the command that adds it. The runs are kept in a
// run tree whose style field is the run's own number (0: no ruby), so that
// ruby runs never join their neighbours while runs without ruby do.
#include <algorithm>
#include <climits>
#include <vector>

#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/strings/TextEncoding.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/RunTree.h"

namespace {

bool CarriesRuby(const AttributeRun& run) {
    auto flag = run.overrides.find(kTextAttrRubyFlagBoss);
    return flag != run.overrides.end() && flag->second == TextAttrValue(true);
}

class RubyStrand : public CPMPersist<IRubyStrandPart> {
public:
    using InterfaceType = IRubyStrandPart;
    using CPMPersist::CPMPersist;

    bool16 GetRubyRun(int32_t index, int32_t* countToRunEnd, int32_t* runStart) const override {
        int32_t start = index;
        const AttributeRun* run = index >= 0 && index < fRuns.Length() ? fRuns.At(index, &start) : nullptr;
        if (countToRunEnd) *countToRunEnd = run ? start + run->length - index : 0;
        if (runStart) *runStart = start;
        return run && run->style != kInvalidUID;
    }
    int32_t GetRunCount() const override { return fRuns.RunCount(); }
    AttributeRuns GetRuns(int32_t start, int32_t length) const override {
        return fAdded ? fRuns.Slice(start, length) : AttributeRuns();
    }

    void SetRun(int32_t start, int32_t length, bool16 ruby) override {
        if (!fAdded || length <= 0) return;
        // The runs of the range take one number (none for no ruby), so they
        // join into one run; most commands cover a part of one run.
        // A new number is a record no other equals: it needs no look-up.
        const AttrSetRef record = AttrSetRef::Adopt(ruby ? AttrSet::Unlisted(NewRunNumber()) : AttrSet::Plain());
        RecordOrFold<RunsUndo>(fBefore, &PutBack, start, length, [&](RunTree::Before* before) {
            return fRuns.SetShared(start, length, record.get(), before);
        });
    }
    void TextInserted(int32_t position, int32_t length, const AttributeRuns* characterRuns,
                      const AttributeRuns* rubyRuns) override {
        if (!fAdded || length <= 0) return;
        if (rubyRuns || characterRuns) {
            Replace(position, 0, rubyRuns ? NewRunsAt(position, *rubyRuns) : RubyRunsOf(*characterRuns));
            return;
        }
        const bool keep = Journaling();
        fRuns.Extend(position, length);
        Recorded(keep, [position, length](RubyStrand& s) { s.fRuns.Splice(position, length, {}); });
    }
    void TextDeleted(int32_t position, int32_t length) override {
        if (fAdded && length > 0) Replace(position, length, {});
    }

    bool16 IsAdded() const override { return fAdded; }
    void Add(const AttributeRuns& characterRuns) override {
        if (fAdded) return;
        const bool keep = Journaling();
        fAdded = true;
        fRuns.Assign({});
        fRuns.Put(0, 0, RubyRunsOf(characterRuns));
        Recorded(keep, [](RubyStrand& s) {
            s.fAdded = false;
            s.fRuns.Assign({});
        });
    }

    // Whether it was added, then each run's length and whether it carries
    // ruby. An image (an undo's) adds each ruby run's number and reads back
    // the run's own record while it lives: pieces of the run that an
    // earlier inverse puts back join it again.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        const bool image = s->IsImage();
        bool added = fAdded;
        s->XferBool(added);
        int32_t n = added ? fRuns.RunCount() : 0;
        XferCount(s, n, image ? 3 : 2);
        if (s->IsWriting()) {
            for (const RunTree::SharedRun& r : added ? fRuns.Shared() : RunTree::SharedRuns()) {
                int32_t length = r.length;
                UID number = r.attributes->Style();
                bool ruby = number != kInvalidUID;
                s->XferInt32(length);
                s->XferBool(ruby);
                if (!image) continue;
                s->XferUID(number);
                if (ruby) AttrSet::MakeFindable(r.attributes.get());
            }
            return;
        }
        RunTree::SharedRuns runs;
        int64_t total = 0;
        for (int32_t i = 0; i < n; ++i) {
            int32_t length = 0;
            bool ruby = false;
            UID number = kInvalidUID;
            s->XferInt32(length);
            s->XferBool(ruby);
            if (image) s->XferUID(number);
            if (length <= 0) continue;
            // No text is that long: these are not a strand's runs.
            if ((total += length) > INT32_MAX) {
                runs.clear();
                RefuseStream(s);
                break;
            }
            const AttrSet* record = !ruby                            ? AttrSet::Plain()
                                    : image && number != kInvalidUID ? AttrSet::FindUnlisted(number)
                                                                     : AttrSet::Unlisted(NewRunNumber());
            runs.push_back({length, AttrSetRef::Adopt(record)});
        }
        fAdded = added;
        fRuns.Assign({});
        if (added) fRuns.Put(0, 0, runs);
    }
    // Once added, the runs cover the story's text exactly.
    std::string CheckRead(ReadCheck&) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!fAdded || !model || fRuns.Length() == model->TotalLength()) return {};
        return "its ruby runs cover " + std::to_string(fRuns.Length()) + " characters but the text holds " +
               std::to_string(model->TotalLength());
    }

private:
    // Replaces [at, at + length) by the runs and records the runs it took out,
    // with their own records: a run that the edit cut apart is one run again
    // when they come back.
    void Replace(int32_t at, int32_t length, const RunTree::SharedRuns& runs) {
        const bool keep = Journaling();
        int32_t put = 0;
        for (const RunTree::SharedRun& r : runs) put += r.length;
        RunTree::SharedRuns removed = fRuns.Cut(at, length);
        fRuns.Put(at, 0, runs);
        Recorded(keep, [at, put, runs = std::move(removed)](RubyStrand& s) { s.fRuns.Put(at, put, runs); });
    }
    // Each character run that carries the ruby flag as a ruby run of its own.
    static RunTree::SharedRuns RubyRunsOf(const AttributeRuns& characterRuns) {
        RunTree::SharedRuns runs;
        for (const AttributeRun& r : characterRuns)
            runs.push_back(
                {r.length, AttrSetRef::Adopt(CarriesRuby(r) ? AttrSet::Unlisted(NewRunNumber()) : AttrSet::Plain())});
        return runs;
    }
    // Copied runs as new runs: each ruby run of them one of its own, pieces
    // of one run (neighbours of one number) one run.
    static RunTree::SharedRuns NewRunsFor(const AttributeRuns& rubyRuns) {
        RunTree::SharedRuns runs;
        UID last = kInvalidUID;
        for (const AttributeRun& r : rubyRuns) {
            if (r.length <= 0) continue;
            if (r.style != kInvalidUID && r.style == last) {
                runs.back().length += r.length;
                continue;
            }
            last = r.style;
            runs.push_back({r.length, AttrSetRef::Adopt(r.style != kInvalidUID ? AttrSet::Unlisted(NewRunNumber())
                                                                               : AttrSet::Plain())});
        }
        return runs;
    }
    // Copied runs that land at the position: new runs, but a piece of a run
    // that comes back beside that run (its neighbour there has its number)
    // joins it again, as a change inside a group ruby does.
    RunTree::SharedRuns NewRunsAt(int32_t position, const AttributeRuns& rubyRuns) const {
        RunTree::SharedRuns runs = NewRunsFor(rubyRuns);
        if (runs.empty() || rubyRuns.empty()) return runs;
        auto rejoin = [&](RunTree::SharedRun& run, UID number, int32_t at) {
            const AttrSet* beside = at >= 0 && at < fRuns.Length() ? fRuns.AttributesAt(at) : nullptr;
            if (number != kInvalidUID && beside && beside->Style() == number)
                run.attributes = AttrSetRef::Share(beside);
        };
        rejoin(runs.front(), rubyRuns.front().style, position - 1);
        rejoin(runs.back(), rubyRuns.back().style, position);
        return runs;
    }
    static void PutBack(PersistentPart& part, int32_t start, int32_t length, RunTree::Before& before) {
        static_cast<RubyStrand&>(part).fRuns.PutBack(start, length, before);
    }
    template <class F>
    void Recorded(bool keep, F&& undo) {
        if (keep)
            RecordEdit<RubyStrand>(std::forward<F>(undo));
        else
            EditMade();
    }
    // Numbers only tell runs apart: they are not saved, and none is given
    // twice in a process, so runs that a roll-back brings back (also into a
    // story read anew) never meet a run of their number by chance.
    static UID NewRunNumber() {
        static UID next = kInvalidUID;
        if (++next == kInvalidUID) ++next;
        return next;
    }

    bool fAdded = false;
    RunTree fRuns;
    // An edit's runs as they were, kept here (not made and dropped per edit).
    RunTree::Before fBefore;
};

// Adds the strand of the class (only the ruby strand) to the story.
class AddStrandCmd : public Command {
public:
    explicit AddStrandCmd(IPMUnknown* boss) : Command(boss, "Add Strand") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IUIDData> story{QueryData<IUIDData>()};
        InterfacePtr<IClassIDData> strand{QueryData<IClassIDData>()};
        if (!story || !strand || strand->GetClassID() != kRubyStrandBoss) return kFailure;
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story->GetRef())};
        InterfacePtr<IRubyStrandPart> part(model.get(), IID_IRUBYSTRANDPART);
        InterfacePtr<IAttributeStrand> characters(
            model ? static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                  : nullptr);
        if (!part || !characters || part->IsAdded()) return kFailure;
        // Text that carries the ruby flag already has its ruby runs from the start.
        part->Add(characters->GetRuns(0, model->TotalLength()));
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(RubyStrand, kRubyStrandImpl);
HOST_IMPLEMENTATION(AddStrandCmd, kAddStrandCmdImpl);
HostClassAddIn gAddStrand(kAddStrandCmdBoss, "kAddStrandCmdBoss",
                          {{IID_ICOMMAND, kAddStrandCmdImpl},
                           {IID_IUIDDATA, kUIDDataImpl},
                           {IID_ICLASSIDDATA, kClassIDDataImpl}});
HostClassAddIn gStoryRuby(kTextStoryBoss, nullptr, {{IID_IRUBYSTRANDPART, kRubyStrandImpl}});

}  // namespace

WideString RubyReadingAt(const ITextScanner* scanner, int32_t index) {
    const auto value = scanner ? scanner->GetAttributeAt(kTextAttrRubyStringBoss, index) : std::nullopt;
    const WideString* reading = value ? std::get_if<WideString>(&*value) : nullptr;
    return reading ? *reading : WideString();
}

WideString ShownRubyReading(const ITextScanner* scanner, int32_t index) {
    std::u16string shown = RubyReadingAt(scanner, index).str();
    while (!shown.empty() && shown.back() == u' ') shown.pop_back();
    return WideString(shown);
}

namespace {

// A reading divided over its run's base characters: its fields between
// single blanks (a trailing blank makes an empty last one) and, when it has
// one per base character, where each of those characters starts (one to one
// with the fields); no characters when it cannot be divided.
struct DividedReading {
    std::vector<std::u16string_view> fields;
    std::vector<size_t> characters;
};
DividedReading DivideReading(std::u16string_view reading, std::u16string_view base) {
    DividedReading out;
    for (size_t at = 0; !reading.empty();) {
        const size_t blank = std::min(reading.find(u' ', at), reading.size());
        out.fields.push_back(reading.substr(at, blank - at));
        if (blank == reading.size()) break;
        at = blank + 1;
    }
    // Where each base character starts, and each that takes room.
    std::vector<size_t> all, room;
    for (size_t i = 0; i < base.size();) {
        const uint32_t c = textencoding::CodePointAt(base, i);
        all.push_back(i);
        if (c != kTextChar_CR && c != kTextChar_LF) room.push_back(i);
        i += c > 0xFFFF ? 2 : 1;
    }
    const size_t n = out.fields.size();
    if (!all.empty() && n == all.size())
        out.characters = std::move(all);
    else if (!room.empty() && (n == room.size() || (n == room.size() + 1 && out.fields.back().empty()))) {
        out.characters = std::move(room);
        out.fields.resize(out.characters.size());
    }
    return out;
}

}  // namespace

WideString RubyReadingShare(std::u16string_view reading, std::u16string_view base, size_t from, size_t to) {
    const DividedReading divided = DivideReading(reading, base);
    std::u16string share;
    for (size_t k = 0; k < divided.characters.size(); ++k) {
        const size_t at = divided.characters[k];
        if (at < from || at >= to || divided.fields[k].empty()) continue;
        if (!share.empty()) share += u' ';
        share += divided.fields[k];
    }
    if (divided.characters.empty() && from == 0) {
        share = reading;
        while (!share.empty() && share.back() == u' ') share.pop_back();
    }
    return WideString(share);
}

WideString RubyReadingPart(std::u16string_view reading, std::u16string_view base, std::span<const BaseSpan> part) {
    const auto inside = [&](size_t at) {
        return std::any_of(part.begin(), part.end(), [at](const BaseSpan& s) { return at >= s.from && at < s.to; });
    };
    const DividedReading divided = DivideReading(reading, base);
    if (divided.characters.empty()) return inside(0) ? WideString(std::u16string(reading)) : WideString();
    std::u16string kept;
    bool first = true;
    for (size_t k = 0; k < divided.characters.size(); ++k) {
        if (!inside(divided.characters[k])) continue;
        if (!first) kept += u' ';
        kept += divided.fields[k];
        first = false;
    }
    return WideString(kept);
}
