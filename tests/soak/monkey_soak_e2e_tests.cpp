// The real game with its default data fed random but legal input for a
// while: pointer moves, clicks, drags, keys and the focus going to another
// window and back, with a push now and then on the buttons that lead to the
// other screens. It must never die on a signal, its memory must stay flat
// once the first minute has warmed it up, and its log must stay free of
// errors. Dialogs can be dragged anywhere by their caption, so a click may
// land on the quit question's YES wherever it was moved: a game that ends
// normally right after a click was quit by the player, and is started again
// on the files it saved. BRINDOR_SOAK_SECONDS sets the length (150 by
// default) and BRINDOR_SOAK_SEED repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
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

// The quit question's YES where the game puts it: the monkey does not press
// there, so that most runs last long enough to show their memory.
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
    void TearDown() override {
        m_pHand.reset();
        m_pGame.reset();
        TempDirTest::TearDown();
    }

    // One start of the game, from the title to the main menu; the files the
    // runs before saved are read again.
    struct Run {
        Clock::time_point start;
        size_t logAtStart = 0;
        long warmKiB = 0;
        long peakKiB = 0;
    };

    void StartGame(const std::string& playerName) {
        m_pHand.reset();
        m_pGame.reset(new GameProcess(m_Session.DisplayName()));
        ASSERT_TRUE(m_pGame->Spawn({}));
        ASSERT_TRUE(m_pGame->WaitForLog("engine started", 30)) << m_pGame->Log();
        m_pHand.reset(new GameDriver(*m_pGame));
        ASSERT_TRUE(m_pHand->TakeWindow());
        ASSERT_TRUE(m_pHand->ReachMainMenu(playerName, 20)) << m_pGame->Log();
        // A first run logs the settings and profiles it did not find; only
        // what the input brings about counts.
        m_Run = Run();
        m_Run.start = Clock::now();
        m_Run.logAtStart = m_pGame->Log().size();
    }

    void SampleMemory() {
        const long kib = m_pGame->ResidentKiB();
        if (Clock::now() - m_Run.start < std::chrono::seconds(60)) m_Run.warmKiB = std::max(m_Run.warmKiB, kib);
        else m_Run.peakKiB = std::max(m_Run.peakKiB, kib);
    }

    // The memory, the log and the standard error of the run that just ended
    // or that the soak leaves.
    void CheckRun(unsigned seed) {
        std::cout << "run of " << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_Run.start).count()
                  << " s: resident " << m_Run.warmKiB << " KiB in the first minute, " << m_Run.peakKiB
                  << " KiB at most after\n";
        // Screens seen for the first time late may still load a picture or two.
        if (m_Run.peakKiB) {
            EXPECT_LE(m_Run.peakKiB, m_Run.warmKiB + m_Run.warmKiB / 10 + 16 * 1024) << "seed " << seed;
        }
        EXPECT_EQ(ErrorLines(m_pGame->Log().substr(m_Run.logAtStart)), "") << "seed " << seed;
        const std::string errors = zktest::ReadFile("stderr.txt");
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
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

    // One action, named for the report; a press is a click or a drag, the
    // only input that can answer the quit question.
    std::string RandomAction(GameDriver& hand, bool* pPress) {
        const auto at = [](GamePoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
        const unsigned roll = m_Random() % 100;
        *pPress = roll < 30 || (roll >= 42 && roll < 55) || roll >= 85;
        if (roll < 30) {
            const GamePoint p = ClickablePoint();
            hand.Click(p);
            return "click " + at(p);
        }
        if (roll < 42) {
            const GamePoint p = AnyPoint();
            hand.CursorTo(p);
            return "move " + at(p);
        }
        if (roll < 55) {
            Drag(hand);
            return "drag";
        }
        if (roll < 80) {
            const std::string key = kKeys[m_Random() % (sizeof(kKeys) / sizeof(kKeys[0]))];
            hand.Key(key);
            return "key " + key;
        }
        if (roll < 85) {
            FocusAway(hand);
            return "focus";
        }
        const GamePoint p = kDoors[m_Random() % (sizeof(kDoors) / sizeof(kDoors[0]))];
        hand.Click(p);
        return "button " + at(p);
    }

    WindowManagerSession m_Session;
    std::unique_ptr<GameProcess> m_pGame;
    std::unique_ptr<GameDriver> m_pHand;
    Run m_Run;
    std::mt19937 m_Random;
};

TEST_F(MonkeySoak, RandomInputThroughEveryScreenNeitherCrashesNorLeaksNorLogsErrors) {
    const long seconds = EnvNumber("BRINDOR_SOAK_SECONDS", 150);
    const unsigned seed = unsigned(EnvNumber("BRINDOR_SOAK_SEED", long(std::random_device{}() & 0x7fffffff)));
    std::cout << "soak seed " << seed << ", " << seconds << " s" << std::endl;
    m_Random.seed(seed);

    ASSERT_NO_FATAL_FAILURE(StartGame("soak"));
    const Clock::time_point start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(); };
    long actions = 0, quits = 0;
    std::vector<std::string> recent;  // the last actions, for the report of a fault
    bool lastPress = false, pressBefore = false;
    while (elapsed() < seconds) {
        pressBefore = lastPress;
        recent.push_back(RandomAction(*m_pHand, &lastPress));
        if (recent.size() > 12) recent.erase(recent.begin());
        ++actions;
        SampleMemory();
        const int exitCode = m_pGame->WaitForExit(0);
        if (exitCode == -1) continue;
        std::string trail;
        for (const std::string& action : recent) trail += "  " + action + "\n";
        // The game saves its profile on the way out; the exit is seen after
        // the click or, when the click's frames ran out first, one action on.
        const bool quitByPlayer = exitCode == 0 && (lastPress || pressBefore) &&
                                  m_pGame->Log().find("engine shutdown") != std::string::npos;
        ASSERT_TRUE(quitByPlayer) << "the game ended (" << exitCode << ") after " << elapsed() << " s, seed " << seed
                                  << ", last actions:\n" << trail << zktest::ReadFile("stderr.txt");
        std::cout << "quit by the player after " << elapsed() << " s:\n" << trail;
        ++quits;
        CheckRun(seed);
        ASSERT_NO_FATAL_FAILURE(StartGame(""));
    }
    std::cout << actions << " actions, " << quits << " quits" << std::endl;
    CheckRun(seed);
}

}  // namespace
