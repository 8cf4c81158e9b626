#pragma once
// The real game with its default data under a window manager, driven like a
// player with xdotool: points of the 1024 x 768 layout, clicks a frame apart,
// keys, and screenshots of the window under the test output.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/world/vkt_profiles.h"
#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/window_capture.h"
#include "tests/app/window_manager_suite.h"
#include "tests/support/test_env.h"

namespace playerroad {

namespace fs = std::filesystem;
using namespace gamelayout;

void Pause(int ms);

// A help page: its check box in the bottom-left corner, OK in the bottom-right.
const GamePoint kHelpDontShow = {10 + 16, 15 + 16};
const GamePoint kHelpOk = {1024 - 5 - kSmallW / 2, 5 + kSmallH / 2};

class PlayerRoad : public WindowManagerSuite {
protected:
    void SetUp() override {
        WindowManagerSuite::SetUp();
        zktest::CopyDataSet(BRINDOR_DATA);
        fs::create_directories(ZK_TEST_OUTPUT_DIR "/player_road");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
        m_pHand.reset(new GameDriver(*m_pGame));
    }
    void TearDown() override {
        EXPECT_EQ(m_pHand->Stall(), "");
        m_pHand.reset();
        m_pGame.reset();
        WindowManagerSuite::TearDown();
    }

    void StartGame(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(m_pGame->Spawn(arguments));
        ASSERT_TRUE(m_pGame->WaitForLog("engine started", 30)) << m_pGame->Log();
        ASSERT_TRUE(m_pHand->TakeWindow(5));
    }

    // The hand on the game (see GameDriver).
    void WaitFrames(int count) { m_pHand->WaitFrames(count); }
    std::string Xdotool(const std::string& arguments) { return m_pHand->Xdotool(arguments); }
    void CursorTo(GamePoint at) { m_pHand->CursorTo(at); }
    void Click(GamePoint at) { m_pHand->Click(at); }
    void Drag(GamePoint from, GamePoint to) { m_pHand->Drag(from, to); }
    void Key(const std::string& name) { m_pHand->Key(name); }

    // The game window's picture, saved as a PNG under the test output.
    std::vector<unsigned char> Screenshot(const std::string& name) {
        WaitFrames(10);
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb =
            CaptureWindow(s_pSession->DisplayName(), m_pHand->Window(), &width, &height);
        const std::string path = (fs::path(ZK_TEST_OUTPUT_DIR "/player_road") / (name + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
        return rgb;
    }

    // The first press after loading leaves the title; a first run then asks
    // for the name of the first profile, typed one key a letter.
    void LeaveTitleForFirstProfile(const std::vector<std::string>& nameKeys) {
        std::string name;
        for (const std::string& key : nameKeys) name += key;
        ASSERT_TRUE(m_pHand->ReachMainMenu(name, 30)) << m_pGame->Log();
    }

    // The first profile of the file as the game reads it from its data folder.
    static VKTProfile SavedProfile();

    std::unique_ptr<GameProcess> m_pGame;
    std::unique_ptr<GameDriver> m_pHand;
};

}  // namespace playerroad
