// An edit costs what it changes, not the size of its story or document. Each
// benchmark measures one kind of operation at a small and a large size in the
// same run and prints the ratio of the costs per operation (near 1 when the
// cost follows the change):
// - per-character attribute apply: one command per character inside one
//   sequence (what per-character ruby does), then the roll-back of it all,
//   and the journal's memory per command;
// - per-character ruby through the story's text-model commands: one apply
//   command per character (attribute objects in a shared list, the ruby
//   flag and a reading of its own) inside one sequence;
// - random single-character inserts and deletes through commands;
// - page items made by commands in one sequence, among few and many items;
// - the start of the paragraph around a random index;
// - saving and opening a story of one run per character, 10^5 and 10^6
//   characters: how much each grows for ten times the text (bound 12).
// Each size is measured in several rounds, the sizes in turn, and the median
// kept, so that a burst of load on a shared machine weighs on one round and
// not on a ratio. Costs are the thread's CPU time; the wall-clock medians are
// printed beside them ("_wall").
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchTiming.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

namespace {

using ::bench::Median;
using ::bench::Stopwatch;

constexpr int32_t kSmallStory = 10'000;
constexpr int32_t kLargeStory = 1'000'000;

size_t AllocatedBytes() { return mallinfo2().uordblks; }

IDocument* NewDocument() { return GetDocumentList()->NewDocument(WideString("Bench"), 600, 800); }

// Words of five letters and a blank, a paragraph end after every 16th word;
// n characters with the story's end mark.
std::u16string MakeText(int32_t n) {
    std::u16string text;
    text.reserve(size_t(n));
    std::mt19937 random(7);
    for (int32_t i = 1; int32_t(text.size()) < n - 1; ++i) {
        for (int k = 0; k < 5; ++k) text += char16_t(u'a' + random() % 26);
        text += i % 16 == 0 ? u'\r' : u' ';
    }
    text.resize(size_t(n - 1));
    return text;
}

// A story of n characters (its end mark included), made outside every sequence.
InterfacePtr<ITextModel> NewStory(IDataBase* db, int32_t n) {
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(TextStories::NewStory(db))};
    model->DoInsert(0, TextScrap{WideString(MakeText(n)), {}, {}});
    return model;
}

TextAttrMap SizeAt(int32_t i) { return {{kTextAttrPointSizeBoss, double(8 + i % 5)}}; }

// One round of each size in turn, `smallPerLarge` rounds of the small size
// to one of the large (the small ones are short); each answers seconds per
// operation. Answers the medians.
template <class F>
std::pair<double, double> MedianRounds(F measure, int32_t small, int32_t large, int rounds, int smallPerLarge = 1) {
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < smallPerLarge; ++k) a.push_back(measure(small));
        b.push_back(measure(large));
    }
    return {Median(a), Median(b)};
}

// Prints both costs (scaled by unit) and their ratio, under names that end in the sizes.
void Report(benchmark::State& state, std::pair<double, double> costs, const std::string& what, double unit,
            const char* smallName, const char* largeName) {
    state.counters[what + "_" + smallName] = costs.first * unit;
    state.counters[what + "_" + largeName] = costs.second * unit;
    state.counters[std::string("ratio_") + largeName + "_over_" + smallName] = bench::Ratio(costs.second, costs.first);
}

struct ApplyRound {
    double apply = 0, applyWall = 0, rollBack = 0;  // seconds per command
    double bytesPerCommand = 0;
};

