/*
 * Drives an engine window against the fake video layer and compares the ordered text record of
 * what happened. Tests send messages straight to the window with Send, or queue them and let Run
 * or AnswerMessages fetch them, then look at the active flag, the startup settings, the log and
 * the record. Hooks, resize handler and fake write into one record, so the order between engine
 * callbacks and window calls can be asserted. The settings, singletons and hooks are globals
 * filled before the window is created. The loop tests add a frame hook that scripts further
 * messages by frame number.
 */
#include <string>
#include <vector>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_window.h"
#include "host/video/fake/fake_video.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The active flag is read while the hook runs, so "Deactivate(active=0)" proves that the window
// changed its flag before it told the game. It asks GetWindow, which is why the fixture puts its
// window into the singletons before the hooks can fire.
void NoteActivity(const char* name) {
    host::fake::NoteVideoCall(std::string(name) + "(active=" + std::to_string(GetWindow()->IsActive()) + ")");
}

// A window in GL full screen at 800x600x32, with a mode list that offers it at
// 75 Hz, a resize handler and hooks that note their calls.
class WindowTest : public PlatformTest {
protected:
    // The base fixture goes first, then the settings, since Create reads them. Two refresh rates
    // for the same size let a test see which one full screen picks. Nothing is created here, so a
    // test may still change the settings before it calls Create.
    void SetUp() override {
        PlatformTest::SetUp();
        Params().m_Width = 800;
        Params().m_Height = 600;
        Params().m_ColorBits = 32;
        Params().m_FullScreen = 1;
        Params().m_RenderClass = ZK_CLASS_RENDER_GL;
        host::fake::SetDisplayModes({{800, 600, 32, 60}, {800, 600, 32, 75}});
        m_pModes = new ZKDisplayModesManager;
        g_ZKSingletons.pDisplayModesManager = m_pModes;
        g_ZKSingletons.pWindow = &m_Window;
        m_Window.SetResizeHandler(NoteResize, nullptr);
        g_ZKGameHooks.pActivate = [] { NoteActivity("Activate"); };
        g_ZKGameHooks.pDeactivate = [] { NoteActivity("Deactivate"); };
    }
    // The window goes while the mode manager still exists, and the base fixture comes last. Tests
    // that released the window themselves reach this Release a second time, so it has to cope with
    // a window that is already gone.
    void TearDown() override {
        m_Window.Release();
        delete m_pModes;
        PlatformTest::TearDown();
    }

    // Clearing the record after Create lets tests list just the calls their own action causes. The
    // ASSERT leaves this helper alone when it fails; the calling test carries on.
    void CreateWindow() {
        ASSERT_TRUE(m_Window.Create(&Params(), &Params()));
        host::fake::ClearVideoCalls();
    }
    // Dispatches at once, past the queue, so the caller gets the window procedure's own result: 0
    // where the tests expect the message to be consumed.
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
        return host::DispatchMessage({m_Window.GetHWND(), message, wParam, lParam});
    }

    ZKIWindow m_Window;
    ZKDisplayModesManager* m_pModes = nullptr;
};

// Create must leave the window hidden and inactive, since showing and activating belong to Show.
// The window's user data has to point back at the ZKIWindow.
TEST_F(WindowTest, CreateMakesAHiddenWindowFromTheSettings) {
    Params().m_Caption = "Brindor";
    Params().m_FullScreen = 0;
    Params().m_StencilBits = 0;
    ASSERT_TRUE(m_Window.Create(&Params(), &Params()));
    host::fake::CreatedWindow created;
    ASSERT_TRUE(host::fake::DescribeWindow(m_Window.GetHWND(), &created));
    EXPECT_EQ(created.className, "ZKEngineWndClass");
    EXPECT_EQ(created.caption, "Brindor");
    EXPECT_EQ(created.width, 800);
    EXPECT_EQ(created.height, 600);
    EXPECT_FALSE(created.fullScreen);
    EXPECT_FALSE(created.visible);
    EXPECT_EQ(created.colorBits, 32);
    EXPECT_EQ(created.depthBits, 24);
    EXPECT_EQ(created.stencilBits, 0);
    EXPECT_NE(m_Window.GetHDC(), nullptr);
    EXPECT_EQ(host::GetWindowUserData(m_Window.GetHWND()), &m_Window);
    EXPECT_EQ(m_Window.IsActive(), 0);
}

