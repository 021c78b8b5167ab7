// Ruby over a story of 1,000,000 characters (Chinese paragraphs with some
// Latin), through the ruby panel as a user presses its buttons with the story
// scope: per-character ruby, group ruby and removal, each one "AddRuby" or
// "removeRuby" sequence. Prints characters per second of the thread's
// processor time for each, the best of five rounds.
//
// With BM_RUBY_TEXT_FILE set, the story's text (without its end mark) is
// written there as UTF-8, so that ruby-peer-pinyin-pro.sh can time pinyin-pro
// on the same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/detail/UndoHistory.h"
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

constexpr int32_t kCharacters = 1'000'000;

// Paragraphs of 20 to 200 characters: ideographs from the reading table's
// range, a Chinese comma or full stop now and then, and every so often a Latin
// word or a number with a blank.
std::u16string MakeText(int32_t n) {
    std::mt19937 random(16);
    std::u16string text;
    text.reserve(size_t(n));
    int32_t left = 0;
    while (int32_t(text.size()) < n - 1) {
        if (left-- <= 0) {
            if (!text.empty()) text += u'\r';
            left = 20 + int32_t(random() % 181);
            continue;
        }
        const uint32_t pick = random() % 100;
        if (pick < 4) text += u"，";
        else if (pick < 5) text += u"。";
        else if (pick < 7) text += std::u16string(pick == 5 ? u"PDF " : u"2024 ");
        else text += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
    }
    text.resize(size_t(n - 1));
    return text;
}

// The seconds of one press of the button; 0 when it failed.
double Press(WidgetID button) {
    // The thread's processor time, so that other work on a busy machine does not count.
    const bench::Stopwatch clock;
    const uidriver::Result done = uidriver::Click(nullptr, button);
    const double seconds = clock.CPU();
    return done && AlertLog::Alerts().empty() ? seconds : 0;
}

void BM_RubyPanelOverAMillionCharacters(benchmark::State& state) {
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
    const std::u16string text = MakeText(kCharacters);
    model->DoInsert(0, TextScrap{WideString(text), {}, {}});
    if (const char* file = std::getenv("BM_RUBY_TEXT_FILE")) std::ofstream(file, std::ios::binary) << WideString(text).ToUTF8();

    if (!uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxRubyPanelRsrcID)) {
        state.SkipWithError("the ruby panel does not open");
        return;
    }
    GetSelectionState()->SelectText(story, RangeData(0, 0));
    uidriver::Click(nullptr, kBrindlemaxScopeStoryRadioWidgetID);
    // Like the peer script's, each rate is the best of several rounds: the
    // first round also pays for the memory the process takes from the system.
    // Each round is undone, back to the plain story, before the next.
    constexpr int kRounds = 5;
    double mono = 1e300, group = 1e300, removal = 1e300;
    int32_t monoRuns = 0;
    bool failed = false;
    for (auto _ : state) {
        for (int r = 0; r < kRounds && !failed; ++r) {
            const int32_t steps = UndoHistory::StepCount();
            const double m = Press(kBrindlemaxRubyMonoButtonWidgetID);
            InterfacePtr<IRubyStrand> strand(
                static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
            monoRuns = strand ? strand->GetRunCount() : 0;
            const double g = Press(kBrindlemaxRubyGroupButtonWidgetID);
            const double x = Press(kBrindlemaxRubyRemoveButtonWidgetID);
            failed = m == 0 || g == 0 || x == 0 || monoRuns != kCharacters;
            mono = std::min(mono, m), group = std::min(group, g), removal = std::min(removal, x);
            while (UndoHistory::StepCount() > steps && UndoHistory::Undo()) {
            }
        }
    }
    if (failed) {
        state.SkipWithError("a button press failed");
        return;
    }
    state.counters["per_character_chars_per_s"] = kCharacters / mono;
    state.counters["group_chars_per_s"] = kCharacters / group;
    state.counters["removal_chars_per_s"] = kCharacters / removal;
}
BENCHMARK(BM_RubyPanelOverAMillionCharacters)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
