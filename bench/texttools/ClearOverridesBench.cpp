// Clearing style overrides. The character kind over stories of 100,000 and
// 1,000,000 characters with a run of the chosen style every 10 characters;
// the cell kind over tables of 1,000 and 10,000 cells with merged areas. Each
// walks its story or table once and re-styles only what uses the style, so the
// time per run (per cell) at the larger size stays within twice that at the
// smaller (printed: microseconds per unit at both sizes and their ratio).
#include <benchmark/benchmark.h>

#include "bench/BenchTiming.h"
#include "brindlemax/texttools/clearoverrides/ClearOverrides.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/tables/ITableStyles.h"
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

void Report(benchmark::State& state, const char* unit, double small, double large) {
    state.counters[std::string("us_per_") + unit + "_small"] = small * 1e6;
    state.counters[std::string("us_per_") + unit + "_large"] = large * 1e6;
    state.counters["ratio_large_over_small"] = small > 0 ? large / small : 0;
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

}  // namespace
