// Frames of the main menu as the player sees it after the title (clouds, menu
// picture, title, welcome line, credits crawl, the snow particle system, the
// six-button menu and the cursor), through the OpenGL and the Direct3D 8 back
// ends, beside empty frames (clear, begin, 2D, end) in the same window. The
// headline gives the menu frame over the empty one on each back end.
//   xvfb-run -a <build>/bench/bench_main_menu
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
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

// A world past its title on one back end: resources loaded, a profile, the
// menu built, the state at the main menu.
class MenuScene {
public:
    explicit MenuScene(ZKIRenderSystem* pRender) : m_pRender(pRender) {
        g_ZKSingletons.pRenderSystem = pRender;
        m_bReady = pRender->Init();
        if (!m_bReady) return;
        ZKSetDefaultRenderStates(pRender);
        pRender->OnWndResize();
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_FrontEnd.Install(*m_pWorld);
        m_pWorld->Init();
        m_pWorld->Resources_Load();
        m_pWorld->FrontEnd().MainMenu_Show();
        m_pWorld->m_State = STATE_MAINMENU;
        m_bReady = m_pWorld->Profiles().Current() && g_GUI.FindWindow("DLG_MAINMENU");
    }
    ~MenuScene() {
        if (m_pWorld) m_pWorld->Release();
        delete m_pWorld;
        g_pGameWorld = nullptr;
        g_GUI.Release();
        g_Particles.DestroyAll();
        g_Particles.ReleaseTextures();
        g_Fonts.Release();
        m_pRender->Release();
        delete m_pRender;
        g_ZKSingletons.pRenderSystem = nullptr;
    }
    bool Ready() const { return m_bReady; }

    void MenuFrame() {
        m_pWorld->State_Update();
        m_pWorld->State_Render();
    }
    void EmptyFrame() {
        m_pRender->ClearDepthBuffer();
        m_pRender->BeginFrame();
        m_pRender->SetProjectionMode(ZK_PROJECTION_2D);
        m_pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
        m_pRender->EndFrame();
    }

private:
    ZKIRenderSystem* m_pRender;
    VKTGameWorld* m_pWorld = nullptr;
    VKTGameFrontEnd m_FrontEnd;
    bool m_bReady = false;
};

template <class Render, bool menu>
void BM_Frame(benchmark::State& state) {
    MenuScene scene(new Render);
    if (!scene.Ready()) return state.SkipWithError("the render system or the data set did not start");
    for (int i = 0; i < 30; ++i) scene.MenuFrame();  // the snow and the credits get going
    for (auto _ : state) menu ? scene.MenuFrame() : scene.EmptyFrame();
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_TEMPLATE(BM_Frame, ZKGLRenderSystem, true)->Name("BM_MainMenuOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKGLRenderSystem, false)->Name("BM_EmptyOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKD3D8RenderSystem, true)->Name("BM_MainMenuDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKD3D8RenderSystem, false)->Name("BM_EmptyDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class MenuReporter : public HeadlineReporter {
public:
    MenuReporter() : HeadlineReporter([](const Run& run) { return run.GetAdjustedRealTime(); }) {}

    void PrintHeadline() const {
        for (const char* backEnd : {"OpenGL", "Direct3D8"}) {
            double menu = 0.0, empty = 0.0;
            const std::string menuName = std::string("BM_MainMenu") + backEnd;
            if (!Find(menuName, &menu) || !Find(std::string("BM_Empty") + backEnd, &empty) || empty <= 0.0) continue;
            std::printf("main-menu frame (%s): %s %.3f ms, empty frame %.3f ms, menu / empty %.2f\n",
                        Statistic(menuName).c_str(), backEnd, menu, empty, menu / empty);
        }
    }
};

// The data set is copied to a folder of its own, with one profile, so the
// load goes to the menu and writes nothing into the build folder.
bool EnterDataCopy() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brindor_bench_main_menu";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy(BRINDOR_DATA, folder / "Data", std::filesystem::copy_options::recursive, error);
    if (error) return false;
    std::filesystem::current_path(folder);
    VKTProfiles profiles;
    profiles.Add("BENCH");
    profiles.Select(0);
    return profiles.Save(VKT_PROFILES_FILE);
}

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("main menu benchmark", 1024, 768);
    g_ZKSingletons.pFilesManager = &g_Files;
    g_ZKSingletons.pImageCodecManager = &g_Codecs;
    g_ZKSingletons.pGUIFontManager = &g_Fonts;
    g_ZKSingletons.pGUIManager = &g_GUI;
    g_pParticleManager = &g_Particles;
    for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&g_Bmp, &g_Jpg, &g_Png, &g_Tga}) {
        g_Codecs.RegisterCodec(pCodec);
    }
    if (!EnterDataCopy()) {
        std::fprintf(stderr, "bench_main_menu: can't copy the data set from %s\n", BRINDOR_DATA);
        return 1;
    }
    if (!bench.Open("bench_main_menu")) return 1;
    MenuReporter reporter;
    bench.Run(&argc, argv, &reporter);
    reporter.PrintHeadline();
    bench.Close();
    return 0;
}
