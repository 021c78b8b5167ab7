// Opening, drawing and saving a document costs about its text and its
// objects, not copies of them: the peak resident memory of each step for
// 10^4, 10^5 and 5*10^5 rectangles, beside the file's size (the bound:
// 8 times the file at the cap of 256 MiB). Each measure runs in a process of
// its own, made after the file was written by another, since the host's heap
// keeps what it frees. The user's path opens through the document list with
// the plug-in loaded (its responders hear of every item), draws every spread
// and saves; the bare path reads and writes the file alone.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchTiming.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"
#include "host/render/detail/SvgWriter.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"

namespace {

namespace fs = std::filesystem;

struct Figures {
    double fileMB = 0, startMB = 0, openMB = 0, drawMB = 0, saveMB = 0, openCPU = 0, drawCPU = 0, saveCPU = 0;
};

double RssMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Runs f in a child process and answers what it wrote back; zeros when it failed.
template <class F>
Figures InChild(F&& f) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const Figures figures = f();
        const bool sent = ::write(pipeEnds[1], &figures, sizeof figures) == ssize_t(sizeof figures);
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Figures figures;
    if (child < 0 || ::read(pipeEnds[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = {};
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return figures;
}

// A saved document of n rectangles, each named, 20 to a row, far enough
// apart that no name meets another (crowded names cost the drawing time,
// not memory).
void WriteDocument(int n, const fs::path& file) {
    Host host;
    IDocument* doc = GetDocumentList()->NewDocument(WideString("Bench"), 600, 800);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    const UIDRef layer = GetContentLayer({GetDataBase(doc), spreads->GetNthSpreadUID(0)});
    for (int i = 0; i < n; ++i) {
        const double x = (i % 20) * 40, y = (i / 20) * 12;
        const UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 5, y + 5))});
        InterfacePtr<IPageItemName> {
            Instantiate<IPageItemName>(item)
            } -> SetName(WideString("r" + std::to_string(i)));
    }
    std::string error;
    GetDocumentList()->SaveDocument(doc, file, &error);
}

Figures OpenDrawSave(const fs::path& file, bool user) {
    Host host;
    if (user) {
        RegisterLinkedImplementations(host);
        AddInProcessResources(BuiltBrindlemaxResources());
    }
    Figures f;
    f.fileMB = double(fs::file_size(file)) / (1 << 20);
    f.startMB = RssMB();
    bench::PeakMB(true);
    std::string error;
    bench::Stopwatch open;
    std::unique_ptr<DataBase> bare;
    IDocument* doc = nullptr;
    if (user)
        doc = GetDocumentList()->OpenDocument(file, &error);
    else
        bare = ReadDocumentFile(file, &error);
    f.openCPU = open.CPU();
    f.openMB = bench::PeakMB(false);
    if (!doc && !bare) return {};
    const fs::path again = file.string() + ".again.json";
    if (user) {
        bench::Stopwatch draw;
        WriteDocumentSvg(GetDataBase(doc), file.string() + ".svg", &error);
        f.drawCPU = draw.CPU();
        f.drawMB = bench::PeakMB(false);
    }
    bench::Stopwatch save;
    const bool saved =
        user ? GetDocumentList()->SaveDocument(doc, again, &error) : WriteDocumentFile(*bare, again, &error);
    f.saveCPU = save.CPU();
    f.saveMB = bench::PeakMB(false);
    return saved ? f : Figures{};
}

void BM_OpenDrawSavePeakMemory(benchmark::State& state) {
    const bool user = state.range(0) == 1;
    const fs::path dir = fs::temp_directory_path() / ("bm-docfile-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state) {
        for (const int n : {10'000, 100'000, 500'000}) {
            const fs::path file = dir / ("doc-" + std::to_string(n) + ".json");
            InChild([&] {
                WriteDocument(n, file);
                return Figures{};
            });
            const Figures f = InChild([&] { return OpenDrawSave(file, user); });
            const std::string k = std::to_string(n / 1000) + "k_";
            state.counters[k + "file_MB"] = f.fileMB;
            state.counters[k + "start_MB"] = f.startMB;
            state.counters[k + "open_peak_MB"] = f.openMB;
            if (user) state.counters[k + "draw_peak_MB"] = f.drawMB;
            state.counters[k + "save_peak_MB"] = f.saveMB;
            // The bound at the cap: 8.
            state.counters[k + "peak_over_file"] = f.fileMB > 0 ? f.saveMB / f.fileMB : 0;
            state.counters[k + "open_cpu_s"] = f.openCPU;
            if (user) state.counters[k + "draw_cpu_s"] = f.drawCPU;
            state.counters[k + "save_cpu_s"] = f.saveCPU;
            for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenDrawSavePeakMemory)->ArgName("user_path")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