// One command per character, each giving its character a size of its own, so
// the story ends with one run per character; then the roll-back of them all.
// `repeats` times over the same story (the roll-back gives it back as it
// was), so that a small story is timed over as long as a large one.
ApplyRound ApplyEachCharacter(int32_t n, int repeats, bool measureMemory) {
    ApplyRound round;
    IDocument* doc = NewDocument();
    IDataBase* db = GetDataBase(doc);
    {
        InterfacePtr<ITextModel> model = NewStory(db, n);
        size_t grown = 0;
        for (int r = 0; r < repeats; ++r) {
            const size_t before = AllocatedBytes();
            InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
            SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
            Stopwatch apply;
            for (int32_t i = 0; i < n; ++i) model->ApplyAttributes(RangeData(i, i + 1), SizeAt(i), kInvalidUID, 0);
            round.apply += apply.CPU();
            round.applyWall += apply.Wall();
            grown = AllocatedBytes() - before;
            CmdUtils::EndCommandSequence(sequence);
            Stopwatch rollBack;
            CmdUtils::RollBackCommandSequence(sequence, mark);
            round.rollBack += rollBack.CPU();
        }
        const double commands = double(n) * repeats;
        round.apply /= commands;
        round.applyWall /= commands;
        round.rollBack /= commands;

        if (measureMemory) {
            // What the runs themselves take: the same sizes set directly on the strand
            // of an equal story, outside every sequence (nothing is recorded there).
            InterfacePtr<ITextModel> other = NewStory(db, n);
            InterfacePtr<IAttributeStrand> strand(
                static_cast<IAttributeStrand*>(other->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
            const size_t plain = AllocatedBytes();
            for (int32_t i = 0; i < n; ++i) strand->ApplyAttributes(i, 1, SizeAt(i), kInvalidUID);
            const size_t runs = AllocatedBytes() - plain;
            round.bytesPerCommand = (double(grown) - double(runs)) / n;
        }
    }
    GetDocumentList()->CloseDocument(doc);
    return round;
}

void BM_ApplyPerCharacter(benchmark::State& state) {
    Host host;
    std::vector<double> small, large, largeWall, rollBack;
    double bytes = 0;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            small.push_back(ApplyEachCharacter(kSmallStory, 40, false).apply);
            const ApplyRound round = ApplyEachCharacter(kLargeStory, 1, r == 0);
            large.push_back(round.apply);
            largeWall.push_back(round.applyWall);
            rollBack.push_back(round.rollBack / round.apply);
            if (r == 0) bytes = round.bytesPerCommand;
        }
    }
    const double perSmall = Median(small), perLarge = Median(large);
    state.counters["us_per_cmd_10k"] = perSmall * 1e6;
    state.counters["us_per_cmd_1m"] = perLarge * 1e6;
    state.counters["ratio_1m_over_10k"] = perLarge / perSmall;  // bound 1.5
    state.counters["cmds_per_s_1m"] = 1 / perLarge;             // bound 1,000,000
    state.counters["cmds_per_s_1m_wall"] = 1 / Median(largeWall);
    state.counters["rollback_over_apply_1m"] = Median(rollBack);  // bound 2
    state.counters["journal_bytes_per_cmd_1m"] = bytes;           // bound 300
}
BENCHMARK(BM_ApplyPerCharacter)->Iterations(1)->Unit(benchmark::kSecond);

// One text-model apply command per character, each with the ruby flag and a
// reading that differs from its neighbours', inside one sequence, as
// per-character ruby writes them; seconds per command.
double RubyEachCharacter(int32_t n) {
    IDocument* doc = NewDocument();
    double seconds = 0;
    {
        InterfacePtr<ITextModel> model = NewStory(GetDataBase(doc), n);
        InterfacePtr<ITextModelCmds> cmds(model.get(), IID_ITEXTMODELCMDS);
        const WideString readings[] = {WideString(u"běi"), WideString(u"jīng"), WideString(u"shàng"),
                                       WideString(u"hǎi")};
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        Stopwatch clock;
        bool ok = true;
        for (int32_t i = 0; i < n && ok; ++i) {
            auto list = std::make_shared<AttributeBossList>();
            InterfacePtr<ITextAttribute> flag(CreateTextAttribute(kTextAttrRubyFlagBoss, true));
            InterfacePtr<ITextAttribute> reading(CreateTextAttribute(kTextAttrRubyStringBoss, readings[i % 4]));
            list->ApplyAttribute(flag);
            list->ApplyAttribute(reading);
            InterfacePtr<ICommand> cmd(cmds->QueryApplyCommand(i, 1, list, kCharAttrStrandBoss));
            ok = CmdUtils::ProcessCommand(cmd) == kSuccess;
        }
        seconds = ok ? clock.CPU() / n : 0;
        CmdUtils::EndCommandSequence(sequence);
        CmdUtils::RollBackCommandSequence(sequence, mark);
    }
    GetDocumentList()->CloseDocument(doc);
    return seconds;
}

