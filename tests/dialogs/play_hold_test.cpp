// Every screen that holds play, opened and closed through its own buttons and
// keys as a player does: while it stands the clocks stand, the board takes
// no press, a drag held as it opened is not taken, an armed bonus waits and
// Escape does only what the screen allows; once it is gone play moves again.
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_options.h"
#include "game/world/vkt_profiles.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"
#include "host/system/fake/fake_system.h"
#include "tests/dialogs/game_session.h"
#include "tests/support/test_env.h"

namespace dialogtest {
namespace {

const int kEscapeKey = 1;
const int kMarked = 7;  // the motif's kind; the rest of the board uses 0 to 6
// A press here on the board lies clear of every dialog's buttons.
const int kPressColumn = 0, kPressRow = 2;

// No group on the board, and one move makes one: column 3 slid up by a cell
// brings its bottom crystal between the two marked ones of row 1.
int MotifKind(int place) {
    const int column = place % 10, row = 9 - place / 10;
    if ((row == 1 && (column == 1 || column == 2)) || (row == 0 && column == 3)) return kMarked;
    return (column + 3 * row) % 7;
}

class PlayHoldTest;

struct HoldCase {
    const char* name;
    const char* window;                // stands while play is held
    void (*open)(PlayHoldTest& t);     // from a level in play
    void (*close)(PlayHoldTest& t);    // back to the level, or out of the game
    bool bEscapeCloses;                // else Escape leaves the screen as it is
    bool bLeavesTheGame;
};

class PlayHoldTest : public GameSessionTest, public ::testing::WithParamInterface<HoldCase> {
public:
    using GameSessionTest::Click;
    using GameSessionTest::IsOpen;
    using GameSessionTest::RunFade;
    using GameSessionTest::m_pWorld;
    using GameSessionTest::PlayFor;

    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        WriteLevels(MODE_QUEST, 2);
        zktest::WriteFile("Levels/quest_0.lvl", LevelFileBytes(MODE_QUEST, 1, MotifKind));
        m_FrontEnd.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
        m_FrontEnd.onMapClose = [] { ::Dialog_GameMap_Close(*g_pGameWorld); };
        m_FrontEnd.questSeconds = 300.0f;
        VKTProfile& p = Profile();
        p.m_bLogicHelp = p.m_bQuestHelp = p.m_bRelaxHelp = 0;
    }

    VKTGameField& Field() { return *m_pWorld->m_pField; }
    int CentreX(int column) { return Field().m_OriginX + column * Field().m_CellW + Field().m_CellW / 2; }
    int CentreY(int row) { return Field().m_OriginY + row * Field().m_CellH + Field().m_CellH / 2; }
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        for (const VKTFieldItem* pCell : Field().m_Cells) kinds.push_back(pCell ? pCell->m_Kind : VKT_KIND_EMPTY);
        return kinds;
    }

    // The mouse as the play state reads it, a frame for each step.
    void Pointer(int x, int y) {
        m_Manager.SetCursorPos(x, y);
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 0));
        PlayFor(0.05f);
    }
    void Button(int button, bool bDown) {
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0 + button, bDown ? 0x80 : 0));
        PlayFor(0.05f);
    }
    void Escape() {
        PlayFor(0.3f);  // past the key's repeat guard
        host::fake::SetKey(kEscapeKey, true);
        PlayFor(0.05f);
        host::fake::SetKey(kEscapeKey, false);
        PlayFor(0.05f);
    }
    // Presses on the bottom crystal of column 3 and drags it a cell up.
    void HoldTheWinningDrag() {
        Pointer(CentreX(3), CentreY(0));
        Button(0, true);
        for (int step = 1; step <= 4; ++step) Pointer(CentreX(3), CentreY(0) + step * Field().m_CellH / 4);
    }
    void PlayTheWinningSlideUntilTheFlyOut() {
        HoldTheWinningDrag();
        Button(0, false);
        for (int frame = 0; frame < 100 && !Field().m_bFlyingOut; ++frame) PlayFor(0.05f);
        ASSERT_EQ(Field().m_bFlyingOut, 1) << "the slide did not finish the level";
    }
    void PlayTheWinningSlide() {
        HoldTheWinningDrag();
        Button(0, false);
        PlayFor(2.0f);
    }

    // A new QUEST game; its map's PLAY and the level's fly-in.
    void StartTheLevel() {
        StartGame(MODE_QUEST, false);
        RunFade();
        ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
        Click("DLG_GAMEMAP_BTN_CONTINUE");
        PlayFor(2.0f);
        ASSERT_EQ(Field().m_bFlyingIn, 0);
    }

    // Held play: neither clock moves, a press on the board starts no drag and
    // Escape does what the screen allows.
    void ExpectPlayHeld() {
        const HoldCase& c = GetParam();
        const float clock = m_pWorld->m_PlayTime;
        m_FrontEnd.questElapsed = -1.0f;
        PlayFor(2.0f);
        EXPECT_EQ(m_pWorld->m_PlayTime, clock) << "the play clock";
        EXPECT_EQ(m_FrontEnd.questElapsed, -1.0f) << "the countdown";
        Pointer(CentreX(kPressColumn), CentreY(kPressRow));
        Button(0, true);
        EXPECT_EQ(Field().m_bDragging, 0) << "a press on the board";
        Button(0, false);
        Escape();
        EXPECT_EQ(IsOpen(c.window), !c.bEscapeCloses) << "Escape";
        if (std::string(c.window) != "DLG_INGAMEMENU") {
            EXPECT_FALSE(IsOpen("DLG_INGAMEMENU")) << "Escape";
        }
        if (c.bEscapeCloses) c.open(*this);
    }
};

