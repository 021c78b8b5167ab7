// Long lists through the dialogs, as a user loads and runs them: the batch
// and the ordered find-and-change dialog over a story of 300,000 characters,
// and the data-merge dialog, with lists up to the 16 MiB cap; the data
// merge's placing also bare, as the host's commands alone. Printed for
// each: the processor time of loading the list and of the run (the thread's,
// so that other work on a busy machine does not count), the peak memory the
// process reached in each, and the machine's load. Each should end within a
// few seconds and well under 1 GB. The host's heap keeps what it frees, so a
// case's peak is its own only when it runs alone (--benchmark_filter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>

#include "bench/BenchTiming.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/links/IGraphics.h"
#include "host/links/IPlaceFile.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/GraphicBytes.h"

namespace {

constexpr size_t kCap = size_t(16) << 20;
constexpr int32_t kStoryLength = 300'000;

// The lists' folder, removed when the program ends.
std::filesystem::path Folder() {
    struct Owned {
        Owned() : path(std::filesystem::temp_directory_path() / ("bm_lists_" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Owned() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Owned folder;
    return folder.path;
}

std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = Folder() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Utf8(std::u16string_view text) { return WideString(std::u16string(text)).ToUTF8(); }

double Load1() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// Ideographs from a few thousand, with a comma, a full stop or a paragraph
// end every 5 to 20 of them.
std::u16string MakeStory(std::mt19937& random) {
    std::u16string text;
    while (int32_t(text.size()) < kStoryLength) {
        for (int n = 5 + int(random() % 16); n > 0; --n) text += char16_t(0x4E00 + random() % 3000);
        text += u"，。\r"[random() % 3];
    }
    text.resize(kStoryLength);
    return text;
}

// The host with the plug-in, one document with one frame holding the story.
class Session {
public:
    explicit Session(const std::u16string& story) {
        ok = fHost.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Brindlemax.so");
        if (!ok) return;
        fHost.Start();
        IDocument* document = GetDocumentList()->NewDocument(WideString("Lists"), 600, 800);
        db = GetDataBase(document);
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                               {RectanglePath(PMRect(0, 0, 500, 700))});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(frame) } -> SetName(WideString("frame"));
        InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(frame)})};
        model = InterfacePtr<ITextModel>(TextStories::QueryTextModel({db, column->GetStoryUID()}));
        if (!story.empty()) model->DoInsert(0, TextScrap{WideString(story), {}, {}});
    }
    ~Session() { model.reset(); }

    bool ok = false;
    IDataBase* db = nullptr;
    UIDRef frame;
    InterfacePtr<ITextModel> model;

private:
    Host fHost;
};

void Answer(const std::filesystem::path& file) {
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    answers->Queue({false, {file.string()}, 0});
}

struct Times {
    double loadCPU = 0, loadMB = 0, runCPU = 0, runMB = 0;
};

// Opens the dialog, loads the list through its import button, then presses
// the run button (OK unless given).
bool LoadAndRun(RsrcID dialog, WidgetID import, const std::filesystem::path& list, Times& t,
                WidgetID run = kOKButtonWidgetID) {
    IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, dialog);
    if (!d) return false;
    Answer(list);
    bench::PeakMB(true);
    bench::Stopwatch load;
    if (!uidriver::Click(d, import)) return false;
    t.loadCPU = load.CPU();
    t.loadMB = bench::PeakMB(false);
    bench::PeakMB(true);
    bench::Stopwatch clock;
    const bool done = run == kOKButtonWidgetID ? bool(uidriver::PressOK(d)) : bool(uidriver::Click(d, run));
    t.runCPU = clock.CPU();
    t.runMB = bench::PeakMB(false);
    return done;
}

void Report(benchmark::State& state, const Times& t) {
    state.counters["load_cpu_s"] = t.loadCPU;
    state.counters["load_peak_MB"] = t.loadMB;
    state.counters["run_cpu_s"] = t.runCPU;
    state.counters["run_peak_MB"] = t.runMB;
    state.counters["machine_load"] = Load1();
}

// Lists over the story: range(0) the list, range(1) 0 batch / 1 ordered.
//   0: 100,000 pairs of 2 to 4 ideographs that the story lacks, and 100 it holds;
//   1: 16 MiB of distinct Latin words ("w0000001\tv"), none in the story;
//   2: 16 MiB of the one pair "a\tb", where the story holds an "a".
void BM_FindChangeLists(benchmark::State& state) {
    std::mt19937 random(40);
    std::u16string story = MakeStory(random);
    story.replace(1000, 1, u"a");
    std::string list;
    size_t present = 0;
    if (state.range(0) == 0) {
        std::unordered_set<std::u16string> used;
        const std::u16string_view text = story;
        while (used.size() < 100'000) {
            std::u16string word;
            for (int n = 2 + int(random() % 3); n > 0; --n) word += char16_t(0x4E00 + random() % 3000);
            if (text.find(word) != std::u16string_view::npos || !used.insert(word).second) continue;
            list += Utf8(word) + "\t替\n";
            if (used.size() % 1000 == 0) {
                // A word the story holds, with a marker as its change.
                std::u16string_view held;
                while (held.empty() || held.find_first_of(u"，。\r") != std::u16string_view::npos)
                    held = text.substr(size_t(random() % (kStoryLength - 8)), 3);
                list += Utf8(held) + "\t@\n";
            }
        }
        present = 100;
    } else if (state.range(0) == 1) {
        char line[32];
        for (int i = 0; list.size() + 11 <= kCap; ++i) {
            std::snprintf(line, sizeof line, "w%07d\tv\n", i);
            list += line;
        }
    } else {
        while (list.size() + 4 <= kCap) list += "a\tb\n";
    }
    const auto file = Write("pairs.txt", list);
    Times t;
    std::u16string after;
    for (auto _ : state) {
        Session s(story);
        if (!s.ok) return state.SkipWithError("the plug-in does not load");
        const RsrcID dialog =
            state.range(1) == 0 ? kBrindlemaxFindChangeDialogRsrcID : kBrindlemaxOneFindChangeDialogRsrcID;
        if (!LoadAndRun(dialog, kBrindlemaxListImportButtonWidgetID, file, t))
            return state.SkipWithError("the dialog did not run");
        after = s.model->GetText(0, s.model->TotalLength()).str();
    }
    Report(state, t);
    // What the run changed: the markers of the pairs the story held, the "a".
    state.counters["changed"] = double(std::count(after.begin(), after.end(), u'@'));
    state.counters["present"] = double(present);
    state.counters["b_written"] = after[1000] == u'b';
    state.SetLabel(std::string(state.range(1) == 0 ? "batch" : "ordered"));
}
BENCHMARK(BM_FindChangeLists)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

