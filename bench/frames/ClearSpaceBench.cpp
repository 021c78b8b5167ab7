// "Clear Space" over a whole document: a story of paragraphs that each have
// blanks at both edges, a blank paragraph and an empty one among them, and a
// U+FEFF. Every deletion is one command, so the work grows with the number of
// paragraphs; what one paragraph costs must not grow with the story (each
// command costs what it changes). Printed: microseconds per paragraph at 1,000
// and at 10,000 paragraphs and their ratio (at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchTiming.h"
#include "bench/FrameStory.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/shell/frames/StoryCleanUp.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/text/ITextModel.h"

namespace {

// n paragraphs: "  words words \t", every tenth "   " (blank) or empty, one U+FEFF each.
std::u16string MakeText(int32_t n) {
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) {
        if (i % 10 == 4)
            text += u"   \r";
        else if (i % 10 == 7)
            text += u"\r";
        else
            text += u"  \u6587\u5B57 words\uFEFF and more \t\r";
    }
    return text;
}

// Seconds per paragraph for Clear Space over a new document with one story of n paragraphs.
double ClearSpacePerParagraph(int32_t n) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    InterfacePtr<ITextModel> model = bench::NewFrameStory(document);
    model->DoInsert(0, TextScrap{WideString(MakeText(n)), {}, {}});
    const auto start = std::chrono::steady_clock::now();
    const int32_t status = RunInCommandSequence(ClearSpace, PMString("Clear Space"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    GetDocumentList()->CloseDocument(document);
    return status == 0 ? seconds / n : 0;
}

void BM_ClearSpace(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        // The better of two runs each, as one run alone carries the allocator's mood.
        small = std::min(ClearSpacePerParagraph(1'000), ClearSpacePerParagraph(1'000));
        large = std::min(ClearSpacePerParagraph(10'000), ClearSpacePerParagraph(10'000));
    }
    state.counters["us_per_paragraph_1k"] = small * 1e6;
    state.counters["us_per_paragraph_10k"] = large * 1e6;
    state.counters["ratio_10k_over_1k"] = bench::Ratio(large, small);
}
BENCHMARK(BM_ClearSpace)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
