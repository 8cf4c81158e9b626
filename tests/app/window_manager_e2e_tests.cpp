// The real game under a window manager on a display of the test's own:
// focus lost and regained, focus storms, a window manager too busy to answer
// at once, minimised full screen, a closed terminal, a full-screen size the
// display lacks, a start that fails, the title screen left on a key, stored
// sizes at the int limit, a manager without the desktop conventions and one
// that has exited.
// Frames are counted through ZK_FRAME_COUNT_FILE; windows are driven with
// xdotool; every wait is bounded by wall-clock time.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/window_capture.h"
#include "tests/app/window_manager_suite.h"
#include "tests/support/test_env.h"

namespace {

struct GameSetup {
    const char* id;
    std::vector<std::string> args;
};

// Full screen at the virtual desktop's own size, 1280 x 1024.
const GameSetup FULL_SCREEN_GL = {"FullScreenOpenGL",
                                  {"-render", "gl", "-fullscreen", "-width", "1280", "-height", "1024"}};
const GameSetup FULL_SCREEN_D3D8 = {"FullScreenD3D8",
                                    {"-render", "d3d8", "-fullscreen", "-width", "1280", "-height", "1024"}};
const GameSetup WINDOWED_GL = {"WindowedOpenGL", {"-render", "gl", "-windowed"}};
const GameSetup WINDOWED_D3D8 = {"WindowedD3D8", {"-render", "d3d8", "-windowed"}};

void PrintTo(const GameSetup& setup, std::ostream* pOut) { *pOut << setup.id; }

const std::vector<GameSetup>& WindowedSetups() {
    static const std::vector<GameSetup> s_Setups = {WINDOWED_D3D8, WINDOWED_GL};
    return s_Setups;
}
const std::vector<GameSetup>& AllSetups() {
    static const std::vector<GameSetup> s_Setups = {WINDOWED_D3D8, WINDOWED_GL, FULL_SCREEN_GL, FULL_SCREEN_D3D8};
    return s_Setups;
}

class GameUnderWindowManager : public WindowManagerSuite {
protected:
    static void SetUpTestSuite() {
        if (StartSession()) s_pSession->OpenOtherWindow();
    }

    void SetUp() override {
        WindowManagerSuite::SetUp();
        std::filesystem::create_directory("Data");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
    }
    void TearDown() override {
        s_pSession->ResumeManager();
        m_pGame.reset();
        WindowManagerSuite::TearDown();
    }

    // Starts the game paced as a player runs it (ending one still running),
    // and waits for its window to be the active one.
    void StartGame(const std::vector<std::string>& arguments) {
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
        m_GameWindow = 0;
        ASSERT_TRUE(m_pGame->Spawn(arguments));
        ASSERT_TRUE(m_pGame->WaitForLog("engine started", 30)) << m_pGame->Log();
        WaitUntil([&] { return (m_GameWindow = m_pGame->WindowNamed("^Brindor")) != 0; });
        ASSERT_NE(m_GameWindow, 0ul);
        ASSERT_TRUE(BecomesActive()) << "active " << ActiveWindow() << ", game " << m_GameWindow;
    }
    // A SIGTERM takes the normal close path: the game ends with 0.
    void CloseGame() {
        EXPECT_TRUE(m_pGame->Signal(SIGTERM));
        EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0);
    }

    std::string Xdotool(const std::string& arguments) { return m_pGame->Xdotool(arguments); }
    unsigned long ActiveWindow() { return std::strtoul(Xdotool("getactivewindow").c_str(), nullptr, 10); }
    void Activate(unsigned long window, bool wait) {
        Xdotool(std::string("windowactivate ") + (wait ? "--sync " : "") + std::to_string(window));
    }
    void ActivateGame(bool wait) { Activate(m_GameWindow, wait); }
    void ActivateOther(bool wait) { Activate(s_pSession->OtherWindow(), wait); }

    // Frames keep coming (a slow frame, such as the title's load on a busy
    // machine, may hold the first one back a while).
    bool Drawing() { return m_pGame->WaitForFrames(3); }
    bool BecomesActive() {
        return WaitUntil([&] { return ActiveWindow() == m_GameWindow; });
    }

    std::unique_ptr<GameProcess> m_pGame;
    unsigned long m_GameWindow = 0;
};