// Data-merge lists at the cap: range(0)
//   0: 4.2 million pairs "a\tb" whose value file is missing (refused with a message);
//   1: the same with a value file of one image path and no item named "a" (asked, then nothing to do);
//   2: 850,000 pairs of distinct names and distinct missing value files (refused).
void BM_DataMergeLists(benchmark::State& state) {
    std::string list;
    if (state.range(0) == 2) {
        for (int i = 0;; ++i) {
            const std::string line = "n" + std::to_string(i) + "\tv" + std::to_string(i) + ".txt\n";
            if (list.size() + line.size() > kCap) break;
            list += line;
        }
    } else {
        while (list.size() + 4 <= kCap) list += "a\tb\n";
    }
    std::filesystem::remove(Folder() / "b");
    if (state.range(0) == 1) Write("b", "x.png\n");
    const auto file = Write("merge.txt", list);
    Times t;
    size_t alerts = 0;
    for (auto _ : state) {
        Session s(u"");
        if (!s.ok) return state.SkipWithError("the plug-in does not load");
        AlertLog::Clear();
        AlertLog::QueueAnswer(1);
        if (!LoadAndRun(kBrindlemaxDataMergeDialogRsrcID, kBrindlemaxDataMergeImportButtonWidgetID, file, t))
            return state.SkipWithError("the dialog did not run");
        alerts = AlertLog::Alerts().size();
    }
    Report(state, t);
    state.counters["alerts"] = double(alerts);
}
BENCHMARK(BM_DataMergeLists)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

// A data-merge list at the cap of real lines, as a program writes one: each
// names an item of the document and a value file that holds one picture
// (441,505 lines of 38 bytes, every one placing the picture into the item
// again). range(0): 0 through the dialog (load, then OK), 1 the bare
// operation: the host's import-and-place command for each line, in one
// sequence. Counted: the pictures placed.
void BM_DataMergePlacesAtTheCap(benchmark::State& state) {
    const auto picture = Folder() / "p.png";
    const std::vector<uint8_t> png = PngBytes(40, 30);
    Write("p.png", std::string(png.begin(), png.end()));
    Write("v.txt", picture.string() + "\n");
    const std::string line = "photo\t" + (Folder() / "v.txt").string() + "\n";
    std::string list;
    for (size_t n = kCap / line.size(); n > 0; --n) list += line;
    const auto file = Write("real.txt", list);
    const size_t lines = kCap / line.size();
    Times t;
    size_t placed = 0;
    for (auto _ : state) {
        Session s(u"");
        if (!s.ok) return state.SkipWithError("the plug-in does not load");
        InterfacePtr<ISpreadList> spreads(GetDocumentList()->GetFrontDocument(), IID_ISPREADLIST);
        const UIDRef photo = CreatePageItem(GetContentLayer({s.db, spreads->GetNthSpreadUID(0)}), kSplineItemBoss,
                                            {RectanglePath(PMRect(0, 0, 100, 80))});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(photo) } -> SetName(WideString("photo"));
        AlertLog::Clear();
        if (state.range(0) == 0) {
            if (!LoadAndRun(kBrindlemaxDataMergeDialogRsrcID, kBrindlemaxDataMergeImportButtonWidgetID, file, t))
                return state.SkipWithError("the dialog did not run");
        } else {
            bench::PeakMB(true);
            bench::Stopwatch clock;
            Utils<IURIUtils> uris;
            URI uri;
            uris->IDFileToURI(IDFile(picture), uri);
            ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
            for (size_t n = 0; n < lines; ++n) {
                InterfacePtr<ICommand> place{CmdUtils::CreateCommand(kImportAndPlaceCmdBoss)};
                InterfacePtr<IPlaceData>(place.get(), IID_IPLACEDATA)->Set(photo, {0, 0}, {100, 80}, 0, 1);
                InterfacePtr<IImportData>(place.get(), IID_IIMPORTDATA)->Set(s.db, uri, 0, 1, 1, 0);
                if (CmdUtils::ProcessCommand(place) != kSuccess) return state.SkipWithError("a placing failed");
            }
            CmdUtils::EndCommandSequence(sequence);
            t.runCPU = clock.CPU();
            t.runMB = bench::PeakMB(false);
        }
        placed = 0;
        for (UID u : s.db->GetUIDs())
            if (InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>({s.db, u})}) ++placed;
    }
    Report(state, t);
    state.counters["lines"] = double(lines);
    state.counters["alerts"] = double(AlertLog::Alerts().size());
    state.counters["pictures_in_the_end"] = double(placed);
    state.SetLabel(state.range(0) == 0 ? "dialog" : "bare");
}
BENCHMARK(BM_DataMergePlacesAtTheCap)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
