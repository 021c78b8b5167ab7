// Per-character ruby as a user gets it: in a fresh process, a story of
// 1,000,000 ideographs (a paragraph every 50) in a text frame, the ruby panel
// shown with its observers attached, a caret in the story, the story scope
// chosen, and the per-character button pressed once; then pressed again over
// the same text, then the group button and the remove button once each. Each
// press is the panel's whole path: its observer's sequence, the selection
// following the story, the frames told of the change, and the memory the
// first press takes from the system.
//
// Prints the processor time of the thread and the wall time of each press,
// and for the first press the kernel's share and the minor page faults.
// With BM_RUBY_PEER_SECONDS (pinyin-pro's time on the same text, which
// ruby-peer-pinyin-pro.sh measures) it prints the first press's ratio to it
// (above 1: faster than pinyin-pro). With BM_RUBY_TEXT_FILE set, the story's
// text (without its end mark) is written there as UTF-8 for that script.
// BM_RUBY_IDEOGRAPHS sets a smaller story, for profiling under a simulator.
//
// A second case imports a dictionary of 100,000 words and presses the
// per-character and the group button over a story of 140,000 characters:
// every word is looked for, a tenth of them taken from the story.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/selection/ISelection.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/ui/detail/UIDriver.h"

namespace {

constexpr int32_t kIdeographs = 1'000'000;
constexpr int32_t kParagraph = 50;

// Ideographs of the reading table's range, a paragraph end after every 50.
std::u16string MakeText(int32_t ideographs = kIdeographs) {
    std::mt19937 random(16);
    std::u16string text;
    text.reserve(size_t(ideographs + ideographs / kParagraph));
    for (int32_t i = 0; i < ideographs; ++i) {
        if (i > 0 && i % kParagraph == 0) text += u'\r';
        text += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
    }
    return text;
}

struct PressTime {
    double cpu = 0, wall = 0;
    // Of the thread's processor time, what the kernel spent (mostly on the
    // fresh memory's page faults), and the minor faults themselves.
    double system = 0;
    long minorFaults = 0;
};

rusage ThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

// One press of the button; false when it failed or alerted.
bool Press(WidgetID button, PressTime& time) {
    const rusage before = ThreadUsage();
    const bench::Stopwatch clock;
    const uidriver::Result done = uidriver::Click(nullptr, button);
    time = {clock.CPU(), clock.Wall()};
    const rusage after = ThreadUsage();
    time.system = double(after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                  double(after.ru_stime.tv_usec - before.ru_stime.tv_usec) * 1e-6;
    time.minorFaults = after.ru_minflt - before.ru_minflt;
    return done && AlertLog::Alerts().empty();
}

int32_t RubyRuns(ITextModel* model) {
    InterfacePtr<IRubyStrand> strand(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    return strand ? strand->GetRunCount() : 0;
}

// A text frame with the text, the ruby panel shown, a caret in the story and
// the story scope chosen; the story, or kInvalidUIDRef with the reason.
UIDRef PanelOverStory(const std::u16string& text, std::string& problem) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("Ruby"), 600, 800);
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef item = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                       {RectanglePath(PMRect(0, 0, 500, 700))});
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(item)})};
    const UIDRef story(db, frame->GetStoryUID());
    InterfacePtr<ITextModel> model(TextStories::QueryTextModel(story));
    if (model->Replace(0, model->GetPrimaryStoryThreadSpan() - 1, WideString(text)) != kSuccess)
        problem = "the story does not take the text";
    else if (!uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxRubyPanelRsrcID))
        problem = "the ruby panel does not open";
    GetSelectionState()->SelectText(story, RangeData(0, 0));
    if (problem.empty() && !uidriver::Click(nullptr, kBrindlemaxScopeStoryRadioWidgetID))
        problem = "the story scope cannot be chosen";
    return problem.empty() ? story : kInvalidUIDRef;
}

bool StartHost(Host& host, benchmark::State& state) {
    const std::filesystem::path plugins = BM_PLUGIN_DIR;
    if (!host.LoadPlugin(plugins / "Brindlemax.so") || !host.LoadPlugin(plugins / "Lexorin.so")) {
        state.SkipWithError("the plug-ins do not load");
        return false;
    }
    host.Start();
    return true;
}

void BM_RubyPanelPress(benchmark::State& state) {
    Host host;
    if (!StartHost(host, state)) return;
    const char* size = std::getenv("BM_RUBY_IDEOGRAPHS");
    const std::u16string text = MakeText(size && std::atoi(size) > 0 ? std::atoi(size) : kIdeographs);
    const int32_t characters = int32_t(text.size()) + 1;  // with the story's end mark, which gets ruby too
    if (const char* file = std::getenv("BM_RUBY_TEXT_FILE"))
        std::ofstream(file, std::ios::binary) << WideString(text).ToUTF8();
    std::string problem;
    const UIDRef story = PanelOverStory(text, problem);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    InterfacePtr<ITextModel> model(TextStories::QueryTextModel(story));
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
    state.counters["first_press_system_s"] = first.system;
    state.counters["first_press_minor_faults"] = double(first.minorFaults);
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

void BM_RubyDictionaryOfAHundredThousandWords(benchmark::State& state) {
    Host host;
    if (!StartHost(host, state)) return;
    const std::u16string text = MakeText(137'200);  // with its paragraph ends, 140,000 characters
    std::mt19937 random(40);
    std::string list;
    for (int32_t i = 0; i < 100'000; ++i) {
        const size_t length = 2 + random() % 3;
        std::u16string word;
        if (i % 10 == 0) {
            word = text.substr(random() % (text.size() - length), length);  // may hold a paragraph end: no word then
        } else {
            for (size_t k = 0; k < length; ++k) word += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
        }
        std::u16string reading;
        for (size_t k = 0; k < length; ++k) reading += k ? u" ci" : u"ci";
        list += WideString(word).ToUTF8() + "\t" + WideString(reading).ToUTF8() + "\n";
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruby-bench-dictionary.txt";
    std::ofstream(file, std::ios::binary) << list;
    std::string problem;
    if (PanelOverStory(text, problem) == kInvalidUIDRef) {
        state.SkipWithError(problem.c_str());
        return;
    }
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    answers->Queue({false, {file.string()}, 0});
    PressTime import, mono, group;
    for (auto _ : state) {
        const bool done = Press(kBrindlemaxListImportButtonWidgetID, import) &&
                          Press(kBrindlemaxRubyMonoButtonWidgetID, mono) &&
                          Press(kBrindlemaxRubyGroupButtonWidgetID, group);
        if (!done) {
            state.SkipWithError("a press failed");
            return;
        }
    }
    std::filesystem::remove(file);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["import_cpu_s"] = import.cpu;
    state.counters["per_character_cpu_s"] = mono.cpu;
    state.counters["group_cpu_s"] = group.cpu;
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_RubyDictionaryOfAHundredThousandWords)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