// The focus cases, run in each setup.
class FocusUnderWindowManager : public GameUnderWindowManager, public ::testing::WithParamInterface<GameSetup> {
protected:
    void SetUp() override {
        GameUnderWindowManager::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGame(GetParam().args));
    }
};

TEST_P(FocusUnderWindowManager, LostAndRegainedTwentyTimesEndsActiveAndDrawing) {
    for (int cycle = 0; cycle < 20; ++cycle) {
        ActivateOther(true);
        Pause(100);
        ActivateGame(true);
        Pause(100);
    }
    EXPECT_TRUE(BecomesActive());
    EXPECT_TRUE(Drawing());
    CloseGame();
}

// Many activations sent without waiting, the last one for the game: the game
// is left restored, active and drawing, however late its own events reach it.
TEST_P(FocusUnderWindowManager, AStormEndingOnTheGameLeavesItActiveAndDrawing) {
    for (int storm = 0; storm < 3; ++storm) {
        SCOPED_TRACE(storm);
        for (int i = 0; i < 15; ++i) {
            ActivateOther(false);
            ActivateGame(false);
        }
        EXPECT_TRUE(BecomesActive());
        EXPECT_TRUE(Drawing());
    }
    CloseGame();
}

// The game minimises itself a moment after losing the focus. A window manager
// that is slow to answer may receive the player's activation of the game
// before that minimise and carry both out in that order: the game must come
// back, since the player chose it last.
TEST_P(FocusUnderWindowManager, AMinimiseCarriedOutAfterThePlayersActivationIsUndone) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ActivateOther(true);
        Pause(20);
        s_pSession->HoldManager();
        ActivateGame(false);
        Pause(500);   // the game's minimise is due and sent meanwhile
        s_pSession->ResumeManager();
        Pause(500);
        EXPECT_TRUE(BecomesActive());
        EXPECT_TRUE(Drawing());
    }
    CloseGame();
}

INSTANTIATE_TEST_SUITE_P(Setups, FocusUnderWindowManager, ::testing::ValuesIn(AllSetups()),
                         [](const ::testing::TestParamInfo<GameSetup>& info) { return std::string(info.param.id); });

TEST_F(GameUnderWindowManager, FullScreenOpenGLDrawsNoFrameWhileMinimised) {
    ASSERT_NO_FATAL_FAILURE(StartGame(FULL_SCREEN_GL.args));
    ASSERT_TRUE(Drawing());
    ActivateOther(true);
    // Once the desktop mode is back and the late events are in, no frame
    // comes for two seconds on end.
    unsigned long long frames = m_pGame->Frames();
    auto drawnAt = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] {
        if (m_pGame->Frames() != frames) {
            frames = m_pGame->Frames();
            drawnAt = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - drawnAt >= std::chrono::seconds(2);
    })) << "the minimised game went on drawing";
    ActivateGame(true);
    EXPECT_TRUE(BecomesActive());
    EXPECT_TRUE(Drawing());
}

// The screens are laid out once for the size the settings chose: a window
// offers no resize handle, and a resize asked of it leaves it at that size.
TEST_F(GameUnderWindowManager, AWindowKeepsTheSizeTheSettingsChose) {
    for (const GameSetup& setup : WindowedSetups()) {
        SCOPED_TRACE(setup.id);
        ASSERT_NO_FATAL_FAILURE(StartGame(setup.args));
        const SizeBounds bounds = WindowSizeBounds(s_pSession->DisplayName(), m_GameWindow);
        EXPECT_EQ(bounds.minWidth, 1024);
        EXPECT_EQ(bounds.minHeight, 768);
        EXPECT_EQ(bounds.maxWidth, 1024);
        EXPECT_EQ(bounds.maxHeight, 768);
        Xdotool("windowsize " + std::to_string(m_GameWindow) + " 800 600");
        Pause(500);
        const std::string geometry = Xdotool("getwindowgeometry " + std::to_string(m_GameWindow));
        EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;
        EXPECT_TRUE(Drawing());
        CloseGame();
    }
}

