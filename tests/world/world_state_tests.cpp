#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "host/system/fake/fake_system.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

TEST_F(WorldTest, EachStateTicksTheTimerAndDrawsItsFrame) {
    const std::vector<std::string> title = {
        "ClearColor= 0,0,0,255", "ClearColor", "ClearDepth", "BeginFrame", "Projection 66",
        "TexturingOn", "TexturingOff", "Projection 67", "EndFrame"};
    const std::vector<std::string> screen = {
        "ClearDepth", "BeginFrame", "Projection 66", "Color 255,255,255,255", "TexturingOn",
        "TexturingOff", "Projection 67", "EndFrame"};
    const struct {
        int state;
        bool ticks;
        const std::vector<std::string>* frame;
    } cases[] = {
        {STATE_TITLE, true, &title},
        {STATE_MAINMENU, true, &screen},
        {STATE_ACHIEVEMENTS, true, &screen},
        {STATE_GAME, true, &screen},
        {4, false, nullptr},
        {-1, false, nullptr},
    };
    m_pWorld->m_Timer.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        m_pWorld->m_State = c.state;
        m_pWorld->m_Timer.Reset();
        host::fake::AdvanceTimeMs(40);
        m_Render.m_Calls.clear();
        m_pWorld->State_Update();
        m_pWorld->State_Render();
        EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), c.ticks ? 40 : 0);
        EXPECT_EQ(m_Render.m_Calls, c.frame ? *c.frame : std::vector<std::string>{});
    }
}

TEST_F(WorldTest, AnInactiveGameDoesNotAdvance) {
    m_pWorld->m_State = STATE_GAME;
    m_pWorld->m_Timer.Start();
    m_pWorld->App_Deactivate();
    host::fake::AdvanceTimeMs(60000);
    m_pWorld->State_Update();
    EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), 0);
    m_pWorld->App_Activate();
    host::fake::AdvanceTimeMs(20);
    m_pWorld->State_Update();
    EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), 20);
}

int s_CallbackRuns = 0;
VKTGameWorld* s_pFadingWorld = nullptr;

void LongLoadAtBlack() {
    ++s_CallbackRuns;
    // Loading takes five seconds, and a second fade asked for now is refused.
    host::fake::AdvanceTimeMs(5000);
    s_pFadingWorld->Fade_Start(nullptr);
}

TEST_F(WorldTest, FadeRunsOverTheFrameTimesWithTheCallbackOnceAtBlack) {
    s_CallbackRuns = 0;
    s_pFadingWorld = m_pWorld;
    m_pWorld->m_State = STATE_MAINMENU;
    m_pWorld->m_Timer.Start();
    m_pWorld->Fade_Start(LongLoadAtBlack);
    // Each frame's fade step uses the time the previous frame measured.
    const struct {
        int advanceMs;
        float level;
        int fading, dir, runs, deltaMs;
    } frames[] = {
        {100, 0.0f, 1, 1, 0, 100},
        {200, 50.0f, 1, 1, 0, 200},
        {300, 150.0f, 1, 1, 0, 300},
        {50, 255.0f, 1, 0, 1, 0},  // the callback's five seconds are not frame time
        {100, 255.0f, 1, 0, 1, 100},
        {400, 205.0f, 1, 0, 1, 400},
        {20, 5.0f, 1, 0, 1, 20},
        {20, 0.0f, 0, 1, 1, 20},
        {20, 0.0f, 0, 1, 1, 20},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        host::fake::AdvanceTimeMs(frames[i].advanceMs);
        m_pWorld->State_Update();
        EXPECT_FLOAT_EQ(m_pWorld->m_FadeLevel, frames[i].level);
        EXPECT_EQ(m_pWorld->m_bFading, frames[i].fading);
        EXPECT_EQ(m_pWorld->m_FadeDir, frames[i].dir);
        EXPECT_EQ(s_CallbackRuns, frames[i].runs);
        EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), frames[i].deltaMs);
    }
    EXPECT_EQ(m_pWorld->m_FadeCallback, &LongLoadAtBlack);
}

