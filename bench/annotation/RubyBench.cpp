// Per-character ruby as a user gets it: in a fresh process, a story of
// 1,000,000 ideographs (a paragraph every 50) in a text frame, the ruby panel
// shown with its observers attached, a caret in the story, the story scope
// chosen, and the per-character button pressed once; then pressed again over
// the same text; the remove button over per-character ruby, and the
// per-character button once more; then the group button and the remove
// button once each. Each
// press is the panel's whole path: its observer's sequence, the selection
// following the story, the frames told of the change, and the memory the
// first press takes from the system.
//
// Prints the processor time of the thread and the wall time of each press,
// and for the first two presses the kernel's share and the minor page faults.
// With BM_RUBY_PEER_SECONDS (pinyin-pro's time on the same text, which
// ruby-peer-pinyin-pro.sh measures) it prints the first press's ratio to it
// (above 1: faster than pinyin-pro). With BM_RUBY_TEXT_FILE set, the story's
// text (without its end mark) is written there as UTF-8 for that script.
// BM_RUBY_IDEOGRAPHS sets a smaller story, for profiling under a simulator.
//
// A second case imports a dictionary of 100,000 words and presses the
// per-character and the group button over a story of 140,000 characters:
// every word is looked for, a tenth of them taken from the story.
//
// A third imports a dictionary at the list files' cap (16 MiB, a million
// lines) and presses the same two buttons; beside it, the bare load of the
// same file (read and decoded, nothing kept). Each prints its processor time
// and the peak memory the process reached in it; a case's peak is its own
// only when it runs alone (--benchmark_filter).
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/text/ListFileDecoding.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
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
    PressTime first, second, charRemoval, third, group, removal;
    for (auto _ : state) {
        const bool done = Press(kBrindlemaxRubyMonoButtonWidgetID, first) && RubyRuns(model) == characters &&
                          Press(kBrindlemaxRubyMonoButtonWidgetID, second) && RubyRuns(model) == characters &&
                          Press(kBrindlemaxRubyRemoveButtonWidgetID, charRemoval) &&
                          Press(kBrindlemaxRubyMonoButtonWidgetID, third) && RubyRuns(model) == characters &&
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
    state.counters["second_press_system_s"] = second.system;
    state.counters["second_press_minor_faults"] = double(second.minorFaults);
    state.counters["group_press_cpu_s"] = group.cpu;
    state.counters["char_removal_press_cpu_s"] = charRemoval.cpu;
    state.counters["removal_press_cpu_s"] = removal.cpu;
    state.counters["first_press_chars_per_s"] = characters / first.cpu;
    if (const char* peer = std::getenv("BM_RUBY_PEER_SECONDS"))
        if (const double seconds = std::atof(peer); seconds > 0)
            state.counters["peer_s_over_first_press_cpu_s"] = seconds / first.cpu;
}
BENCHMARK(BM_RubyPanelPress)->Iterations(1)->Unit(benchmark::kSecond);

// A reading of one syllable per character, as a dictionary gives it.
std::string Syllables(size_t count) {
    std::string reading;
    for (size_t k = 0; k < count; ++k) reading += k ? " ci" : "ci";
    return reading;
}

// Lines of words of 2 to `longest` ideographs, a tenth of them taken from the
// text, until the file would pass `bytes` or holds `lines` lines.
std::string DictionaryOfWords(const std::u16string& text, size_t longest, size_t lines, size_t bytes) {
    std::mt19937 random(40);
    std::string list;
    for (size_t i = 0; i < lines; ++i) {
        const size_t length = 2 + random() % (longest - 1);
        std::u16string word;
        if (i % 10 == 0) {
            word = text.substr(random() % (text.size() - length), length);  // may hold a paragraph end: no word then
        } else {
            for (size_t k = 0; k < length; ++k) word += char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1));
        }
        const std::string line = WideString(word).ToUTF8() + "\t" + Syllables(length) + "\n";
        if (list.size() + line.size() > bytes) break;
        list += line;
    }
    return list;
}

