// Draw calls per millisecond through ZKGLRenderSystem: textured quads and
// lines of text, each beside a loop that draws the same quads straight
// through OpenGL immediate mode, so the engine's cost shows as a ratio. Every
// batch ends with glFinish, so rasterisation is counted on both sides alike.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"

namespace {

// Besides sizing the window, these bound QuadX and QuadY, so a 32-pixel quad stays wholly inside
// it.
const int WIDTH = 640;
const int HEIGHT = 480;
const int QUADS_PER_BATCH = 1000;
const int TEXTS_PER_BATCH = 100;
const char TEXT[] = "The quick brown fox 0123456789";   // 30 characters
// sizeof also counts the closing zero byte, so one is taken off to leave the 30 characters drawn.
const int TEXT_LENGTH = int(sizeof(TEXT) - 1);

// StartEngine fills these three before the first benchmark runs, since the benchmark functions
// take nothing but their state. main deletes them, the font and the texture before the render
// system.
ZKGLRenderSystem* g_pRender = nullptr;
ZKRenderTexture* g_pTexture = nullptr;
ZKGLGUIFont16x16* g_pFont = nullptr;

// Builds a square RGBA picture in memory with one level. Filling with 0xFF makes it opaque white,
// which is all the plain quad needs; with glyphs set, only the alpha bytes are rewritten
// afterwards, through the same pointer the level already holds.
std::unique_ptr<ZKImage> MakePicture(int side, bool glyphs) {
    auto image = std::make_unique<ZKImage>();
    image->GetFormat() = ZK_FORMAT_RGBA;
    const size_t bytes = size_t(side) * side * 4;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(bytes));
    std::memset(pPixels, 0xFF, bytes);
    image->GetLevels().push_back(ZKImageLevel{side, side, pPixels});
    if (!glyphs) return image;
    // Every cell gets ink in its middle columns, as a real font has.
    const int cell = side / 16;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int column = x % cell;
            // The fourth byte of a pixel is its alpha. With a side of 256 a cell is 16 pixels
            // wide, so columns 2 to 12 are opaque and columns 0, 1 and 13 to 15 are clear.
            pPixels[(size_t(y) * side + x) * 4 + 3] = column >= 2 && column < cell - 3 ? 255 : 0;
        }
    }
    return image;
}

// QuadX and QuadY scatter the draws in a fixed pattern that an engine loop and its direct twin
// share, so both cover the same pixels. Quad 16 is at x 592 and quad 17 wraps to 629 - 608 = 21;
// the largest x is 607, which puts the right edge at 639.
int QuadX(int i) { return (i * 37) % (WIDTH - 32); }
int QuadY(int i) { return (i * 53) % (HEIGHT - 32); }

// kIsRate makes the library divide the value by the elapsed seconds, and the 1000 here turns that
// into a rate per millisecond. For example, 200 iterations of 1000 calls store 200, and over half
// a second that is reported as 400 calls per millisecond.
void SetRateCounter(benchmark::State& state, const char* pName, double perIteration) {
    state.counters[pName] = benchmark::Counter(double(state.iterations()) * perIteration / 1000.0,
                                               benchmark::Counter::kIsRate);
}

