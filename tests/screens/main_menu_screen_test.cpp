/*
 * Checks the main menu screen's profile link, crawling credits and welcome text without a real
 * window or mouse. MoveCursor and Button feed the fake mouse and then run a Frame, which ticks the
 * fixture and updates the screen. What happened is read from the world's credit fields, from the
 * counter behind the screen's callback, or from the recorded draw calls that Texts filters. The
 * last test leaves m_Screen aside and reaches the screen through the installed front end and the
 * world's own frame.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_static.h"
#include "engine/image/zk_image.h"
#include "engine/platform/zk_input.h"
#include "frontend/dialogs/vkt_main_menu.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "frontend/screens/vkt_main_menu_screen.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_text_tables.h"
#include "host/input/fake/fake_input.h"
#include "host/system/fake/fake_system.h"
#include "tests/dialogs/dialog_fixture.h"

namespace screentest {
namespace {

// The count lives outside the fixture because the callback gets only the world; it outlasts each
// test, so SetUp sets it back to 0.
int s_ProfileOpens = 0;
void CountProfileOpen(VKTGameWorld&) { ++s_ProfileOpens; }

// The link "(if this is not you, click here)" stands 24 pixels high above
// y 570 on 1024 x 768 (the test font makes it wider than the screen).
const ZKPoint kOnLink = {512, 580};

class MainMenuScreenTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        s_ProfileOpens = 0;
        m_pWorld->Profiles().Add("ANNA");
        m_pWorld->Profiles().Select(0);
        AddBigFont();
    }
    // "FONT_BASE_2", for the welcome line.
    void AddBigFont() {
        ZKImage picture;
        picture.GetFormat() = ZK_FORMAT_RGBA;
        auto* pPixels = static_cast<unsigned char*>(std::calloc(64 * 64, 4));
        picture.GetLevels().push_back(ZKImageLevel{64, 64, pPixels});
        ASSERT_TRUE(m_Fonts.AddFont("FONT_BASE_2", &picture));
        // The count is taken again after the font is added, so that it includes this font's
        // textures.
        m_FontTextures = m_Render.LiveTextureCount();
    }
    // One frame of the screen with the input the fake devices hold.
    void Frame(float seconds = 0.02f) {
        Tick(seconds);
        m_Screen.Update(*m_pWorld);
    }
    void MoveCursor(ZKPoint at) {
        m_Manager.SetCursorPos(at.x, at.y);
        // The movement is 0, so the frame gets a mouse event while the cursor stays where
        // SetCursorPos put it.
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 0));
        Frame();
    }
    void Button(bool down) {
        // As in DirectInput, the high bit 0x80 means the button is down and 0 means it is up.
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, down ? 0x80 : 0));
        Frame();
    }
    std::vector<std::string> Texts() {
        // Calls recorded earlier are dropped first, so the list holds just this one Draw; the
        // prefix test then leaves out whatever is not text.
        m_Render.ClearCalls();
        m_Screen.Draw(*m_pWorld);
        std::vector<std::string> texts;
        for (const std::string& call : m_Render.TakeCalls()) {
            if (call.rfind("DrawText(", 0) == 0) texts.push_back(call);
        }
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }

    VKTMainMenuScreen m_Screen{CountProfileOpen};
};

// One situation for the link; opens is the number of times a single press should open the
// profiles, and a second press should double it.
struct LinkCase {
    const char* name;
    bool profile;
    const char* openDialog;  // a window that keeps the link from answering; "" for none
    bool underCursor;        // that window lies under the cursor
    bool modal;              // a modal shade lies over the screen
    ZKPoint cursor;
    int opens;
};

class LinkTest : public MainMenuScreenTest, public ::testing::WithParamInterface<LinkCase> {};

// A press on the link opens the profiles once, however long the button is held.
TEST_P(LinkTest, PressOnTheLinkOpensTheProfilesOnlyWhenNothingElseCanTakeIt) {
    const LinkCase& c = GetParam();
    if (!c.profile) m_pWorld->Profiles().Select(-1);
    if (*c.openDialog) {
        ZKGUIWindow* pWindow = Control_CreateStatic(*m_pWorld, nullptr, c.openDialog, "", 0, 0, 10);
        // The window is shrunk to 1 by 1 so that its being open, not its lying under the cursor,
        // is what stops the link; underCursor tests the other reason.
        pWindow->SetSize(1, 1);
    }
    // The 10 by 10 window is centred on the cursor: for (512, 580) it starts at (507, 575).
    if (c.underCursor) Attach(new VKTDialogMainMenu, "DLG_UNDER", c.cursor.x - 5, c.cursor.y - 5, 10, 10);
    if (c.modal) Control_CreateDialogDummy(*m_pWorld, "DLG_PROBE_DUMMY", "PROBE_DUMMY");
    MoveCursor(c.cursor);
    // The press runs one frame and the two after it hold the button, so a link that answered to
    // the held state would count 3 instead of 1.
    Button(true);
    Frame();
    Frame();
    EXPECT_EQ(s_ProfileOpens, c.opens);
    EXPECT_EQ(Plays("SND_BTNCLICK"), c.opens);
    // Only a release followed by a new press may open the profiles again.
    Button(false);
    Button(true);
    EXPECT_EQ(s_ProfileOpens, 2 * c.opens);
}

// The first case is the one that opens; the others each change one condition and expect 0. The
// last two bracket the link's height: y 570, its lower edge, is already outside, and so is 595,
// just past 570 + 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTest,
    ::testing::Values(LinkCase{"OnTheLink", true, "", false, false, kOnLink, 1},
                      LinkCase{"NoProfile", false, "", false, false, kOnLink, 0},
                      LinkCase{"ModalShade", true, "", false, true, kOnLink, 0},
                      LinkCase{"Scores", true, "DLG_SCORES", false, false, kOnLink, 0},
                      LinkCase{"Options", true, "DLG_OPTIONS", false, false, kOnLink, 0},
                      LinkCase{"GameType", true, "DLG_GAMETYPE", false, false, kOnLink, 0},
                      LinkCase{"Continue", true, "DLG_CONTINUE", false, false, kOnLink, 0},
                      LinkCase{"WindowUnderCursor", true, "", true, false, kOnLink, 0},
                      LinkCase{"BelowTheLink", true, "", false, false, {512, 570}, 0},
                      LinkCase{"AboveTheLink", true, "", false, false, {512, 595}, 0}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuScreenTest, CreditsStartAtTheRightEdgeCrawlLeftAndNeverPassThirteenLines) {
    Frame(0.5f);
    // A fatal check, since the lines after it read element 0.
    ASSERT_EQ(m_pWorld->m_Credits.size(), 1u);
    EXPECT_EQ(m_pWorld->m_Credits[0].x, 1024.0f);
    EXPECT_EQ(m_pWorld->m_Credits[0].y, 10.0f);
    EXPECT_EQ(m_pWorld->m_Credits[0].text, g_CreditsText[0]);
    Frame(0.5f);
    // The first frame only placed the line; the second moves it by 0.5 * 25 = 12.5, to 1011.5.
    EXPECT_FLOAT_EQ(m_pWorld->m_Credits[0].x, 1024.0f - 12.5f);  // 25 pixels a second
    size_t most = 0;
    // 400 one-second frames give the crawl 10000 pixels of travel, many screen widths; the exact
    // 13 below shows that the limit is reached as well as kept.
    for (int i = 0; i < 400; ++i) {
        Frame(1.0f);
        most = std::max(most, m_pWorld->m_Credits.size());
    }
    EXPECT_EQ(most, 13u);
    EXPECT_GE(m_pWorld->m_CreditIndex, 0);
    EXPECT_LT(m_pWorld->m_CreditIndex, VKT_CREDITS_LINES);
}

// The next line waits 36 design pixels of travel per character of the last one.
TEST_F(MainMenuScreenTest, NextCreditWaitsForTheLastToTravelItsLength) {
    SetScreen(800, 600);
    Frame(0.5f);
    const int chars = static_cast<int>(std::string(g_CreditsText[0]).size());
    // At 25 pixels a second the 36 pixels of a character take 1.44 seconds. The division is in
    // whole numbers, before the scaling: 20 characters give 720 / 25 = 28.
    EXPECT_EQ(m_pWorld->m_CreditDelay, float(m_pWorld->Layout().ScreenScaleX(chars * 36 / 25)));
    EXPECT_EQ(m_pWorld->m_Credits[0].y, float(m_pWorld->Layout().ScreenScaleY(10)));
    EXPECT_EQ(m_pWorld->m_CreditIndex, 1);
}

TEST_F(MainMenuScreenTest, WelcomeAndLinkNeedAProfileAndGoUnderTheGameTypeScreen) {
    // The line is put in by hand and no update runs, so it is drawn exactly at 100,10.
    m_pWorld->m_Credits.push_back(VKTCreditLine{100.0f, 10.0f, "MADE HERE"});
    const std::vector<std::string> all = Texts();
    EXPECT_TRUE(Has(all, "\"Welcome, ANNA!\""));
    EXPECT_TRUE(Has(all, "\"(if this is not you, click here)\""));
    EXPECT_TRUE(Has(all, "100,10,\"MADE HERE\""));
    EXPECT_TRUE(Has(all, "99,9,\"MADE HERE\""));  // the black outline

    m_pWorld->Profiles().Select(-1);
    const std::vector<std::string> noProfile = Texts();
    EXPECT_FALSE(Has(noProfile, "Welcome"));
    EXPECT_FALSE(Has(noProfile, "click here"));
    EXPECT_TRUE(Has(noProfile, "MADE HERE"));

    // The profile is back, so the missing welcome below can only come from the game-type window.
    m_pWorld->Profiles().Select(0);
    Control_CreateStatic(*m_pWorld, nullptr, "DLG_GAMETYPE", "", 0, 0, 10);
    const std::vector<std::string> gameType = Texts();
    EXPECT_FALSE(Has(gameType, "Welcome"));
    EXPECT_TRUE(Has(gameType, "MADE HERE"));
}

// Installed in the world, the front end builds the menu and runs the screen
// inside the world's frame.
TEST_F(MainMenuScreenTest, TheWorldsMainMenuFrameRunsTheScreenAndItsMenu) {
    WriteSkin("gui\\dlg_mainmenu");
    VKTGameFrontEnd frontEnd;
    frontEnd.Install(*m_pWorld);
    m_pWorld->FrontEnd().MainMenu_Show();
    ASSERT_NE(Find("DLG_MAINMENU"), nullptr);
    m_pWorld->m_State = STATE_MAINMENU;
    // A single update after half a second has to add the first credit and move the clouds, which
    // shows that the world's frame reaches the screen.
    host::fake::AdvanceTimeMs(500);
    m_pWorld->State_Update();
    EXPECT_EQ(m_pWorld->m_Credits.size(), 1u);
    EXPECT_GT(m_pWorld->m_CloudsOffset, 0.0f);
    m_Render.ClearCalls();
    m_pWorld->State_Render();
    EXPECT_FALSE(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_MAINMENU_TEX").empty());
    const std::vector<std::string> calls = m_Render.TakeCalls();
    EXPECT_TRUE(Has(calls, "Welcome, ANNA!"));
    Click("DLG_MAINMENU_BTN_START");
    EXPECT_NE(Find("DLG_GAMETYPE"), nullptr);
    // The front end is a local that ends with this test while the fixture still holds the world,
    // so the world has to let go of it first.
    m_pWorld->SetFrontEnd(nullptr);
}

}  // namespace
}  // namespace screentest
