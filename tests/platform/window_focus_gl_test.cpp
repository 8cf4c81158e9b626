// A window test whose window loses the focus to another program in the middle
// of its script. On the shared display nothing but the test's own helper gives
// the focus back, and an engine window without it pauses: the script goes on
// once the helper has focused the window again, or fails within seconds
// naming the step.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "tests/platform/focus_thief.h"
#include "tests/support/gl_window.h"
#include "tests/support/window_focus.h"

namespace {

using Clock = std::chrono::steady_clock;

zktest::FrameScript s_Script;

int DrawFrame(ZKApplication*, ZKIRenderSystem* pRender) {
    pRender->ClearColorBuffer();
    const bool bGoOn = s_Script.Advance();
    pRender->EndFrame();
    return bGoOn ? 1 : 0;
}

zktest::FrameScript::Step Frames(int count) {
    return [count] { return s_Script.FramesInStep() + 1 >= count; };
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

class WindowFocusGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow("Brindor focus test", 320, 240));
        ASSERT_TRUE(m_Thief.Open()) << m_Thief.Error();
    }

    // The window loses its focus in step 2; step 3 runs frames.
    std::vector<zktest::FrameScript::Step> ScriptWithTheft(std::function<void()> theft) {
        return {Frames(3),
                [theft] {
                    theft();
                    return true;
                },
                Frames(30)};
    }

    FocusThief m_Thief;
};

TEST_F(WindowFocusGL, AFocusTakenInTheMiddleOfTheScriptComesBackAndTheScriptEnds) {
    bool bTaken = false;
    const Clock::time_point start = Clock::now();
    RunScript(s_Script, ScriptWithTheft([&] { bTaken = m_Thief.TakeFocus(); }), DrawFrame);
    EXPECT_TRUE(bTaken);
    EXPECT_EQ(m_Window.IsActive(), 1);
    EXPECT_LT(SecondsSince(start), zktest::kNoFrameSeconds);
}

// The loop waits for an activation that nothing will send: the window keeps
// the focus, but the engine takes itself for inactive.
TEST_F(WindowFocusGL, ALoopThatNeverWakesFailsWithinSecondsNamingTheStepAndTheState) {
    const Clock::time_point start = Clock::now();
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        RunScript(s_Script, ScriptWithTheft([this] { m_Window.SetActive(0); }), DrawFrame);
    }
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, zktest::kNoFrameSeconds);
    EXPECT_LT(seconds, zktest::kNoFrameSeconds + 5);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_TRUE(Contains(message, "step 3 of 3")) << message;
    EXPECT_TRUE(Contains(message, "no frame for 5 s")) << message;
    EXPECT_TRUE(Contains(message, "it has the focus")) << message;
    EXPECT_TRUE(Contains(message, "the engine window is inactive")) << message;
}

// Presses and releases of C that the engine's input read, frame by frame.
int s_CPresses = 0, s_CReleases = 0;

int ReadKeysAndDraw(ZKApplication* pApplication, ZKIRenderSystem* pRender) {
    GetInput()->Update();
    ZKInputEvent event;
    while (GetInput()->PopEvent(&event)) {
        if (event.m_Code != host::DIK_C) continue;
        s_CPresses += event.m_Type == ZK_EVENT_KEY_DOWN;
        s_CReleases += event.m_Type == ZK_EVENT_KEY_UP;
    }
    return DrawFrame(pApplication, pRender);
}

zktest::FrameScript::Step Xdotool(const std::string& arguments) {
    return [arguments] {
        EXPECT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
        return true;
    };
}

// Frames for a second after the window has the focus again: the server
// repeats a held key after half a second.
zktest::FrameScript::Step ASecondInFront() {
    auto since = std::make_shared<Clock::time_point>();
    return [since] {
        if (!GetWindow()->IsActive()) *since = Clock::time_point();
        else if (*since == Clock::time_point()) *since = Clock::now();
        return *since != Clock::time_point() && SecondsSince(*since) >= 1.0;
    };
}

// The desktop releases the keys held as the focus goes, and the server
// repeats, as presses, a key still held when it comes back: the key is read
// pressed once and released once.
TEST_F(WindowFocusGL, AKeyHeldWhileTheFocusGoesAndComesBackIsPressedOnce) {
    s_CPresses = s_CReleases = 0;
    RunScript(s_Script,
              {Frames(3), Xdotool("keydown c"), Frames(3), [this] { return m_Thief.TakeFocus(); }, ASecondInFront(),
               Xdotool("keyup c"), Frames(10)},
              ReadKeysAndDraw);
    EXPECT_EQ(s_CPresses, 1);
    EXPECT_EQ(s_CReleases, 1);
    EXPECT_EQ(m_Input.GetKey(host::DIK_C), 0);
}

}  // namespace
