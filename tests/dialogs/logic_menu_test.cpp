#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_system.h"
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
    // The button draws its skin's tick cell, which begins 0.6875 across.
    bool ShowsTick(VKTButtonLogicLevel* pButton) {
        for (const std::string& call : DrawCalls(pButton)) {
            if (call.find(",[0.6875,") != std::string::npos) return true;
        }
        return false;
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
    // The last level of the list, which the session writes no file for.
    std::filesystem::copy_file("Levels/logic_00.lvl", "Levels/logic_99.lvl");
    for (const auto& c : cases) {
        Profile().m_LogicPage = c.page;
        Profile().m_LogicLevel = c.level;
        StartLogic();
        EXPECT_EQ(Selector().GetPage(), c.shownPage) << c.page;
        EXPECT_EQ(LevelIndex(), c.loadedLevel) << c.level;
        LeaveThroughMenu();
    }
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

// A puzzle that cannot be loaded, whether chosen on the panel or the place a
// start goes to, is named once and never kept as the place: after the close
// the next LOGIC start opens the first puzzle on the first page.
class DamagedPuzzleTest : public LogicMenuTest {
protected:
    // The puzzle's file cut in half, as a broken download leaves it; answers
    // the puzzle's name.
    std::string CutInHalf(int level) {
        const std::string name = "logic_0" + std::to_string(level);
        const std::string whole = zktest::ReadFile("Levels/" + name + ".lvl");
        zktest::WriteFile("Levels/" + name + ".lvl", whole.substr(0, whole.size() / 2));
        return name;
    }
    // LEVEL ERROR names the puzzle over the main menu; its OK, and the close.
    void ExpectNamedAndClose(const std::string& name) {
        ASSERT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        ASSERT_TRUE(IsOpen("DLG_LEVELERROR"));
        EXPECT_EQ(Find("DLG_LEVELERROR_STR2")->GetCaption(), name);
        Click("DLG_LEVELERROR_BTN_OK");
        CloseTheProgram();
    }
    // Every puzzle of the page shown has its miniature, and its tick when it
    // is solved, but the unreadable one, which has neither.
    void ExpectThePageShowsAllBut(int unreadable) {
        const int first = VKT_LOGIC_PAGE_LEVELS * Selector().GetPage();
        ASSERT_EQ(first, unreadable - unreadable % VKT_LOGIC_PAGE_LEVELS);
        for (int level = first; level < first + VKT_LOGIC_PAGE_LEVELS; ++level) {
            VKTButtonLogicLevel* pButton = LevelButton(level - first + 1);
            const bool bShown = level != unreadable;
            EXPECT_EQ(pButton->GetPreview() != nullptr, bShown) << "the miniature of puzzle " << level;
            EXPECT_EQ(ShowsTick(pButton), bShown && Profile().m_LogicSolved[level]) << "the tick of puzzle " << level;
        }
    }
    // The place stored is the first puzzle of the first page, and the next
    // start plays it without a word of the damaged one.
    void ExpectTheNextStartPlaysTheFirstPuzzle() {
        VKTProfile stored;
        ASSERT_TRUE(StoredProfile(&stored));
        EXPECT_EQ(stored.m_LogicPage, 0);
        EXPECT_EQ(stored.m_LogicLevel, 0);
        ReopenTheProgram();
        m_pWorld->SetFrontEnd(&m_MapsFrontEnd);
        StartLogic();
        EXPECT_FALSE(IsOpen("DLG_LEVELERROR"));
        ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
        EXPECT_EQ(LevelIndex(), 0);
        EXPECT_EQ(Selector().GetPage(), 0);
        EXPECT_NE(m_pWorld->m_pField->GetItem(5, 5), nullptr) << "the first puzzle's board is not shown";
    }
};

// A damaged puzzle chosen on the panel of page 2 leaves the game naming it;
// it never becomes the place.
TEST_F(DamagedPuzzleTest, ChosenOnThePanelItIsNamedOnceAndTheNextStartPlaysTheFirst) {
    const std::string name = CutInHalf(8);
    Profile().m_LogicPage = 1;
    Profile().m_LogicLevel = 6;
    StartLogic();
    ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    Click("DLG_GAMEMENULOGIC_SMALLBTN4");
    m_pWorld->Play().Update();
    RunFade();
    ASSERT_NO_FATAL_FAILURE(ExpectNamedAndClose(name));
    ExpectTheNextStartPlaysTheFirstPuzzle();
}

// The stored place no longer loads: the start names it and forgets it.
TEST_F(DamagedPuzzleTest, AStoredPlaceThatNoLongerLoadsIsNamedOnceAndForgotten) {
    const std::string name = CutInHalf(7);
    Profile().m_LogicPage = 1;
    Profile().m_LogicLevel = 7;
    StartLogic();
    ASSERT_NO_FATAL_FAILURE(ExpectNamedAndClose(name));
    ExpectTheNextStartPlaysTheFirstPuzzle();
}

// A puzzle that cannot be read, its file cut short or missing, shows an
// empty button: no miniature and no tick, neither its own nor those of the
// page shown before. The puzzles after it on its page show theirs.
TEST_F(DamagedPuzzleTest, AnUnreadablePuzzleShowsEmptyAndTheRestOfItsPageShows) {
    WriteSkin("gui\\btn_logic1");
    CutInHalf(3);
    std::filesystem::remove("Levels/logic_07.lvl");
    SetSolvedRange(0, 4);
    SetSolved({6});
    StartLogic();
    ExpectThePageShowsAllBut(3);
    Selector().NextPage();
    FinishPageStep();
    ExpectThePageShowsAllBut(7);
}

// The centre of each particle the selector drew: the point drawn with it.
std::vector<ZKPoint> SparkCentres(const std::vector<std::string>& calls) {
    std::vector<ZKPoint> centres;
    for (const std::string& call : calls) {
        ZKPoint centre;
        if (std::sscanf(call.c_str(), "DrawPoint(%d,%d,", &centre.x, &centre.y) == 2) centres.push_back(centre);
    }
    return centres;
}

// The ball the selector drew farthest right: its next page's. The skin's
// ball cells, plain and lit, start 0.1796875 down the texture.
ZKGUIRect RightBall(const std::vector<std::string>& calls) {
    ZKGUIRect right = {-1, -1, -1, -1};
    for (const std::string& call : calls) {
        ZKGUIRect r;
        float v1 = 0.0f;
        const size_t args = call.find(',');
        if (call.rfind("DrawTexturedRect(", 0) != 0 || args == std::string::npos) continue;
        if (std::sscanf(call.c_str() + args, ",%d,%d,%d,%d,[%*f,%f", &r.x1, &r.y1, &r.x2, &r.y2, &v1) != 5) continue;
        const bool ball = std::fabs(v1 - 0.1796875f) < 1e-4f;
        if (ball && r.x1 > right.x1) right = r;
    }
    return right;
}

// A new page waiting: the sparkle stands over the page selector's right
// ball, the next page, as the LOGIC panel lays the selector out on screens
// of two sizes.
TEST_F(LogicMenuTest, TheNewPageSparklesOverTheSelectorsRightBall) {
    // The data set's sparkle stands in: one emitter of the defaults, its
    // texture one the manager holds, so that its particles are drawn.
    std::filesystem::create_directories("Data/ps");
    WritePicture("Data\\ps\\spark.tga");
    WriteSkin("gui\\btn_logic2");
    m_Particles.m_Systems.push_back(new VKTParticleSystem);
    m_Particles.m_Systems.back()->m_Emitters.push_back(new VKTParticleEmitter);
    m_Particles.m_Systems.back()->m_Emitters.back()->SetTexture("spark.tga");
    ASSERT_TRUE(m_Particles.Save("PS_LOGIC_PAGENEW", 0));
    m_Particles.DestroyAll();
    for (const ZKPoint screen : {ZKPoint{1024, 768}, ZKPoint{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        SetScreen(screen.x, screen.y);
        // As the game's load of its resources sets the particles up.
        m_Particles.LoadTextures("Data\\ps");
        m_Particles.SetScale(float(screen.x) / 1024.0f, float(screen.y) / 768.0f);
        Profile().m_bLogicNewPage = 1;
        StartLogic();
        std::vector<std::string> calls;
        for (int frame = 0; frame < 10; ++frame) {
            Tick(0.02f);
            calls = DrawCalls(&Selector());
        }
        const ZKGUIRect ball = RightBall(calls);
        const std::vector<ZKPoint> sparks = SparkCentres(calls);
        EXPECT_GT(sparks.size(), 10u);
        for (const ZKPoint& spark : sparks) {
            EXPECT_TRUE(ball.Contains(spark.x, spark.y))
                << "a spark at (" << spark.x << ", " << spark.y << "), the right ball (" << ball.x1 << ", "
                << ball.y1 << ") - (" << ball.x2 << ", " << ball.y2 << ")";
        }
        Profile().m_bLogicNewPage = 0;
        LeaveThroughMenu();
    }
    m_Particles.ReleaseTextures();
}

}  // namespace
}  // namespace dialogtest