TEST_F(WorldTest, FadeOfOneSecondFramesAndItsQuad) {
    s_CallbackRuns = 0;
    s_pFadingWorld = m_pWorld;
    SetScreen(800, 600);
    m_pWorld->m_State = STATE_GAME;
    m_pWorld->m_Timer.Start();
    host::fake::AdvanceTimeMs(1000);
    m_pWorld->m_Timer.Update();
    m_pWorld->Fade_Start(LongLoadAtBlack);
    host::fake::AdvanceTimeMs(1000);
    m_pWorld->State_Update();
    EXPECT_FLOAT_EQ(m_pWorld->m_FadeLevel, 255.0f);
    EXPECT_EQ(s_CallbackRuns, 1);
    EXPECT_EQ(m_pWorld->m_FadeDir, 0);

    m_pWorld->m_FadeLevel = 127.9f;
    m_Render.m_Calls.clear();
    m_pWorld->State_Render();
    const std::vector<std::string> quad = {"TexturingOff", "Color 0,0,0,127", "Rect 0 0 800 600 1",
                                           "Color 255,255,255,255", "TexturingOn"};
    auto at = std::search(m_Render.m_Calls.begin(), m_Render.m_Calls.end(), quad.begin(), quad.end());
    ASSERT_NE(at, m_Render.m_Calls.end());
    // The quad is the last drawing before the frame ends.
    EXPECT_EQ(m_Render.m_Calls.end() - (at + quad.size()), 3);

    // The title screen never shows the fade.
    m_pWorld->m_State = STATE_TITLE;
    m_Render.m_Calls.clear();
    m_pWorld->State_Render();
    EXPECT_EQ(std::count(m_Render.m_Calls.begin(), m_Render.m_Calls.end(), "Rect 0 0 800 600 1"), 0);
}