void OpenTheMenu(PlayHoldTest& t) { t.Escape(); }
void BackToGame(PlayHoldTest& t) { t.Click("DLG_INGAMEMENU_BTN_RETURN"); }
void OpenOptions(PlayHoldTest& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_OPTIONS");
}
void CancelOptions(PlayHoldTest& t) {
    t.Click("DLG_OPTIONS_BTN_CANCEL");
    BackToGame(t);
}
// Each time from the settings the game started on, so that OPENGL is a change.
void OpenTheRestartNotice(PlayHoldTest& t) {
    t.m_pWorld->Options().Set(VKTOptionValues());
    OpenOptions(t);
    t.Click("DLG_OPTIONS_CHECKBOX_OPENGL");
    t.Click("DLG_OPTIONS_BTN_OK");
}
void CloseTheRestartNotice(PlayHoldTest& t) {
    t.Click("DLG_INFORMATION_BTN_OK");
    BackToGame(t);
}
void OpenHelp(PlayHoldTest& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_HELP");
}
void CloseHelp(PlayHoldTest& t) { t.Click("DLG_HELP_BTN_OK"); }
void OpenGameSaved(PlayHoldTest& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_MAINMENU");
}
void LeaveFromGameSaved(PlayHoldTest& t) {
    t.Click("DLG_GAMESAVED_BTN_OK");
    t.RunFade();
}

