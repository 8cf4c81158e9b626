// The frames a player sees first (the title waiting for a key, the main menu
// and a level of each mode, as a game starts from the menu) drawn through each
// render back end in a real window, on a fixed clock and a fixed random seed,
// and compared by hash with the frames recorded on this machine's renderer.
// A change that moves one pixel of these frames fails here; a deliberate one
// updates its hash after looking at the picture written under frame_hash/.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_profiles.h"
#include "tests/screens/game_window_fixture.h"

namespace {

using namespace screenstest;

// The renderer the hashes below were recorded on. Another renderer (another
// rasteriser or version) rounds differently, so its frames are not compared.
const char kRecordedRenderer[] = "llvmpipe (LLVM 15.0.6, 256 bits)";
const char kRecordedVersion[] = "Mesa 22.3.6";

// Frame hashes by back end and scene.
const std::map<std::string, std::string> kExpected = {
    {"opengl/title", "523ba511f29566f9"},    {"opengl/menu", "1e5818786e4dfbbe"},
    {"opengl/logic", "31c118ef893e2a7d"},    {"opengl/quest", "9f648076f79a6de3"},
    {"opengl/relax", "96826085a69c9208"},    {"direct3d8/title", "ca772351048fd5b0"},
    {"direct3d8/menu", "c3731fd6a45ffc30"},  {"direct3d8/logic", "90929142d57a657e"},
    {"direct3d8/quest", "fa5f341361c6858a"}, {"direct3d8/relax", "3cd05d1e41d46861"},
};

std::vector<unsigned char> ReadBackBuffer() {
    std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// FNV-1a over the bytes, as 16 hex digits.
std::string Hash(const std::vector<unsigned char>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A back end that keeps the pixels of the frame it ends next, read once the
// frame is shown (both back ends draw a frame when they show it): from the
// buffer the OpenGL back end keeps its frame in, and from the window's own
// buffer for the Direct3D 8 device, which Mesa keeps across the swap.
template <class Base>
class CapturingRender : public Base {
public:
    void CaptureNextFrame() { m_bCapture = true; }
    const std::vector<unsigned char>& Captured() const { return m_Pixels; }
    void EndFrame() override {
        Base::EndFrame();
        if (m_bCapture) m_Pixels = ReadBackBuffer();
        m_bCapture = false;
    }

private:
    bool m_bCapture = false;
    std::vector<unsigned char> m_Pixels;
};

using GLRender = CapturingRender<ZKGLRenderSystem>;
using D3D8Render = CapturingRender<ZKD3D8RenderSystem>;

enum SceneKind { TITLE, MENU, LEVEL };

struct Scene {
    const char* name;
    SceneKind kind;
    int mode;    // the level's mode
    int frames;  // frames drawn on the fixed clock, the last one hashed
};

// The title until it waits for a key; the menu with its snow and credits
// going; each level once its board has flown in and come to rest.
const Scene kScenes[] = {
    {"title", TITLE, 0, 300},
    {"menu", MENU, 0, 90},
    {"logic", LEVEL, MODE_LOGIC, 240},
    {"quest", LEVEL, MODE_QUEST, 240},
    {"relax", LEVEL, MODE_RELAX, 240},
};

class FrameHashTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        // One player who has every trophy (no pop-up holds a board) and asks
        // for no help page at the start of a game.
        VKTProfile player("PLAYER");
        for (VKTTrophyRecord& trophy : player.m_Trophies) trophy.m_bEarned = 1;
        player.m_bLogicHelp = player.m_bQuestHelp = player.m_bRelaxHelp = 0;
        WritePlayer(player);
    }

    // Draws every scene on a new render system of the back end, each from the
    // same clock and seed, and checks each last frame's hash.
    template <class Render>
    void CheckScenes(const std::string& backEnd) {
        for (const Scene& scene : kScenes) {
            Render* pRender = new Render;
            const std::string hash = DrawScene(pRender, scene);
            const std::string key = backEnd + "/" + scene.name;
            const std::string picture = std::string(ZK_TEST_OUTPUT_DIR) + "/frame_hash/" + backEnd + "_" + scene.name + ".png";
            WritePicture(picture, pRender->Captured());
            pRender->Release();
            delete pRender;
            g_ZKSingletons.pRenderSystem = nullptr;
            if (HasFatalFailure()) return;
            if (!m_bRecordedRenderer) {
                std::printf("frame hash %s: %s (not compared on this renderer)\n", key.c_str(), hash.c_str());
                continue;
            }
            EXPECT_EQ(hash, kExpected.at(key)) << key << " changed; the frame is " << picture;
        }
        if (!m_bRecordedRenderer) {
            GTEST_SKIP() << "the hashes were recorded on " << kRecordedRenderer << " " << kRecordedVersion
                         << ", not on " << m_Renderer;
        }
    }

private:
    template <class Render>
    std::string DrawScene(Render* pRender, const Scene& scene) {
        StartRender(pRender);
        NoteRenderer();
        VKTGameFrontEnd frontEnd;
        std::unique_ptr<VKTGameWorld> pWorld(new VKTGameWorld);
        g_pGameWorld = pWorld.get();
        frontEnd.Install(*pWorld);
        pWorld->Init();
        if (scene.kind != TITLE) EnterMenu(*pWorld);
        if (scene.kind == LEVEL) StartLevel(*pWorld, scene.mode);
        for (int frame = 0; frame < scene.frames; ++frame) {
            if (frame + 1 == scene.frames) pRender->CaptureNextFrame();
            RunFrame(*pWorld);
        }
        EXPECT_EQ(pWorld->m_State, scene.kind == TITLE ? STATE_TITLE : scene.kind == MENU ? STATE_MAINMENU : STATE_GAME)
            << scene.name;
        if (scene.kind == TITLE) {
            EXPECT_TRUE(pWorld->m_bResourcesLoaded) << "the title still loads";
        }
        pWorld->Release();
        pWorld.reset();
        ForgetWorld();
        return Hash(pRender->Captured());
    }

    void NoteRenderer() {
        const char* pRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* pVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        m_Renderer = std::string(pRenderer ? pRenderer : "") + " " + (pVersion ? pVersion : "");
        if (!m_bRendererNoted) std::printf("renderer: %s\n", m_Renderer.c_str());
        m_bRendererNoted = true;
        m_bRecordedRenderer = m_Renderer.find(kRecordedRenderer) != std::string::npos &&
                              m_Renderer.find(kRecordedVersion) != std::string::npos;
    }

    std::string m_Renderer;
    bool m_bRecordedRenderer = false;
    bool m_bRendererNoted = false;
};

TEST_F(FrameHashTest, OpenGLFramesStayTheSame) { CheckScenes<GLRender>("opengl"); }

TEST_F(FrameHashTest, Direct3D8FramesStayTheSame) { CheckScenes<D3D8Render>("direct3d8"); }

}  // namespace
