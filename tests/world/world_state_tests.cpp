/*
 * Runs the game world on a fake clock with a recording renderer and checks what one update and one
 * draw do in each state, how time away from the game is left out, how a background change finishes
 * and what Release frees. Time passes only when a test advances the clock, and the world's timer
 * measures it at the next State_Update, so each step advances first and updates after. Textures
 * count themselves in m_Render.m_LiveTextures, which is how the tests see that one was freed.
 */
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

// Each state runs its own screen: the title draws a frame on black, the other
// screens a frame that leaves the colour buffer to their pictures, and a value
// outside the table neither ticks nor draws.
TEST_F(WorldTest, EachStateTicksTheTimerAndDrawsItsScreen) {
    const struct {
        int state;
        bool ticks;
        int frames;
        bool clearsToBlack;
    } cases[] = {
        {STATE_TITLE, true, 1, true},
        {STATE_MAINMENU, true, 1, false},
        {STATE_ACHIEVEMENTS, true, 1, false},
        {STATE_GAME, true, 1, true},  // black under a missing background
        {4, false, 0, false},
        {-1, false, 0, false},
    };
    m_pWorld->m_Timer.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        m_pWorld->m_State = c.state;
        // Clears the delta of the previous case, so the 0 expected for a value outside the table
        // shows that no tick took place.
        m_pWorld->m_Timer.Reset();
        host::fake::AdvanceTimeMs(40);
        m_Render.m_Calls.clear();
        m_pWorld->State_Update();
        m_pWorld->State_Render();
        EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), c.ticks ? 40 : 0);
        const std::vector<std::string>& calls = m_Render.m_Calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeginFrame"), c.frames);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndFrame"), c.frames);
        // The comparison gives a bool, so a screen that isn't meant to clear to black fails if it
        // does so once.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ClearColor= 0,0,0,255") == 1, c.clearsToBlack);
    }
}

TEST_F(WorldTest, ActivationDiscountsTheInactiveTime) {
    VKTGameWorld world;
    world.m_Timer.Start();
    world.App_Deactivate();
    EXPECT_EQ(world.m_bInactive, 1);
    world.App_Activate();
    EXPECT_EQ(world.m_bInactive, 0);
    world.m_Timer.Update();
    EXPECT_EQ(world.m_Timer.GetDeltaMs(), 0);
}

// The minute passes while the game is inactive and the update measures 0. After activation only
// the 20 ms that follow count, not 60020.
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

TEST_F(WorldTest, ReleaseFreesEveryTextureAndCanRunAgain) {
    WritePicture("a.bmp", 4, 4);
    WritePicture("b.bmp", 4, 4);
    ZKTextureParams params;
    m_pWorld->Textures().Load(VKT_TEXTURES_GAME, "a.bmp", "A", params);
    m_pWorld->Textures().Load(VKT_TEXTURES_DIALOG, "b.bmp", "B", params);
    m_pWorld->m_pBackgroundTex = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    m_pWorld->m_pLogoTex = new worldtest::RecordingTexture(&m_Render.m_LiveTextures);
    m_pWorld->m_Backgrounds = {"back1.jpg", "back2.jpg"};
    m_pWorld->Trophies().StartComet(new VKTParticleSystem);
    // Two textures sit in the maps and two are held by the world directly, as background and logo.
    EXPECT_EQ(m_Render.m_LiveTextures, 4);
    m_pWorld->Release();
    EXPECT_EQ(m_Render.m_LiveTextures, 0);
    EXPECT_TRUE(m_pWorld->Textures().Map(VKT_TEXTURES_GAME).empty());
    EXPECT_TRUE(m_pWorld->Textures().Map(VKT_TEXTURES_DIALOG).empty());
    EXPECT_EQ(m_pWorld->m_pLogoTex, nullptr);
    EXPECT_TRUE(m_pWorld->m_Backgrounds.empty());
    EXPECT_EQ(m_pWorld->Trophies().CometEffect(), nullptr);
    // The second call finds empty maps and null pointers, and must not free anything twice.
    m_pWorld->Release();
}

// The change needs 2000 ms of added frame time. The first update adds 0, since no frame was
// measured before it, so four updates reach 1500 ms and the fifth reaches 2000.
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
    // The old background is freed and the next one takes over its pointer, so one texture stays
    // alive.
    EXPECT_EQ(m_Render.m_LiveTextures, 1);
}

}  // namespace

namespace {

TEST_F(WorldTest, ActivationLeavesTheAbsenceOutOfEveryParticleSystem) {
    VKTParticleManager manager;
    VKTParticleManager* pSaved = g_pParticleManager;
    g_pParticleManager = &manager;
    VKTParticleSystem* pListed = new VKTParticleSystem;
    manager.m_Systems.push_back(pListed);
    VKTParticleSystem* pHeld = new VKTParticleSystem;
    m_pWorld->IceCube().SetEffect(pHeld);

    host::fake::AdvanceTimeMs(2000);
    pListed->m_Timer.Update();
    pHeld->m_Timer.Update();
    m_pWorld->App_Deactivate();
    host::fake::AdvanceTimeMs(600000);
    m_pWorld->App_Activate();
    host::fake::AdvanceTimeMs(100);
    pListed->m_Timer.Update();
    pHeld->m_Timer.Update();
    EXPECT_NEAR(pListed->GetRunSeconds(), 2.1f, 1e-4);
    EXPECT_NEAR(pHeld->GetRunSeconds(), 2.1f, 1e-4);
    EXPECT_NEAR(pListed->m_Timer.GetDeltaSeconds(), 0.1f, 1e-4);

    // The manager is local to the test, so its systems are destroyed and the global pointer is put
    // back before it goes out of scope.
    manager.DestroyAll();
    g_pParticleManager = pSaved;
}

}  // namespace

namespace {

TEST_F(WorldTest, ReleaseEmptiesTheGUI) {
    ZKGUIManager gui;
    // Release reaches the GUI through this global pointer. The manager lives on the stack, so the
    // pointer is cleared again at the end of the test.
    g_ZKSingletons.pGUIManager = &gui;
    ASSERT_TRUE(gui.AttachGUIWindow("DLG_TEST", "DLG_TEST", 0, 0, 301, 201, nullptr, 0, new ZKGUIWindow));
    m_pWorld->Release();
    EXPECT_EQ(gui.FindWindow("DLG_TEST"), nullptr);
    g_ZKSingletons.pGUIManager = nullptr;
}

}  // namespace
