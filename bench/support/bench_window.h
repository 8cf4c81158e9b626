#pragma once
// The window a drawing benchmark runs in: a plain window of a given size,
// with the engine's log (never opened unless the benchmark opens it), startup
// parameters and window installed as the singletons the engine reads; and the
// memory figures the benchmarks report beside their frame times.
#include <benchmark/benchmark.h>

#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"

// Sets the counters "resident_MiB" (the process's resident memory) and
// "textures_MiB" (the bytes of the live render textures) of a benchmark, read
// while its scene is still up.
void ZKBenchCountMemory(benchmark::State& state);

// The processor time this process's threads have had, in seconds: the main
// thread, which runs the game and the benchmarks, and all the others (the
// renderer's own threads: a software rasteriser shades pixels on them).
struct ZKBenchCpuTimes {
    double main = 0.0;
    double others = 0.0;
};
ZKBenchCpuTimes ZKBenchReadCpuTimes();

// Measures the processor time of a benchmark's timed loop: started before it,
// counted after it as "main_cpu_pct" and "render_cpu_pct", each in percent of
// one core over the loop's wall-clock time.
class ZKBenchCpuMeter {
public:
    ZKBenchCpuMeter();
    void Count(benchmark::State& state) const;

private:
    ZKBenchCpuTimes m_Start;
    double m_StartSeconds;
};

class ZKBenchWindow {
public:
    // Frame pacing is off unless ZK_VSYNC says otherwise, or bKeepPacing asks
    // for the machine's own.
    ZKBenchWindow(const char* pCaption, int width, int height, bool bKeepPacing = false);
    ZKBenchWindow(const ZKBenchWindow&) = delete;
    ZKBenchWindow& operator=(const ZKBenchWindow&) = delete;

    ZKStartupParams& Params() { return m_Params; }
    ZKILog& Log() { return m_Log; }

    // Makes and shows the window; without a display it says so on standard
    // error under the program's name and returns false.
    bool Open(const char* pProgram);
    // Runs the benchmarks the command line selects, reported by pReporter
    // when given.
    void Run(int* pArgc, char** argv, benchmark::BenchmarkReporter* pReporter = nullptr);
    // Takes the window down and shuts the benchmark library.
    void Close();

private:
    ZKILog m_Log;
    ZKStartupParams m_Params;
    ZKIWindow m_Window;
};