// The mode list offers 800x600x32 only; the desktop runs at 1280x1024x32.
TEST_F(WindowTest, AFullScreenSizeTheDisplayLacksBecomesTheDesktopMode) {
    struct Case {
        int width, height, bits, fullScreen;
        int wantWidth, wantHeight;
        bool replaced;
    };
    const Case cases[] = {
        {1024, 768, 32, 1, 1280, 1024, true},   // not offered
        {800, 600, 16, 1, 1280, 1024, true},    // offered only at another depth
        {800, 600, 32, 1, 800, 600, false},     // offered
        {1024, 768, 32, 0, 1024, 768, false},   // a window keeps its size
    };
    // The desktop size differs from every size in the table, so a replaced mode cannot be mistaken
    // for a kept one. At 800x600x16 the size is offered but the depth is not, and the result is
    // 1280x1024.
    host::fake::SetDesktopMode({1280, 1024, 32, 60});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits) +
                     (c.fullScreen ? " full screen" : " windowed"));
        Params().m_Width = c.width;
        Params().m_Height = c.height;
        Params().m_ColorBits = c.bits;
        Params().m_FullScreen = c.fullScreen;
        ZKIWindow window;
        ASSERT_TRUE(window.Create(&Params(), &Params()));
        host::fake::CreatedWindow created;
        ASSERT_TRUE(host::fake::DescribeWindow(window.GetHWND(), &created));
        EXPECT_EQ(created.width, c.wantWidth);
        EXPECT_EQ(created.height, c.wantHeight);
        EXPECT_EQ(Params().m_Width, c.wantWidth);
        EXPECT_EQ(Params().m_Height, c.wantHeight);
        // Taking the text empties the log for the next case; otherwise an earlier "not offered"
        // line would fail the cases that keep their size.
        const std::string log = zktest::TakeLogText();
        if (c.replaced) {
            // Create writes the replacement back into the settings, depth included: the 16-bit
            // request ends as 32.
            EXPECT_EQ(Params().m_ColorBits, 32);
            EXPECT_THAT(log, HasSubstr("Full-screen mode " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                       "x" + std::to_string(c.bits) +
                                       " is not offered by the display; using the desktop mode 1280x1024x32."));
        } else {
            EXPECT_EQ(Params().m_ColorBits, c.bits);
            EXPECT_THAT(log, Not(HasSubstr("not offered")));
        }
        window.Release();
    }
}

