// Per-character ruby as a user gets it: in a fresh process, a story of
// 1,000,000 ideographs (a paragraph every 50) in a text frame, the ruby panel
// shown with its observers attached, a caret in the story, the story scope
// chosen, and the per-character button pressed once; then pressed again over
// the same text, then the group button and the remove button once each. Each
// press is the panel's whole path: its observer's sequence, the selection
// following the story, the frames told of the change, and the memory the
// first press takes from the system.
//
// Prints the processor time of the thread and the wall time of each press.
// With BM_RUBY_PEER_SECONDS (pinyin-pro's time on the same text, which
// ruby-peer-pinyin-pro.sh measures) it prints the first press's ratio to it
// (above 1: faster than pinyin-pro). With BM_RUBY_TEXT_FILE set, the story's
// text (without its end mark) is written there as UTF-8 for that script.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/selection/ISelection.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/ui/detail/UIDriver.h"

namespace {

constexpr int32_t kIdeographs = 1'000'000;
constexpr int32_t kParagraph = 50;

// Ideographs of the reading table's range, a paragraph end after every 50.
std::u16string MakeText() {
    std::mt19937 random(16);
    std::u16string text;
    text.reserve(size_t(kIdeographs + kIdeographs / kParagraph));
    for (int32_t i = 0; i < kIdeographs; ++i) {
        if (i > 0 && i % kParagraph == 0) text += u'\r';
        text += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
    }
    return text;
}

struct PressTime {
    double cpu = 0, wall = 0;
};

// One press of the button; false when it failed or alerted.
bool Press(WidgetID button, PressTime& time) {
    const bench::Stopwatch clock;
    const uidriver::Result done = uidriver::Click(nullptr, button);
    time = {clock.CPU(), clock.Wall()};
    return done && AlertLog::Alerts().empty();
}

int32_t RubyRuns(ITextModel* model) {
    InterfacePtr<IRubyStrand> strand(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    return strand ? strand->GetRunCount() : 0;
}

void BM_RubyPanelPress(benchmark::State& state) {
    Host host;
    const std::filesystem::path plugins = BM_PLUGIN_DIR;
    if (!host.LoadPlugin(plugins / "Brindlemax.so") || !host.LoadPlugin(plugins / "Lexorin.so")) {
        state.SkipWithError("the plug-ins do not load");
        return;
    }
    host.Start();
    IDocument* document = GetDocumentList()->NewDocument(WideString("Ruby"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef item = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                       {RectanglePath(PMRect(0, 0, 500, 700))});
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(item)})};
    const UIDRef story(db, frame->GetStoryUID());
    InterfacePtr<ITextModel> model(TextStories::QueryTextModel(story));
    const std::u16string text = MakeText();
    const int32_t characters = int32_t(text.size()) + 1;  // with the story's end mark, which gets ruby too
    if (model->Replace(0, model->GetPrimaryStoryThreadSpan() - 1, WideString(text)) != kSuccess) {
        state.SkipWithError("the story does not take the text");
        return;
    }
    if (const char* file = std::getenv("BM_RUBY_TEXT_FILE"))
        std::ofstream(file, std::ios::binary) << WideString(text).ToUTF8();

    if (!uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxRubyPanelRsrcID)) {
        state.SkipWithError("the ruby panel does not open");
        return;
    }
    GetSelectionState()->SelectText(story, RangeData(0, 0));
    if (!uidriver::Click(nullptr, kBrindlemaxScopeStoryRadioWidgetID)) {
        state.SkipWithError("the story scope cannot be chosen");
        return;
    }
    PressTime first, second, group, removal;
    for (auto _ : state) {
        const bool done = Press(kBrindlemaxRubyMonoButtonWidgetID, first) && RubyRuns(model) == characters &&
                          Press(kBrindlemaxRubyMonoButtonWidgetID, second) && RubyRuns(model) == characters &&
                          Press(kBrindlemaxRubyGroupButtonWidgetID, group) &&
                          Press(kBrindlemaxRubyRemoveButtonWidgetID, removal);
        if (!done) {
            state.SkipWithError("a press failed or did not give every character ruby");
            return;
        }
    }
    state.counters["first_press_cpu_s"] = first.cpu;
    state.counters["first_press_wall_s"] = first.wall;
    state.counters["second_press_cpu_s"] = second.cpu;
    state.counters["second_press_wall_s"] = second.wall;
    state.counters["group_press_cpu_s"] = group.cpu;
    state.counters["removal_press_cpu_s"] = removal.cpu;
    state.counters["first_press_chars_per_s"] = characters / first.cpu;
    if (const char* peer = std::getenv("BM_RUBY_PEER_SECONDS"))
        if (const double seconds = std::atof(peer); seconds > 0)
            state.counters["peer_s_over_first_press_cpu_s"] = seconds / first.cpu;
}
BENCHMARK(BM_RubyPanelPress)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
