#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/board/vkt_game_field.h"
#include "tests/dialogs/maps_session.h"

namespace dialogtest {
namespace {

class LogicMenuTest : public MapsSessionTest {
protected:
    VKTButtonLogicTri& Selector() {
        auto* pSelector = dynamic_cast<VKTButtonLogicTri*>(Find("DLG_GAMEMENULOGIC2_BUTTONTRI"));
        EXPECT_NE(pSelector, nullptr);
        return *pSelector;
    }
    VKTButtonLogicLevel* LevelButton(int k) {
        return dynamic_cast<VKTButtonLogicLevel*>(Find("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(k)));
    }
    // The board completes a level the way the level end does.
    void CompleteLevel(int level) {
        SetSolved({level});
        m_pWorld->m_bLogicPagesRefresh = 1;
        Dialog_GameMenuLogic_UpdatePages(*m_pWorld);
        m_pWorld->m_bLogicPagesRefresh = 0;
        Dialog_GameMenuLogic_UpdateLevels(*m_pWorld);
        Dialog_LogicSolved_Show(*m_pWorld);
    }
};

struct PagesCase {
    const char* name;
    std::vector<int> solved;
    int unlocked;
};

TEST_F(LogicMenuTest, PagesOpenBehindThreeSolvedLevelsOnEveryEarlierPage) {
    const PagesCase cases[] = {
        {"fresh", {}, 1},
        {"three of the first page", {0, 2, 4}, 2},
        {"two on page one, all of page two", {0, 1, 5, 6, 7, 8, 9}, 1},
        {"three on each of two pages", {1, 2, 3, 5, 6, 9}, 3},
    };
    for (const PagesCase& c : cases) {
        unsigned char solved[VKT_LOGIC_LEVELS] = {};
        for (int level : c.solved) solved[level] = 1;
        EXPECT_EQ(LogicMenu_UnlockedPages(solved), c.unlocked) << c.name;
    }
    unsigned char all[VKT_LOGIC_LEVELS];
    std::memset(all, 1, sizeof all);
    EXPECT_EQ(LogicMenu_UnlockedPages(all), 21);
}

TEST_F(LogicMenuTest, StartShowsTheProfilesPageAndLevelWithTheirMiniatures) {
    Profile().m_LogicPage = 1;
    Profile().m_LogicLevel = 7;
    SetSolvedRange(0, 4);
    StartLogic();
    EXPECT_EQ(Selector().GetPage(), 1);
    EXPECT_EQ(Selector().GetUnlockedPages(), 2);
    EXPECT_EQ(LevelIndex(), 7);
    for (int k = 1; k <= 5; ++k) EXPECT_NE(LevelButton(k)->GetPreview(), nullptr) << k;
    EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
}

// A damaged profile still starts on a page and a level that exist.
TEST_F(LogicMenuTest, DamagedPageAndLevelAreHeldInsideTheList) {
    const struct {
        int page, level;
        int shownPage, loadedLevel;
    } cases[] = {{99, 500, 19, 99}, {-3, -7, 0, 0}};
    for (const auto& c : cases) {
        Profile().m_LogicPage = c.page;
        Profile().m_LogicLevel = c.level;
        StartLogic();
        EXPECT_EQ(Selector().GetPage(), c.shownPage) << c.page;
        EXPECT_EQ(LevelIndex(), c.loadedLevel) << c.level;
        LeaveThroughMenu();
    }
}

TEST_F(LogicMenuTest, LevelButtonsStopAtAMissingLevelFile) {
    std::filesystem::remove("Levels/logic_07.lvl");
    Profile().m_LogicPage = 1;
    Profile().m_LogicLevel = 5;
    StartLogic();
    EXPECT_NE(LevelButton(1)->GetPreview(), nullptr);
    EXPECT_NE(LevelButton(2)->GetPreview(), nullptr);
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(LevelButton(k)->GetPreview(), nullptr) << k;
}

TEST_F(LogicMenuTest, ALevelButtonLoadsItsLevelOfTheShownPageAndClosesTheSolvedDialog) {
    Profile().m_LogicPage = 2;
    Profile().m_LogicLevel = 10;
    SetSolved({10});
    StartLogic();
    ASSERT_TRUE(IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
    Click("DLG_GAMEMENULOGIC_SMALLBTN3");
    EXPECT_EQ(LevelIndex(), 12);
    EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
}

TEST_F(LogicMenuTest, OnlyAPageEarnedByCompletingALevelRaisesTheNewPageFlag) {
    SetSolved({0, 1});
    StartLogic();
    EXPECT_EQ(Profile().m_bLogicNewPage, 0);
    CompleteLevel(2);
    EXPECT_EQ(Selector().GetUnlockedPages(), 2);
    EXPECT_EQ(Profile().m_bLogicNewPage, 1);
    Click("DLG_GAMEMENULOGIC_SOLVED_NEXT");
    Dialog_GameMenuLogic_UpdatePages(*m_pWorld);
    EXPECT_EQ(Profile().m_bLogicNewPage, 1) << "a recount outside a level end changes nothing";

    Selector().NextPage();
    FinishPageStep();
    EXPECT_EQ(Selector().GetPage(), 1);
    EXPECT_EQ(Profile().m_bLogicNewPage, 0);
    EXPECT_EQ(LevelIndex(), 5);
}

struct NextCase {
    const char* name;
    int first, last;  // solved range
    int from;
    int loaded;       // once NEXT and any page step are done
    int page;
};

class LogicNextTest : public LogicMenuTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(LogicNextTest, NextGoesToTheFirstUnsolvedLevelFromTheStartOfThePage) {
    const NextCase& c = GetParam();
    Profile().m_LogicPage = c.from / 5;
    Profile().m_LogicLevel = c.from;
    StartLogic();
    if (c.last >= c.first) SetSolvedRange(c.first, c.last);
    Dialog_GameMenuLogic_UpdatePages(*m_pWorld);
    Dialog_LogicSolved_Show(*m_pWorld);
    Click("DLG_GAMEMENULOGIC_SOLVED_NEXT");
    FinishPageStep();
    EXPECT_EQ(LevelIndex(), c.loaded);
    EXPECT_EQ(Selector().GetPage(), c.page);
}

INSTANTIATE_TEST_SUITE_P(Table, LogicNextTest,
                         ::testing::Values(NextCase{"EarlierUnsolved", 1, 3, 3, 0, 0},
                                           NextCase{"SamePage", 0, 3, 3, 4, 0},
                                           NextCase{"StepsToThePageOfTheFirst", 0, 4, 3, 5, 1},
                                           NextCase{"StepsAndKeepsTheLevelFound", 0, 6, 4, 7, 1},
                                           NextCase{"JumpsOverSolvedPages", 0, 11, 2, 12, 2}),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return info.param.name; });

TEST_F(LogicMenuTest, NextIsDisabledOnceEveryLevelIsSolved) {
    SetSolvedRange(0, 98);
    StartLogic();
    Dialog_LogicSolved_Show(*m_pWorld);
    EXPECT_TRUE(Find("DLG_GAMEMENULOGIC_SOLVED_NEXT")->IsEnabled());
    Dialog_LogicSolved_Close(*m_pWorld);
    SetSolved({99});
    Dialog_LogicSolved_Show(*m_pWorld);
    EXPECT_FALSE(Find("DLG_GAMEMENULOGIC_SOLVED_NEXT")->IsEnabled());
}

TEST_F(LogicMenuTest, AgainReloadsTheLevelAndClosesTheDialog) {
    Profile().m_LogicLevel = 3;
    StartLogic();
    Dialog_LogicSolved_Show(*m_pWorld);
    Click("DLG_GAMEMENULOGIC_SOLVED_AGAIN");
    EXPECT_EQ(LevelIndex(), 3);
    EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
}

// Trophy 13 and trophy 12 earned by one level: the first pop-up makes the
// second wait for a later solved dialog.
TEST_F(LogicMenuTest, TrophiesWaitForARunningPopup) {
    StartLogic();
    SetSolvedRange(0, 49);
    Dialog_LogicSolved_Show(*m_pWorld);
    EXPECT_TRUE(m_pWorld->Trophies().IsPopupRunning());
    EXPECT_EQ(m_pWorld->Trophies().Index(), 13);
    m_pWorld->Trophy_End();
    Profile().m_Trophies[13].m_bEarned = 1;
    Dialog_LogicSolved_Close(*m_pWorld);
    Dialog_LogicSolved_Show(*m_pWorld);
    EXPECT_EQ(m_pWorld->Trophies().Index(), 12);
}

TEST_F(LogicMenuTest, LeavingStoresThePageAndLevelAndClosesBothWindows) {
    SetSolvedRange(0, 4);
    StartLogic();
    Selector().NextPage();
    FinishPageStep();
    Click("DLG_GAMEMENULOGIC_SMALLBTN2");
    Dialog_LogicSolved_Show(*m_pWorld);
    LeaveThroughMenu();
    EXPECT_EQ(Profile().m_LogicPage, 1);
    EXPECT_EQ(Profile().m_LogicLevel, 6);
    EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC"));
    EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
}

}  // namespace
}  // namespace dialogtest
