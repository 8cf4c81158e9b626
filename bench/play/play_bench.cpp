// The play-state frame (update and render of the world in its game state) of
// a level of each mode from the default data set, through each render back
// end, beside an empty frame (clear and show) measured in the same run, with
// frame pacing off (ZK_VSYNC=0). Reports each frame time and the ratio of the
// play frame over the empty frame. Run it from the build folder, which holds
// Data:  ZK_VSYNC=0 xvfb-run -a bench/bench_play
#include <cstdio>
#include <memory>
#include <string>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const char* const kModeNames[] = {"logic", "quest", "relax"};
const char* const kBackendNames[] = {"opengl", "direct3d8"};

ZKIRenderSystem* NewRender(int backend) {
    if (backend == 0) return new ZKGLRenderSystem;
    return new ZKD3D8RenderSystem;
}

// One back end with the managers the game runs on; with a mode, the world in
// the play state on that mode's first level.
class PlayScene {
public:
    PlayScene(ZKBenchGameParts& parts, int backend, int mode) : m_Parts(parts), m_pRender(NewRender(backend)) {
        m_bReady = ZKBenchStartRender(m_pRender);
        if (!m_bReady || mode < 0) return;
        m_pWorld = std::make_unique<VKTGameWorld>();
        g_pGameWorld = m_pWorld.get();
        m_pWorld->Init();
        m_pWorld->Resources_Load();
        m_pWorld->Profiles().Add("BENCH");
        m_pWorld->Profiles().Select(0);
        m_pWorld->m_pBackgroundTex = VKTTextureMaps::NewTexture("back1.jpg", ZKTextureParams());
        m_pWorld->m_Mode = mode;
        m_pWorld->m_State = STATE_GAME;
        VKTGameField& field = *m_pWorld->m_pField;
        field.StartGame(0, VKTGameRules_Choose(mode, 0));
        m_bReady = !m_pWorld->m_LevelLists[mode].empty() && field.LoadLevelByIndex(0);
        field.m_bFlyingIn = 0;
        field.m_OriginY = field.Screen_ScaleY(field.m_LayoutY);
        // The board fills and comes to rest before the frames are timed.
        for (int i = 0; i < 300; ++i) PlayFrame();
    }
    ~PlayScene() {
        m_pWorld.reset();
        g_pGameWorld = nullptr;
        m_Parts.ReleaseScreens();
        ZKBenchStopRender(m_pRender);
    }
    bool Ready() const { return m_bReady; }

    void PlayFrame() {
        m_pWorld->State_Update();
        m_pWorld->State_Render();
    }
    void EmptyFrame() { ZKBenchEmptyFrame(m_pRender); }

private:
    ZKBenchGameParts& m_Parts;
    ZKIRenderSystem* m_pRender;
    std::unique_ptr<VKTGameWorld> m_pWorld;
    bool m_bReady = false;
};

void RunFrames(benchmark::State& state, ZKBenchGameParts& parts, int backend, int mode) {
    PlayScene scene(parts, backend, mode);
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    const ZKBenchCpuMeter cpu;
    for (auto _ : state) {
        if (mode < 0) scene.EmptyFrame();
        else scene.PlayFrame();
    }
    cpu.Count(state);
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    ZKBenchCountMemory(state);
}

std::string Name(int backend, int mode) {
    return std::string("BM_") + (mode < 0 ? "Empty" : "Play") + "Frame/" + kBackendNames[backend] +
           (mode < 0 ? "" : std::string("/") + kModeNames[mode]);
}

class PlayReporter : public HeadlineReporter {
public:
    PlayReporter() : HeadlineReporter([](const Run& run) { return run.GetAdjustedRealTime(); }) {}

    void PrintRatios() const {
        for (int backend = 0; backend < 2; ++backend) {
            double empty = 0.0;
            if (!Find(Name(backend, -1), &empty) || empty <= 0.0) continue;
            for (int mode = 0; mode < 3; ++mode) {
                double play = 0.0;
                if (!Find(Name(backend, mode), &play)) continue;
                std::printf("%s %s (%s): play frame %.3f ms, empty frame %.3f ms, play / empty %.2f\n",
                            kBackendNames[backend], kModeNames[mode], Statistic(Name(backend, mode)).c_str(), play,
                            empty, play / empty);
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("play frame benchmark", kWidth, kHeight);
    static ZKIInput input;
    static ZKBenchGameParts parts;
    bench.Params().m_ExclusiveMouse = 0;
    g_ZKSingletons.pInput = &input;
    if (!bench.Open("bench_play")) return 1;
    input.Init();
    for (int backend = 0; backend < 2; ++backend) {
        for (int mode = -1; mode < 3; ++mode) {
            benchmark::RegisterBenchmark(Name(backend, mode).c_str(),
                                         [backend, mode](benchmark::State& state) { RunFrames(state, parts, backend, mode); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1.0);
        }
    }
    PlayReporter reporter;
    bench.Run(&argc, argv, &reporter);
    reporter.PrintRatios();
    input.Release();
    bench.Close();
    return 0;
}
