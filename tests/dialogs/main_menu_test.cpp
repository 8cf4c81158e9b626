/*
 * Checks where the main menu stands at three screen sizes and what five of its six buttons do when
 * clicked. The geometry cases set a screen size and show the menu themselves, while the other
 * tests begin with the menu already open from their fixture. Clicks go in by window id, and
 * results are read back from the windows, the world's fade and the log. START, SCORES, OPTIONS and
 * QUIT open their dialog at once; ACHIEVEMENTS goes through a fade that RunFade has to play out
 * first.
 */
#include "frontend/dialogs/vkt_main_menu.h"
#include "tests/dialogs/dialog_fixture.h"

namespace dialogtest {
namespace {

const char* const kButtonIds[] = {"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS",
                                  "DLG_MAINMENU_BTN_SCORES", "DLG_MAINMENU_BTN_HELP",
                                  "DLG_MAINMENU_BTN_OPTIONS", "DLG_MAINMENU_BTN_QUIT"};

// Expected pixels for one screen size. Positions count upwards from the bottom edge, so START GAME
// at 410 stands above QUIT at 110. Of quitAt only y is compared.
struct Geometry {
    int width, height;
    ZKPoint menuAt, menuSize;
    ZKPoint startAt, quitAt, buttonSize;
};

class MainMenuGeometryTest : public DialogTest, public ::testing::WithParamInterface<Geometry> {};

// Buttons stand 60 design pixels apart from START GAME down to QUIT; the menu
// sits 10 design pixels right of the centre line, 50 above the bottom edge.
TEST_P(MainMenuGeometryTest, MenuAndButtonsStandWhereTheScreenPutsThem) {
    const Geometry& g = GetParam();
    // The size has to be set before the menu is shown, since the expected pixels are those of a
    // menu laid out for this screen.
    SetScreen(g.width, g.height);
    Dialog_MainMenu_Show(*m_pWorld);
    ZKGUIWindow* pMenu = Find("DLG_MAINMENU");
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->GetCaption(), "MAIN MENU");
    EXPECT_EQ(Find("DLG_MAINMENU_DUMMY"), nullptr);
    EXPECT_EQ(pMenu->GetPosition().x, g.menuAt.x);
    EXPECT_EQ(pMenu->GetPosition().y, g.menuAt.y);
    EXPECT_EQ(pMenu->GetSize().x, g.menuSize.x);
    EXPECT_EQ(pMenu->GetSize().y, g.menuSize.y);
    ZKGUIWindow* pStart = Find("DLG_MAINMENU_BTN_START");
    ZKGUIWindow* pQuit = Find("DLG_MAINMENU_BTN_QUIT");
    ASSERT_TRUE(pStart && pQuit);
    EXPECT_EQ(pStart->GetParent(), pMenu);
    EXPECT_EQ(pStart->GetPosition().x, g.startAt.x);
    EXPECT_EQ(pStart->GetPosition().y, g.startAt.y);
    EXPECT_EQ(pQuit->GetPosition().y, g.quitAt.y);
    EXPECT_EQ(pQuit->GetSize().x, g.buttonSize.x);
    EXPECT_EQ(pQuit->GetSize().y, g.buttonSize.y);
    EXPECT_EQ(pStart->GetCaption(), "START GAME");
}

// At 800 wide the scale is 800/1024 = 0.78125 and fractions are dropped: the menu's width 390
// becomes 304 and a button's 255 becomes 199. At 1280 the sizes stay those of 1024.
INSTANTIATE_TEST_SUITE_P(Screens, MainMenuGeometryTest,
                         ::testing::Values(Geometry{800, 600, {255, 39}, {304, 399}, {48, 320}, {48, 85}, {199, 49}},
                                           Geometry{1024, 768, {327, 50}, {390, 511}, {62, 410}, {62, 110}, {255, 63}},
                                           Geometry{1280, 1024, {457, 50}, {390, 511}, {62, 410}, {62, 110},
                                                    {255, 63}}));

TEST_F(MainMenuTest, ShowingTheMenuAgainKeepsTheOneMenu) {
    ZKGUIWindow* pMenu = Find("DLG_MAINMENU");
    // A position the layout would not give: a menu built or laid out afresh would lose x = 1, even
    // if it came back at the same address.
    pMenu->SetPosition(1, 2);
    Dialog_MainMenu_Show(*m_pWorld);
    EXPECT_EQ(Find("DLG_MAINMENU"), pMenu);
    EXPECT_EQ(pMenu->GetPosition().x, 1);
}

TEST_F(MainMenuTest, StartGameOpensTheGameTypeScreenOverTheHiddenMenu) {
    Click("DLG_MAINMENU_BTN_START");
    EXPECT_NE(Find("DLG_GAMETYPE"), nullptr);
    EXPECT_FALSE(Find("DLG_MAINMENU")->IsVisible());
    Click("DLG_GAMETYPE_BTN_RETURN");
    EXPECT_EQ(Find("DLG_GAMETYPE"), nullptr);
    EXPECT_TRUE(Find("DLG_MAINMENU")->IsVisible());
}

struct Target {
    const char* button;
    ZKGUICallback onClick;
    const char* opens;
};

class MainMenuTargetTest : public MainMenuTest, public ::testing::WithParamInterface<Target> {};

// Each button opens its screen or dialog at once; asked again while it is
// open, it changes nothing.
TEST_P(MainMenuTargetTest, ButtonOpensItsDialog) {
    Click(GetParam().button);
    ZKGUIWindow* pOpened = Find(GetParam().opens);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_FALSE(m_pWorld->Fade().IsFading());
    // Calling the handler directly makes the second request reach it whatever state the open
    // dialog has left the button in. The unchanged pointer below shows that no second window
    // replaced the first.
    EXPECT_EQ(GetParam().onClick(Find(GetParam().button), 0, 0), 1);
    EXPECT_EQ(Find(GetParam().opens), pOpened);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuTargetTest,
                         ::testing::Values(Target{"DLG_MAINMENU_BTN_START", Dialog_MainMenu_OnStart, "DLG_GAMETYPE"},
                                           Target{"DLG_MAINMENU_BTN_SCORES", Dialog_MainMenu_OnScores, "DLG_SCORES"},
                                           Target{"DLG_MAINMENU_BTN_OPTIONS", Dialog_MainMenu_OnOptions,
                                                  "DLG_OPTIONS"},
                                           Target{"DLG_MAINMENU_BTN_QUIT", Dialog_MainMenu_OnQuit, "DLG_QUIT"}));

// The achievements screen comes at full black; until the menu returns only
// HELP takes clicks.
TEST_F(MainMenuTest, AchievementsFadesOutWithOnlyHelpLeftUsable) {
    Click("DLG_MAINMENU_BTN_ACHIEVEMENTS");
    EXPECT_TRUE(m_pWorld->Fade().IsFading());
    for (const char* id : kButtonIds) {
        // Wrapping the id in std::string compares text rather than pointers, and != 0 turns the
        // enabled flag into a bool to match.
        EXPECT_EQ(Find(id)->IsEnabled() != 0, std::string(id) == "DLG_MAINMENU_BTN_HELP") << id;
    }
    Click("DLG_MAINMENU_BTN_START");
    EXPECT_EQ(Find("DLG_GAMETYPE"), nullptr);
    // Looked for both before and after RunFade, so the call is tied to the end of the fade and not
    // to the click.
    EXPECT_EQ(zktest::TakeLogText().find("Dialog_Achievements_Show"), std::string::npos);
    RunFade();
    EXPECT_NE(zktest::TakeLogText().find("Dialog_Achievements_Show"), std::string::npos);
}

TEST_F(MainMenuTest, AchievementsDuringARunningFadeIsNotTaken) {
    // This fade is already running when the click comes, so the click must neither disable the
    // buttons nor leave a request that opens the screen later.
    m_pWorld->Fade().Start(nullptr);
    Click("DLG_MAINMENU_BTN_ACHIEVEMENTS");
    for (const char* id : kButtonIds) EXPECT_TRUE(Find(id)->IsEnabled()) << id;
    RunFade();
    EXPECT_EQ(zktest::TakeLogText().find("Dialog_Achievements_Show"), std::string::npos);
}

}  // namespace
}  // namespace dialogtest
