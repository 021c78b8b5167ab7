// Marked text to footnotes and back (conversions 1 and 2), as a user runs
// them (the footnote dialog opened, the markers typed, OK pressed, for each
// conversion in turn) and as the bare workers:
// - BM_FootnotesThereAndBack: stories of 100,000 and 1,000,000 characters
//   with a marked passage every 100 (1,000 and 10,000 footnotes). Printed:
//   CPU microseconds per passage at both sizes and "growth_1M_over_100k", the
//   cost of the whole run for ten times the text (bound 12); medians of
//   several rounds, the sizes in turn.
// - BM_FiftyThousandFootnotes: 50,000 passages through the dialog, to
//   footnotes (1), on into anchored frames (5), back into footnotes (4) and
//   back into marked text (2): CPU seconds of each conversion (bound 10) and
//   the peak memory so far after each (bound 1 GB; run it alone, as the heap
//   keeps what an earlier benchmark used).
// - BM_MarkedTextToFootnotesGrowth: conversion 1 alone over 25,000, 50,000
//   and 100,000 passages, through the dialog and as the bare worker: CPU
//   seconds at each size and "growth_100k_over_25k", the cost for four times
//   the passages (linear: 4; bound 5). It checks that every passage became a
//   footnote ("all_converted").
// The first two check that the text comes back as it was ("text_back_the_same").
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/FrameStory.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandSequence.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"

namespace {

// A new front document with one text frame whose story holds `passages`
// blocks of 100 characters, each with one passage between the markers.
struct MarkedStory {
    explicit MarkedStory(int32_t passages) : passages(passages) {
        document = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
        model = bench::NewFrameStory(document);
        const std::u16string block =
            u"\u6587\u5B57 running text of the manuscript that goes on and on, then \u3010a note\u3011 and more.\r";
        std::u16string text;
        text.reserve(size_t(passages) * 100);
        for (int32_t k = 0; k < passages; ++k) text += block + std::u16string(100 - block.size(), u'x');
        model->DoInsert(0, TextScrap{WideString(text), {}, {}});
        before = model->GetText(0, model->TotalLength());
    }
    ~MarkedStory() {
        model.reset();
        GetDocumentList()->CloseDocument(document);
    }
    bool Same() const { return model->GetText(0, model->TotalLength()) == before; }

    IDocument* document = nullptr;
    InterfacePtr<ITextModel> model;
    WideString before;
    int32_t passages;
};

// One conversion through the dialog: opened on its panel, its radio clicked,
// the markers typed (conversions 1 and 2; the others keep the object style
// the dialog opens with), OK pressed. CPU seconds.
double ThroughDialog(int32_t conversion) {
    const bench::Stopwatch clock;
    IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxFootnotesDialogRsrcID);
    if (!d) return 0;
    uidriver::PickTreeRow(d, kSelectionListWidgetID, conversion - 1);
    const WidgetID radios[] = {
        kBrindlemaxFootnotesMarkedToNotesRadioWidgetID, kBrindlemaxFootnotesNotesToMarkedRadioWidgetID,
        kBrindlemaxFootnotesMarkedToFramesRadioWidgetID, kBrindlemaxFootnotesFramesToNotesRadioWidgetID,
        kBrindlemaxFootnotesNotesToFramesRadioWidgetID};
    uidriver::Click(d, radios[conversion - 1]);
    if (conversion == 1) {
        uidriver::SetText(d, kBrindlemaxFootnotes1StartMarkerWidgetID, "\u3010");
        uidriver::SetText(d, kBrindlemaxFootnotes1EndMarkerWidgetID, "\u3011");
    } else if (conversion == 2) {
        uidriver::SetText(d, kBrindlemaxFootnotes2StartMarkerWidgetID, "\u3010");
        uidriver::SetText(d, kBrindlemaxFootnotes2EndMarkerWidgetID, "\u3011");
    }
    uidriver::PressOK(d);
    return clock.CPU();
}

