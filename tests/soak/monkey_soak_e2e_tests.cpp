// The real game with its default data fed random but legal input for a
// while: pointer moves, clicks, drags, keys and the focus going to another
// window and back, with a push now and then on the buttons that lead to the
// other screens. It must never die on a signal, its memory must stay flat
// once the first minute has warmed it up, and its log must stay free of
// errors. BRINDOR_SOAK_SECONDS sets the length (120 by default) and
// BRINDOR_SOAK_SEED repeats a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long EnvNumber(const char* pName, long fallback) {
    const char* pValue = std::getenv(pName);
    return pValue && *pValue ? std::strtol(pValue, nullptr, 10) : fallback;
}

// The log's error lines, one a line.
std::string ErrorLines(const std::string& log) {
    std::istringstream lines(log);
    std::string line, errors;
    while (std::getline(lines, line))
        if (line.find("Error: ") != std::string::npos) errors += line + "\n";
    return errors;
}

// The quit question's YES: a press there ends the run instead of testing it.
bool OnQuitYes(GamePoint at) {
    const GamePoint yes = InCentredDialog(408, 255, 65, 100, 137, 63);
    return std::abs(at.x - yes.x) <= 70 && std::abs(at.y - yes.y) <= 33;
}

// Buttons that lead from the main menu and the mode choice to the other screens.
const GamePoint kDoors[] = {
    MainMenuButton(410), MainMenuButton(350), MainMenuButton(290), MainMenuButton(230), MainMenuButton(170),
    {114 + 127, 135 + 255}, {369 + 127, 135 + 255}, {624 + 127, 135 + 255},
};

const char* const kKeys[] = {"Escape", "Return", "space", "Left",  "Right", "Up", "Down", "Tab",
                             "BackSpace", "a",   "z",     "1",     "F1",    "h",  "p",    "m"};

class MonkeySoak : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(m_Session.Start()) << m_Session.Error();
        ASSERT_TRUE(m_Session.OpenOtherWindow());
        zktest::CopyDataSet(BRINDOR_DATA);
    }

    GamePoint AnyPoint() { return {int(m_Random() % 1024), int(m_Random() % 768)}; }
    GamePoint ClickablePoint() {
        GamePoint at = AnyPoint();
        while (OnQuitYes(at)) at = AnyPoint();
        return at;
    }

    void Drag(GameDriver& hand) {
        hand.CursorTo(ClickablePoint());
        hand.Xdotool("mousedown 1");
        for (int step = 0; step < 4; ++step) {
            hand.Xdotool("mousemove_relative -- " + std::to_string(int(m_Random() % 121) - 60) + " " +
                         std::to_string(int(m_Random() % 121) - 60));
            hand.WaitFrames(1);
        }
        hand.Xdotool("mouseup 1");
        hand.WaitFrames(2);
    }

    void FocusAway(GameDriver& hand) {
        hand.Xdotool("windowactivate --sync " + std::to_string(m_Session.OtherWindow()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hand.Xdotool("windowactivate --sync " + std::to_string(hand.Window()));
        hand.Xdotool("windowfocus --sync " + std::to_string(hand.Window()));
    }

    void RandomAction(GameDriver& hand) {
        const unsigned roll = m_Random() % 100;
        if (roll < 30) hand.Click(ClickablePoint());
        else if (roll < 42) hand.CursorTo(AnyPoint());
        else if (roll < 55) Drag(hand);
        else if (roll < 80) hand.Key(kKeys[m_Random() % (sizeof(kKeys) / sizeof(kKeys[0]))]);
        else if (roll < 85) FocusAway(hand);
        else hand.Click(kDoors[m_Random() % (sizeof(kDoors) / sizeof(kDoors[0]))]);
    }

    WindowManagerSession m_Session;
    std::mt19937 m_Random;
};

TEST_F(MonkeySoak, RandomInputThroughEveryScreenNeitherCrashesNorLeaksNorLogsErrors) {
    const long seconds = EnvNumber("BRINDOR_SOAK_SECONDS", 120);
    const unsigned seed = unsigned(EnvNumber("BRINDOR_SOAK_SEED", long(std::random_device{}() & 0x7fffffff)));
    std::cout << "soak seed " << seed << ", " << seconds << " s\n";
    m_Random.seed(seed);

    GameProcess game(m_Session.DisplayName());
    ASSERT_TRUE(game.Spawn({}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30)) << game.Log();
    GameDriver hand(game);
    ASSERT_TRUE(hand.TakeWindow(5));
    ASSERT_TRUE(hand.ReachMainMenu("soak", 20)) << game.Log();

    // A first run logs the settings and profiles it did not find; only what
    // the input brings about counts.
    const size_t logAtStart = game.Log().size();
    const Clock::time_point start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(); };
    long warmKiB = 0, peakKiB = 0, actions = 0;
    int exitCode = -1;
    while (elapsed() < seconds && (exitCode = game.WaitForExit(0)) == -1) {
        RandomAction(hand);
        ++actions;
        const long kib = game.ResidentKiB();
        if (elapsed() < 60) warmKiB = std::max(warmKiB, kib);
        else peakKiB = std::max(peakKiB, kib);
    }
    std::cout << actions << " actions; resident " << warmKiB << " KiB in the first minute, " << peakKiB
              << " KiB at most after\n";
    ASSERT_EQ(exitCode, -1) << "the game ended (" << exitCode << ") after " << elapsed() << " s, seed " << seed
                            << "\n" << zktest::ReadFile("stderr.txt");
    // Screens seen for the first time late may still load a picture or two.
    if (peakKiB) {
        EXPECT_LE(peakKiB, warmKiB + warmKiB / 10 + 16 * 1024) << "seed " << seed;
    }
    EXPECT_EQ(ErrorLines(game.Log().substr(logAtStart)), "") << "seed " << seed;
    const std::string errors = zktest::ReadFile("stderr.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

}  // namespace
