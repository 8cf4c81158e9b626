// Frames per second of the profile dialog filled with widgets, through the
// OpenGL and the Direct3D 8 back ends, beside frames of as many plain
// textured quads as the dialog makes draw calls. The headline gives the
// dialog's frame time over the quads' on each back end: what the widgets'
// own work (skin lookups, state, outlined text) adds to their draw calls.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <benchmark/benchmark.h>

#include "bench/render/headline_reporter.h"
#include "bench/support/bench_window.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/recording_render_system.h"

namespace {

const int WIDTH = 1024;
const int HEIGHT = 768;
const int ROWS = 60;
const int BUTTONS = 10;

// Shared by every scene in the run: main registers the codecs and sets the search path once,
// before the first scene loads a picture.
ZKFilesManager g_Files;
ZKImageCodecManager g_Codecs;
ZKImageCodecBMP g_Bmp;
ZKImageCodecJPG g_Jpg;
ZKImageCodecPNG g_Png;
ZKImageCodecTGA g_Tga;

// The dialog, its list box and buttons, and a caption text for each button.
void BuildDialog(ZKGUIManager& gui) {
    // Every other widget names the dialog as its parent, so the dialog has to be attached first.
    // The widgets are handed to the GUI and not deleted here.
    auto* pDialog = new VKTDialogProfile;
    gui.AttachGUIWindow("DLG_PROFILE", "", 280, 150, -1, -1, nullptr, 0, pDialog);
    auto* pList = new VKTListBox;
    gui.AttachGUIWindow("DLG_PROFILE_LISTBOX", "", 50, 250, -1, -1, pDialog, 0, pList);
    for (int i = 0; i < ROWS; ++i) pList->AddItem("PLAYER " + std::to_string(i));
    for (int i = 0; i < BUTTONS; ++i) {
        auto* pButton = new VKTButtonSmall;
        const std::string id = "DLG_PROFILE_BTN_" + std::to_string(i);
        // Lays the buttons out three to a row, 145 apart across and 55 apart down. Button 7 is in
        // column 1 of row 2, at 10 + 145 = 155 and 20 + 110 = 130.
        gui.AttachGUIWindow(id, "BUTTON " + std::to_string(i), 10 + (i % 3) * 145, 20 + (i / 3) * 55, -1, -1,
                            pDialog, 0, pButton);
    }
    auto* pLabel = new VKTNumberLabel;
    gui.AttachGUIWindow("DLG_PROFILE_SCORE", "123456", 440, 430, -1, -1, pDialog, 0, pLabel);
}

// One back end with the world, the fonts and the GUI the widgets draw with.
class Scene {
public:
    // Publishes the render system, the fonts and the GUI before anything is loaded, since the
    // engine and the widgets find them through the singletons. If the render system doesn't start,
    // the constructor stops with the world and the quad still null, which the destructor can
    // handle. Later failures only clear m_bReady, so callers must ask Ready() before drawing.
    explicit Scene(ZKIRenderSystem* pRender) : m_pRender(pRender) {
        g_ZKSingletons.pRenderSystem = pRender;
        g_ZKSingletons.pGUIFontManager = &m_Fonts;
        g_ZKSingletons.pGUIManager = &m_GUI;
        m_bReady = pRender->Init();
        if (!m_bReady) return;
        ZKSetDefaultRenderStates(pRender);
        pRender->OnWndResize();
        std::unique_ptr<ZKImage> font(g_Codecs.LoadImage("font_base_1.tga"));
        // AddFont is tried only when the picture loaded. The picture itself is freed when the
        // constructor ends.
        m_bReady = font && m_Fonts.AddFont("FONT_BASE_1", font.get());
        m_GUI.SetDefaultFontName("FONT_BASE_1");
        m_pWorld = new VKTGameWorld;
        // The global is set before Init, so code that Init runs can already reach the world
        // through it.
        g_pGameWorld = m_pWorld;
        m_pWorld->Init();
        std::unique_ptr<ZKImage> quad(g_Codecs.LoadImage("gui\\btn_small.jpg"));
        const ZKTextureParams params;
        m_pQuad = quad ? pRender->CreateTexture(quad.get(), &params) : nullptr;
        m_bReady = m_bReady && m_pQuad;
    }
    // Whatever was made on the render system goes first: the quad's texture, the world, the GUI
    // and the fonts. The render system is released and deleted last, so nothing is left to be
    // freed on one that is gone.
    ~Scene() {
        delete m_pQuad;
        delete m_pWorld;
        g_pGameWorld = nullptr;
        m_GUI.Release();
        m_Fonts.Release();
        m_pRender->Release();
        delete m_pRender;
        g_ZKSingletons.pRenderSystem = nullptr;
    }
    bool Ready() const { return m_bReady; }
    ZKGUIManager& GUI() { return m_GUI; }

    // Begin and End are the same as in DrawQuads, so the clears and the 2D frame cost both sides
    // alike and the ratio is about what is drawn between them.
    void DrawDialog() {
        Begin();
        m_GUI.Draw();
        End();
    }
    void DrawQuads(int count) {
        Begin();
        for (int i = 0; i < count; ++i) {
            // Spreads the quads in a fixed pattern and keeps each one inside the window. Quad 23
            // is at x 851 and quad 24 wraps to 888 - 887 = 1; the largest x is 886, so the right
            // edge is at most 1023.
            const int x = (i * 37) % (WIDTH - 137), y = (i * 53) % (HEIGHT - 63);
            m_pRender->DrawTexturedRect(m_pQuad, x, y, x + 137, y + 63, 0.0f);
        }
        End();
    }

private:
    void Begin() {
        m_pRender->ClearColorBuffer();
        m_pRender->ClearDepthBuffer();
        ZKBegin2DFrame(m_pRender);
    }
    void End() { ZKEnd2DFrame(m_pRender); }

