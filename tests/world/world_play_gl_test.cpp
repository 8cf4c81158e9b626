// A level of each mode from the default data set played in the play state
// through the OpenGL back end under Xvfb: a drag is fed to the input layer as
// SDL events, one per frame, the board's answer is checked, and a screenshot of
// each play screen is written beside Data as "play_<mode>.bmp".
#include <GL/gl.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

void PushMotion(int xrel, int yrel) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
}

void PushButton(bool bDown) {
    SDL_Event event = {};
    event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Writes the back buffer of the frame that ends next as a 24-bit BMP, before
// it is shown (what is shown is not read back reliably).
class CapturingGLRender : public ZKGLRenderSystem {
public:
    void EndFrame() override {
        if (!m_PendingShot.empty()) WriteBackBuffer();
        ZKGLRenderSystem::EndFrame();
    }
    std::string m_PendingShot;

private:
    void WriteBackBuffer() {
        const int rowBytes = kWidth * 3;
        std::vector<unsigned char> rgb(size_t(rowBytes) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGR, GL_UNSIGNED_BYTE, rgb.data());
        unsigned char header[54] = {'B', 'M'};
        const auto put32 = [&header](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
        };
        put32(2, 54 + uint32_t(rgb.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, kWidth);
        put32(22, kHeight);
        header[26] = 1;
        header[28] = 24;
        if (std::FILE* pFile = std::fopen(m_PendingShot.c_str(), "wb")) {
            std::fwrite(header, 1, sizeof(header), pFile);
            std::fwrite(rgb.data(), 1, rgb.size(), pFile);
            std::fclose(pFile);
            std::printf("screenshot: %s/%s\n", std::filesystem::current_path().c_str(), m_PendingShot.c_str());
        }
        m_PendingShot.clear();
    }
};

// The script the frames run: each step is asked once a frame until it answers true.
// The board moves by wall-clock time (the chains a RELAX level opens with pop
// for seconds) and unpaced frames come many times faster than 60 a second, so
// a step gives up only once it has had both kStepSeconds of wall-clock time
// and kStepFrames frames.
const double kStepSeconds = 20.0;
const int kStepFrames = 600;
using Clock = std::chrono::steady_clock;

struct Script {
    std::vector<std::function<bool()>> steps;
    size_t step = 0;
    int framesInStep = 0;
    Clock::time_point stepStart;
    bool bTimedOut = false;

    double StepSeconds() const { return std::chrono::duration<double>(Clock::now() - stepStart).count(); }
    void StartStep(size_t index) {
        step = index;
        framesInStep = 0;
        stepStart = Clock::now();
    }
};
Script s_Script;

int PlayFrame(ZKApplication*, ZKIRenderSystem*) {
    g_pGameWorld->State_Update();
    g_pGameWorld->State_Render();
    Script& s = s_Script;
    if (s.step < s.steps.size() && s.steps[s.step]()) {
        s.StartStep(s.step + 1);
    } else if (++s.framesInStep > kStepFrames && s.StepSeconds() > kStepSeconds) {
        s.bTimedOut = true;
    }
    return s.step < s.steps.size() && !s.bTimedOut ? 1 : 0;
}

class PlayGL : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(PLAY_DATA_ROOT);
        ZKStartupParams& params = *GetStartupParams();
        params.m_Caption = "Brindor play test";
        params.m_Width = kWidth;
        params.m_Height = kHeight;
        params.m_FullScreen = 0;
        params.m_RenderClass = ZK_CLASS_RENDER_GL;
        params.m_ExclusiveMouse = 0;
        g_ZKSingletons.pDisplayModesManager = &m_Modes;
        g_ZKSingletons.pWindow = &m_Window;
        g_ZKSingletons.pInput = &m_Input;
        g_ZKSingletons.pRenderSystem = &m_Render;
        g_ZKSingletons.pGUIFontManager = &m_Fonts;
        g_ZKSingletons.pGUIManager = &m_GUI;
        g_ZKSingletons.pFilesManager = &m_Files;
        g_ZKSingletons.pImageCodecManager = &m_Codecs;
        g_pParticleManager = &m_Particles;
        g_ZKGameHooks = {};
        g_ZKGameHooks.pFrame = PlayFrame;
        for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&m_Bmp, &m_Jpg, &m_Png, &m_Tga})
            m_Codecs.RegisterCodec(pCodec);
        ASSERT_TRUE(m_Window.Create(&params, &params));
        ASSERT_TRUE(m_Render.Init());
        ASSERT_TRUE(m_Input.Init());
        ZKSetDefaultRenderStates(&m_Render);
        m_Window.Show();
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_pWorld->Init();
        m_pWorld->Resources_Load();
        m_pWorld->Profiles().Add("GL");
        m_pWorld->Profiles().Select(0);
        // A long opening chain of a RELAX level can earn a trophy, whose pop-up
        // holds the board until it is clicked: the player has them all already.
        for (VKTTrophyRecord& trophy : m_pWorld->Profiles().Current()->m_Trophies) trophy.m_bEarned = 1;
        m_pWorld->m_pBackgroundTex = VKTTextureMaps::NewTexture("back1.jpg", ZKTextureParams());
        s_Script = Script();
    }

    void TearDown() override {
        delete m_pWorld;
        g_pGameWorld = nullptr;
        m_Particles.DestroyAll();
        m_Particles.ReleaseTextures();
        g_pParticleManager = nullptr;
        m_GUI.Release();
        m_Fonts.Release();
        m_Input.Release();
        m_Render.Release();
        m_Window.Release();
        g_ZKSingletons = ZKEngineSingletons{GetLog(), nullptr, nullptr, GetStartupParams(), nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        g_ZKGameHooks = {};
        std::filesystem::current_path(m_OldDir);
    }

    VKTGameField& Field() { return *m_pWorld->m_pField; }
    int CentreX(int column) { return Field().m_OriginX + column * Field().m_CellW + Field().m_CellW / 2; }
    int CentreY(int row) { return Field().m_OriginY + row * Field().m_CellH + Field().m_CellH / 2; }

    // The mode's first level in the play state, the board at rest in place.
    void StartLevel(int mode) {
        m_pWorld->m_Mode = mode;
        m_pWorld->m_State = STATE_GAME;
        ASSERT_FALSE(m_pWorld->m_LevelLists[mode].empty()) << mode;
        Field().StartGame(0, VKTGameRules_Choose(mode, 0));
        ASSERT_EQ(Field().LoadLevelByIndex(0), 1) << mode;
        Field().m_bFlyingIn = 0;
        Field().m_OriginY = Field().Screen_ScaleY(Field().m_LayoutY);
    }

    // The GUI cursor steered onto a point by relative motion, as a mouse moves it.
    static std::function<bool()> CursorTo(int x, int y) {
        return [x, y] {
            const ZKPoint at = GetGUIManager()->GetCursorPos();
            if (at.x == x && at.y == y) return true;
            const auto step = [](int remaining) {
                const int motion = static_cast<int>(std::lround(remaining / 1.1));
                return motion == 0 ? (remaining > 0 ? 1 : -1) * (remaining != 0) : std::max(-12, std::min(12, motion));
            };
            PushMotion(step(x - at.x), -step(y - at.y));
            return false;
        };
    }
    static std::function<bool()> Wait(int frames) {
        return [frames] { return s_Script.framesInStep + 1 >= frames; };
    }
    static std::function<bool()> Button(bool bDown) {
        return [bDown] {
            if (s_Script.framesInStep == 0) PushButton(bDown);
            return s_Script.framesInStep >= 2;
        };
    }
    std::function<bool()> AtRest() {
        return [this] { return Field().AllCellsIdle() && !Field().m_bMoving && Field().m_LevelTime > 1.0f; };
    }
    void Run(std::vector<std::function<bool()>> steps) {
        s_Script.steps = steps;
        s_Script.bTimedOut = false;
        s_Script.StartStep(0);
        m_Window.Run();
        ASSERT_FALSE(s_Script.bTimedOut) << "step " << s_Script.step << " timed out after " << s_Script.framesInStep
                                         << " frames and " << s_Script.StepSeconds() << " s";
    }
    // Press on the start cell, drag to the target cell, release.
    void PlayMove(int fromCol, int fromRow, int toCol, int toRow) {
        Run({AtRest(), CursorTo(CentreX(fromCol), CentreY(fromRow)), Wait(2), Button(true),
             CursorTo(CentreX(toCol), CentreY(toRow)), Button(false), Wait(2)});
    }

    // The next frame is written as a screenshot.
    void WriteScreenshot(const std::string& name) {
        m_Render.m_PendingShot = name;
        Run({Wait(2)});
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
    }

    std::string m_OldDir;
    ZKDisplayModesManager m_Modes;
    ZKIWindow m_Window;
    ZKIInput m_Input;
    CapturingGLRender m_Render;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    ZKFilesManager m_Files;
    ZKImageCodecBMP m_Bmp;
    ZKImageCodecJPG m_Jpg;
    ZKImageCodecPNG m_Png;
    ZKImageCodecTGA m_Tga;
    ZKImageCodecManager m_Codecs;
    VKTParticleManager m_Particles;
    VKTGameWorld* m_pWorld = nullptr;
};

