// Frames of the main menu as the player sees it after the title (clouds, menu
// picture, title, welcome line, credits crawl, the snow particle system, the
// six-button menu and the cursor) and of the achievements screen opened from
// it (the shelf with all sixteen trophies earned, its button), through the
// OpenGL and the Direct3D 8 back ends, beside empty frames (clear and show)
// in the same window, with the memory in use in each. The headlines give
// each screen's frame over the empty one on each back end.
//   xvfb-run -a <build>/bench/bench_main_menu
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

ZKBenchGameParts* g_pParts = nullptr;

enum Screen { EMPTY, MAIN_MENU, ACHIEVEMENTS };

// A world past its title on one back end: resources loaded, a profile, the
// menu built, the state at the main menu or, when asked, on the achievements
// screen entered from it.
class MenuScene {
public:
    MenuScene(ZKIRenderSystem* pRender, Screen screen) : m_pRender(pRender) {
        m_bReady = ZKBenchStartRender(pRender);
        if (!m_bReady) return;
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_FrontEnd.Install(*m_pWorld);
        m_pWorld->Init();
        m_pWorld->Resources_Load();
        m_pWorld->FrontEnd().MainMenu_Show();
        m_pWorld->m_State = STATE_MAINMENU;
        m_bReady = m_pWorld->Profiles().Current() && GetGUIManager()->FindWindow("DLG_MAINMENU");
        if (screen == ACHIEVEMENTS) {
            m_pWorld->FrontEnd().Dialog_Achievements_Show();
            m_bReady = m_bReady && m_pWorld->m_State == STATE_ACHIEVEMENTS;
        }
    }
    ~MenuScene() {
        if (m_pWorld) m_pWorld->Release();
        delete m_pWorld;
        g_pGameWorld = nullptr;
        g_pParts->ReleaseScreens();
        ZKBenchStopRender(m_pRender);
    }
    bool Ready() const { return m_bReady; }

    void ScreenFrame() {
        m_pWorld->State_Update();
        m_pWorld->State_Render();
    }
    // Clear and show, as the play benchmark's empty frame.
    void EmptyFrame() { ZKBenchEmptyFrame(m_pRender); }

private:
    ZKIRenderSystem* m_pRender;
    VKTGameWorld* m_pWorld = nullptr;
    VKTGameFrontEnd m_FrontEnd;
    bool m_bReady = false;
};

template <class Render, Screen screen>
void BM_Frame(benchmark::State& state) {
    MenuScene scene(new Render, screen == EMPTY ? MAIN_MENU : screen);
    if (!scene.Ready()) return state.SkipWithError("the render system or the data set did not start");
    for (int i = 0; i < 30; ++i) scene.ScreenFrame();  // the snow and the credits get going
    const ZKBenchCpuMeter cpu;
    for (auto _ : state) screen == EMPTY ? scene.EmptyFrame() : scene.ScreenFrame();
    cpu.Count(state);
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    ZKBenchCountMemory(state);
}

const char* const kBackEnds[] = {"OpenGL", "Direct3D8"};
const char* const kScreens[] = {"BM_MainMenu", "BM_Achievements"};

BENCHMARK_TEMPLATE(BM_Frame, ZKGLRenderSystem, MAIN_MENU)->Name("BM_MainMenuOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKGLRenderSystem, ACHIEVEMENTS)->Name("BM_AchievementsOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKGLRenderSystem, EMPTY)->Name("BM_EmptyOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKD3D8RenderSystem, MAIN_MENU)->Name("BM_MainMenuDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKD3D8RenderSystem, ACHIEVEMENTS)->Name("BM_AchievementsDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Frame, ZKD3D8RenderSystem, EMPTY)->Name("BM_EmptyDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class MenuReporter : public HeadlineReporter {
public:
    MenuReporter() : HeadlineReporter([](const Run& run) { return run.GetAdjustedRealTime(); }) {}

    void PrintHeadline() const {
        for (const char* backEnd : kBackEnds) {
            double empty = 0.0;
            if (!Find(std::string("BM_Empty") + backEnd, &empty) || empty <= 0.0) continue;
            for (const char* screen : kScreens) {
                double frame = 0.0;
                const std::string name = std::string(screen) + backEnd;
                if (!Find(name, &frame)) continue;
                std::printf("%s frame (%s): %s %.3f ms, empty frame %.3f ms, frame / empty %.2f\n", screen + 3,
                            Statistic(name).c_str(), backEnd, frame, empty, frame / empty);
            }
        }
    }
};

// The data set is copied to a folder of its own, with one profile that has
// earned every trophy, so the load goes to the menu, the shelf is full, and
// nothing is written into the build folder.
bool EnterDataCopy() {
    if (!ZKBenchEnterDataCopy("bench_main_menu", "brindor_bench_main_menu")) return false;
    VKTProfiles profiles;
    profiles.Add("BENCH");
    profiles.Select(0);
    for (VKTTrophyRecord& trophy : profiles.Current()->m_Trophies) trophy.m_bEarned = 1;
    return profiles.Save(VKT_PROFILES_FILE);
}

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("main menu benchmark", 1024, 768);
    static ZKBenchGameParts parts;
    g_pParts = &parts;
    if (!EnterDataCopy()) return 1;
    if (!bench.Open("bench_main_menu")) return 1;
    MenuReporter reporter;
    bench.Run(&argc, argv, &reporter);
    reporter.PrintHeadline();
    bench.Close();
    return 0;
}