TEST_F(WorldTest, ScalingTables) {
    const struct {
        int width, height;
        int layoutX1024, layoutY768, screenX1024, screenY768, screenX770, screenY60;
    } cases[] = {
        {800, 600, 800, 600, 800, 600, 601, 46},
        {1024, 768, 1024, 768, 1024, 768, 770, 60},
        {1280, 1024, 1024, 768, 1280, 1024, 962, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SetScreen(c.width, c.height);
        VKTGameWorld world;
        world.Init();
        EXPECT_EQ(world.Layout_ScaleX(1024), c.layoutX1024);
        EXPECT_EQ(world.Layout_ScaleY(768), c.layoutY768);
        EXPECT_EQ(world.Screen_ScaleX(1024), c.screenX1024);
        EXPECT_EQ(world.Screen_ScaleY(768), c.screenY768);
        EXPECT_EQ(world.Screen_ScaleX(770), c.screenX770);
        EXPECT_EQ(world.Screen_ScaleY(60), c.screenY60);
        EXPECT_FLOAT_EQ(world.m_ScaleSize, c.width < 1024 ? c.width / 1024.0f : 1.0f);
    }
}

TEST_F(WorldTest, TexturesLoadOnceAndUnload) {
    WritePicture("items\\one.bmp", 8, 8);
    ZKTextureParams params;
    m_pWorld->Texture_Load(VKT_TEXTURES_GAME, "items\\one.bmp", "VKT_ONE", params);
    m_pWorld->Texture_Load(VKT_TEXTURES_GAME, "items\\one.bmp", "VKT_ONE", params);
    EXPECT_EQ(m_Render.m_Created, 1);
    ASSERT_EQ(m_pWorld->m_GameTextures.count("VKT_ONE"), 1u);
    EXPECT_TRUE(m_pWorld->m_DialogTextures.empty());
    EXPECT_EQ(m_pWorld->m_GameTextures["VKT_ONE"]->GetFormat(), ZK_FORMAT_RGB);

    m_pWorld->Texture_Unload(VKT_TEXTURES_DIALOG, "VKT_ONE");
    EXPECT_EQ(m_Render.m_LiveTextures, 1);
    m_pWorld->Texture_Unload(VKT_TEXTURES_GAME, "VKT_ONE");
    EXPECT_EQ(m_Render.m_LiveTextures, 0);
    EXPECT_TRUE(m_pWorld->m_GameTextures.empty());

    // A missing picture or one the render system refuses leaves the id absent.
    WritePicture("odd.bmp", 6, 6);
    m_pWorld->Texture_Load(VKT_TEXTURES_DIALOG, "missing.bmp", "VKT_MISSING", params);
    m_pWorld->Texture_Load(VKT_TEXTURES_DIALOG, "odd.bmp", "VKT_ODD", params);
    EXPECT_TRUE(m_pWorld->m_DialogTextures.empty());
}

TEST_F(WorldTest, AlphaPairsMergeAndMismatchesAreRefusedOnce) {
    WritePicture("gui\\btn.jpg", 16, 8, 10);
    WritePicture("gui\\btn_alpha.png", 16, 8, 90);
    WritePicture("gui\\bad.jpg", 16, 8);
    WritePicture("gui\\bad_alpha.png", 8, 8);
    WritePicture("gui\\lonely.jpg", 16, 8);
    ZKTextureParams params;
    m_pWorld->Texture_LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\btn", "VKT_BTN", params);
    ASSERT_EQ(m_pWorld->m_DialogTextures.count("VKT_BTN"), 1u);
    EXPECT_EQ(m_pWorld->m_DialogTextures["VKT_BTN"]->GetFormat(), ZK_FORMAT_RGBA);

    zktest::TakeLogText();
    for (int frame = 0; frame < 3; ++frame) {
        m_pWorld->Texture_LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\bad", "VKT_BAD", params);
        m_pWorld->Texture_LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\lonely", "VKT_LONELY", params);
    }
    EXPECT_EQ(m_pWorld->m_DialogTextures.size(), 1u);
    EXPECT_EQ(m_Render.m_Created, 1);
    const std::string log = zktest::TakeLogText();
    const std::string mismatch = "gui\\bad.jpg and gui\\bad_alpha.png differ in size.";
    EXPECT_NE(log.find(mismatch), std::string::npos);
    EXPECT_EQ(log.find(mismatch), log.rfind(mismatch));
    EXPECT_NE(log.find("Can't load gui\\lonely_alpha.png"), std::string::npos);
}

TEST_F(WorldTest, ReleaseFreesEveryTextureAndCanRunAgain) {
    WritePicture("a.bmp", 4, 4);
    WritePicture("b.bmp", 4, 4);
    ZKTextureParams params;
    m_pWorld->Texture_Load(VKT_TEXTURES_GAME, "a.bmp", "A", params);
    m_pWorld->Texture_Load(VKT_TEXTURES_DIALOG, "b.bmp", "B", params);
    m_pWorld->m_pBackgroundTex = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    m_pWorld->m_pLogoTex = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    m_pWorld->m_Backgrounds = {"back1.jpg", "back2.jpg"};
    m_pWorld->m_pTrophyPS = new VKTParticleSystem;
    EXPECT_EQ(m_Render.m_LiveTextures, 4);
    m_pWorld->Release();
    EXPECT_EQ(m_Render.m_LiveTextures, 0);
    EXPECT_TRUE(m_pWorld->m_GameTextures.empty());
    EXPECT_TRUE(m_pWorld->m_DialogTextures.empty());
    EXPECT_EQ(m_pWorld->m_pLogoTex, nullptr);
    EXPECT_TRUE(m_pWorld->m_Backgrounds.empty());
    EXPECT_EQ(m_pWorld->m_pTrophyPS, nullptr);
    m_pWorld->Release();
}

TEST_F(WorldTest, BackgroundChangeCompletesAfterTwoSeconds) {
    m_pWorld->m_pBackgroundTex = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    ZKRenderTexture* pNext = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    m_pWorld->m_pNextBackgroundTex = pNext;
    m_pWorld->m_bBackgroundChanging = 1;
    m_pWorld->m_State = STATE_GAME;
    m_pWorld->m_Timer.Start();
    // Each frame adds the time the previous frame measured.
    for (int frame = 0; frame < 4; ++frame) {
        host::fake::AdvanceTimeMs(500);
        m_pWorld->State_Update();
    }
    EXPECT_EQ(m_pWorld->m_bBackgroundChanging, 1);
    host::fake::AdvanceTimeMs(500);
    m_pWorld->State_Update();
    EXPECT_EQ(m_pWorld->m_bBackgroundChanging, 0);
    EXPECT_EQ(m_pWorld->m_pBackgroundTex, pNext);
    EXPECT_EQ(m_pWorld->m_pNextBackgroundTex, nullptr);
    EXPECT_EQ(m_Render.m_LiveTextures, 1);
}

TEST_F(WorldTest, IceCubeSlidesOnlyInQuest) {
    SetScreen(800, 600);
    m_pWorld->m_Timer.Start();
    m_pWorld->m_Mode = MODE_RELAX;
    m_pWorld->IceCube_Set(3, 7);
    EXPECT_EQ(m_pWorld->m_IceCubeStage, 1);
    m_pWorld->m_Mode = MODE_QUEST;
    m_pWorld->IceCube_Set(3, 7);
    EXPECT_EQ(m_pWorld->m_IceCubeStage, 3);
    EXPECT_EQ(m_pWorld->m_IceCubeCreature, 7);

    m_pWorld->m_bIceCubeIn = 1;
    host::fake::AdvanceTimeMs(500);
    m_pWorld->m_Timer.Update();
    m_pWorld->IceCube_Update();
    EXPECT_EQ(m_pWorld->m_IceCubeX, 897 * 800 / 1024);
    EXPECT_EQ(m_pWorld->m_IceCubeY, 46);
    host::fake::AdvanceTimeMs(500);
    m_pWorld->m_Timer.Update();
    m_pWorld->IceCube_Update();
    EXPECT_EQ(m_pWorld->m_bIceCubeIn, 0);
    EXPECT_EQ(m_pWorld->m_IceCubeX, 601);

    // The ice-break effect runs until it has finished, then goes.
    m_pWorld->m_pIceCubePS = new VKTParticleSystem;
    m_pWorld->IceCube_Update();
    EXPECT_EQ(m_pWorld->m_pIceCubePS, nullptr);

    m_pWorld->IceCube_SlideOut();
    host::fake::AdvanceTimeMs(1000);
    m_pWorld->m_Timer.Update();
    m_pWorld->IceCube_Update();
    EXPECT_EQ(m_pWorld->m_bIceCubeOut, 0);
    EXPECT_EQ(m_pWorld->m_IceCubeX, 800);
}

}  // namespace

