// A frame like the game's (a picture over the whole window, a screenful of
// sprites) through the Direct3D 8 back end in a window made at 1024 x 768 and
// resized, paced at 60 frames a second as players run it. Reports the share
// of one core the whole process takes (the software renderer's threads
// included) and its CPU time per frame.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <benchmark/benchmark.h>

#include "bench/support/bench_window.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_d3d8_render_system.h"

namespace {

const int START_WIDTH = 1024;
const int START_HEIGHT = 768;
const int SPRITES = 40;

// This clock adds up the CPU time of all threads in the process, so over a given span it can
// advance further than wall time does.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Fills the RGBA pixels with a repeating pattern rather than one flat colour: each byte is its
// index times 7, cut to eight bits, so byte 37 holds 259 - 256 = 3.
std::unique_ptr<ZKImage> MakePicture(int side) {
    auto image = std::make_unique<ZKImage>();
    image->GetFormat() = ZK_FORMAT_RGBA;
    const size_t bytes = size_t(side) * side * 4;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(bytes));
    for (size_t i = 0; i < bytes; ++i) pPixels[i] = static_cast<unsigned char>(i * 7);
    image->GetLevels().push_back(ZKImageLevel{side, side, pPixels});
    return image;
}

// Resizes the client area and lets the window hand the size on, as the
// message loop does.
bool ResizeTo(int width, int height) {
    SDL_Window* pSdl = nullptr;   // the engine window, the one live window
    // SDL returns null for an id with no window, so the scan stops at the first live one.
    for (uint32_t id = 1; id < 64 && !pSdl; ++id) pSdl = SDL_GetWindowFromID(id);
    if (!pSdl) return false;
    SDL_SetWindowSize(pSdl, width, height);
    const ZKStartupParams* pParams = GetStartupParams();
    // The new size shows up in the start-up parameters only once window messages are dispatched,
    // so each pass drains the queue before comparing. 200 passes with 10 ms sleeps give up after
    // about two seconds.
    for (int i = 0; i < 200; ++i) {
        host::Message message;
        while (host::PeekMessage(&message)) host::DispatchMessage(message);
        if (pParams->m_Width == width && pParams->m_Height == height) return true;
        SDL_Delay(10);
    }
    return false;
}

void DrawFrame(ZKIRenderSystem* r, ZKRenderTexture* pBackground, ZKRenderTexture* pSprite) {
    const ZKStartupParams* pParams = GetStartupParams();
    r->ClearColorBuffer();
    r->ClearDepthBuffer();
    ZKBegin2DFrame(r);
    r->DrawTexturedRect(pBackground, 0, 0, pParams->m_Width, pParams->m_Height, 0.0f);
    for (int i = 0; i < SPRITES; ++i) {
        // Taking the remainder by the size less 64 keeps each sprite wholly inside the window,
        // which must therefore be larger than 64 on both sides. At 800 x 600, sprite 20 lands at
        // 740 % 736 = 4 and 1060 % 536 = 524.
        const int x = (i * 37) % (pParams->m_Width - 64), y = (i * 53) % (pParams->m_Height - 64);
        r->DrawTexturedRect(pSprite, x, y, x + 64, y + 64, 0.0f);
    }
    ZKEnd2DFrame(r);
}

void BM_ResizedWindow(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    ZKD3D8RenderSystem render;
    g_ZKSingletons.pRenderSystem = &render;
    // Going back to the starting size first gives each case the same beginning, whatever size the
    // previous one left.
    if (!ResizeTo(START_WIDTH, START_HEIGHT) || !render.Init()) {
        state.SkipWithError("the render system did not start");
        return;
    }
    ZKSetDefaultRenderStates(&render);
    render.OnWndResize();
    const auto background = MakePicture(512), sprite = MakePicture(64);
    const ZKTextureParams linear;
    ZKRenderTexture* pBackground = render.CreateTexture(background.get(), &linear);
    ZKRenderTexture* pSprite = render.CreateTexture(sprite.get(), &linear);
    // The second resize comes after the back end and its textures exist, so the frames run on a
    // renderer set up for another size.
    if (!pBackground || !pSprite || !ResizeTo(width, height)) {
        state.SkipWithError("no textures or no resize");
    } else {
        // These frames run before either clock is read, which keeps the first-use costs after the
        // resize out of the counters.
        for (int i = 0; i < 30; ++i) DrawFrame(&render, pBackground, pSprite);
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (auto _ : state) DrawFrame(&render, pBackground, pSprite);
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // With 300 frames in 5 s of wall time and 1.5 s of CPU time, the share is 0.3 and the cost
        // 5 ms per frame. Several busy threads can push the share above 1.
        state.counters["core_share"] = wall > 0.0 ? cpu / wall : 0.0;
        state.counters["cpu_ms_per_frame"] = 1000.0 * cpu / double(state.iterations());
    }
    // The textures go while the render system that made them is still up. Deleting a null one,
    // after a failed creation, does nothing.
    delete pSprite;
    delete pBackground;
    render.Release();
    g_ZKSingletons.pRenderSystem = nullptr;
}
// The cases are an unchanged, a smaller and a larger window. The fixed count of 300 frames lasts
// about five seconds at 60 frames a second.
BENCHMARK(BM_ResizedWindow)
    ->Args({START_WIDTH, START_HEIGHT})
    ->Args({800, 600})
    ->Args({1280, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("resized window benchmark", START_WIDTH, START_HEIGHT, true);
    char logPath[] = "/tmp/bench-resized-window-log.XXXXXX";
    // mkstemp replaces the X's with a unique name and creates the file. Only the name is needed,
    // so the descriptor is closed before the log opens the path itself.
    const int fd = mkstemp(logPath);
    if (fd >= 0) close(fd);
    bench.Log().Open(logPath);
    if (!bench.Open("bench_resized_window")) return 1;
    bench.Run(&argc, argv);
    bench.Close();
    return 0;
}
