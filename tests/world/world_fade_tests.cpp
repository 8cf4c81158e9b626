#include <gtest/gtest.h>

#include <algorithm>

#include "host/system/fake/fake_system.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

int s_CallbackRuns = 0;
VKTGameWorld* s_pFadingWorld = nullptr;

void LongLoadAtBlack() {
    ++s_CallbackRuns;
    // Loading takes five seconds, and a second fade asked for now is refused.
    host::fake::AdvanceTimeMs(5000);
    s_pFadingWorld->Fade().Start(nullptr);
}

TEST_F(WorldTest, FadeRunsOverTheFrameTimesWithTheCallbackOnceAtBlack) {
    s_CallbackRuns = 0;
    s_pFadingWorld = m_pWorld;
    m_pWorld->m_State = STATE_MAINMENU;
    m_pWorld->m_Timer.Start();
    m_pWorld->Fade().Start(LongLoadAtBlack);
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
        EXPECT_FLOAT_EQ(m_pWorld->Fade().Level(), frames[i].level);
        EXPECT_EQ(m_pWorld->Fade().IsFading(), frames[i].fading == 1);
        EXPECT_EQ(m_pWorld->Fade().IsDarkening(), frames[i].dir == 1);
        EXPECT_EQ(s_CallbackRuns, frames[i].runs);
        EXPECT_EQ(m_pWorld->m_Timer.GetDeltaMs(), frames[i].deltaMs);
    }
    EXPECT_EQ(m_pWorld->Fade().Callback(), &LongLoadAtBlack);
}

TEST_F(WorldTest, FadeOfOneSecondFramesAndItsQuad) {
    s_CallbackRuns = 0;
    s_pFadingWorld = m_pWorld;
    SetScreen(800, 600);
    m_pWorld->m_State = STATE_GAME;
    m_pWorld->m_Timer.Start();
    host::fake::AdvanceTimeMs(1000);
    m_pWorld->m_Timer.Update();
    m_pWorld->Fade().Start(LongLoadAtBlack);
    host::fake::AdvanceTimeMs(1000);
    m_pWorld->State_Update();
    EXPECT_FLOAT_EQ(m_pWorld->Fade().Level(), 255.0f);
    EXPECT_EQ(s_CallbackRuns, 1);
    EXPECT_FALSE(m_pWorld->Fade().IsDarkening());

    // The frame after one of 255 ms steps the level back to 127.5, drawn as alpha 127.
    host::fake::AdvanceTimeMs(255);
    m_pWorld->State_Update();
    m_pWorld->State_Update();
    ASSERT_FLOAT_EQ(m_pWorld->Fade().Level(), 127.5f);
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

}  // namespace
