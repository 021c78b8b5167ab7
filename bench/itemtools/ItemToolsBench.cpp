// The item tools' costs follow what they work on:
// - character pattern over frames of 2,000 and 20,000 characters with 20
//   shapes at precision 10, in merged and in per-character mode: the time per
//   character at both sizes and their ratio (merged: at most 2);
// - a transform preview's refresh (roll back, apply again) of 1,000 selected
//   items in documents of 1,000 and of 100,000 items: the times and their
//   ratio (at most 2).
// Each size is measured in several rounds and the median kept, so that a burst
// of load on a shared machine weighs on one round and not on a ratio. Costs
// are the thread's CPU time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "brindlemax/texttools/itemtools/CharPattern.h"
#include "brindlemax/texttools/itemtools/PreviewSequence.h"
#include "brindlemax/texttools/itemtools/TransformItems.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"

namespace {

using ::bench::Median;
using ::bench::Stopwatch;

struct Pattern {
    IDocument* document = nullptr;
    InterfacePtr<ITextModel> model;
    UIDList shapes;
    K2Vector<UID> styles;
};

// A frame of n CJK characters (41 a line, paragraphs of 400) and 20 rectangles in a 4 x 5 grid over it.
Pattern MakePattern(int32_t n) {
    Pattern p;
    p.document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(p.document);
    InterfacePtr<ISpreadList> spreads(p.document, IID_ISPREADLIST);
    const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    const double height = (n / 41 + 2) * 14.4;
    const UIDRef frame = CreatePageItem(layer, kTextFrameBoss, {RectanglePath(PMRect(0, 0, 492, height))});
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
    InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
    p.model.reset(column->QueryTextModel());
    std::u16string text;
    // Paragraphs of 400 characters, as a restyled character recomposes its paragraph on.
    for (int32_t i = 0; i < n; ++i) text += i % 400 == 399 ? u'\r' : char16_t(0x4E00 + i % 500);
    p.model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    p.shapes = UIDList(db);
    const UID a = TextStyles::CreateStyle(db, IID_ICHARSTYLEGROUPMANAGER, WideString("A"));
    const UID b = TextStyles::CreateStyle(db, IID_ICHARSTYLEGROUPMANAGER, WideString("B"));
    for (int32_t k = 0; k < 20; ++k) {
        const double w = 492.0 / 4, h = height / 5, x = (k % 4) * w, y = (k / 4) * h;
        p.shapes.Append(
            CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x + 3, y + 3, x + w - 3, y + h - 3))})
                .GetUID());
        p.styles.push_back(k % 2 ? a : b);
    }
    return p;
}

// Seconds per character of one run, rolled back afterwards.
double PatternSecondsPerCharacter(int32_t n, bool16 perCharacter) {
    Pattern p = MakePattern(n);
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round) {
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        const SequenceMark mark = CmdUtils::SetSequenceMark(sequence.get());
        const Stopwatch watch;
        const int32_t status = PatternCharacters(p.model.get(), 0, p.model->GetPrimaryStoryThreadSpan() - 1, p.shapes,
                                                 p.styles, perCharacter, 10);
        rounds.push_back(watch.CPU() / n);
        benchmark::DoNotOptimize(status);
        CmdUtils::EndCommandSequence(sequence.get());
        CmdUtils::RollBackCommandSequence(sequence.get(), mark);
    }
    p.model.reset();
    GetDocumentList()->CloseDocument(p.document);
    return Median(rounds);
}

void CharPattern(benchmark::State& state, bool16 perCharacter) {
    Host host;
    // Glyph boxes come from the installed fonts.
    InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
    for (const char* f : {"BrindleSans-Regular", "BrindleKai-Regular"}) fonts->InstallFont(PMString(f));
    double small = 0, large = 0;
    for (auto _ : state) {
        small = PatternSecondsPerCharacter(2'000, perCharacter);
        large = PatternSecondsPerCharacter(20'000, perCharacter);
    }
    state.counters["us_per_char_2k"] = small * 1e6;
    state.counters["us_per_char_20k"] = large * 1e6;
    state.counters["ratio_20k_over_2k"] = bench::Ratio(large, small);
}

void BM_CharPatternMerged(benchmark::State& state) { CharPattern(state, 0); }
BENCHMARK(BM_CharPatternMerged)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CharPatternPerCharacter(benchmark::State& state) { CharPattern(state, 1); }
BENCHMARK(BM_CharPatternPerCharacter)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds of one refresh of a preview that moves the first 1,000 of n items.
double RefreshSeconds(int32_t n) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    UIDList selected(db);
    for (int32_t i = 0; i < n; ++i) {
        const double x = (i % 100) * 5, y = (i / 100) * 5;
        const UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 4, y + 4))});
        if (i < 1000) selected.Append(item.GetUID());
    }
    auto apply = [&] {
        for (int32_t i = 0; i < selected.Length(); ++i) MoveItemBy(selected.GetRef(i), 3, 2, PMPoint(0, 0));
    };
    PreviewSequence preview("transform Items");
    preview.Begin();
    apply();
    std::vector<double> rounds;
    for (int round = 0; round < 15; ++round) {
        const Stopwatch watch;
        preview.End(true);
        preview.Begin();
        apply();
        rounds.push_back(watch.CPU());
    }
    preview.End(true);
    spreads.reset();
    GetDocumentList()->CloseDocument(document);
    return Median(rounds);
}

void BM_TransformPreviewRefresh(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = RefreshSeconds(1'000);
        large = RefreshSeconds(100'000);
    }
    state.counters["ms_1k_items"] = small * 1e3;
    state.counters["ms_100k_items"] = large * 1e3;
    state.counters["ratio_100k_over_1k"] = bench::Ratio(large, small);
}
BENCHMARK(BM_TransformPreviewRefresh)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
