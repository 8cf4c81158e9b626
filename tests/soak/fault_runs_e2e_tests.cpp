// The real game where the machine lets it down: no sound device, a Data
// folder it may not write, a Data folder on a full disk. It must keep running
// through the first profile to the main menu and say what went wrong.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

class FaultRuns : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(m_Session.Start()) << m_Session.Error();
    }
    void TearDown() override {
        if (m_bMounted) umount2("Data", MNT_DETACH);
        TempDirTest::TearDown();
    }

    // The default data on a small file system of its own, so that it can be
    // made read-only or full; false where this machine may not mount one.
    bool DataOnItsOwnDisk(unsigned long flags) {
        fs::create_directory("Data");
        if (mount("tmpfs", "Data", "tmpfs", 0, "size=16m") != 0) return false;
        m_bMounted = true;
        zktest::CopyDataSet(BRINDOR_DATA);
        return flags == 0 || mount(nullptr, "Data", nullptr, MS_REMOUNT | flags, "size=16m") == 0;
    }

    // Fills the disk under Data to the last byte.
    void FillData() {
        const std::string block(1 << 16, 'x');
        FILE* pFile = std::fopen("Data/filler", "wb");
        ASSERT_NE(pFile, nullptr);
        while (std::fwrite(block.data(), 1, block.size(), pFile) == block.size()) {
        }
        std::fclose(pFile);
    }

    // Starts the game, takes it to the main menu and leaves it there; the
    // game must still be running then. Without a log the way cannot be
    // watched: the title then only gets its clicks.
    void PlayToMainMenu(GameProcess& game, const std::vector<std::string>& env, bool logged) {
        ASSERT_TRUE(game.Spawn({}, env));
        GameDriver hand(game);
        ASSERT_TRUE(hand.TakeWindow(30));
        const bool reached = hand.ReachMainMenu("ab", 20);
        if (logged) {
            EXPECT_TRUE(reached) << game.Log();
        }
        hand.WaitFrames(30);
        EXPECT_EQ(game.WaitForExit(0), -1) << zktest::ReadFile("stderr.txt");
    }

    WindowManagerSession m_Session;
    bool m_bMounted = false;
};

TEST_F(FaultRuns, WithoutASoundDeviceTheGamePlaysSilently) {
    zktest::CopyDataSet(BRINDOR_DATA);
    GameProcess game(m_Session.DisplayName());
    ASSERT_NO_FATAL_FAILURE(PlayToMainMenu(game, {"SDL_AUDIODRIVER=no-such-device"}, true));
    EXPECT_NE(game.Log().find("Can't init sound engine"), std::string::npos) << game.Log();
}

TEST_F(FaultRuns, AReadOnlyDataFolderIsReportedAndTheGameRuns) {
    if (!DataOnItsOwnDisk(MS_RDONLY)) GTEST_SKIP() << "no file system can be mounted here";
    GameProcess game(m_Session.DisplayName());
    ASSERT_NO_FATAL_FAILURE(PlayToMainMenu(game, {}, false));
    // The log lives in Data too: the game says on the standard error that it has none.
    EXPECT_NE(zktest::ReadFile("stderr.txt"), "");
}

TEST_F(FaultRuns, AFullDiskIsReportedAndTheGameRuns) {
    if (!DataOnItsOwnDisk(0)) GTEST_SKIP() << "no file system can be mounted here";
    GameProcess game(m_Session.DisplayName());
    ASSERT_TRUE(game.Spawn({}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30));
    FillData();
    GameDriver hand(game);
    ASSERT_TRUE(hand.TakeWindow(30));
    EXPECT_TRUE(hand.ReachMainMenu("ab", 20)) << game.Log();
    hand.WaitFrames(30);
    EXPECT_EQ(game.WaitForExit(0), -1) << zktest::ReadFile("stderr.txt");
    EXPECT_FALSE(fs::exists("Data/profiles.dat") && fs::file_size("Data/profiles.dat") == 0)
        << "a profile file cut to nothing";
}

}  // namespace