void BM_RubyCommandPerCharacter(benchmark::State& state) {
    Host host;
    std::pair<double, double> costs;
    for (auto _ : state) costs = MedianRounds(RubyEachCharacter, kSmallStory, kLargeStory, 3, 10);
    state.counters["cmds_per_s_10k"] = costs.first > 0 ? 1 / costs.first : 0;
    state.counters["cmds_per_s_1m"] = costs.second > 0 ? 1 / costs.second : 0;
    state.counters["ratio_1m_over_10k"] = bench::Ratio(costs.second, costs.first);
}
BENCHMARK(BM_RubyCommandPerCharacter)->Iterations(1)->Unit(benchmark::kSecond);

// Random single-character inserts and deletes in turn, through commands inside
// one sequence, then rolled back (the story is as it was for the next round);
// seconds per edit.
double RandomEdits(ITextModel* model, int32_t edits, uint32_t seed) {
    std::mt19937 random(seed);
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    const WideString x(u"x");
    Stopwatch clock;
    for (int32_t e = 0; e < edits; ++e) {
        int32_t at = int32_t(random() % uint32_t(model->TotalLength() - 1));
        if (e % 2 == 0)
            model->Insert(at, x);
        else
            model->Delete(at, 1);
    }
    const double seconds = clock.CPU() / edits;
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    return seconds;
}

void BM_RandomInsertsAndDeletes(benchmark::State& state) {
    Host host;
    std::pair<double, double> costs;
    for (auto _ : state) {
        IDocument* doc = NewDocument();
        {
            IDataBase* db = GetDataBase(doc);
            InterfacePtr<ITextModel> small = NewStory(db, kSmallStory), large = NewStory(db, kLargeStory);
            uint32_t round = 0;
            costs = MedianRounds(
                [&](int32_t n) { return RandomEdits(n == kSmallStory ? small.get() : large.get(), 20'000, ++round); },
                kSmallStory, kLargeStory, 15);
        }
        GetDocumentList()->CloseDocument(doc);
    }
    Report(state, costs, "us_per_edit", 1e6, "10k", "1m");  // bound 1.5
}
BENCHMARK(BM_RandomInsertsAndDeletes)->Iterations(1)->Unit(benchmark::kSecond);

// A layer of `existing` rectangles, made once; then rounds of `added` more
// made by commands in one sequence, each round rolled back; seconds per command.
struct ItemLayer {
    explicit ItemLayer(int32_t existing) : doc(NewDocument()) {
        IDataBase* db = GetDataBase(doc);
        InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
        layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
        for (int32_t i = 0; i < existing; ++i)
            CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(0, 0, 5, 5))});
    }
    ~ItemLayer() { GetDocumentList()->CloseDocument(doc); }

    double CreateItems(int32_t added) const {
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        Stopwatch clock;
        for (int32_t i = 0; i < added; ++i) {
            InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreatePageItemCmdBoss)};
            InterfacePtr<ICreateItemCmdData> data(cmd.get(), IID_ICREATEITEMCMDDATA);
            data->Set(kSplineItemBoss, layer, PMRect(i % 100, 10, i % 100 + 5, 15), ICreateItemCmdData::kRectangle);
            CmdUtils::ProcessCommand(cmd);
        }
        const double seconds = clock.CPU() / added;
        CmdUtils::EndCommandSequence(sequence);
        CmdUtils::RollBackCommandSequence(sequence, mark);
        return seconds;
    }

    IDocument* doc;
    UIDRef layer;
};