TEST_P(PlayHoldTest, AScreenHoldsPlayForExactlyAsLongAsItStands) {
    const HoldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTheLevel());
    const std::vector<int> board = Kinds();
    const int score = Profile().m_QuestScore;

    // A drag held as the screen opens is given up with the release.
    HoldTheWinningDrag();
    c.open(*this);
    ASSERT_TRUE(IsOpen(c.window));
    Button(0, false);
    PlayFor(1.0f);
    EXPECT_EQ(Kinds(), board) << "the held drag was taken";
    EXPECT_EQ(Profile().m_QuestScore, score);
    ExpectPlayHeld();
    c.close(*this);
    ASSERT_FALSE(IsOpen(c.window));
    if (c.bLeavesTheGame) {
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        return;
    }

    // An armed bonus waits under the screen, and a right press puts it back.
    Profile().m_Bonuses[BONUS_ONEREMOVE] = 1;
    Click("DLG_GAMEMENU_BTN_BONUS1");
    ASSERT_EQ(m_pWorld->m_bBonusArmed, 1);
    c.open(*this);
    Pointer(CentreX(kPressColumn), CentreY(kPressRow));
    Button(0, true);
    Button(0, false);
    EXPECT_EQ(Profile().m_Bonuses[BONUS_ONEREMOVE], 1) << "the bonus applied under the screen";
    EXPECT_EQ(Kinds(), board);
    c.close(*this);
    Button(1, true);
    Button(1, false);
    ASSERT_EQ(m_pWorld->m_bBonusArmed, 0);

    // Gone, it gives play back: the clocks run and the slide is taken.
    const float clock = m_pWorld->m_PlayTime;
    PlayFor(1.0f);
    EXPECT_GT(m_pWorld->m_PlayTime, clock + 0.9f);
    EXPECT_GT(m_FrontEnd.questElapsed, clock + 0.9f);
    PlayTheWinningSlide();
    EXPECT_GT(Profile().m_QuestScore, score);
    EXPECT_NE(Kinds(), board);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayHoldTest,
    ::testing::Values(HoldCase{"InGameMenuByBackToGame", "DLG_INGAMEMENU", OpenTheMenu, BackToGame, true, false},
                      HoldCase{"InGameMenuByEscape", "DLG_INGAMEMENU", OpenTheMenu,
                               [](PlayHoldTest& t) { t.Escape(); }, true, false},
                      HoldCase{"Options", "DLG_OPTIONS", OpenOptions, CancelOptions, false, false},
                      HoldCase{"RestartNotice", "DLG_INFORMATION", OpenTheRestartNotice, CloseTheRestartNotice,
                               false, false},
                      HoldCase{"Help", "DLG_HELP", OpenHelp, CloseHelp, false, false},
                      HoldCase{"GameSaved", "DLG_GAMESAVED", OpenGameSaved, LeaveFromGameSaved, false, true}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The last level of location 1, continued with ice only where the winning
// slide's group lands: the slide finishes the location. Escape in the board's
// fly-out opens the in-game menu, and nothing opens over it or under it: the
// board waits, the map and the location's trophy come once the menu is
// closed, and location 2 is played with its clock running.
class RunHoldTest : public PlayHoldTest {};

TEST_F(RunHoldTest, ALocationsScreensWaitForTheInGameMenu) {
    const int last = 4;
    WriteLevels(MODE_QUEST, 6);
    zktest::WriteFile("Levels/quest_4.lvl", LevelFileBytes(MODE_QUEST, 0, MotifKind));
    zktest::WriteFile("Levels/quest_5.lvl", LevelFileBytes(MODE_QUEST, 1, MotifKind));
    VKTProfile& p = Profile();
    p.m_QuestProgress = last;
    VKTSavedGame& saved = p.m_QuestGame;
    saved.m_bSaved = 1;
    saved.m_LevelIndex = last;
    saved.m_bHint = 0;
    p.m_bBoardFlag = 1;  // the first hint was shown long ago
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) saved.m_Cells[place] = {MotifKind(place), 0, 0};
    for (int column : {1, 2, 3}) saved.m_Cells[column + 80].m_Ice = 1;  // row 1
    StartGame(MODE_QUEST, true);
    RunFade();
    PlayFor(2.0f);
    PlayTheWinningSlideUntilTheFlyOut();

    Escape();
    ASSERT_TRUE(IsOpen("DLG_INGAMEMENU"));
    const int origin = Field().m_OriginY;
    PlayFor(4.0f);
    EXPECT_EQ(m_FrontEnd.mapShows, 0) << "the map opened under the in-game menu";
    EXPECT_FALSE(m_pWorld->Trophies().IsPopupRunning()) << "the trophy came under the in-game menu";
    EXPECT_EQ(Field().m_OriginY, origin) << "the board flew on under the menu";

    Escape();
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU"));
    PlayFor(3.0f);
    EXPECT_EQ(m_FrontEnd.mapShows, 1);
    ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    EXPECT_TRUE(m_pWorld->Trophies().IsPopupRunning()) << "the location's trophy";
    Escape();
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU")) << "Escape opened the menu over the map";
}

// The world map of a new game holds play until its PLAY: the clocks stand,
// the board waits above the screen and Escape opens no menu over the map.
TEST_F(RunHoldTest, TheWorldMapHoldsPlayUntilItsPlay) {
    StartGame(MODE_QUEST, false);
    RunFade();
    ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    const int above = Field().m_OriginY;
    m_FrontEnd.questElapsed = -1.0f;
    PlayFor(3.0f);
    EXPECT_EQ(m_pWorld->m_PlayTime, 0.0f);
    EXPECT_EQ(m_FrontEnd.questElapsed, -1.0f);
    EXPECT_EQ(Field().m_OriginY, above) << "the board flew in under the map";
    Escape();
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU")) << "Escape opened the menu over the map";

    Click("DLG_GAMEMAP_BTN_CONTINUE");
    PlayFor(2.0f);
    EXPECT_GT(m_pWorld->m_PlayTime, 1.9f);
    EXPECT_GT(m_FrontEnd.questElapsed, 1.9f);
    const int score = Profile().m_QuestScore;
    PlayTheWinningSlide();
    EXPECT_GT(Profile().m_QuestScore, score);
}

}  // namespace
}  // namespace dialogtest
