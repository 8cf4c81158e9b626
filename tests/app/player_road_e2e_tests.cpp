// A player's first evening with the real game and its default data: the
// title, the first profile typed in, the main menu, a look at the options,
// the scores and the quit question, then leaving; and a first name typed
// faster than the frames come. Driven with xdotool under a window manager; a
// screenshot of every screen goes to the test output.
#include <cstdlib>

#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

const GamePoint kNotYouLink = {512, 582};
const GamePoint kProfileCancel = InCentredDialog(457, 473, 220, 105, kSmallW, kSmallH);
const GamePoint kMenuScores = MainMenuButton(290);
const GamePoint kMenuOptions = MainMenuButton(170);
const GamePoint kOptionsCancel = InCentredDialog(511, 511, 270, 100, kSmallW, kSmallH);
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

TEST_F(PlayerRoad, FromTheTitleThroughTheFirstProfileAndTheMenuDialogsToQuit) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The logo has faded in long before the load ends.
    ASSERT_TRUE(m_pGame->WaitForLog("The resources are loaded", kBusyMachineSeconds)) << m_pGame->Log();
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

    Quit();
    EXPECT_NE(m_pGame->Log().find("engine shutdown"), std::string::npos);
    EXPECT_NE(zktest::ReadFile("Data/profiles.dat").find("tessa"), std::string::npos);
}

// A name typed faster than the frames come, each key released before the next
// frame, and the quick Return tap after it: the profile holds the name exactly.
TEST_F(PlayerRoad, AFirstNameTypedQuicklyIsStoredExactly) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
    Screenshot("40_new_profile_quick");
    const std::string name = "Tessa Varnholt";
    m_pHand->TypeQuickly(name);
    m_pHand->TapQuickly("Return");
    EXPECT_TRUE(MainMenuShown(AwaitPicture("41_main_menu_after_quick_name", MainMenuShown)))
        << "the Return tap made no profile: see 41_main_menu_after_quick_name.png";
    ASSERT_TRUE(fs::exists("Data/profiles.dat")) << "no profile was stored";
    EXPECT_EQ(SavedProfile().m_Name, name);
    Quit();
}

// A name typed at a fast typist's pace (a key every 100 ms) on a game held to
// a few frames a second, and ACCEPT clicked 0.7 s later, while keys of the
// name still wait to be read: the click waits for them, and the profile holds
// the whole name. A frame reads one press at most, so the name takes 18
// frames; a try whose game drew 15 or more by the click (the machine let it
// run too fast) tested nothing and is made again.
TEST_F(PlayerRoad, AFirstNameTypedOnASlowGameIsWholeWhenAcceptIsClickedSoonAfter) {
    const std::string name = "Tessa Varnholt";
    const unsigned long long kFramesBeforeTheLastPress = 15;
    LandInTheMoment("ACCEPT clicked while the name's keys wait", [&](bool* pLanded) {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
        WaitFrames(10);
        {
            SlowedGame slowed(*m_pGame);
            const unsigned long long typedAt = m_pGame->Frames();
            Xdotool("type --delay 100 -- '" + name + "'");
            Pause(700);
            m_pHand->ClickAtOnce(kNewProfileAccept);
            *pLanded = m_pGame->Frames() - typedAt < kFramesBeforeTheLastPress;
        }
        if (!*pLanded) return;
        EXPECT_TRUE(MainMenuShown(AwaitPicture("42_main_menu_after_slow_name", MainMenuShown)))
            << "ACCEPT made no profile: see 42_main_menu_after_slow_name.png";
        ASSERT_TRUE(fs::exists("Data/profiles.dat")) << "no profile was stored";
        EXPECT_EQ(SavedProfile().m_Name, name);
        Quit();
    });
}

}  // namespace
