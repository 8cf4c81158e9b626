// The title screen's one blocking load of the shared resources (scores,
// profiles, menu pictures, fonts, every shared texture with its mipmaps, level
// lists, sounds, particle textures) from the default data set, through each
// render back end in a real window. The title shows its logo for two seconds
// before it loads; the load should take at most half of that. Without a sound
// device the samples are not decoded; SDL_AUDIODRIVER=dummy gives one:
//   SDL_AUDIODRIVER=dummy xvfb-run -a <build>/bench/bench_title
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <benchmark/benchmark.h>

#include "bench/support/bench_game.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_globals.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_game_world.h"

namespace {

ZKBenchGameParts* g_pParts = nullptr;

// A load into a fresh world each time; the render system stays up, as in the
// game, and what a load made (fonts, GUI windows, particle textures) is
// dropped so each load makes it again.
void LoadResources(benchmark::State& state, ZKIRenderSystem* pRender) {
    if (!ZKBenchStartRender(pRender)) {
        state.SkipWithError("the render system did not start");
        ZKBenchStopRender(pRender);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove("Data/Scores.dat");
        g_SoundManager.Init();  // forgets the samples of the last load
        VKTGameWorld* pWorld = new VKTGameWorld;
        pWorld->Title_Load();
        state.ResumeTiming();
        pWorld->Resources_Load();
        state.PauseTiming();
        pWorld->Release();
        delete pWorld;
        g_pParts->ReleaseScreens();
        state.ResumeTiming();
    }
    ZKBenchStopRender(pRender);
}

void BM_ResourcesLoadOpenGL(benchmark::State& state) { LoadResources(state, new ZKGLRenderSystem); }
BENCHMARK(BM_ResourcesLoadOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ResourcesLoadDirect3D8(benchmark::State& state) { LoadResources(state, new ZKD3D8RenderSystem); }
BENCHMARK(BM_ResourcesLoadDirect3D8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("title load benchmark", 1024, 768);
    // The load writes the default scores file where it finds none.
    if (!ZKBenchEnterDataCopy("bench_title", "brindor_bench_title")) return 1;
    static ZKBenchGameParts parts;
    g_pParts = &parts;
    if (!bench.Open("bench_title")) return 1;
    bench.Run(&argc, argv);
    bench.Close();
    return 0;
}