// LOGIC keeps any slide: the grabbed row turns by one cell.
TEST_F(PlayGL, ALogicSlideTurnsTheRow) {
    StartLevel(MODE_LOGIC);
    int column = -1, row = -1;
    for (int r = 0; r < VKT_FIELD_SIZE && column < 0; ++r) {
        for (int c = 0; c + 1 < VKT_FIELD_SIZE; ++c) {
            if (Field().GetItem(c, r) && Field().GetItem(c + 1, r)) {
                column = c;
                row = r;
                break;
            }
        }
    }
    ASSERT_GE(column, 0);
    const int left = Field().GetRunLeft(column, row);
    std::vector<int> before;
    for (int c = left; Field().GetItem(c, row); ++c) before.push_back(Field().GetItem(c, row)->m_Kind);
    PlayMove(column, row, column + 1, row);
    Run({AtRest()});
    std::vector<int> turned(before.size());
    for (size_t i = 0; i < before.size(); ++i) turned[(i + 1) % before.size()] = before[i];
    std::vector<int> after;
    for (int c = left; Field().GetItem(c, row); ++c) after.push_back(Field().GetItem(c, row)->m_Kind);
    EXPECT_EQ(after, turned);
    WriteScreenshot("play_logic.bmp");
}

// QUEST and RELAX keep a slide that makes a group: the hinted move pops crystals.
TEST_F(PlayGL, AQuestAndARelaxMovePopTheirGroup) {
    for (int mode : {MODE_QUEST, MODE_RELAX}) {
        StartLevel(mode);
        Run({AtRest()});
        ASSERT_EQ(Field().FindMoves(0), 1) << mode;
        Field().m_bHintShown = 0;
        Field().m_HintAlpha = 0.0f;
        const int fromCol = Field().m_HintFromCol, fromRow = Field().m_HintFromRow;
        const int toCol = Field().m_HintToCol, toRow = Field().m_HintToRow;
        int popped = 0;
        PlayMove(fromCol, fromRow, toCol, toRow);
        Run({[&] {
            for (const VKTFieldItem* pCell : Field().m_Cells) popped += pCell && pCell->m_State == ITEM_POPPING;
            return popped > 0;
        }});
        EXPECT_GT(popped, 0) << mode;
        WriteScreenshot(mode == MODE_QUEST ? "play_quest.bmp" : "play_relax.bmp");
    }
}

}  // namespace
