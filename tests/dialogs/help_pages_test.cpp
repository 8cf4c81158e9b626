/*
 * Drives the help pages through clicks and direct show calls, then reads captions, button states
 * and profile flags back from the open windows. The first tests leaf through the pages from the
 * main menu and check the layout, the ice demo and the checkbox. The parameterized test at the end
 * runs a start, the tick, the in-game menu and a second start for each mode, and each step depends
 * on the one before.
 */
#include <string>

#include "engine/gui/zk_gui_button.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/help/vkt_field_emulator.h"
#include "tests/dialogs/maps_session.h"

namespace dialogtest {
namespace {

class HelpPagesTest : public MapsSessionTest {
protected:
    // With no help open this answers an empty string, so a comparison fails instead of calling
    // through a missing window.
    std::string PageCaption() { return IsOpen("DLG_HELP") ? Find("DLG_HELP")->GetCaption() : ""; }
    bool Enabled(const char* id) { return Find(id)->IsEnabled(); }
    // The ASSERT leaves only this helper, so the calling test runs on after a missing title.
    void ExpectPage(const char* caption, const char* title) {
        EXPECT_EQ(PageCaption(), caption);
        ASSERT_TRUE(IsOpen("DLG_HELP_TITLE_LOGIC"));
        EXPECT_EQ(Find("DLG_HELP_TITLE_LOGIC")->GetCaption(), title);
    }
    ZKGUICheckBox* Box() { return dynamic_cast<ZKGUICheckBox*>(Find("DLG_HELP_CHECKBOX")); }
};

TEST_F(HelpPagesTest, MainMenuHelpLeafsThroughTheThreePages) {
    Click("DLG_MAINMENU_BTN_HELP");
    ExpectPage("HELP LOGIC", "LOGIC MODE HELP");
    // From the main menu, PREV exists on the first page but is disabled; a page opened from the
    // game has no such button at all.
    EXPECT_FALSE(Enabled("DLG_HELP_BTN_PREV"));
    EXPECT_TRUE(Enabled("DLG_HELP_BTN_NEXT"));

    Click("DLG_HELP_BTN_NEXT");
    ExpectPage("HELP QUEST", "QUEST MODE HELP");
    EXPECT_TRUE(Enabled("DLG_HELP_BTN_PREV"));
    EXPECT_TRUE(Enabled("DLG_HELP_BTN_NEXT"));
    EXPECT_TRUE(IsOpen("DLG_HELP_QUEST_ICECUBE"));

    Click("DLG_HELP_BTN_NEXT");
    ExpectPage("HELP RELAX", "RELAX MODE HELP");
    EXPECT_FALSE(Enabled("DLG_HELP_BTN_NEXT"));
    EXPECT_FALSE(IsOpen("DLG_HELP_QUEST_ICECUBE"));

    Click("DLG_HELP_BTN_PREV");
    ExpectPage("HELP QUEST", "QUEST MODE HELP");
    Click("DLG_HELP_BTN_OK");
    EXPECT_FALSE(IsOpen("DLG_HELP"));
    EXPECT_FALSE(IsOpen("DLG_HELP_QUEST_FIELDEMUL1"));
}

TEST_F(HelpPagesTest, OkSitsInTheBottomRightCornerAndAPageNeverReplacesAnother) {
    SetScreen(800, 600);
    Dialog_HelpRelax_Show(*m_pWorld);
    ZKGUIWindow* pOk = Find("DLG_HELP_BTN_OK");
    // On the 800 wide screen the button's right edge must be at 795, whatever its width.
    EXPECT_EQ(pOk->GetAbsolutePosition().x + pOk->GetSize().x, 800 - 5);
    EXPECT_EQ(pOk->GetAbsolutePosition().y, 5);
    EXPECT_EQ(Find("DLG_HELP")->GetSize().x, 800);
    Dialog_HelpLogic_Show(*m_pWorld);
    EXPECT_EQ(PageCaption(), "HELP RELAX");
}

// The ice demo has two iced crystals in its middle row; the others are free.
TEST_F(HelpPagesTest, IceDemoIcesTwoPlaces) {
    Dialog_HelpQuest_Show(*m_pWorld);
    auto* pField = dynamic_cast<VKTFieldEmulator*>(Find("DLG_HELP_QUEST_FIELDEMUL3"));
    ASSERT_NE(pField, nullptr);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Only (0,1) and (1,1), as column and row, are iced. The cell's flag is inverted: 0
            // means ice.
            const bool bIced = row == 1 && column < 2;
            EXPECT_EQ(pField->GetCell(column, row)->m_bNoIce, bIced ? 0 : 1) << column << "," << row;
        }
    }
    EXPECT_EQ(pField->GetCell(2, 1)->m_Kind, 5);
}

TEST_F(HelpPagesTest, TheBoxSetsTheFlagOfThePageShownNotOfTheModePlayed) {
    // The mode played and the page shown differ on purpose, so a box that followed the mode would
    // change the relax flag instead.
    m_pWorld->m_Mode = MODE_RELAX;
    Click("DLG_MAINMENU_BTN_HELP");
    Click("DLG_HELP_BTN_NEXT");
    Profile().m_bQuestHelp = 1;
    Click("DLG_HELP_CHECKBOX");
    EXPECT_EQ(Profile().m_bQuestHelp, 0);
    EXPECT_EQ(Profile().m_bRelaxHelp, 0) << "left as it was";
    Click("DLG_HELP_CHECKBOX");
    EXPECT_EQ(Profile().m_bQuestHelp, 1);
    Click("DLG_HELP_BTN_NEXT");
    EXPECT_FALSE(Box()->IsChecked()) << "every page starts unchecked";
}

struct StartHelpCase {
    int mode;
    const char* caption;
};

class GameStartHelpTest : public HelpPagesTest, public ::testing::WithParamInterface<StartHelpCase> {};

// The mode's page opens at each start until its box is ticked; from the game
// it carries no NEXT or PREV, and the in-game menu's HELP opens it again.
TEST_P(GameStartHelpTest, PageOfTheModeOpensUntilTicked) {
    const StartHelpCase& c = GetParam();
    // With all three flags up, the page that opens depends on the mode alone.
    Profile().m_bLogicHelp = Profile().m_bQuestHelp = Profile().m_bRelaxHelp = 1;
    StartGame(c.mode, false);
    EXPECT_EQ(PageCaption(), c.caption);
    EXPECT_FALSE(IsOpen("DLG_HELP_BTN_NEXT"));
    EXPECT_FALSE(IsOpen("DLG_HELP_BTN_PREV"));
    EXPECT_EQ(IsOpen("DLG_GAMEMAP"), c.mode == MODE_QUEST);
    // The tick clears this mode's flag, which the second start below relies on.
    Click("DLG_HELP_CHECKBOX");
    Click("DLG_HELP_BTN_OK");

    // The menu's HELP must open the page even though its flag is now cleared.
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_HELP");
    EXPECT_EQ(PageCaption(), c.caption);
    EXPECT_FALSE(IsOpen("DLG_HELP_BTN_NEXT"));
    Click("DLG_HELP_BTN_OK");

    LeaveThroughMenu();
    StartGame(c.mode, false);
    EXPECT_FALSE(IsOpen("DLG_HELP"));
}

INSTANTIATE_TEST_SUITE_P(Modes, GameStartHelpTest,
                         ::testing::Values(StartHelpCase{MODE_LOGIC, "HELP LOGIC"},
                                           StartHelpCase{MODE_QUEST, "HELP QUEST"},
                                           StartHelpCase{MODE_RELAX, "HELP RELAX"}));

}  // namespace
}  // namespace dialogtest