// Both conversions over a story of that many passages: CPU seconds per
// passage through the dialog or through the workers alone.
double SecondsPerPassage(int32_t passages, bool dialog, bool* same) {
    MarkedStory story(passages);
    double seconds = 0;
    if (dialog) {
        seconds = ThroughDialog(1) + ThroughDialog(2);
    } else {
        const bench::Stopwatch clock;
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        ITextModel* model = story.model.get();
        ConvertMarkedRangeToFootnotes(GetUIDRef(model), RangeData(0, model->TotalLength()), kInvalidUIDRef,
                                      kInvalidUIDRef, WideString(u"\u3010"), WideString(u"\u3011"), 0);
        ConvertRangeFootnotesToMarkedText(model, RangeData(0, model->TotalLength()), kInvalidUID, WideString(u"\u3010"),
                                          WideString(u"\u3011"));
        CmdUtils::EndCommandSequence(sequence);
        seconds = clock.CPU();
    }
    *same = *same && story.Same();
    return seconds / passages;
}

void WithPlugIn(Host& host) {
    RegisterLinkedImplementations(host);
    AddInProcessResources(BuiltBrindlemaxResources());
}

void BM_FootnotesThereAndBack(benchmark::State& state) {
    Host host;
    WithPlugIn(host);
    constexpr int32_t kSmall = 1'000, kLarge = 10'000;  // passages in 100,000 and 1,000,000 characters
    bool same = true;
    for (auto _ : state) {
        for (const bool dialog : {true, false}) {
            std::vector<double> small, large;
            for (int round = 0; round < 5; ++round) {
                small.push_back(SecondsPerPassage(kSmall, dialog, &same));
                large.push_back(SecondsPerPassage(kLarge, dialog, &same));
            }
            const double s = bench::Median(small), l = bench::Median(large);
            const std::string path = dialog ? "dialog_" : "bare_";
            state.counters[path + "us_per_passage_100k"] = s * 1e6;
            state.counters[path + "us_per_passage_1M"] = l * 1e6;
            state.counters[path + "growth_1M_over_100k"] = bench::Ratio(l * kLarge, s * kSmall);  // bound 12
        }
    }
    state.counters["text_back_the_same"] = same ? 1 : 0;
}
BENCHMARK(BM_FootnotesThereAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MarkedTextToFootnotesGrowth(benchmark::State& state) {
    Host host;
    WithPlugIn(host);
    bool converted = true;
    for (auto _ : state) {
        for (const bool dialog : {true, false}) {
            const std::string path = dialog ? "dialog_" : "bare_";
            std::vector<double> seconds;
            for (const int32_t passages : {25'000, 50'000, 100'000}) {
                MarkedStory story(passages);
                ITextModel* model = story.model.get();
                if (dialog) {
                    seconds.push_back(ThroughDialog(1));
                } else {
                    const bench::Stopwatch clock;
                    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
                    ConvertMarkedRangeToFootnotes(GetUIDRef(model), RangeData(0, model->TotalLength()), kInvalidUIDRef,
                                                  kInvalidUIDRef, WideString(u"\u3010"), WideString(u"\u3011"), 0);
                    CmdUtils::EndCommandSequence(sequence);
                    seconds.push_back(clock.CPU());
                }
                converted = converted && int32_t(Footnotes::StoryFootnotes(GetUIDRef(model)).size()) == passages;
                state.counters[path + "cpu_s_" + std::to_string(passages / 1000) + "k"] = seconds.back();
            }
            state.counters[path + "growth_100k_over_25k"] = bench::Ratio(seconds.back(), seconds.front());  // bound 5
        }
    }
    state.counters["all_converted"] = converted ? 1 : 0;
}
BENCHMARK(BM_MarkedTextToFootnotesGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The process's peak resident memory in MiB since the last reset.
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_FiftyThousandFootnotes(benchmark::State& state) {
    Host host;
    WithPlugIn(host);
    bool same = true;
    for (auto _ : state) {
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak from here on
        MarkedStory story(50'000);
        // CPU seconds of each (bound 10), and the peak so far after each
        // (bound 1024: the document then holds the undo of them all).
        for (const auto& [conversion, name] :
             {std::pair{1, "1_to_notes"}, {5, "5_to_frames"}, {4, "4_to_notes"}, {2, "2_to_text"}}) {
            state.counters[std::string(name) + "_cpu_s"] = ThroughDialog(conversion);
            state.counters[std::string(name) + "_peak_MB"] = PeakMiB();
        }
        same = story.Same();
    }
    state.counters["text_back_the_same"] = same ? 1 : 0;
}
BENCHMARK(BM_FiftyThousandFootnotes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
