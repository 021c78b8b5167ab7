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
// - saving and opening a story of one run per character (both sizes larger
//   than the processor's caches, so that the ratio shows the algorithm).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/detail/Host.h"
#include "host/core/InterfacePtr.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

namespace {

constexpr int32_t kSmallStory = 10'000;
constexpr int32_t kLargeStory = 1'000'000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

size_t AllocatedBytes() { return mallinfo2().uordblks; }

IDataBase* NewDataBase() {
    return GetDataBase(GetDocumentList()->NewDocument(WideString("Bench"), 600, 800));
}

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

struct ApplyRun {
    double perCommand = 0, rollBack = 0, apply = 0;
    double bytesPerCommand = 0;
};

// One command per character, each giving its character a size of its own, so
// the story ends with one run per character; then the roll-back of them all.
ApplyRun ApplyEachCharacter(int32_t n) {
    ApplyRun run;
    IDataBase* db = NewDataBase();
    InterfacePtr<ITextModel> model = NewStory(db, n);
    const size_t before = AllocatedBytes();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < n; ++i) model->ApplyAttributes(RangeData(i, i + 1), SizeAt(i), kInvalidUID, 0);
    run.apply = Seconds(start);
    run.perCommand = run.apply / n;
    const size_t grown = AllocatedBytes() - before;
    CmdUtils::EndCommandSequence(sequence);
    start = std::chrono::steady_clock::now();
    CmdUtils::RollBackCommandSequence(sequence, mark);
    run.rollBack = Seconds(start);

    // What the runs themselves take: the same sizes set directly on the strand
    // of an equal story, outside every sequence (nothing is recorded there).
    InterfacePtr<ITextModel> other = NewStory(db, n);
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(other->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    const size_t plain = AllocatedBytes();
    for (int32_t i = 0; i < n; ++i) strand->ApplyAttributes(i, 1, SizeAt(i), kInvalidUID);
    const size_t runs = AllocatedBytes() - plain;
    run.bytesPerCommand = (double(grown) - double(runs)) / n;
    return run;
}

void BM_ApplyPerCharacter(benchmark::State& state) {
    Host host;
    ApplyRun small, large;
    for (auto _ : state) {
        small = ApplyEachCharacter(kSmallStory);
        large = ApplyEachCharacter(kLargeStory);
    }
    state.counters["us_per_cmd_10k"] = small.perCommand * 1e6;
    state.counters["us_per_cmd_1m"] = large.perCommand * 1e6;
    state.counters["ratio_1m_over_10k"] = large.perCommand / small.perCommand;
    state.counters["cmds_per_s_1m"] = 1 / large.perCommand;
    state.counters["rollback_over_apply_1m"] = large.rollBack / large.apply;
    state.counters["journal_bytes_per_cmd_1m"] = large.bytesPerCommand;
}
BENCHMARK(BM_ApplyPerCharacter)->Iterations(1)->Unit(benchmark::kSecond);

// One text-model apply command per character, each with the ruby flag and a
// reading that differs from its neighbours', inside one sequence, as
// per-character ruby writes them; seconds per command.
double RubyEachCharacter(int32_t n) {
    IDataBase* db = NewDataBase();
    InterfacePtr<ITextModel> model = NewStory(db, n);
    InterfacePtr<ITextModelCmds> cmds(model.get(), IID_ITEXTMODELCMDS);
    const WideString readings[] = {WideString(u"běi"), WideString(u"jīng"), WideString(u"shàng"), WideString(u"hǎi")};
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < n; ++i) {
        auto list = std::make_shared<AttributeBossList>();
        InterfacePtr<ITextAttribute> flag(CreateTextAttribute(kTextAttrRubyFlagBoss, true));
        InterfacePtr<ITextAttribute> reading(CreateTextAttribute(kTextAttrRubyStringBoss, readings[i % 4]));
        list->ApplyAttribute(flag);
        list->ApplyAttribute(reading);
        InterfacePtr<ICommand> cmd(cmds->QueryApplyCommand(i, 1, list, kCharAttrStrandBoss));
        if (CmdUtils::ProcessCommand(cmd) != kSuccess) return 0;
    }
    const double seconds = Seconds(start) / n;
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    return seconds;
}

void BM_RubyCommandPerCharacter(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = RubyEachCharacter(kSmallStory);
        large = RubyEachCharacter(kLargeStory);
    }
    state.counters["cmds_per_s_10k"] = small > 0 ? 1 / small : 0;
    state.counters["cmds_per_s_1m"] = large > 0 ? 1 / large : 0;
    state.counters["ratio_1m_over_10k"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_RubyCommandPerCharacter)->Iterations(1)->Unit(benchmark::kSecond);