std::filesystem::path WriteDictionary(const std::string& list) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ruby-bench-dictionary-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << list;
    return file;
}

// The panel over the text, the dictionary imported, then the per-character and
// the group button pressed; the peak memory of the import and of the presses.
void ImportAndPress(benchmark::State& state, const std::u16string& text, const std::filesystem::path& file) {
    std::string problem;
    if (PanelOverStory(text, problem) == kInvalidUIDRef) {
        state.SkipWithError(problem.c_str());
        return;
    }
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    answers->Queue({false, {file.string()}, 0});
    PressTime import, mono, group;
    double beforeMB = 0, importMB = 0, pressMB = 0;
    for (auto _ : state) {
        bench::PeakMB(true);
        beforeMB = bench::PeakMB(false);
        bool done = Press(kBrindlemaxListImportButtonWidgetID, import);
        importMB = bench::PeakMB(false);
        bench::PeakMB(true);
        done =
            done && Press(kBrindlemaxRubyMonoButtonWidgetID, mono) && Press(kBrindlemaxRubyGroupButtonWidgetID, group);
        pressMB = bench::PeakMB(false);
        if (!done) {
            state.SkipWithError("a press failed");
            return;
        }
    }
    state.counters["before_import_MB"] = beforeMB;
    state.counters["import_cpu_s"] = import.cpu;
    state.counters["import_peak_MB"] = importMB;
    state.counters["per_character_cpu_s"] = mono.cpu;
    state.counters["group_cpu_s"] = group.cpu;
    // The kernel's share: mostly the page faults of memory that the import
    // did not leave behind for the presses to reuse.
    state.counters["presses_system_s"] = mono.system + group.system;
    state.counters["presses_peak_MB"] = pressMB;
}

void BM_RubyDictionaryOfAHundredThousandWords(benchmark::State& state) {
    Host host;
    if (!StartHost(host, state)) return;
    const std::u16string text = MakeText(137'200);  // with its paragraph ends, 140,000 characters
    const std::filesystem::path file = WriteDictionary(DictionaryOfWords(text, 4, 100'000, SIZE_MAX));
    ImportAndPress(state, text, file);
    std::filesystem::remove(file);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_RubyDictionaryOfAHundredThousandWords)->Iterations(1)->Unit(benchmark::kSecond);

// A dictionary at the cap: every character of the table once, then words of 2
// or 3 ideographs up to 16 MiB, about a million lines. range(0) 0: the bare
// load (the file read and decoded, its lines counted); 1: the user's path.
void BM_RubyDictionaryAtTheCap(benchmark::State& state) {
    Host host;
    if (!StartHost(host, state)) return;
    const std::u16string text = MakeText(137'200);
    constexpr size_t kCap = size_t(16) << 20;
    std::string list;
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) list += WideString(std::u16string(1, c)).ToUTF8() + "\tzi\n";
    list += DictionaryOfWords(text, 3, SIZE_MAX, kCap - list.size());
    const std::filesystem::path file = WriteDictionary(list);
    state.counters["lines"] = double(std::count(list.begin(), list.end(), '\n'));
    state.counters["file_MiB"] = double(list.size()) / (1 << 20);
    list = std::string();
    if (state.range(0) == 0) {
        size_t lines = 0;
        double seconds = 0, peak = 0;
        for (auto _ : state) {
            bench::PeakMB(true);
            const bench::Stopwatch clock;
            std::string bytes, error;
            if (!ReadRegularFile(file, kCap, &bytes, &error)) return state.SkipWithError(error.c_str());
            error = listfile::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                     [&](std::u16string_view) { ++lines; });
            if (!error.empty()) return state.SkipWithError(error.c_str());
            seconds = clock.CPU();
            peak = bench::PeakMB(false);
        }
        state.counters["load_cpu_s"] = seconds;
        state.counters["load_peak_MB"] = peak;
        state.SetLabel("bare load");
    } else {
        ImportAndPress(state, text, file);
        state.SetLabel("panel");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_RubyDictionaryAtTheCap)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