    ZKIRenderSystem* m_pRender;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    VKTGameWorld* m_pWorld = nullptr;
    ZKRenderTexture* m_pQuad = nullptr;
    bool m_bReady = false;
};

// The draw calls (textured rectangles, fills and text lines) one dialog frame makes.
int CountDialogDraws() {
    // The scene runs on a render system that records calls instead of a real back end, so no
    // window is needed yet. The scene owns the recorder and deletes it on return. A result of 0
    // also means that the scene did not start.
    Scene scene(new ZKRecordingRenderSystem);
    if (!scene.Ready()) return 0;
    BuildDialog(scene.GUI());
    scene.DrawDialog();
    // The cast holds because the scene has just published the recorder as the current render
    // system.
    auto* pRecord = static_cast<ZKRecordingRenderSystem*>(GetRenderSystem());
    // The first frame's calls are thrown away, so work done only on a first draw doesn't raise the
    // count; the second frame stands for the repeated ones that are timed.
    pRecord->ClearCalls();
    scene.DrawDialog();
    return pRecord->CountCalls("Draw");
}

// main sets this before any benchmark runs. BM_Quads draws this many quads a frame, which is what
// makes its frames comparable with the dialog's.
int g_DialogDraws = 0;

// The library may call this several times while it settles the number of iterations, and each call
// builds a fresh scene. That and the ten warm-up frames stay outside the timed loop.
template <class Render>
void BM_Dialog(benchmark::State& state) {
    Scene scene(new Render);
    if (!scene.Ready()) return state.SkipWithError("the render system or the data set did not start");
    BuildDialog(scene.GUI());
    for (int i = 0; i < 10; ++i) scene.DrawDialog();
    for (auto _ : state) scene.DrawDialog();
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = g_DialogDraws;
}

// The baseline for BM_Dialog: the same scene, warm-up and frame, but with plain quads in place of
// the widgets. The dialog is never built here.
template <class Render>
void BM_Quads(benchmark::State& state) {
    Scene scene(new Render);
    if (!scene.Ready()) return state.SkipWithError("the render system or the data set did not start");
    for (int i = 0; i < 10; ++i) scene.DrawQuads(g_DialogDraws);
    for (auto _ : state) scene.DrawQuads(g_DialogDraws);
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = g_DialogDraws;
}

// Each benchmark is timed for at least two seconds of real time. The names matter: DialogReporter
// joins "BM_Dialog" or "BM_Quads" to the back end's name to find the figures, so a renamed
// benchmark drops out of the headline.
BENCHMARK_TEMPLATE(BM_Dialog, ZKGLRenderSystem)->Name("BM_DialogOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Quads, ZKGLRenderSystem)->Name("BM_QuadsOpenGL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Dialog, ZKD3D8RenderSystem)->Name("BM_DialogDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Quads, ZKD3D8RenderSystem)->Name("BM_QuadsDirect3D8")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Takes the real time per iteration as the figure, in the unit the benchmark was registered with.
// That is milliseconds for all four, as the headline prints.
class DialogReporter : public HeadlineReporter {
public:
    DialogReporter() : HeadlineReporter([](const Run& run) { return run.GetAdjustedRealTime(); }) {}

    void PrintHeadline() const {
        for (const char* backEnd : {"OpenGL", "Direct3D8"}) {
            double dialog = 0.0, quads = 0.0;
            const std::string dialogName = std::string("BM_Dialog") + backEnd;
            // A back end is passed over when either of its benchmarks did not run, or when the
            // quads' time can't be divided by. A dialog frame of 3 ms against 2 ms of quads prints
            // 1.50.
            if (!Find(dialogName, &dialog) || !Find(std::string("BM_Quads") + backEnd, &quads) || quads <= 0.0) continue;
            std::printf("widget dialog (%s, %d draws: %d-row list box, %d buttons, text): %s %.3f ms, "
                        "%d plain quads %.3f ms, dialog / quads %.2f\n",
                        Statistic(dialogName).c_str(), g_DialogDraws, ROWS, BUTTONS, backEnd, dialog, g_DialogDraws,
                        quads, dialog / quads);
        }
    }
};

}  // namespace

// The order matters: the codecs and the files manager are installed before the draws are counted,
// because the counting scene loads its font and picture through them, and the count must be known
// before the benchmarks run.
int main(int argc, char** argv) {
    static ZKBenchWindow bench("widgets benchmark", WIDTH, HEIGHT);
    for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&g_Bmp, &g_Jpg, &g_Png, &g_Tga})
        g_Codecs.RegisterCodec(pCodec);
    g_Files.SetSearchPath("Data", 1);
    g_ZKSingletons.pFilesManager = &g_Files;
    g_ZKSingletons.pImageCodecManager = &g_Codecs;
    g_DialogDraws = CountDialogDraws();
    // No draws means that the counting scene failed to start, so the run ends before a window is
    // opened.
    if (g_DialogDraws == 0) {
        std::fprintf(stderr, "bench_widgets: run it from the build folder, where the data set is\n");
        return 1;
    }
    if (!bench.Open("bench_widgets")) return 1;
    DialogReporter reporter;
    bench.Run(&argc, argv, &reporter);
    // The figures are gathered while the benchmarks run, so the headline can only follow Run.
    reporter.PrintHeadline();
    bench.Close();
    return 0;
}
