#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The shortest of a few runs of f, in seconds.
template <class F>
double ShortestRun(F&& f, int runs = 3) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

inline double NLogN(double n) { return n * std::log2(n); }

// A larger case's cost over a smaller one's; 0 when the smaller took no time.
inline double Ratio(double large, double small) { return small > 0 ? large / small : 0; }

// The CPU time of the calling thread, in seconds: what an operation costs,
// without the time other processes of a shared machine hold the core.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Both clocks from a start: the thread's CPU time and the wall clock.
class Stopwatch {
public:
    Stopwatch() : fCPU(ThreadSeconds()), fWall(std::chrono::steady_clock::now()) {}
    double CPU() const { return ThreadSeconds() - fCPU; }
    double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - fWall).count(); }

private:
    double fCPU;
    std::chrono::steady_clock::time_point fWall;
};

// Pushes everything out of the processor's caches by walking a buffer
// several times the size of the last-level cache, so that an operation timed
// next starts as cold as it would among many more objects: comparing a small
// case with a large one then shows how the work grows, not whether the small
// case happens to fit in the cache.
inline void EvictCaches() {
    const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
    static std::vector<char> buffer(size_t(std::max(l3 > 0 ? l3 * 4 : 0L, 128L << 20)));
    volatile char sink = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) sink = char(sink + ++buffer[i]);
}

// Peak resident memory since the last reset, in MB; the reset brings the mark
// down to what the process holds now. The host's heap keeps what it frees, so
// a case's peak is its own only when it runs alone (--benchmark_filter).
inline double PeakMB(bool reset) {
    if (reset) {
        std::ofstream("/proc/self/clear_refs") << "5";
        return 0;
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