// Texturing and colour are set before the timed loop, so an iteration pays only for its thousand
// draws and the wait at the end.
void BM_EngineTexturedQuads(benchmark::State& state) {
    g_pRender->EnableTexturing();
    g_pRender->SetColor(ZKColor(255, 255, 255));
    for (auto _ : state) {
        for (int i = 0; i < QUADS_PER_BATCH; ++i)
            g_pRender->DrawTexturedRect(g_pTexture, QuadX(i), QuadY(i), QuadX(i) + 32, QuadY(i) + 32, 0.0f);
        glFinish();
    }
    SetRateCounter(state, "calls_per_ms", QUADS_PER_BATCH);
}
// Real time sets both the iteration count and the rate counters. Processor time of the calling
// thread would leave out drawing done on other threads.
BENCHMARK(BM_EngineTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sets its own OpenGL state rather than relying on what the benchmark before it left, because a
// filter can run this one alone. The texture is bound once, outside the loop. The cast holds
// because g_pTexture was created by the OpenGL render system.
void BM_DirectTexturedQuads(benchmark::State& state) {
    glEnable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, 255);
    glBindTexture(GL_TEXTURE_2D, static_cast<ZKGLRenderTexture*>(g_pTexture)->GetTextureID());
    for (auto _ : state) {
        for (int i = 0; i < QUADS_PER_BATCH; ++i) {
            const float x1 = float(QuadX(i)), y1 = float(QuadY(i)), x2 = x1 + 32.0f, y2 = y1 + 32.0f;
            // Each quad gets a begin/end pair of its own, so a call here is one quad, the same
            // unit that the engine loop counts.
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex3f(x1, y1, 0.0f);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3f(x2, y1, 0.0f);
            glTexCoord2f(1.0f, 1.0f);
            glVertex3f(x2, y2, 0.0f);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3f(x1, y2, 0.0f);
            glEnd();
        }
        glFinish();
    }
    SetRateCounter(state, "calls_per_ms", QUADS_PER_BATCH);
}
BENCHMARK(BM_DirectTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// One call here is a whole line of text, so an iteration counts 100 calls and 3000 characters. The
// text goes in as an argument of "%s", so it is not itself read as a format.
void BM_EngineText(benchmark::State& state) {
    g_pRender->SetTexture(g_pFont->GetTexture());
    g_pRender->EnableTexturing();
    g_pRender->SetColor(ZKColor(255, 255, 255));
    for (auto _ : state) {
        for (int i = 0; i < TEXTS_PER_BATCH; ++i) g_pFont->DrawText(float(QuadX(i)), float(QuadY(i)), "%s", TEXT);
        glFinish();
    }
    SetRateCounter(state, "calls_per_ms", TEXTS_PER_BATCH);
    SetRateCounter(state, "chars_per_ms", TEXTS_PER_BATCH * TEXT_LENGTH);
}
BENCHMARK(BM_EngineText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The glyph quads of the font, one begin/end each, placed as the lists place them.
void BM_DirectText(benchmark::State& state) {
    glEnable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, 255);
    glBindTexture(GL_TEXTURE_2D, static_cast<ZKGLRenderTexture*>(g_pFont->GetTexture())->GetTextureID());
    // The font picture holds 16 by 16 cells, so its side is 16 cells: a cell size of 16 gives 256.
    // Dividing pixel measures by it turns them into texture coordinates.
    const float picture = float(g_pFont->GetCellSize() * 16);
    const float cell = float(g_pFont->GetCellSize());
    for (auto _ : state) {
        for (int i = 0; i < TEXTS_PER_BATCH; ++i) {
            float pen = float(QuadX(i));
            const float y = float(QuadY(i));
            for (int c = 0; c < TEXT_LENGTH; ++c) {
                const unsigned char code = static_cast<unsigned char>(TEXT[c]);
                const ZKGlyph& glyph = g_pFont->GetGlyph(code);
                // The code picks the cell: its low four bits give the column and the rest the row,
                // with 0.0625 being one sixteenth of the picture. 'T' is 84, so column 4 and row
                // 5: u1 is 0.25 plus the glyph's left margin, v2 is 1 - 0.3125 = 0.6875 and v1 is
                // 0.625. Rows count down from v = 1.
                const float u1 = float(code % 16) * 0.0625f + float(glyph.left) / picture;
                const float u2 = u1 + float(glyph.width) / picture;
                const float v2 = 1.0f - float(code / 16) * 0.0625f;
                const float v1 = v2 - cell / picture;
                const float w = float(glyph.width);
                glBegin(GL_QUADS);
                glTexCoord2f(u1, v1);
                glVertex2f(pen, y);
                glTexCoord2f(u2, v1);
                glVertex2f(pen + w, y);
                glTexCoord2f(u2, v2);
                glVertex2f(pen + w, y + cell);
                glTexCoord2f(u1, v2);
                glVertex2f(pen, y + cell);
                glEnd();
                // The pen moves by the glyph's own width plus the spacing, not by a whole cell, so
                // the next quad depends on the width of this one.
                pen += w + g_pFont->GetSpacing();
            }
        }
        glFinish();
    }
    // Counted per line of text although each line is 30 begin/end pairs, because BM_EngineText
    // counts a DrawText as one call and the ratio needs equal units.
    SetRateCounter(state, "calls_per_ms", TEXTS_PER_BATCH);
    SetRateCounter(state, "chars_per_ms", TEXTS_PER_BATCH * TEXT_LENGTH);
}
BENCHMARK(BM_DirectText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual table, then each engine figure over its direct twin.
class RatioReporter : public HeadlineReporter {
public:
    // CallsPerMs is static, so it can be handed to the base class before this object is built.
    RatioReporter() : HeadlineReporter(CallsPerMs) {}

    void PrintRatios() const {
        PrintRatio("textured quads", "BM_EngineTexturedQuads", "BM_DirectTexturedQuads");
        PrintRatio("text", "BM_EngineText", "BM_DirectText");
    }

private:
    // The reporter sees finished counters, already divided by time. A run without the counter
    // gives 0.0, and on the direct side PrintRatio then prints no line.
    static double CallsPerMs(const Run& run) {
        const auto found = run.counters.find("calls_per_ms");
        return found != run.counters.end() ? found->second.value : 0.0;
    }

    // Prints nothing unless both twins ran and the direct rate can be divided by. The figures are
    // rates, so higher is faster: 300 against 400 calls per millisecond prints 0.750, the engine
    // reaching three quarters of the direct speed.
    void PrintRatio(const char* pWhat, const char* pEngine, const char* pDirect) const {
        double engine = 0.0, direct = 0.0;
        if (!Find(pEngine, &engine) || !Find(pDirect, &direct) || direct <= 0.0) return;
        std::printf("%s (%s): engine %.1f calls/ms, direct %.1f calls/ms, engine/direct %.3f\n", pWhat,
                    Statistic(pEngine).c_str(), engine, direct, engine / direct);
    }
};

// Brings the engine up in the order its parts need: log, parameters and window are published
// first, then the window is created, and only then the render system, since OpenGL needs a window
// to draw in. The pointers passed in stay in the singletons, so the objects must outlive the run.
bool StartEngine(ZKILog* pLog, ZKStartupParams* pParams, ZKIWindow* pWindow) {
    g_ZKSingletons.pLog = pLog;
    pParams->m_Width = WIDTH;
    pParams->m_Height = HEIGHT;
    pParams->m_FullScreen = 0;
    pParams->m_Caption = "render benchmark";
    g_ZKSingletons.pStartupParams = pParams;
    g_ZKSingletons.pWindow = pWindow;
    if (!pWindow->Create(pParams, pParams)) return false;
    g_pRender = new ZKGLRenderSystem;
    g_ZKSingletons.pRenderSystem = g_pRender;
    if (!g_pRender->Init()) return false;
    pWindow->Show();
    ZKSetDefaultRenderStates(g_pRender);
    // Every draw measured here is textured.
    g_pRender->EnableTexturing();
    // Both pictures are freed when this function returns; only the texture and the font made from
    // them live on.
    auto quad = MakePicture(64, false);
    const ZKTextureParams nearest(ZK_FILTER_NEAREST, ZK_FILTER_NEAREST, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
    g_pTexture = g_pRender->CreateTexture(quad.get(), &nearest);
    auto glyphs = MakePicture(256, true);
    g_pFont = static_cast<ZKGLGUIFont16x16*>(g_pRender->CreateFont("FONT_BENCH", glyphs.get()));
    if (!g_pTexture || !g_pFont) return false;
    g_pRender->ClearColorBuffer();
    // The frame and its 2D projection are opened once here and closed in main after the last
    // benchmark, so no measured batch pays for them.
    g_pRender->BeginFrame();
    g_pRender->SetProjectionMode(ZK_PROJECTION_2D);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    static ZKILog log;  // never opened: a run leaves no file behind
    static ZKStartupParams params;
    static ZKIWindow window;
    if (!StartEngine(&log, &params, &window)) {
        std::fprintf(stderr, "bench_render: no OpenGL window (run it under X, e.g. xvfb-run -a)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter is a console reporter too, so passing it keeps the usual table while it
    // collects the figures PrintRatios needs afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    g_pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
    g_pRender->EndFrame();
    // Teardown runs backwards: the font and the texture go while their render system exists, and
    // the render system goes while its window does.
    delete g_pFont;
    delete g_pTexture;
    g_ZKSingletons.pRenderSystem = nullptr;
    delete g_pRender;
    g_ZKSingletons.pWindow = nullptr;
    window.Release();
    benchmark::Shutdown();
    return 0;
}
