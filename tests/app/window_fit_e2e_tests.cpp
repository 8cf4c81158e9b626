// A new player's first start under a window manager on a desktop 768 pixels
// high, or one a panel across its top leaves less than that, with no settings
// file: the window and its title bar lie wholly on the screen, off the panel,
// the help page's OK can be reached and clicked, and the stored 1024 x 768 of
// the next start is replaced again by a size that fits.
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

struct Desktop {
    const char* id;
    const char* screen;   // as Xvfb takes it
    int width, height;
    int panel;   // the height of a panel across its top, 0 for none
};

void PrintTo(const Desktop& desktop, std::ostream* pOut) { *pOut << desktop.id; }

const GamePoint kMenuHelp = MainMenuButton(230);

const char kReplaced[] =
    "GameConfigure() - The window size 1024 x 768 does not fit the desktop: with its frame it is ";
const char kFittingSize[] = "Using 800 x 600, the largest offered size that fits; options.ini is left as it is.";

// Each desktop on a display of its own.
class WindowFitRoad : public PlayerRoad, public ::testing::WithParamInterface<Desktop> {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        delete s_pSession;
        s_pSession = new WindowManagerSession(GetParam().screen);
        s_pSession->Start();
        PlayerRoad::SetUp();
        if (GetParam().panel) {
            ASSERT_TRUE(s_pSession->OpenTopPanel(GetParam().panel));
        }
    }

    // The window with the frame the window manager drew around it lies on
    // the screen, below the panel, and the frame has a title bar above the
    // game's 800 x 600.
    // Fatal: a window reaching off the screen cannot be captured.
    void AssertWholeWindowOnScreen() {
        ScreenRect client, outer;
        ASSERT_TRUE(WindowOnScreen(s_pSession->DisplayName(), m_pHand->Window(), &client, &outer));
        SCOPED_TRACE("client " + Describe(client) + ", with its frame " + Describe(outer));
        ASSERT_EQ(client.width, 800);
        ASSERT_EQ(client.height, 600);
        ASSERT_GT(client.y - outer.y, 10) << "a title bar above the game";
        ASSERT_GE(outer.x, 0);
        ASSERT_GE(outer.y, GetParam().panel);
        ASSERT_LE(outer.x + outer.width, GetParam().width);
        ASSERT_LE(outer.y + outer.height, GetParam().height);
    }

    static std::string Describe(const ScreenRect& r) {
        return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
               std::to_string(r.y);
    }

    void ShootScreen(const std::string& name) {
        int width = 0, height = 0;
        const Picture screen = CaptureScreen(s_pSession->DisplayName(), &width, &height);
        const std::string path = (fs::path(ZK_TEST_OUTPUT_DIR "/player_road") / (name + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, screen)) << path;
    }
};

TEST_P(WindowFitRoad, TheFirstWindowFitsWithItsTitleBarAndTheHelpPagesOkIsClicked) {
    const std::string id = GetParam().id;
    ASSERT_FALSE(fs::exists("options.ini"));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_NE(m_pGame->Log().find(kReplaced), std::string::npos) << m_pGame->Log();
    EXPECT_NE(m_pGame->Log().find(kFittingSize), std::string::npos) << m_pGame->Log();
    ASSERT_NO_FATAL_FAILURE(AssertWholeWindowOnScreen());
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile({"f", "i", "t"}));

    // The window is smaller than the layout: the pictures are told apart as a whole.
    const Picture menu = Screenshot("fit_menu_" + id);
    Click(kMenuHelp);
    const auto helpShown = [&](const Picture& picture) { return MeanDifference(menu, picture) > 10.0; };
    EXPECT_TRUE(helpShown(AwaitPicture("fit_help_" + id, helpShown))) << "no help page";
    ShootScreen("fit_help_screen_" + id);
    Click(kHelpOk);
    AwaitPicture("fit_menu_after_help_" + id, [&](const Picture& picture) { return !helpShown(picture); });
    // QUIT lies under the full-screen help page: it is reached only once OK
    // has closed the page.
    Quit();
    const std::string stored = zktest::ReadFile("options.ini");
    EXPECT_NE(stored.find("WIDTH : 1024\nHEIGHT : 768\n"), std::string::npos) << stored;

    // The stored 1024 x 768 is replaced again at the next start.
    m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
    m_pHand.reset(new GameDriver(*m_pGame));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_NE(m_pGame->Log().find(kReplaced), std::string::npos) << m_pGame->Log();
    EXPECT_NE(m_pGame->Log().find(kFittingSize), std::string::npos) << m_pGame->Log();
    ASSERT_NO_FATAL_FAILURE(AssertWholeWindowOnScreen());
    EXPECT_TRUE(m_pGame->Signal(SIGTERM));
    EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0);
    EXPECT_EQ(zktest::ReadFile("options.ini"), stored);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowFitRoad,
                         ::testing::Values(Desktop{"Desktop1024x768", "1024x768x24", 1024, 768, 0},
                                           Desktop{"Laptop1366x768", "1366x768x24", 1366, 768, 0},
                                           // 1024 x 768 fits this screen with its frame, not under the panel.
                                           Desktop{"Desktop1280x800UnderAPanel", "1280x800x24", 1280, 800, 40}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.id); });

}  // namespace
