// The same frame through both render back ends in one window: the scripted
// frame of the pixel tests plus a screenful of textured quads and lines of
// text, cleared, drawn in 2D and shown, with frame pacing off (ZK_VSYNC=0).
// Reports frames per second of each and the ratio Direct3D 8 over OpenGL,
// which shows what the D3D8-shaped device adds over drawing straight through
// OpenGL.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "tests/render/scripted_frame.h"

namespace {

const int WIDTH = 640;
const int HEIGHT = 480;
const int QUADS_PER_FRAME = 300;
const int TEXTS_PER_FRAME = 20;
const char TEXT[] = "The quick brown fox 0123456789";

std::unique_ptr<ZKImage> MakePicture(int side, bool glyphs) {
    auto image = std::make_unique<ZKImage>();
    image->GetFormat() = ZK_FORMAT_RGBA;
    const size_t bytes = size_t(side) * side * 4;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(bytes));
    std::memset(pPixels, 0xFF, bytes);
    image->GetLevels().push_back(ZKImageLevel{side, side, pPixels});
    if (!glyphs) return image;
    const int cell = side / 16;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pPixels[(size_t(y) * side + x) * 4 + 3] = x % cell >= 2 && x % cell < cell - 3 ? 255 : 0;
    return image;
}

int QuadX(int i) { return (i * 37) % (WIDTH - 32); }
int QuadY(int i) { return (i * 53) % (HEIGHT - 32); }

// One back end, made and started as the engine does it, with the frame's
// pictures; released when it goes.
class Frame {
public:
    explicit Frame(ZKIRenderSystem* pRender) : m_pRender(pRender) {
        g_ZKSingletons.pRenderSystem = pRender;
        m_bReady = pRender->Init();
        if (!m_bReady) return;
        ZKSetDefaultRenderStates(pRender);
        pRender->OnWndResize();
        m_Quad = MakePicture(64, false);
        m_Glyphs = MakePicture(256, true);
        const ZKTextureParams nearest(ZK_FILTER_NEAREST, ZK_FILTER_NEAREST, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
        m_pTexture = pRender->CreateTexture(m_Quad.get(), &nearest);
        m_pFont = pRender->CreateFont("FONT_BENCH", m_Glyphs.get());
        m_bReady = m_pTexture && m_pFont && m_Scripted.Prepare(pRender);
    }
    ~Frame() {
        m_Scripted.Release();
        delete m_pFont;
        delete m_pTexture;
        m_pRender->Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        delete m_pRender;
    }
    bool Ready() const { return m_bReady; }

    void Draw() {
        ZKIRenderSystem* r = m_pRender;
        r->ClearColorBuffer();
        r->ClearDepthBuffer();
        ZKBegin2DFrame(r);
        for (int i = 0; i < QUADS_PER_FRAME; ++i)
            r->DrawTexturedRect(m_pTexture, QuadX(i), QuadY(i), QuadX(i) + 32, QuadY(i) + 32, 0.0f);
        r->SetTexture(m_pFont->GetTexture());
        for (int i = 0; i < TEXTS_PER_FRAME; ++i) m_pFont->DrawText(float(QuadX(i)), float(QuadY(i)), "%s", TEXT);
        m_Scripted.Draw(r);
        ZKEnd2DFrame(r);
    }

private:
    ZKIRenderSystem* m_pRender;
    bool m_bReady = false;
    std::unique_ptr<ZKImage> m_Quad, m_Glyphs;
    ZKRenderTexture* m_pTexture = nullptr;
    ZKGUIFont* m_pFont = nullptr;
    rendertest::ScriptedFrame m_Scripted;
};

void RunFrames(benchmark::State& state, ZKIRenderSystem* pRender) {
    Frame frame(pRender);
    if (!frame.Ready()) {
        state.SkipWithError("the render system did not start");
        return;
    }
    for (int i = 0; i < 10; ++i) frame.Draw();
    for (auto _ : state) frame.Draw();
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameOpenGL(benchmark::State& state) { RunFrames(state, new ZKGLRenderSystem); }
BENCHMARK(BM_FrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FrameDirect3D8(benchmark::State& state) { RunFrames(state, new ZKD3D8RenderSystem); }
BENCHMARK(BM_FrameDirect3D8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The usual table, then the frame times and Direct3D 8 over OpenGL.
class RatioReporter : public HeadlineReporter {
public:
    RatioReporter() : HeadlineReporter([](const Run& run) { return run.GetAdjustedRealTime(); }) {}

    void PrintRatio() const {
        double gl = 0.0, d3d8 = 0.0;
        if (!Find("BM_FrameOpenGL", &gl) || !Find("BM_FrameDirect3D8", &d3d8) || gl <= 0.0) return;
        std::printf("frame (%s): OpenGL %.3f ms, Direct3D 8 %.3f ms, Direct3D 8 / OpenGL %.3f\n",
                    Statistic("BM_FrameOpenGL").c_str(), gl, d3d8, d3d8 / gl);
    }
};

}  // namespace

int main(int argc, char** argv) {
    static ZKBenchWindow bench("render back ends benchmark", WIDTH, HEIGHT);
    if (!bench.Open("bench_render_backends")) return 1;
    RatioReporter reporter;
    bench.Run(&argc, argv, &reporter);
    reporter.PrintRatio();
    bench.Close();
    return 0;
}
