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

#include "bench/support/bench_window.h"
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_game_world.h"

namespace {

ZKFilesManager g_Files;
ZKImageCodecManager g_Codecs;
ZKImageCodecBMP g_Bmp;
ZKImageCodecJPG g_Jpg;
ZKImageCodecPNG g_Png;
ZKImageCodecTGA g_Tga;
ZKGUIFontManager g_Fonts;
ZKGUIManager g_GUI;
VKTParticleManager g_Particles;

// A load into a fresh world each time; the render system stays up, as in the
// game, and the particle textures are dropped so each load makes them again.
void LoadResources(benchmark::State& state, ZKIRenderSystem* pRender) {
    g_ZKSingletons.pRenderSystem = pRender;
    if (!pRender->Init()) {
        state.SkipWithError("the render system did not start");
        delete pRender;
        return;
    }
    pRender->OnWndResize();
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
        g_Particles.DestroyAll();
        g_Particles.ReleaseTextures();
        state.ResumeTiming();
    }
    pRender->Release();
    g_ZKSingletons.pRenderSystem = nullptr;
    delete pRender;
}

void BM_ResourcesLoadOpenGL(benchmark::State& state) { LoadResources(state, new ZKGLRenderSystem); }
BENCHMARK(BM_ResourcesLoadOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ResourcesLoadDirect3D8(benchmark::State& state) { LoadResources(state, new ZKD3D8RenderSystem); }
BENCHMARK(BM_ResourcesLoadDirect3D8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The data set is copied to a folder of its own: the load writes the default
// scores file where it finds none.
bool EnterDataCopy() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brindor_bench_title";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy(BRINDOR_DATA, folder / "Data", std::filesystem::copy_options::recursive, error);
    if (error) return false;
    std::filesystem::current_path(folder);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("title load benchmark", 1024, 768);
    if (!EnterDataCopy()) {
        std::fprintf(stderr, "bench_title: can't copy the data set from %s\n", BRINDOR_DATA);
        return 1;
    }
    g_ZKSingletons.pFilesManager = &g_Files;
    g_ZKSingletons.pImageCodecManager = &g_Codecs;
    g_ZKSingletons.pGUIFontManager = &g_Fonts;
    g_ZKSingletons.pGUIManager = &g_GUI;
    g_pParticleManager = &g_Particles;
    for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&g_Bmp, &g_Jpg, &g_Png, &g_Tga}) {
        g_Codecs.RegisterCodec(pCodec);
    }
    if (!bench.Open("bench_title")) return 1;
    bench.Run(&argc, argv);
    bench.Close();
    return 0;
}
