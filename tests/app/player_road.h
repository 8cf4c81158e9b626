#pragma once
// The real game with its default data under a window manager, driven like a
// player with xdotool: points of the 1024 x 768 layout, clicks a frame apart,
// keys, and screenshots of the window under the test output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/world/vkt_profiles.h"
#include "tests/app/game_process.h"
#include "tests/app/window_capture.h"
#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

namespace playerroad {

namespace fs = std::filesystem;

void Pause(int ms);

// A point of the 1024 x 768 game in the game's layout (origin bottom left).
struct GamePoint {
    int x;
    int y;
};

// The middle of a control of the given size placed at (x, y) inside a dialog
// of the given size that the game centres.
inline GamePoint InCentredDialog(int dialogW, int dialogH, int x, int y, int w, int h) {
    return {512 - dialogW / 2 + x + w / 2, 384 - dialogH / 2 + y + h / 2};
}

const int kSmallW = 137, kSmallH = 63, kBigW = 255, kBigH = 63;

// The main menu stands 10 pixels right of centre with its bottom at 50.
inline GamePoint MainMenuButton(int y) { return {512 - 195 + 10 + 62 + kBigW / 2, 50 + y + kBigH / 2}; }

const GamePoint kNewProfileAccept = InCentredDialog(399, 348, 65, 95, kSmallW, kSmallH);
// A help page: its check box in the bottom-left corner, OK in the bottom-right.
const GamePoint kHelpDontShow = {10 + 16, 15 + 16};
const GamePoint kHelpOk = {1024 - 5 - kSmallW / 2, 5 + kSmallH / 2};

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
        zktest::CopyDataSet(BRINDOR_DATA);
        fs::create_directories(ZK_TEST_OUTPUT_DIR "/player_road");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
    }
    void TearDown() override {
        m_pGame.reset();
        TempDirTest::TearDown();
    }

    void StartGame(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(m_pGame->Spawn(arguments));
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
    // Press at one point, move to the other and release there, a frame apart.
    void Drag(GamePoint from, GamePoint to) {
        CursorTo(from);
        Xdotool("mousedown 1");
        WaitFrames(3);
        Xdotool("mousemove_relative -- " + std::to_string(int(std::lround((to.x - from.x) / 1.1))) + " " +
                std::to_string(int(std::lround((from.y - to.y) / 1.1))));
        WaitFrames(3);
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

    // The first press after loading leaves the title; a first run then asks
    // for the name of the first profile.
    void LeaveTitleForFirstProfile(const std::vector<std::string>& nameKeys) {
        for (int i = 0; i < 30 && !m_pGame->WaitForLog("The title screen is left", 1); ++i) Click({512, 300});
        ASSERT_TRUE(m_pGame->WaitForLog("The title screen is left", 1)) << m_pGame->Log();
        for (const std::string& key : nameKeys) Key(key);
        Click(kNewProfileAccept);
    }

    // The first profile of the file as the game reads it from its data folder.
    static VKTProfile SavedProfile();

    static WindowManagerSession* s_pSession;
    std::unique_ptr<GameProcess> m_pGame;
    unsigned long m_Window = 0;
};

}  // namespace playerroad
