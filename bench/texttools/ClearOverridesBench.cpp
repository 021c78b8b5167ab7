// Clearing style overrides. The character kind over stories of 100,000 and
// 1,000,000 characters with a run of the chosen style every 10 characters;
// the cell kind over tables of 1,000 and 10,000 cells with merged areas. Each
// walks its story or table once and re-styles only what uses the style, so the
// time per run (per cell) at the larger size stays within twice that at the
// smaller (printed: microseconds per unit at both sizes and their ratio). The
// object kind over 10,000 and 100,000 page items, 100 to a page, one in ten
// with the chosen style and its own stroke weight.
#include <benchmark/benchmark.h>

#include "bench/BenchTiming.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/texttools/clearoverrides/ClearOverrides.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

namespace {

// A new front document with one text frame; its story.
UIDRef NewStory(IDocument** document) {
    *document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(*document);
    InterfacePtr<ISpreadList> spreads(*document, IID_ISPREADLIST);
    const UIDRef frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                        {RectanglePath(PMRect(0, 0, 500, 700))});
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
    InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
    return {db, column->GetStoryUID()};
}

// Seconds of one run of the kind inside a sequence.
double Timed(int32_t (*clear)(const UIDList&), const UIDList& styles) {
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    sequence->SetName(PMString("clear override"));
    bench::Stopwatch watch;
    const int32_t status = clear(styles);
    const double seconds = watch.CPU();
    CmdUtils::EndCommandSequence(sequence);
    if (status != 0) throw std::runtime_error("the run failed");
    return seconds;
}

// Seconds per run of the style over a story of n characters, a 5-character
// run with an override every 10 characters.
double CharSecondsPerRun(int32_t n) {
    IDocument* document = nullptr;
    const UIDRef story = NewStory(&document);
    IDataBase* db = story.GetDataBase();
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    model->DoInsert(0, TextScrap{WideString(std::u16string(size_t(n) - 1, u'a') + u"\r"), {}, {}});
    const UID style = TextStyles::CreateStyle(db, IID_ICHARSTYLEGROUPMANAGER, WideString("Stress"));
    InterfacePtr<IAttributeStrand> runs(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    for (int32_t at = 0; at + 5 < n; at += 10) runs->ApplyAttributes(at, 5, {{kTextAttrPointSizeBoss, 9.0}}, style);
    UIDList styles(db);
    styles.Append(style);
    const double seconds = Timed(ClearCharStyleOverridesInDocument, styles);
    model.reset();
    runs.reset();
    GetDocumentList()->CloseDocument(document);
    return seconds / (n / 10);
}

// Seconds per cell over a table of rows x 8 cells in which every other row
// has two cells merged in pairs, every cell styled and overridden.
double CellSecondsPerCell(int32_t rows) {
    IDocument* document = nullptr;
    const UIDRef story = NewStory(&document);
    IDataBase* db = story.GetDataBase();
    const UIDRef table = Tables::InsertTable(story, 0, rows, 8);
    for (int32_t r = 0; r < rows; r += 2)
        for (int32_t c = 0; c < 8; c += 2) Tables::MergeCells(table, GridArea(r, c, r + 1, c + 2));
    const UID style = TableStyles::CreateStyle(db, IID_ICELLSTYLEGROUPMANAGER, WideString("Body"));
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    for (CellIterator it = model->begin(); it != model->end(); ++it) {
        data->SetCellStyle(*it, style);
        data->SetCellOverride(*it, kCellInsetAttr, 2);
    }
    UIDList styles(db);
    styles.Append(style);
    const double seconds = Timed(ClearCellStyleOverridesInDocument, styles);
    const int32_t cells = model->GetCellCount();
    model.reset();
    data.reset();
    GetDocumentList()->CloseDocument(document);
    return seconds / cells;
}

// Seconds per item over a document of n page items.
double ObjectSecondsPerItem(int32_t n) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    IDataBase* db = GetDataBase(document);
    const UIDRef doc = GetDocumentRef(db);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UID style = CreateObjectStyle(db, WideString("Box")).GetUID();
    InterfacePtr<IObjectStyleAttributes> { Instantiate<IObjectStyleAttributes>({db, style}) } -> SetStrokeWeight(2);
    UIDList styled(db);
    for (int32_t made = 0, s = 0; made < n; ++s) {
        if (s > 0) AddSpread(doc, 1);
        const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(s)});
        for (int32_t i = 0; i < 100 && made < n; ++i, ++made) {
            const double x = 20 + 5 * (i % 10), y = 20 + 5 * (i / 10);
            const UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 4, y + 4))});
            if (made % 10 == 0) styled.Append(item.GetUID());
        }
    }
    ApplyObjectStyle(styled, style);
    for (int32_t i = 0; i < styled.Length(); ++i) InterfacePtr<IGraphicStyle> {
            Instantiate<IGraphicStyle>(styled.GetRef(i))
            } -> SetStrokeWeight(5);
    UIDList styles(db);
    styles.Append(style);
    const double seconds = Timed(ClearObjectStyleOverrides, styles);
    spreads.reset();
    GetDocumentList()->CloseDocument(document);
    return seconds / n;
}

void Report(benchmark::State& state, const char* unit, double small, double large) {
    state.counters[std::string("us_per_") + unit + "_small"] = small * 1e6;
    state.counters[std::string("us_per_") + unit + "_large"] = large * 1e6;
    state.counters["ratio_large_over_small"] = bench::Ratio(large, small);
}

void BM_ClearCharStyleOverrides(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = CharSecondsPerRun(100'000);
        large = CharSecondsPerRun(1'000'000);
    }
    Report(state, "run", small, large);
}
BENCHMARK(BM_ClearCharStyleOverrides)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClearCellStyleOverrides(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = CellSecondsPerCell(125);
        large = CellSecondsPerCell(1250);
    }
    Report(state, "cell", small, large);
}
BENCHMARK(BM_ClearCellStyleOverrides)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClearObjectStyleOverrides(benchmark::State& state) {
    Host host;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = ObjectSecondsPerItem(10'000);
        large = ObjectSecondsPerItem(100'000);
    }
    Report(state, "item", small, large);
}
BENCHMARK(BM_ClearObjectStyleOverrides)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
