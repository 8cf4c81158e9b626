// A player's first evening with the real game and its default data: the
// title, the first profile typed in, the main menu, a look at the options,
// the scores and the quit question, then leaving. Driven with xdotool under a
// window manager; a screenshot of every screen goes to the test output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/window_capture.h"
#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A point of the 1024 x 768 game in the game's layout (origin bottom left).
struct GamePoint {
    int x;
    int y;
};

// The middle of a control of the given size placed at (x, y) inside a dialog
// of the given size that the game centres.
GamePoint InCentredDialog(int dialogW, int dialogH, int x, int y, int w, int h) {
    return {512 - dialogW / 2 + x + w / 2, 384 - dialogH / 2 + y + h / 2};
}

const int kSmallW = 137, kSmallH = 63, kBigW = 255, kBigH = 63;

// The main menu stands 10 pixels right of centre with its bottom at 50.
GamePoint MainMenuButton(int y) { return {512 - 195 + 10 + 62 + kBigW / 2, 50 + y + kBigH / 2}; }

const GamePoint kNewProfileAccept = InCentredDialog(399, 348, 65, 95, kSmallW, kSmallH);
const GamePoint kNotYouLink = {512, 582};
const GamePoint kProfileCancel = InCentredDialog(457, 473, 220, 105, kSmallW, kSmallH);
const GamePoint kMenuScores = MainMenuButton(290);
const GamePoint kMenuOptions = MainMenuButton(170);
const GamePoint kMenuQuit = MainMenuButton(110);
const GamePoint kOptionsCancel = InCentredDialog(511, 511, 270, 100, kSmallW, kSmallH);
const GamePoint kScoresOk = InCentredDialog(450, 511, 155, 64, kSmallW, kSmallH);
const GamePoint kQuitYes = InCentredDialog(408, 255, 65, 100, kSmallW, kSmallH);
const GamePoint kQuitNo = InCentredDialog(408, 255, 200, 100, kSmallW, kSmallH);

// How far two pictures of the 1024 x 768 window differ over the main menu's
// rectangle: the mean difference of a colour channel, 0 to 255. Falling snow
// alone stays below 1; a dialog over the menu gives tens.
double MenuDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const size_t width = 1024, left = 327, right = 717, top = 768 - 561, bottom = 768 - 50;
    if (a.size() != width * 768 * 3 || b.size() != a.size()) return -1.0;
    double sum = 0.0;
    for (size_t y = top; y < bottom; ++y) {
        for (size_t i = (y * width + left) * 3; i < (y * width + right) * 3; ++i) sum += std::abs(a[i] - b[i]);
    }
    return sum / double((bottom - top) * (right - left) * 3);
}