// With the default data set the title loads, shows its logo and the line to
// go on, and a real key press leaves it.
TEST_F(GameUnderWindowManager, TheTitleIsDrawnAndAKeyLeavesIt) {
    std::filesystem::remove_all("Data");
    zktest::CopyDataSet(BRINDOR_DATA);
    for (const GameSetup& setup : WindowedSetups()) {
        SCOPED_TRACE(setup.id);
        ASSERT_NO_FATAL_FAILURE(StartGame(setup.args));
        // Loading has reached the profiles: none yet, a first run.
        ASSERT_TRUE(m_pGame->WaitForLog("Can't open file profiles.dat.", 60)) << m_pGame->Log();
        EXPECT_TRUE(Drawing());
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb = CaptureWindow(s_pSession->DisplayName(), m_GameWindow, &width, &height);
        ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
        const std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/title_" + setup.args[1] + ".png";
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
        size_t lit = 0;
        for (unsigned char value : rgb) lit += value > 32;
        EXPECT_GT(lit, rgb.size() / 2) << "the logo covers the window";
        EXPECT_EQ(m_pGame->Log().find("The title screen is left"), std::string::npos);
        // Held over several frames, as a player's press is.
        Xdotool("keydown space");
        Pause(200);
        Xdotool("keyup space");
        EXPECT_TRUE(m_pGame->WaitForLog(
            "VKTGameWorld::Title_Update() - The title screen is left for the main menu.", kBusyMachineSeconds))
            << m_pGame->Log();
        CloseGame();
    }
}

TEST_F(GameUnderWindowManager, HangUpAndQuitCloseTheGameCleanly) {
    const std::string desktop = Xdotool("getdisplaygeometry");
    for (const int signal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(StartGame(FULL_SCREEN_GL.args));
        ASSERT_NE(m_pGame->Log().find("SetDisplayMode(1280x1024x32"), std::string::npos) << m_pGame->Log();
        EXPECT_TRUE(m_pGame->Signal(signal));
        EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0);
        EXPECT_NE(m_pGame->Log().find("------------------------- engine shutdown -------------------------"),
                  std::string::npos);
        EXPECT_EQ(Xdotool("getdisplaygeometry"), desktop);
    }
}

// The virtual display offers only its own 1280 x 1024: a full screen asked at
// 1024 x 768 takes that mode, says so, and the title covers the whole screen.
TEST_F(GameUnderWindowManager, AFullScreenSizeTheDisplayLacksTakesTheDesktopModeAndCoversTheScreen) {
    std::filesystem::remove_all("Data");
    zktest::CopyDataSet(BRINDOR_DATA);
    for (const char* render : {"d3d8", "gl"}) {
        SCOPED_TRACE(render);
        ASSERT_NO_FATAL_FAILURE(StartGame({"-render", render, "-fullscreen", "-width", "1024", "-height", "768"}));
        ASSERT_TRUE(m_pGame->WaitForLog("Can't open file profiles.dat.", 60)) << m_pGame->Log();
        EXPECT_NE(m_pGame->Log().find("Full-screen mode 1024x768x32 is not offered by the display; using the desktop "
                                      "mode 1280x1024x32."),
                  std::string::npos);
        EXPECT_EQ(m_pGame->Log().find("Can't create Direct3D Device"), std::string::npos);
        const std::string geometry = Xdotool("getwindowgeometry " + std::to_string(m_GameWindow));
        EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("Geometry: 1280x1024"), std::string::npos) << geometry;
        EXPECT_TRUE(Drawing());
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb = CaptureScreen(s_pSession->DisplayName(), &width, &height);
        ASSERT_EQ(width, 1280);
        ASSERT_EQ(height, 1024);
        const std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/fullscreen_desktop_mode_" + render + ".png";
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
        // The title scales to the screen: its picture reaches the far edges,
        // where a 1024 x 768 frame in the corner would leave the desktop.
        size_t lit = 0, outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x < 1024 && y < 768) continue;
                ++outside;
                const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
                lit += p[0] + p[1] + p[2] > 96;
            }
        EXPECT_GT(lit, outside / 2) << "the title covers the screen beyond 1024 x 768";
        CloseGame();
    }
}

std::string OptionsWithSides(const std::string& side, const char* render) {
    return "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : " + side + "\nHEIGHT : " + side + "\nBPP : 32\nRENDER : " +
           render + "\nFULLSCREEN : 0\n";
}

