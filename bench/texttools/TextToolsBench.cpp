// The data merge's searches. FindTextInStory over a story of 100,000 and of
// 1,000,000 characters: the work grows with the story, so ten times the text
// takes at most twelve times as long (printed: the ratio). CollectNamedItems
// over a document of 1,000 pages of 20 items each (printed: milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/FrameStory.h"
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/texttools/datamerge/FindTextInStory.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace {

// Both searches start with the story out of the caches, so that a story small
// enough to stay in them is not measured against one that cannot.
void EvictCaches() {
    static std::vector<char> sweep(size_t(64) << 20);
    for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = char(sweep[i] + 1);
    benchmark::DoNotOptimize(sweep.data());
}

// Seconds for the search of a value that stands every 50 characters of a story
// of n: the best of 20 runs, as a search of 100,000 takes a fraction of a millisecond.
double FindSeconds(int32_t n, size_t* found) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    InterfacePtr<ITextModel> model = bench::NewFrameStory(document);
    std::u16string text;
    while (int32_t(text.size()) < n) text += u"\u6587\u5B57 and words that are not it, \u6587 once: VALUE-42.\r";
    text.resize(size_t(n));
    model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    const WideString value(u"VALUE-42");
    double seconds = 1e300;
    for (int run = 0; run < 20; ++run) {
        EvictCaches();
        const auto start = std::chrono::steady_clock::now();
        K2Vector<RangeData> ranges;
        FindTextInStory(model.get(), value, ranges);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        *found = ranges.size();
    }
    model.reset();
    GetDocumentList()->CloseDocument(document);
    return seconds;
}

void BM_FindTextInStory(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    size_t found = 0;
    for (auto _ : state) {
        small = FindSeconds(100'000, &found);
        large = FindSeconds(1'000'000, &found);
    }
    state.counters["ms_100k"] = small * 1e3;
    state.counters["ms_1M"] = large * 1e3;
    state.counters["ratio_1M_over_100k"] = bench::Ratio(large, small);
    state.counters["found_in_1M"] = double(found);
}
BENCHMARK(BM_FindTextInStory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CollectNamedItems(benchmark::State& state) {
    Host host;
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    const UIDRef doc = GetDocumentRef(db);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32_t s = 1; s < 1000; ++s) AddSpread(doc, 1);
    for (int32_t s = 0; s < spreads->GetSpreadCount(); ++s) {
        const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(s)});
        for (int32_t i = 0; i < 20; ++i) {
            const double x = 20 + 25 * i;
            const UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, 100, x + 20, 120))});
            InterfacePtr<IPageItemName> {
                Instantiate<IPageItemName>(item)
                } -> SetName(WideString(i % 4 ? "other" : "photo"));
        }
    }
    int32_t found = 0;
    for (auto _ : state) {
        UIDList items;
        CollectNamedItems(PMString("photo"), items);
        found = items.Length();
    }
    state.counters["found"] = found;
    spreads.reset();
    GetDocumentList()->CloseDocument(document);
}
BENCHMARK(BM_CollectNamedItems)->Unit(benchmark::kMillisecond);

}  // namespace
