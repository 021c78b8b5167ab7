// Marked text to footnotes and back over stories of 100,000 and 1,000,000
// characters with a marked passage every 100: the time per passage at both
// sizes (printed: microseconds, and their ratio, which should stay below 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchTiming.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandSequence.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace {

// Seconds per passage for conversion 1 and back over a story of n characters.
double SecondsPerPassage(int32_t n, bool* same) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                        {RectanglePath(PMRect(0, 0, 500, 700))});
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
    InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
    InterfacePtr<ITextModel> model(column->QueryTextModel());
    const UIDRef story(db, column->GetStoryUID());
    std::u16string text;
    // 100 characters: running text with one passage between the markers.
    const std::u16string block = u"\u6587\u5B57 running text of the manuscript that goes on and on, then \u3010a note\u3011 and more.\r";
    int32_t passages = 0;
    while (int32_t(text.size()) + int32_t(block.size()) <= n) {
        text += block + std::u16string(100 - block.size(), u'x');
        ++passages;
    }
    model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    const WideString before = model->GetText(0, model->TotalLength());
    const auto start = std::chrono::steady_clock::now();
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    ConvertMarkedRangeToFootnotes(story, RangeData(0, model->TotalLength()), kInvalidUIDRef, kInvalidUIDRef,
                                  WideString(u"\u3010"), WideString(u"\u3011"), 0);
    ConvertRangeFootnotesToMarkedText(model.get(), RangeData(0, model->TotalLength()), kInvalidUID,
                                      WideString(u"\u3010"), WideString(u"\u3011"));
    CmdUtils::EndCommandSequence(sequence);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *same = model->GetText(0, model->TotalLength()) == before;
    model.reset();
    column.reset();
    data.reset();
    GetDocumentList()->CloseDocument(document);
    return seconds / std::max(1, passages);
}

void BM_FootnotesThereAndBack(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    bool same = false;
    for (auto _ : state) {
        small = SecondsPerPassage(100'000, &same);
        large = SecondsPerPassage(1'000'000, &same);
    }
    state.counters["us_per_passage_100k"] = small * 1e6;
    state.counters["us_per_passage_1M"] = large * 1e6;
    state.counters["ratio_1M_over_100k"] = bench::Ratio(large, small);
    state.counters["text_back_the_same"] = same ? 1 : 0;
}
BENCHMARK(BM_FootnotesThereAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