// Sides at the int limit, or beyond it (read as the limit), on either back
// end: the game runs in the largest offered window that fits the 1280 x 1024
// desktop with its frame, and ends cleanly.
TEST_F(GameUnderWindowManager, StoredSidesAtTheIntLimitStartInAWindowThatFits) {
    for (const char* render : {"DX8", "OGL"})
        for (const char* side : {"2147483647", "99999999999"}) {
            SCOPED_TRACE(std::string(render) + ", sides of " + side);
            zktest::WriteFile("options.ini", OptionsWithSides(side, render));
            ASSERT_NO_FATAL_FAILURE(StartGame({}));
            EXPECT_NE(m_pGame->Log().find("The window size 32767 x 32767 does not fit the desktop"), std::string::npos)
                << m_pGame->Log();
            EXPECT_NE(m_pGame->Log().find("Using 1024 x 768, the largest offered size that fits"), std::string::npos);
            ScreenRect client, outer;
            ASSERT_TRUE(WindowOnScreen(s_pSession->DisplayName(), m_GameWindow, &client, &outer));
            EXPECT_EQ(client.width, 1024);
            EXPECT_GE(outer.x, 0);
            EXPECT_GE(outer.y, 0);
            EXPECT_LE(outer.x + outer.width, 1280);
            EXPECT_LE(outer.y + outer.height, 1024);
            EXPECT_TRUE(Drawing());
            CloseGame();
        }
}

TEST_F(GameUnderWindowManager, AGameThatCannotStartSaysWhyOnStandardError) {
    // No desktop at all: neither the configured window nor the default one can be made.
    ASSERT_TRUE(m_pGame->Spawn({"-windowed"}, {"SDL_VIDEODRIVER=none"}));
    EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0);
    EXPECT_NE(zktest::ReadFile("stderr.txt").find("Brindor cannot start: the window could not be created; the log "
                                                  "Data\\g.html says why."),
              std::string::npos)
        << zktest::ReadFile("stderr.txt");
    EXPECT_NE(m_pGame->Log().find("CreateWindowEx failed."), std::string::npos);
}

// twm frames windows without the desktop conventions: the frame is measured
// on the window it draws around the game's, and the first window, fitted with
// it, lies on the 1024 x 768 screen border and all.
class GameUnderTwm : public WindowManagerSuite {
protected:
    static void SetUpTestSuite() { StartSession("1024x768x24", WindowManagerSession::TWM); }
};

TEST_F(GameUnderTwm, TheFrameIsMeasuredAndTheFirstWindowFitsWithIt) {
    std::filesystem::create_directory("Data");
    GameProcess game(s_pSession->DisplayName());
    ASSERT_TRUE(game.Spawn({"-render", "gl"}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30)) << game.Log();
    EXPECT_NE(game.Log().find("The window size 1024 x 768 does not fit the desktop: with its frame it is"),
              std::string::npos)
        << game.Log();
    EXPECT_EQ(game.Log().find("does not say how large its frame is"), std::string::npos);
    unsigned long window = 0;
    WaitUntil([&] { return (window = game.WindowNamed("^Brindor")) != 0; });
    ScreenRect client, outer;
    ASSERT_TRUE(WindowOnScreen(s_pSession->DisplayName(), window, &client, &outer));
    EXPECT_EQ(client.width, 800);
    EXPECT_GT(outer.width, client.width) << "twm framed the window";
    EXPECT_GE(outer.x, 0);
    EXPECT_GE(outer.y, 0);
    EXPECT_LE(outer.x + outer.width, 1024);
    EXPECT_LE(outer.y + outer.height, 768);
    EXPECT_TRUE(game.Signal(SIGTERM));
    EXPECT_EQ(game.WaitForExit(kBusyMachineSeconds), 0);
}

// A manager killed leaves its check window's name on the root, naming a
// window that is gone: the game counts no manager, takes no frame and waits
// for none.
class GameAfterTheManagerExited : public WindowManagerSuite {
protected:
    static void SetUpTestSuite() {
        if (StartSession() && s_pSession->OpenOtherWindow()) s_pSession->KillManager();
    }
};

TEST_F(GameAfterTheManagerExited, ItsLeftOverPropertyCountsAsNoManager) {
    ASSERT_TRUE(s_pSession->RootNamesCheckWindow());
    std::filesystem::create_directory("Data");
    GameProcess game(s_pSession->DisplayName());
    ASSERT_TRUE(game.Spawn({"-render", "gl", "-windowed"}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30)) << game.Log();
    EXPECT_NE(game.Log().find("The window is 1024 x 768 as stored; with its frame, 1024 x 768, it fits the desktop's "
                              "usable area of 1280 x 1024.<"),
              std::string::npos)
        << game.Log();
    EXPECT_TRUE(game.Signal(SIGTERM));
    EXPECT_EQ(game.WaitForExit(kBusyMachineSeconds), 0);
}

}  // namespace