// The window goes where the usable area it was fitted to starts: below a
// panel, or on the monitor that was measured beside another; full screen
// covers the screen from its corner.
TEST_F(WindowTest, AWindowIsPlacedWhereTheDesktopsUsableAreaStarts) {
    // The last two numbers of the room are the corner where the usable area starts: 0, 40 under
    // the panel and 1920, 0 on the second monitor. The full-screen row reuses the panel's room, so
    // its expected 0, 0 shows that the offset is ignored there.
    const struct {
        const char* what;
        host::WindowRoom room;
        int fullScreen, wantX, wantY;
    } cases[] = {
        {"under a panel", {1280, 760, 2, 29, true, 0, 40}, 0, 0, 40},
        {"on a second monitor, right of the first", {1366, 768, 2, 29, true, 1920, 0}, 0, 1920, 0},
        {"full screen", {1280, 760, 2, 29, true, 0, 40}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::fake::SetWindowRoom(c.room);
        Params().m_FullScreen = c.fullScreen;
        ZKIWindow window;
        ASSERT_TRUE(window.Create(&Params(), &Params()));
        host::fake::CreatedWindow created;
        ASSERT_TRUE(host::fake::DescribeWindow(window.GetHWND(), &created));
        EXPECT_EQ(created.x, c.wantX);
        EXPECT_EQ(created.y, c.wantY);
        window.Release();
    }
}

// The three failures come at successive stages. GetDC fails when the window already exists, so a
// live count of 0 there proves that Create destroyed what it had made and cleared both handles.
TEST_F(WindowTest, EachCreateFailureIsLoggedAndLeavesNoWindow) {
    struct Case {
        const char* failingCall;
        const char* logText;
    };
    const Case cases[] = {
        {"RegisterWindowClass", "Error: RegisterClassEx failed."},
        {"CreateWindow", "Error: CreateWindowEx failed."},
        {"GetDC", "Error: GetDC failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall);
        ZKIWindow window;
        host::fake::FailNextVideoCall(c.failingCall);
        EXPECT_FALSE(window.Create(&Params(), &Params()));
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr(c.logText));
        EXPECT_EQ(window.GetHWND(), nullptr);
        EXPECT_EQ(window.GetHDC(), nullptr);
        EXPECT_EQ(host::fake::LiveWindowCount(), 0);
    }
}

// The record shows the nesting: showing the window activates it, activation restores it, the size
// message follows, and raising it comes last. No display mode is set because this window is not
// full screen.
TEST_F(WindowTest, ShowDeliversActivationAndSizeBeforeItReturns) {
    Params().m_FullScreen = 0;
    CreateWindow();
    Params().m_Width = Params().m_Height = 0;   // only the size message may bring them back
    m_Window.Show();
    EXPECT_EQ(m_Window.IsActive(), 1);
    EXPECT_EQ(Params().m_Width, 800);
    EXPECT_EQ(Params().m_Height, 600);
    EXPECT_THAT(Calls(), ElementsAre("ShowWindow(NORMAL)", "Activate(active=1)", "ShowWindow(RESTORE)",
                                     "OnWndResize(800x600)", "RaiseWindow"));
}

TEST_F(WindowTest, DeactivationPausesTheGameThenMinimisesAndRestoresTheDesktop) {
    CreateWindow();
    // A new window is inactive, so it is made active first to give the message a change to act on.
    m_Window.SetActive(1);
    EXPECT_EQ(Send(host::MSG_ACTIVATE, host::ACTIVATE_INACTIVE), 0);
    EXPECT_EQ(m_Window.IsActive(), 0);
    EXPECT_THAT(Calls(), ElementsAre("Deactivate(active=0)", "ShowWindow(MINIMIZE)", "RestoreDisplayMode"));
}

TEST_F(WindowTest, ActivationResumesTheGameThenRestoresTheWindowAndTheMode) {
    // The second value sets a bit above the low 16, where the activation message carries separate
    // information. It must still count as a click activation, so the handler has to compare the
    // low half alone.
    for (uintptr_t kind : {uintptr_t(host::ACTIVATE_ACTIVE), uintptr_t(host::ACTIVATE_CLICK) | 0x10000}) {
        SCOPED_TRACE(kind);
        CreateWindow();
        EXPECT_EQ(Send(host::MSG_ACTIVATE, kind), 0);
        EXPECT_EQ(m_Window.IsActive(), 1);
        // Of the 60 and 75 Hz modes on offer, the higher rate is set, and this happens after the
        // window is restored.
        EXPECT_THAT(Calls(), ElementsAre("Activate(active=1)", "ShowWindow(RESTORE)", "SetDisplayMode(800x600x32@75)"));
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr("SetDisplayMode(800x600x32 75Hz) - Ok"));
        m_Window.Release();
    }
}

