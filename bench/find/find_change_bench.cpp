// A batch of find-and-change pairs, each a change-all over the whole text
// through the host's commands, as text and as GREP. The cost of one pair
// should grow linearly with the text: "ratio" is the time per pair at the
// full size over the time per pair at a quarter of it (about 4).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "host/commands/CmdUtils.h"
#include "host/core/detail/Host.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/detail/TextBuffer.h"
#include "host/architecture/IServiceRegistry.h"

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

// Runs every pair over the whole buffer; seconds per pair.
double RunBatch(Host& host, ITextSource* buffer, bool grep) {
    InterfacePtr<IFindChangeOptions> options(host.GetSession(), IID_IFINDCHANGEOPTIONS);
    InterfacePtr<IServiceRegistry> registry(host.GetSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> object(registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
    InterfacePtr<IFindChangeContext> context(object, IID_IFINDCHANGECONTEXT);
    const int32_t mode = grep ? 1 : 0;
    options->Reset();
    options->SetSearchMode(mode);
    auto begin = std::chrono::steady_clock::now();
    for (int p = 0; p < kPairs; ++p) {
        if (grep) {
            options->SetFindString(WideString(u"\\bw(" + Word("", p).substr(0, 2) + u")(" + Word("", p).substr(2) + u")\\b"), mode);
            options->SetChangeString(WideString(u"v$1$2"), mode);
        } else {
            options->SetFindString(WideString(Word("w", p)), mode);
            options->SetChangeString(WideString(Word("v", p)), mode);
        }
        const int32_t length = int32_t(buffer->GetText().size());
        InterfacePtr<IPMUnknown> scope(Utils<IFindChangeUtils>()->QueryRangeScope(buffer, {0, length}, {}));
        InterfacePtr<IPMUnknown> service(host.Model().CreateObject(kFindSearchServiceBoss));
        context->StartSearch(service, scope, options, 0);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAllCmdBoss));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        data->SetContext(context);
        CmdUtils::ProcessCommand(command);
        benchmark::DoNotOptimize(data->GetChangeCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / kPairs;
}

void BM_FindChangeBatch(benchmark::State& state) {
    const bool grep = state.range(0) != 0;
    const size_t length = size_t(state.range(1));
    Host host;
    const std::u16string full = MakeText(length), quarter = MakeText(length / 4);
    double perPair = 0, perPairQuarter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextSource> small(NewTextBuffer(quarter));
        perPairQuarter = RunBatch(host, small, grep);
        InterfacePtr<ITextSource> buffer(NewTextBuffer(full));
        state.ResumeTiming();
        perPair = RunBatch(host, buffer, grep);
    }
    state.counters["pairs"] = kPairs;
    state.counters["us_per_pair"] = perPair * 1e6;
    state.counters["ratio"] = perPairQuarter > 0 ? perPair / perPairQuarter : 0;
    state.SetLabel(grep ? "GREP" : "text");
}

BENCHMARK(BM_FindChangeBatch)->Args({0, 1000000})->Args({1, 1000000})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