class PlayerRoad : public zktest::TempDirTest {
protected:
    static void SetUpTestSuite() {
        s_pSession = new WindowManagerSession;
        s_pSession->Start();
    }
    static void TearDownTestSuite() {
        delete s_pSession;
        s_pSession = nullptr;
    }

    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(s_pSession->Error().empty()) << s_pSession->Error();
        fs::copy(BRINDOR_DATA, "Data", fs::copy_options::recursive);
        fs::create_directories(ZK_TEST_OUTPUT_DIR "/player_road");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
    }
    void TearDown() override {
        m_pGame.reset();
        TempDirTest::TearDown();
    }

    void StartGame() {
        ASSERT_TRUE(m_pGame->Spawn({}));
        ASSERT_TRUE(m_pGame->WaitForLog("engine started", 30)) << m_pGame->Log();
        for (int i = 0; i < 100 && !m_Window; ++i, Pause(50)) m_Window = m_pGame->WindowNamed("^Brindor");
        ASSERT_NE(m_Window, 0ul);
        // The game takes the mouse and the keys only while its window has the focus.
        Xdotool("windowfocus --sync " + std::to_string(m_Window));
    }

    // Lets the game draw a few frames, so that the last input has been seen.
    void WaitFrames(int count) {
        const unsigned long long until = m_pGame->Frames() + count;
        for (int i = 0; i < 200 && m_pGame->Frames() < until; ++i) Pause(10);
    }
    std::string Xdotool(const std::string& arguments) { return m_pGame->Xdotool(arguments); }

    // The game's cursor follows the pointer's motion, 1.1 pixels a unit, y
    // up, and stops at the window's edges: a long move to the bottom left puts
    // it at (0, 0), and one move from there reaches the point.
    void CursorTo(GamePoint at) {
        Xdotool("mousemove_relative -- -4000 4000");
        WaitFrames(2);
        const int dx = int(std::ceil(at.x / 1.1));
        const int dy = int(std::ceil(at.y / 1.1));
        Xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(-dy));
        WaitFrames(2);
    }
    // Move, press and release a frame apart, as a hand does.
    void Click(GamePoint at) {
        CursorTo(at);
        Xdotool("mousedown 1");
        WaitFrames(2);
        Xdotool("mouseup 1");
        WaitFrames(4);
    }
    void Key(const std::string& name) {
        Xdotool("keydown --window " + std::to_string(m_Window) + " " + name);
        WaitFrames(3);
        Xdotool("keyup --window " + std::to_string(m_Window) + " " + name);
        WaitFrames(3);
    }

    // The game window's picture, saved as a PNG under the test output.
    std::vector<unsigned char> Screenshot(const std::string& name) {
        WaitFrames(10);
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb = CaptureWindow(s_pSession->DisplayName(), m_Window, &width, &height);
        const std::string path = (fs::path(ZK_TEST_OUTPUT_DIR "/player_road") / (name + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
        return rgb;
    }

    static WindowManagerSession* s_pSession;
    std::unique_ptr<GameProcess> m_pGame;
    unsigned long m_Window = 0;
};

WindowManagerSession* PlayerRoad::s_pSession = nullptr;

TEST_F(PlayerRoad, FromTheTitleThroughTheFirstProfileAndTheMenuDialogsToQuit) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Pause(4500);  // the logo has faded in
    Screenshot("01_title");

    // The first press after loading leaves the title; a first run asks for a name.
    for (int i = 0; i < 30 && !m_pGame->WaitForLog("The title screen is left", 1); ++i) Click({512, 300});
    ASSERT_TRUE(m_pGame->WaitForLog("The title screen is left", 1)) << m_pGame->Log();
    Screenshot("02_new_profile");
    for (const char* key : {"t", "e", "s", "s", "BackSpace", "s", "a"}) Key(key);
    Screenshot("03_name_typed");
    Click(kNewProfileAccept);
    const std::vector<unsigned char> menu = Screenshot("04_main_menu");
    // The profiles live beside the data, where the files manager looks.
    EXPECT_NE(zktest::ReadFile("Data/profiles.dat").find("tessa"), std::string::npos);

    // Each dialog of the menu covers it while open and leaves it as it was.
    struct Visit {
        const char* name;
        GamePoint open;
        GamePoint close;
    };
    const Visit visits[] = {
        {"05_profiles", kNotYouLink, kProfileCancel},
        {"06_options", kMenuOptions, kOptionsCancel},
        {"07_scores", kMenuScores, kScoresOk},
        {"08_quit", kMenuQuit, kQuitNo},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.name);
        Click(visit.open);
        EXPECT_GT(MenuDifference(menu, Screenshot(visit.name)), 15.0);
        Click(visit.close);
        EXPECT_LT(MenuDifference(menu, Screenshot(std::string(visit.name) + "_closed")), 3.0);
    }
    EXPECT_EQ(m_pGame->WaitForExit(0), -1) << "NO left the game";

    Click(kMenuQuit);
    Click(kQuitYes);
    EXPECT_EQ(m_pGame->WaitForExit(30), 0);
    EXPECT_NE(m_pGame->Log().find("engine shutdown"), std::string::npos);
    EXPECT_NE(zktest::ReadFile("Data/profiles.dat").find("tessa"), std::string::npos);
}

}  // namespace