TEST_F(WindowTest, SizeMessagesByKind) {
    struct Case {
        uintptr_t kind;
        int active;
        int width, height;   // the settings afterwards
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {host::SIZE_RESTORED, 1, 640, 480, {"OnWndResize(640x480)"}},
        {host::SIZE_MAXIMIZED, 1, 640, 480, {"OnWndResize(640x480)"}},
        {host::SIZE_MAXSHOW, 1, 640, 480, {"OnWndResize(640x480)"}},
        {host::SIZE_MAXHIDE, 1, 640, 480, {"OnWndResize(640x480)"}},
        {host::SIZE_MINIMIZED, 0, 800, 600, {}},
        {7, 0, 800, 600, {"DefaultWindowProc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CreateWindow();
        Params().m_Width = 800;
        Params().m_Height = 600;
        // The flag starts opposite to what a known kind sets, so the change is visible. Kind 7
        // starts and stays at 0: an unknown kind goes to the default procedure and touches neither
        // flag nor settings.
        m_Window.SetActive(c.kind == host::SIZE_MINIMIZED ? 1 : 0);
        // Minimising carries 640x480 here too, yet the settings must stay 800x600, so a minimised
        // window does not overwrite the size to come back to.
        Send(host::MSG_SIZE, c.kind, host::MakeSizeParam(640, 480));
        EXPECT_EQ(m_Window.IsActive(), c.active);
        EXPECT_EQ(Params().m_Width, c.width);
        EXPECT_EQ(Params().m_Height, c.height);
        EXPECT_EQ(Calls(), c.calls);
        m_Window.Release();
    }
}

TEST_F(WindowTest, ResizeWithoutAHandlerOnlyUpdatesTheSettings) {
    CreateWindow();
    m_Window.RemoveResizeHandler(nullptr);
    Send(host::MSG_SIZE, host::SIZE_RESTORED, host::MakeSizeParam(1280, 1024));
    EXPECT_EQ(Params().m_Width, 1280);
    EXPECT_EQ(Params().m_Height, 1024);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WindowTest, CloseSetsTheQuitFlagWithoutDestroyingTheWindow) {
    CreateWindow();
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_CLOSE, 0, 0);
    // With the window active a frame could run at once, so the test proves that Run empties the
    // queue before its first frame. The hook returns 0 so that the loop would end even if it were
    // called.
    m_Window.SetActive(1);
    g_ZKGameHooks.pFrame = [](ZKApplication*, ZKIRenderSystem*) {
        ADD_FAILURE() << "no frame may run before the queued close";
        return 0;
    };
    m_Window.Run();
    EXPECT_THAT(Calls(), Not(::testing::Contains("DestroyWindow")));
    EXPECT_EQ(host::fake::LiveWindowCount(), 1);
}

// A long load answers the window between its steps: every waiting message is
// dispatched (no frame runs), and a close among them is reported, its later
// messages left for the loop.
TEST_F(WindowTest, AnsweringMessagesDispatchesThemAndReportsAClose) {
    CreateWindow();
    g_ZKGameHooks.pFrame = [](ZKApplication*, ZKIRenderSystem*) {
        ADD_FAILURE() << "answering messages runs no frame";
        return 1;
    };
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_SIZE, host::SIZE_MINIMIZED, 0);
    EXPECT_FALSE(m_Window.AnswerMessages());
    EXPECT_EQ(m_Window.IsActive(), 0) << "the minimise was not dispatched";
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_CLOSE, 0, 0);
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_SIZE, host::SIZE_RESTORED,
                                  host::MakeSizeParam(640, 480));
    EXPECT_TRUE(m_Window.AnswerMessages());
    // A dispatched SIZE_RESTORED would have set the flag to 1, so 0 shows that the size message
    // after the close was held back.
    EXPECT_EQ(m_Window.IsActive(), 0) << "a message after the close was dispatched";
    // Asked again with no second close posted, it still reports the close.
    EXPECT_TRUE(m_Window.AnswerMessages());
}

// Returning 0 without the default procedure is what blocks these two commands, as that procedure
// would carry them out. Other system commands must still get through to it.
TEST_F(WindowTest, ScreenSaverAndMonitorPowerAreSwallowed) {
    CreateWindow();
    EXPECT_EQ(Send(host::MSG_SYSCOMMAND, host::SYSCOMMAND_SCREENSAVE), 0);
    EXPECT_EQ(Send(host::MSG_SYSCOMMAND, host::SYSCOMMAND_MONITORPOWER), 0);
    EXPECT_TRUE(Calls().empty());
    Send(host::MSG_SYSCOMMAND, host::SYSCOMMAND_OTHER);
    EXPECT_THAT(Calls(), ElementsAre("DefaultWindowProc"));
}

// The device context is given back while its window still exists, and the desktop mode returns
// after the window is gone. A windowed run must leave the display mode alone.
TEST_F(WindowTest, ReleaseDestroysTheWindowThenRestoresAFullScreenMode) {
    CreateWindow();
    m_Window.Release();
    EXPECT_THAT(Calls(), ElementsAre("ReleaseDC", "DestroyWindow", "RestoreDisplayMode"));
    EXPECT_EQ(m_Window.GetHWND(), nullptr);

    Params().m_FullScreen = 0;
    CreateWindow();
    m_Window.Release();
    EXPECT_THAT(Calls(), ElementsAre("ReleaseDC", "DestroyWindow"));
}

