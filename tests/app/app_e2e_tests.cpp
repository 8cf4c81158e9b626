// The real game executable, started in a fresh folder under X.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>

#include "tests/app/game_process.h"
#include "tests/support/test_env.h"

// Runs the built game as a child process and judges it from outside, by its exit code, its log,
// its settings file and its error output. Most tests call Start, wait for a line in the log, send
// SIGTERM and collect the exit code with Wait before reading the finished files. The signal has to
// come after the wait, or the game could be stopped before it has written what is checked. The
// test without a data folder has no log to wait for and uses GameProcess and drawn frames instead.
extern char** environ;

namespace {

// Compared with the whole of options.ini, so order, spacing and the final line break all count.
const char* const kDefaultOptions =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
    "RENDER : DX8\nFULLSCREEN : 0\n";

class GameRunTest : public zktest::TempDirTest {
protected:
    // The base class must set up its folder first, because "Data" is a relative path. The game
    // does not create that folder itself, and without it there is no log to read.
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directory("Data");
    }

    pid_t Start(const std::vector<std::string>& arguments, char** environment = environ) {
        std::vector<std::string> args = {BRINDOR_EXE};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change from here until
        // posix_spawn returns. The closing null marks the end of the list.
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is the child's error output; the tests read it back from stderr.txt.
        posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, BRINDOR_EXE, &actions, nullptr, argv.data(), environment);
        posix_spawn_file_actions_destroy(&actions);
        // Callers must check for -1 before using the result: kill with a pid of -1 signals every
        // process the user may signal.
        return rc == 0 ? pid : -1;
    }

    // Exit code, or -1 when the game did not end by itself in time.
    int Wait(pid_t pid, int seconds) {
        int status = 0;
        // With WNOHANG waitpid returns 0 while the game runs and its pid once it has ended. A
        // result of -2 means a signal ended it, which keeps a crash apart from both a timeout and
        // an exit code.
        if (WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds))
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        kill(pid, SIGKILL);
        // Collects the killed process, so that it is gone before the test's folder is.
        waitpid(pid, nullptr, 0);
        return -1;
    }

    bool WaitForLog(const std::string& text, int seconds) {
        return WaitUntil([&] { return Log().find(text) != std::string::npos; }, seconds);
    }

    // Read afresh on each call, as the game is still writing while WaitForLog polls.
    std::string Log() { return zktest::ReadFile("Data/g.html"); }
};

TEST_F(GameRunTest, FirstStartWritesTheLogAndTheDefaultSettings) {
    const pid_t pid = Start({"-render", "gl"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLog("engine started", 30)) << Log();
    // A window close (SIGTERM takes the same path) ends the loop and the game shuts down.
    kill(pid, SIGTERM);
    // Zero shows that the game handled the signal and left normally; death by SIGTERM itself would
    // give -2.
    EXPECT_EQ(Wait(pid, 30), 0);

    const std::string log = Log();
    EXPECT_EQ(log.rfind("<html>\n<head>\n<title>Log File</title>\n", 0), 0u);
    const size_t banner = log.find("<font color = #0099FF><b>ZK Engine v0.1");
    // Which of the two texts appears depends on the machine's processor, so either one marks this
    // place in the log.
    const size_t cpu = log.find("Your processor vendor is not supported") != std::string::npos
                           ? log.find("Your processor vendor is not supported")
                           : log.find("<b>CPU info</b>");
    const size_t version = log.find("<b>Brindor v1.0      </b>");
    const size_t started = log.find("-------------------------- engine started --------------------------");
    const size_t shutdown = log.find("------------------------- engine shutdown -------------------------");
    // A missing text gives npos, the largest value, and would pass as the right side of a
    // less-than check. These checks rule that out before the order is compared.
    ASSERT_NE(banner, std::string::npos);
    ASSERT_NE(cpu, std::string::npos);
    ASSERT_NE(version, std::string::npos) << log;
    ASSERT_NE(started, std::string::npos);
    ASSERT_NE(shutdown, std::string::npos) << log;
    EXPECT_LT(banner, cpu);
    EXPECT_LT(cpu, version);
    EXPECT_LT(version, started);
    EXPECT_LT(started, shutdown);
    EXPECT_NE(log.find("<b>GPU info</b>"), std::string::npos);
    EXPECT_EQ(zktest::ReadFile("options.ini"), kDefaultOptions);
}

TEST_F(GameRunTest, DefaultSettingsRunOnDirect3D8AndEndCleanly) {
    // No arguments and no options.ini, so the renderer comes from the defaults, where RENDER is
    // DX8.
    const pid_t pid = Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLog("engine started", 30)) << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, 30), 0);

    const std::string log = Log();
    const size_t table = log.find("<b>GPU info</b>");
    ASSERT_NE(table, std::string::npos) << log;
    EXPECT_NE(log.find("Direct3D 8", table), std::string::npos);
    EXPECT_NE(log.find("Driver: ", table), std::string::npos);
    EXPECT_NE(log.find("Product: ", table), std::string::npos);
    EXPECT_EQ(log.find("ZK_CLASS_RENDER_D3D8) failed"), std::string::npos);
    EXPECT_LT(table, log.find("-------------------------- engine started --------------------------"));
    EXPECT_NE(log.find("------------------------- engine shutdown -------------------------"), std::string::npos);
    EXPECT_EQ(zktest::ReadFile("options.ini"), kDefaultOptions);
}

