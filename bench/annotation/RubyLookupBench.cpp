// The ruby user dictionary's lookups alone, with nothing else of a press
// around them: over a story of 140,000 characters, every place of every word
// (FindDictionaryWords), the reading of each place found (GetWordReading) and
// the reading of each character (GetCharReading, every ideograph of the table
// in the dictionary). range(0) is the number of words: 100,000, or about a
// million (the 16 MiB cap). The processor time of the thread, the shortest of
// five runs of each, after the caches were emptied.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/BenchTiming.h"
#include "bench/FrameStory.h"
#include "brindlemax/annotation/ruby/RubyReadings.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"

namespace {

// As the panel's benchmark makes them: ideographs with a paragraph end every
// 50, words of 2 to 3 ideographs, a tenth of them taken from the text.
std::u16string MakeText(int32_t ideographs) {
    std::mt19937 random(16);
    std::u16string text;
    for (int32_t i = 0; i < ideographs; ++i) {
        if (i > 0 && i % 50 == 0) text += u'\r';
        text += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
    }
    return text;
}

K2Vector<WideString> Dictionary(const std::u16string& text, size_t words) {
    std::mt19937 random(40);
    K2Vector<WideString> lines;
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) lines.push_back(WideString(std::u16string{c, u'\t', u'z', u'i'}));
    for (size_t i = 0; i < words; ++i) {
        const size_t length = 2 + random() % 2;
        std::u16string line;
        if (i % 10 == 0) {
            line = text.substr(random() % (text.size() - length), length);
        } else {
            for (size_t k = 0; k < length; ++k) line += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
        }
        line += length == 2 ? u"\tci ci" : u"\tci ci ci";
        lines.push_back(WideString(std::move(line)));
    }
    return lines;
}

template <class F>
double ShortestCPU(F&& f) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        bench::EvictCaches();
        const bench::Stopwatch clock;
        f();
        best = std::min(best, clock.CPU());
    }
    return best;
}

void BM_RubyDictionaryLookups(benchmark::State& state) {
    Host host;
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    InterfacePtr<ITextModel> model = bench::NewFrameStory(document);
    const std::u16string text = MakeText(137'200);
    model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    RubyUserDictionary dictionary;
    {
        const K2Vector<WideString> lines = Dictionary(text, size_t(state.range(0)));
        dictionary.AddLines(lines);
    }
    const RangeData story(0, model->TotalLength());
    K2Vector<RangeData> matches;
    size_t readings = 0;
    double find = 0, words = 0, characters = 0;
    for (auto _ : state) {
        find = ShortestCPU([&] {
            matches.clear();
            dictionary.FindDictionaryWords(model.get(), story, matches, kInvalidUIDRef, kInvalidUIDRef);
        });
        words = ShortestCPU([&] {
            for (const RangeData& m : matches) readings += size_t(dictionary.GetWordReading(model.get(), m).Length());
        });
        characters = ShortestCPU([&] {
            for (char16_t c : text) readings += size_t(dictionary.GetCharReading(nullptr, c, 0).Length());
        });
    }
    benchmark::DoNotOptimize(readings);
    state.counters["matches"] = double(matches.size());
    state.counters["find_words_ms"] = find * 1e3;
    state.counters["word_readings_ms"] = words * 1e3;
    state.counters["char_readings_ms"] = characters * 1e3;
    model.reset();
    GetDocumentList()->CloseDocument(document);
}
BENCHMARK(BM_RubyDictionaryLookups)->Arg(100'000)->Arg(1'050'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
