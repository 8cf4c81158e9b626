/*
 * Gives a benchmark its window and its measurements of memory and processor time. The constructor
 * publishes the log, parameters and window, Open creates the window, Run hands control to the
 * benchmark library, and Close undoes it all. The measurements come from Linux's /proc files and
 * are read outside the timed loops.
 */
#include "bench/support/bench_window.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/render/zk_render_system.h"

void ZKBenchCountMemory(benchmark::State& state) {
    const double mib = 1024.0 * 1024.0;
    long pages = 0, resident = 0;
    if (std::FILE* pStatm = std::fopen("/proc/self/statm", "r")) {
        // The second number is the resident size in pages, so it is scaled by the page size below:
        // 25600 pages of 4096 bytes are 100 MiB. A failed read reports 0.
        if (std::fscanf(pStatm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(pStatm);
    }
    state.counters["resident_MiB"] = double(resident) * double(sysconf(_SC_PAGESIZE)) / mib;
    state.counters["textures_MiB"] = double(ZKRenderTexture::BytesInUse()) / mib;
}

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nanoseconds on a processor, the first figure of a thread's schedstat.
double ThreadCpuSeconds(const std::filesystem::path& task) {
    unsigned long long ns = 0;
    if (std::FILE* pFile = std::fopen((task / "schedstat").c_str(), "r")) {
        if (std::fscanf(pFile, "%llu", &ns) != 1) ns = 0;
        std::fclose(pFile);
    }
    return double(ns) * 1e-9;
}

}  // namespace

// On Linux the main thread's id equals the process id, so the task folder with that name is the
// main thread and the rest are summed. If the folder can't be opened the loop is empty and both
// times stay 0.
ZKBenchCpuTimes ZKBenchReadCpuTimes() {
    ZKBenchCpuTimes times;
    const std::string main = std::to_string(getpid());
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const double seconds = ThreadCpuSeconds(task.path());
        if (task.path().filename() == main) times.main += seconds;
        else times.others += seconds;
    }
    return times;
}

ZKBenchCpuMeter::ZKBenchCpuMeter() : m_Start(ZKBenchReadCpuTimes()), m_StartSeconds(SteadySeconds()) {}

void ZKBenchCpuMeter::Count(benchmark::State& state) const {
    const ZKBenchCpuTimes end = ZKBenchReadCpuTimes();
    const double wall = SteadySeconds() - m_StartSeconds;
    if (wall <= 0.0) return;
    state.counters["main_cpu_pct"] = 100.0 * (end.main - m_Start.main) / wall;
    // This sums several threads, so it can pass 100: 1.5 processor seconds in one second of wall
    // time give 150.
    state.counters["render_cpu_pct"] = 100.0 * (end.others - m_Start.others) / wall;
}

ZKBenchWindow::ZKBenchWindow(const char* pCaption, int width, int height, bool bKeepPacing) {
    // A value already in the environment is left as it is.
    if (!bKeepPacing && !std::getenv("ZK_VSYNC")) setenv("ZK_VSYNC", "0", 1);
    m_Params.m_Width = width;
    m_Params.m_Height = height;
    m_Params.m_FullScreen = 0;
    m_Params.m_Caption = pCaption;
    g_ZKSingletons.pLog = &m_Log;
    g_ZKSingletons.pStartupParams = &m_Params;
    g_ZKSingletons.pWindow = &m_Window;
}

bool ZKBenchWindow::Open(const char* pProgram) {
    if (!m_Window.Create(&m_Params, &m_Params)) {
        std::fprintf(stderr, "%s: no window (run it under X, e.g. xvfb-run -a)\n", pProgram);
        return false;
    }
    m_Window.Show();
    return true;
}

void ZKBenchWindow::Run(int* pArgc, char** argv, benchmark::BenchmarkReporter* pReporter) {
    benchmark::Initialize(pArgc, argv);
    if (pReporter) {
        benchmark::RunSpecifiedBenchmarks(pReporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
}

void ZKBenchWindow::Close() {
    // Cleared first, so the singleton does not point at a released window.
    g_ZKSingletons.pWindow = nullptr;
    m_Window.Release();
    benchmark::Shutdown();
}