TEST_F(GameRunTest, AWindowLargerThanTheDesktopIsFittedToIt) {
    const std::string options =
        "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 100000\nHEIGHT : 768\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
    zktest::WriteFile("options.ini", options);
    const pid_t pid = Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLog("engine started", 30)) << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, 30), 0);
    // The width is corrected in two steps: 100000 is first cut to the fixed limit of 32767, and
    // that result is then fitted to the desktop. The height of 768 is within the limits and stays.
    EXPECT_NE(Log().find("The window size 100000 x 768 is outside 640 x 480 to 32767 x 32767; using 32767 x 768."),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("The window size 32767 x 768 does not fit the desktop: "), std::string::npos);
    EXPECT_EQ(Log().find("The window can't be made"), std::string::npos) << Log();
    EXPECT_EQ(zktest::ReadFile("options.ini"), options) << "the player's file is left as it is";
}

TEST_F(GameRunTest, WithoutADataFolderItSaysSoOnce) {
    // Undoes what SetUp made; remove succeeds because the folder is still empty.
    std::filesystem::remove("Data");
    GameProcess game(std::getenv("DISPLAY"));
    ASSERT_TRUE(game.Spawn({"-windowed"}));
    // The game runs on without its log, drawing; a window close ends it.
    EXPECT_TRUE(WaitUntil([] { return zktest::ReadFile("stderr.txt").find("cannot open") != std::string::npos; }));
    EXPECT_TRUE(game.WaitForFrames(1));
    EXPECT_TRUE(game.Signal(SIGTERM));
    EXPECT_EQ(game.WaitForExit(kBusyMachineSeconds), 0);
    const std::string err = zktest::ReadFile("stderr.txt");
    EXPECT_NE(err.find("cannot open the log file Data/g.html"), std::string::npos) << err;
    // The second search starts one character after the first hit, so it finds only a repeated
    // message.
    EXPECT_EQ(err.find("cannot open", err.find("cannot open") + 1), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Data"));
}

TEST_F(GameRunTest, WithoutADisplayItSaysSoAndEnds) {
    std::vector<std::string> kept;
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) kept.push_back(entry);
    }
    std::vector<char*> environment;
    // Pointers are taken only once kept is complete, since a growing vector may move its strings.
    for (std::string& entry : kept) environment.push_back(&entry[0]);
    environment.push_back(nullptr);
    const pid_t pid = Start({"-windowed"}, environment.data());
    ASSERT_GT(pid, 0);
    // Any ending of its own accord will do here, whatever the exit code; only the timeout value -1
    // fails.
    EXPECT_NE(Wait(pid, 30), -1) << "the game went on without a window";
    const std::string err = zktest::ReadFile("stderr.txt");
    EXPECT_NE(err.find("needs an X11 or Wayland display"), std::string::npos) << err;
}

}  // namespace
