// Particles per millisecond for one emitter holding 10,000 live particles:
// updated on the fake clock at 60 frames a second, drawn into a render system
// that only counts its draws (so the figure is the particle code's own cost,
// not a renderer's), and both in turn as a game frame does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/recording_render_system.h"

namespace {

const int kParticles = 10000;
const unsigned kFrameMs = 16;

// The recording render system with the calls a particle makes reduced to a
// count; textures, binding and the rest keep working as recorded.
class CountingRenderSystem : public ZKRecordingRenderSystem {
public:
    using ZKRecordingRenderSystem::DrawPoint;
    using ZKRecordingRenderSystem::DrawTexturedQuad;
    using ZKRecordingRenderSystem::SetColor;

    void SetColor(ZKColor) override { ++m_Calls; }
    void DrawTexturedQuad(ZKRenderTexture*, int, int, int, int, int, int, int, int, float) override { ++m_Calls; }
    void DrawPoint(int, int, float) override { ++m_Calls; }
    long CallCount() const { return m_Calls; }

private:
    long m_Calls = 0;
};

struct BenchWorld {
    ZKILog log;  // never opened
    ZKStartupParams params;
    CountingRenderSystem render;
    VKTParticleManager manager;
    VKTParticleSystem system;

    BenchWorld() {
        g_ZKSingletons.pLog = &log;
        g_ZKSingletons.pStartupParams = &params;
        g_ZKSingletons.pRenderSystem = &render;
        g_pParticleManager = &manager;
        InitMathFunctions(ZK_MATH_FPU);
        ZKCRandSeed(1);
        host::fake::SetTimeMs(1000);
        manager.SetScale(params.m_Width / 1024.0f, params.m_Height / 768.0f);
        AddTexture("spark.tga");
        FillSystem();
    }
    ~BenchWorld() {
        system.Clear();
        manager.Shutdown();
        g_pParticleManager = nullptr;
    }
    void AddTexture(const char* name) {
        ZKImage image;
        image.GetFormat() = ZK_FORMAT_RGBA;
        unsigned char* pPixels = static_cast<unsigned char*>(malloc(4 * 4 * 4));
        memset(pPixels, 0xFF, 4 * 4 * 4);
        image.GetLevels().push_back(ZKImageLevel{4, 4, pPixels});
        const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP,
                                     ZK_WRAP_CLAMP, 1);
        manager.m_Textures[name] = render.CreateTexture(&image, &params);
    }
    // The default emitter's spread, speeds and colours, with a life long
    // enough that no particle dies and no emission, so the count stays fixed.
    void FillSystem() {
        VKTParticleEmitter* pEmitter = new VKTParticleEmitter;
        pEmitter->SetEmission(0);
        pEmitter->SetLife(1e6f, 2e6f);
        pEmitter->SetTexture("spark.tga");
        for (int i = 0; i < kParticles; ++i) {
            pEmitter->m_Particles.emplace_back();
            pEmitter->SpawnParticle(&pEmitter->m_Particles.back());
        }
        system.SetLifetime(-1.0f);
        system.m_Emitters.push_back(pEmitter);
    }
    void Update() {
        host::fake::AdvanceTimeMs(kFrameMs);
        system.Update();
    }
    void Render() {
        render.ClearCalls();
        system.Render();
    }
};

// items_per_second counts particles: divided by 1000 it gives particles per ms.
void ReportParticles(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kParticles); }

// Render calls a frame makes, which shows the whole system was drawn.
void ReportCalls(benchmark::State& state, const BenchWorld& world) {
    state.counters["calls_per_frame"] = double(world.render.CallCount()) / double(state.iterations());
}

void BM_ParticleUpdate(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) world.Update();
    ReportParticles(state);
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond);

void BM_ParticleRender(benchmark::State& state) {
    BenchWorld world;
    world.Update();
    for (auto _ : state) world.Render();
    ReportParticles(state);
    ReportCalls(state, world);
}
BENCHMARK(BM_ParticleRender)->Unit(benchmark::kMillisecond);

void BM_ParticleFrame(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) {
        world.Update();
        world.Render();
    }
    ReportParticles(state);
    ReportCalls(state, world);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