void BM_CreatePageItems(benchmark::State& state) {
    Host host;
    std::pair<double, double> costs;
    for (auto _ : state) {
        const ItemLayer few(1'000), many(100'000);
        costs =
            MedianRounds([&](int32_t n) { return (n == 1'000 ? few : many).CreateItems(2'000); }, 1'000, 100'000, 15);
    }
    Report(state, costs, "us_per_item_among", 1e6, "1k", "100k");  // bound 1.5
}
BENCHMARK(BM_CreatePageItems)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds per call of the scanner's paragraph start at random indexes.
double ParagraphStarts(ITextModel* model, int32_t calls) {
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    const int32_t n = model->TotalLength();
    std::mt19937 random(5);
    int64_t sum = 0;
    Stopwatch clock;
    for (int32_t c = 0; c < calls; ++c) {
        int32_t length = 0;
        sum += scanner->GetParagraphStart(int32_t(random() % uint32_t(n)), &length) + length;
    }
    benchmark::DoNotOptimize(sum);
    return clock.CPU() / calls;
}

void BM_ParagraphStart(benchmark::State& state) {
    Host host;
    std::pair<double, double> costs;
    for (auto _ : state) {
        IDataBase* db = GetDataBase(NewDocument());
        InterfacePtr<ITextModel> small = NewStory(db, 1'000), large = NewStory(db, kLargeStory);
        costs =
            MedianRounds([&](int32_t n) { return ParagraphStarts(n == 1'000 ? small.get() : large.get(), 200'000); },
                         1'000, kLargeStory, 5);
    }
    Report(state, costs, "us_per_call", 1e6, "1k", "1m");  // bound 2
}
BENCHMARK(BM_ParagraphStart)->Iterations(1)->Unit(benchmark::kSecond);

// A document holding one story of n characters with a size of its own on
// every character; CPU seconds for saving it and for opening it again.
struct RunsDocument {
    explicit RunsDocument(int32_t n) : doc(NewDocument()), n(n) {
        InterfacePtr<ITextModel> model = NewStory(GetDataBase(doc), n);
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        for (int32_t i = 0; i < n; ++i) strand->ApplyAttributes(i, 1, SizeAt(i), kInvalidUID);
    }
    ~RunsDocument() { GetDocumentList()->CloseDocument(doc); }

    std::pair<double, double> SaveAndOpen() const {
        const auto file =
            std::filesystem::temp_directory_path() / ("edit-cost-bench-" + std::to_string(::getpid()) + ".json");
        std::string error;
        Stopwatch save;
        const bool saved = WriteDocumentFile(*static_cast<DataBase*>(GetDataBase(doc)), file, &error);
        const double saving = save.CPU();
        Stopwatch open;
        std::unique_ptr<DataBase> opened = ReadDocumentFile(file, &error);
        const double opening = open.CPU();
        const bool ok = saved && opened;
        opened.reset();
        std::filesystem::remove(file);
        return ok ? std::pair{saving, opening} : std::pair{0.0, 0.0};
    }

    IDocument* doc;
    int32_t n;
};

// Saving and opening 10^5 and 10^6 characters of a run each, in turn over
// several rounds: the medians, and how much the whole of each grows for ten
// times the text (bound 12).
void BM_SaveAndOpen(benchmark::State& state) {
    Host host;
    constexpr int32_t kSmall = 100'000;
    std::vector<double> saveSmall, saveLarge, openSmall, openLarge;
    for (auto _ : state) {
        const RunsDocument small(kSmall), large(kLargeStory);
        for (int r = 0; r < 5; ++r) {
            const auto [s1, o1] = small.SaveAndOpen();
            const auto [s2, o2] = large.SaveAndOpen();
            saveSmall.push_back(s1), openSmall.push_back(o1), saveLarge.push_back(s2), openLarge.push_back(o2);
        }
    }
    const double s1 = Median(saveSmall), s2 = Median(saveLarge), o1 = Median(openSmall), o2 = Median(openLarge);
    state.counters["save_ms_100k"] = s1 * 1e3;
    state.counters["save_ms_1m"] = s2 * 1e3;
    state.counters["open_ms_100k"] = o1 * 1e3;
    state.counters["open_ms_1m"] = o2 * 1e3;
    state.counters["save_growth_1m_over_100k"] = bench::Ratio(s2, s1);  // bound 12
    state.counters["open_growth_1m_over_100k"] = bench::Ratio(o2, o1);  // bound 12
}
BENCHMARK(BM_SaveAndOpen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