// The loop over a scripted message source: the frame hook posts messages at
// chosen frames and notes each frame in the desktop record.
class RunLoopTest : public WindowTest {
protected:
    // The frame hook is a lambda without captures, so what it shares with the tests has to be
    // static. Index n of s_PostAtFrame holds the messages posted during frame n, counted from 1.
    static int s_Frames;
    static std::vector<std::vector<host::Message>> s_PostAtFrame;
    static int s_QuitAtFrame;

    void SetUp() override {
        WindowTest::SetUp();
        Params().m_FullScreen = 0;
        CreateWindow();
        // Statics outlive a test, so each one is reset here. A quit frame of -1 matches no frame,
        // and eight empty lists cover frames up to 7.
        s_Frames = 0;
        s_QuitAtFrame = -1;
        s_PostAtFrame.assign(8, {});
        g_ZKGameHooks.pFrame = [](ZKApplication*, ZKIRenderSystem* pRender) {
            ++s_Frames;
            host::fake::NoteVideoCall("Frame" + std::to_string(s_Frames));
            EXPECT_EQ(pRender, GetRenderSystem());
            if (s_Frames < int(s_PostAtFrame.size()))
                for (const host::Message& m : s_PostAtFrame[s_Frames])
                    host::fake::PostWindowMessage(m.window, m.message, m.wParam, m.lParam);
            if (s_Frames >= 20) return 0;   // a runaway loop still ends
            return s_Frames == s_QuitAtFrame ? 0 : 1;
        };
    }
    host::Message Msg(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return {m_Window.GetHWND(), message, wParam, lParam};
    }
};
int RunLoopTest::s_Frames;
std::vector<std::vector<host::Message>> RunLoopTest::s_PostAtFrame;
int RunLoopTest::s_QuitAtFrame;

TEST_F(RunLoopTest, FramesRunWhileActiveWaitsWhileInactiveAndCloseEndsIt) {
    // Frame 2 queues a deactivation and an activation. The loop handles the first, finds itself
    // inactive and waits once, then the second brings frame 3. Frame 4 queues a size and a close;
    // the size is still handled, and no frame 5 runs.
    s_PostAtFrame[2] = {Msg(host::MSG_ACTIVATE, host::ACTIVATE_INACTIVE), Msg(host::MSG_ACTIVATE, host::ACTIVATE_ACTIVE)};
    s_PostAtFrame[4] = {Msg(host::MSG_SIZE, host::SIZE_RESTORED, host::MakeSizeParam(640, 480)), Msg(host::MSG_CLOSE)};
    m_Window.Show();
    host::fake::ClearVideoCalls();

    m_Window.Run();

    EXPECT_THAT(Calls(), ElementsAre("Frame1", "Frame2", "Deactivate(active=0)", "ShowWindow(MINIMIZE)",
                                     "WaitForMessage", "Activate(active=1)", "ShowWindow(RESTORE)", "Frame3",
                                     "Frame4", "OnWndResize(640x480)"));
    const std::string log = zktest::TakeLogText();
    const size_t started = log.find("-------------------------- engine started --------------------------");
    const size_t shutdown = log.find("------------------------- engine shutdown -------------------------");
    ASSERT_NE(started, std::string::npos);
    ASSERT_NE(shutdown, std::string::npos);
    EXPECT_LT(started, shutdown);
}

// The window was not shown, so it starts inactive and the loop waits before each of the two
// messages. The close has to end it without a frame.
TEST_F(RunLoopTest, AnInactiveWindowWaitsForMessagesAndRunsNoFrame) {
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_SIZE, host::SIZE_MINIMIZED, 0);
    host::fake::PostWindowMessage(m_Window.GetHWND(), host::MSG_CLOSE, 0, 0);
    m_Window.Run();
    EXPECT_EQ(s_Frames, 0);
    EXPECT_THAT(Calls(), ElementsAre("WaitForMessage", "WaitForMessage"));
}

TEST_F(RunLoopTest, AFrameResultOfZeroEndsTheLoopEvenAfterAnEarlierQuit) {
    // Were this earlier quit still in force, the loop would end before frame 3.
    m_Window.Quit();   // the flag is cleared when the loop starts
    s_QuitAtFrame = 3;
    m_Window.Show();
    m_Window.Run();
    EXPECT_EQ(s_Frames, 3);
    EXPECT_EQ(host::fake::QueuedMessageCount(), 0u);
}

}  // namespace
