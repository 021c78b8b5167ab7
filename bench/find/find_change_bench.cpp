// A batch of find-and-change pairs, each a change-all over the whole text
// through the host's commands, as text and as GREP, over a plain buffer and
// over a story. The cost of one pair should grow linearly with the text:
// "ratio" is the time per pair at the full size over the time per pair at a
// quarter of it (about 4). One pair over a story costs about what it costs
// over a plain buffer of the same text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "bench/BenchTiming.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/detail/TextBuffer.h"
#include "host/text/ITextModel.h"

namespace {

constexpr int kPairs = 1000;

std::u16string Word(const char* prefix, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%04d", prefix, n);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Words w0000..w1999 with blanks, a paragraph end after every 16th word.
std::u16string MakeText(size_t length) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, 1999);
    std::u16string text;
    for (int i = 1; text.size() < length; ++i) {
        text += Word("w", pick(random));
        text += i % 16 == 0 ? u'\r' : u' ';
    }
    text.resize(length);
    return text;
}

// A story of a new document holding the text (and its end mark), as a searchable text.
ITextSource* NewStorySource(const std::u16string& text) {
    IDataBase* db = GetDataBase(GetDocumentList()->NewDocument(WideString("Bench"), 600, 800));
    UIDRef story = TextStories::NewStory(db);
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    return Instantiate<ITextSource>(story);
}

ITextSource* NewSource(const std::u16string& text, bool story) {
    return story ? NewStorySource(text) : NewTextBuffer(text);
}

// Runs pairs [first, first + count) over the whole text; seconds per pair.
double RunBatch(Host& host, ITextSource* buffer, bool grep, int first = 0, int count = kPairs) {
    InterfacePtr<IFindChangeOptions> options(host.GetSession(), IID_IFINDCHANGEOPTIONS);
    InterfacePtr<IServiceRegistry> registry(host.GetSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> object(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
    InterfacePtr<IFindChangeContext> context(object, IID_IFINDCHANGECONTEXT);
    const int32_t mode = grep ? 1 : 0;
    options->Reset();
    options->SetSearchMode(mode);
    auto begin = std::chrono::steady_clock::now();
    for (int p = first; p < first + count; ++p) {
        if (grep) {
            options->SetFindString(
                WideString(u"\\bw(" + Word("", p).substr(0, 2) + u")(" + Word("", p).substr(2) + u")\\b"), mode);
            options->SetChangeString(WideString(u"v$1$2"), mode);
        } else {
            options->SetFindString(WideString(Word("w", p)), mode);
            options->SetChangeString(WideString(Word("v", p)), mode);
        }
        const int32_t length = buffer->GetSearchEnd();
        InterfacePtr<IPMUnknown> scope(Utils<IFindChangeUtils>()->QueryRangeScope(buffer, {0, length}, {}));
        InterfacePtr<IPMUnknown> service(host.Model().CreateObject(kFindSearchServiceBoss));
        context->StartSearch(service, scope, options, 0);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAllCmdBoss));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        data->SetContext(context);
        CmdUtils::ProcessCommand(command);
        benchmark::DoNotOptimize(data->GetChangeCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / count;
}

void BM_FindChangeBatch(benchmark::State& state) {
    const bool grep = state.range(0) != 0;
    const size_t length = size_t(state.range(1));
    const bool story = state.range(2) != 0;
    Host host;
    const std::u16string full = MakeText(length), quarter = MakeText(length / 4);
    double perPair = 0, perPairQuarter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextSource> small(NewSource(quarter, story));
        perPairQuarter = RunBatch(host, small, grep);
        InterfacePtr<ITextSource> buffer(NewSource(full, story));
        state.ResumeTiming();
        perPair = RunBatch(host, buffer, grep);
    }
    state.counters["pairs"] = kPairs;
    state.counters["us_per_pair"] = perPair * 1e6;
    state.counters["ratio"] = bench::Ratio(perPair, perPairQuarter);
    state.SetLabel(std::string(grep ? "GREP" : "text") + (story ? ", story" : ", buffer"));
}

BENCHMARK(BM_FindChangeBatch)
    ->Args({0, 1000000, 0})
    ->Args({1, 1000000, 0})
    ->Args({0, 1000000, 1})
    ->Args({1, 1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Single pairs over a story of 10,000 and of 1,000,000 characters and over a
// plain buffer of the larger text: the time per character and pair.
void BM_FindChangeOnePair(benchmark::State& state) {
    Host host;
    const std::u16string small = MakeText(10'000), large = MakeText(1'000'000);
    double storySmall = 0, storyLarge = 0, bufferLarge = 0;
    for (auto _ : state) {
        InterfacePtr<ITextSource> a(NewStorySource(small));
        storySmall = RunBatch(host, a, false, 0, 200) / double(small.size());
        InterfacePtr<ITextSource> b(NewStorySource(large));
        storyLarge = RunBatch(host, b, false, 200, 10) / double(large.size());
        InterfacePtr<ITextSource> c(NewTextBuffer(large));
        bufferLarge = RunBatch(host, c, false, 200, 10) / double(large.size());
    }
    state.counters["ns_per_char_story_10k"] = storySmall * 1e9;
    state.counters["ns_per_char_story_1m"] = storyLarge * 1e9;
    state.counters["ns_per_char_buffer_1m"] = bufferLarge * 1e9;
    state.counters["story_1m_over_10k"] = storyLarge / storySmall;
    state.counters["story_over_buffer_1m"] = storyLarge / bufferLarge;
}
BENCHMARK(BM_FindChangeOnePair)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