// Random single-character inserts and deletes in turn, through commands inside
// one sequence; seconds per edit.
double RandomEdits(int32_t n, int32_t edits) {
    IDataBase* db = NewDataBase();
    InterfacePtr<ITextModel> model = NewStory(db, n);
    std::mt19937 random(11);
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    const WideString x(u"x");
    auto start = std::chrono::steady_clock::now();
    for (int32_t e = 0; e < edits; ++e) {
        int32_t at = int32_t(random() % uint32_t(model->TotalLength() - 1));
        if (e % 2 == 0) model->Insert(at, x);
        else model->Delete(at, 1);
    }
    double seconds = Seconds(start) / edits;
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    return seconds;
}

// Runs the measure at both sizes and prints both costs (scaled by unit) and
// their ratio, under names that end in the sizes.
template <class F>
void BothSizes(benchmark::State& state, F measure, int32_t small, int32_t large, const std::string& what,
               double unit, const char* smallName, const char* largeName) {
    Host host;
    double a = 0, b = 0;
    for (auto _ : state) {
        a = measure(small);
        b = measure(large);
    }
    state.counters[what + "_" + smallName] = a * unit;
    state.counters[what + "_" + largeName] = b * unit;
    state.counters[std::string("ratio_") + largeName + "_over_" + smallName] = a > 0 ? b / a : 0;
}

void BM_RandomInsertsAndDeletes(benchmark::State& state) {
    BothSizes(state, [](int32_t n) { return RandomEdits(n, 20'000); }, kSmallStory, kLargeStory, "us_per_edit", 1e6,
              "10k", "1m");
}
BENCHMARK(BM_RandomInsertsAndDeletes)->Iterations(1)->Unit(benchmark::kSecond);

// A layer of `existing` rectangles, then `added` more made by commands in one
// sequence; seconds per command.
double CreateItems(int32_t existing, int32_t added) {
    IDataBase* db = NewDataBase();
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    for (int32_t i = 0; i < existing; ++i) CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(0, 0, 5, 5))});
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < added; ++i) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreatePageItemCmdBoss)};
        InterfacePtr<ICreateItemCmdData> data(cmd.get(), IID_ICREATEITEMCMDDATA);
        data->Set(kSplineItemBoss, layer, PMRect(i % 100, 10, i % 100 + 5, 15), ICreateItemCmdData::kRectangle);
        CmdUtils::ProcessCommand(cmd);
    }
    double seconds = Seconds(start) / added;
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    return seconds;
}

void BM_CreatePageItems(benchmark::State& state) {
    BothSizes(state, [](int32_t n) { return CreateItems(n, 2'000); }, 1'000, 100'000, "us_per_item_among", 1e6, "1k",
              "100k");
}
BENCHMARK(BM_CreatePageItems)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds per call of the scanner's paragraph start at random indexes.
double ParagraphStarts(int32_t n, int32_t calls) {
    IDataBase* db = NewDataBase();
    InterfacePtr<ITextModel> model = NewStory(db, n);
    InterfacePtr<ITextScanner> scanner(model.get(), IID_ITEXTSCANNER);
    std::mt19937 random(5);
    int64_t sum = 0;
    auto start = std::chrono::steady_clock::now();
    for (int32_t c = 0; c < calls; ++c) {
        int32_t length = 0;
        sum += scanner->GetParagraphStart(int32_t(random() % uint32_t(n)), &length) + length;
    }
    benchmark::DoNotOptimize(sum);
    return Seconds(start) / calls;
}

void BM_ParagraphStart(benchmark::State& state) {
    BothSizes(state, [](int32_t n) { return ParagraphStarts(n, 200'000); }, 1'000, kLargeStory, "us_per_call", 1e6,
              "1k", "1m");
}
BENCHMARK(BM_ParagraphStart)->Iterations(1)->Unit(benchmark::kSecond);

// Saves and opens a document holding one story of n characters with a size
// of its own on every character; seconds per character for both together.
double SaveAndOpen(int32_t n) {
    IDataBase* db = NewDataBase();
    InterfacePtr<ITextModel> model = NewStory(db, n);
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    for (int32_t i = 0; i < n; ++i) strand->ApplyAttributes(i, 1, SizeAt(i), kInvalidUID);
    const auto file = std::filesystem::temp_directory_path() / "edit-cost-bench.json";
    std::string error;
    auto start = std::chrono::steady_clock::now();
    bool saved = WriteDocumentFile(*static_cast<DataBase*>(db), file, &error);
    std::unique_ptr<DataBase> opened = ReadDocumentFile(file, &error);
    double seconds = Seconds(start) / n;
    std::filesystem::remove(file);
    if (!saved || !opened) return 0;
    return seconds;
}

void BM_SaveAndOpen(benchmark::State& state) {
    // The better of two runs each, as the allocator's state weighs on a single one.
    BothSizes(state, [](int32_t n) { return std::min(SaveAndOpen(n), SaveAndOpen(n)); }, 250'000, kLargeStory,
              "ns_per_char", 1e9, "250k", "1m");
}
BENCHMARK(BM_SaveAndOpen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