namespace {

TEST_F(WorldTest, ActivationLeavesTheAbsenceOutOfEveryParticleSystem) {
    VKTParticleManager manager;
    VKTParticleManager* pSaved = g_pParticleManager;
    g_pParticleManager = &manager;
    VKTParticleSystem* pListed = new VKTParticleSystem;
    manager.m_Systems.push_back(pListed);
    VKTParticleSystem held;
    m_pWorld->m_pIceCubePS = &held;

    host::fake::AdvanceTimeMs(2000);
    pListed->m_Timer.Update();
    held.m_Timer.Update();
    m_pWorld->App_Deactivate();
    host::fake::AdvanceTimeMs(600000);
    m_pWorld->App_Activate();
    host::fake::AdvanceTimeMs(100);
    pListed->m_Timer.Update();
    held.m_Timer.Update();
    EXPECT_NEAR(pListed->GetRunSeconds(), 2.1f, 1e-4);
    EXPECT_NEAR(held.GetRunSeconds(), 2.1f, 1e-4);
    EXPECT_NEAR(pListed->m_Timer.GetDeltaSeconds(), 0.1f, 1e-4);

    m_pWorld->m_pIceCubePS = nullptr;
    manager.DestroyAll();
    g_pParticleManager = pSaved;
}

}  // namespace

namespace {

TEST_F(WorldTest, DialogsAreCentredAndReleaseEmptiesTheGUI) {
    ZKGUIManager gui;
    g_ZKSingletons.pGUIManager = &gui;
    SetScreen(800, 600);
    ZKGUIWindow* pDialog = new ZKGUIWindow;
    ASSERT_TRUE(gui.AttachGUIWindow("DLG_TEST", "DLG_TEST", 0, 0, 301, 201, nullptr, 0, pDialog));
    m_pWorld->Dialog_Center(pDialog);
    EXPECT_EQ(pDialog->GetPosition().x, 400 - 150);
    EXPECT_EQ(pDialog->GetPosition().y, 300 - 100);

    m_pWorld->Release();
    EXPECT_EQ(gui.FindWindow("DLG_TEST"), nullptr);
    g_ZKSingletons.pGUIManager = nullptr;
}

}  // namespace
