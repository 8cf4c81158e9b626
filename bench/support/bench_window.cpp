#include "bench/support/bench_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/zk_globals.h"
#include "engine/render/zk_render_system.h"

void ZKBenchCountMemory(benchmark::State& state) {
    const double mib = 1024.0 * 1024.0;
    long pages = 0, resident = 0;
    if (std::FILE* pStatm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(pStatm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(pStatm);
    }
    state.counters["resident_MiB"] = double(resident) * double(sysconf(_SC_PAGESIZE)) / mib;
    state.counters["textures_MiB"] = double(ZKRenderTexture::BytesInUse()) / mib;
}

ZKBenchWindow::ZKBenchWindow(const char* pCaption, int width, int height, bool bKeepPacing) {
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
    g_ZKSingletons.pWindow = nullptr;
    m_Window.Release();
    benchmark::Shutdown();
}
