// Every screen that holds play, opened and closed through its own buttons and
// keys as a player does: while it stands the clocks stand, the countdown's
// last seconds tick no more, the board and the creatures take no click, a
// drag held as it opened is not taken, an armed bonus waits and Escape does
// only what the screen allows; once it is gone play moves again. Every way
// out of a game holds play the same way through its fade.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_options.h"
#include "game/world/vkt_profiles.h"
#include "game/world/vkt_quest_countdown.h"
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
// The middle of the first creature's click area, in layout units.
const int kCreatureX = 898, kCreatureY = 660;
// The countdown bar's seconds left: its last seconds, which tick once a second.
const float kCountdownLeft = 20.0f;
// A score a hint's penalty shows on.
const int kScore = 1000;

// No group on the board, and one move makes one: column 3 slid up by a cell
// brings its bottom crystal between the two marked ones of row 1.
int MotifKind(int place) {
    const int column = place % 10, row = 9 - place / 10;
    if ((row == 1 && (column == 1 || column == 2)) || (row == 0 && column == 3)) return kMarked;
    return (column + 3 * row) % 7;
}

// A game on the motif with the player's hands: the mouse and Escape as the
// play state reads them, the winning slide, and a level of each mode in play.
class PlayHoldSession : public GameSessionTest {
public:
    using GameSessionTest::Click;
    using GameSessionTest::IsOpen;
    using GameSessionTest::RunFade;
    using GameSessionTest::m_pWorld;
    using GameSessionTest::PlayFor;
    using GameSessionTest::Profile;
    using GameSessionTest::Find;
    using GameSessionTest::StartGame;

    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        WriteLevels(MODE_QUEST, 2);
        zktest::WriteFile("Levels/quest_0.lvl", LevelFileBytes(MODE_QUEST, 1, MotifKind));
        m_FrontEnd.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
        m_FrontEnd.onMapClose = [] { ::Dialog_GameMap_Close(*g_pGameWorld); };
        m_FrontEnd.onLogicSolved = [] { ::Dialog_LogicSolved_Show(*g_pGameWorld); };
        m_FrontEnd.onAchievements = [] { ::Dialog_Achievements_Show(*g_pGameWorld); };
        VKTProfile& p = Profile();
        p.m_bLogicHelp = p.m_bQuestHelp = p.m_bRelaxHelp = 0;
        p.m_RelaxScore = kScore;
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
    void LeftClickAt(int x, int y) {
        Pointer(x, y);
        Button(0, true);
        Button(0, false);
    }
    void ClickTheFirstCreature() {
        LeftClickAt(m_pWorld->Layout().ScreenScaleX(kCreatureX), m_pWorld->Layout().ScreenScaleY(kCreatureY));
    }
    void Escape() {
        PlayFor(0.3f);  // past the key's repeat guard
        host::fake::SetKey(kEscapeKey, true);
        PlayFor(0.05f);
        host::fake::SetKey(kEscapeKey, false);
        PlayFor(0.05f);
    }
    // Frames of the whole program with the screen drawn, as the player has them.
    void PlayAndDrawFor(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 20.0f + 0.5f); ++frame) {
            PlayFor(0.05f);
            m_Manager.Draw();
        }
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

    // HINT, a bonus in hand and MENU as the player's clicks reach them in the
    // frame a hold begins: HINT and the bonus take nothing (neither the clock,
    // the score, the location's hint flag nor the bonus), and MENU opens the
    // in-game menu only where the hold lets it. A frame later the buttons
    // show it.
    void ExpectThePanelHeld(bool bMenuAllowed) {
        VKTProfile& p = Profile();
        p.m_Bonuses[BONUS_ONEREMOVE] = 1;
        const VKTProfile before = p;
        const float clock = m_pWorld->m_PlayTime;
        const bool bMenuWasOpen = IsOpen("DLG_INGAMEMENU");
        const bool bBoardButtons = m_pWorld->m_Mode != MODE_LOGIC;
        if (bBoardButtons) {
            Dialog_GameMenu_OnHint(Find("DLG_GAMEMENU_BTN_HINT"), 0, 0);
            Dialog_GameMenu_OnBonus(Find("DLG_GAMEMENU_BTN_BONUS1"), 0, 0);
        }
        Dialog_GameMenu_OnMenu(Find("DLG_GAMEMENU_BTN_MENU"), 0, 0);
        EXPECT_EQ(m_pWorld->m_PlayTime, clock) << "HINT moved the clock";
        EXPECT_EQ(p.m_QuestScore, before.m_QuestScore) << "HINT's penalty";
        EXPECT_EQ(p.m_RelaxScore, before.m_RelaxScore) << "HINT's penalty";
        EXPECT_EQ(p.m_QuestGame.m_bHint, before.m_QuestGame.m_bHint) << "HINT marked the location";
        EXPECT_EQ(m_pWorld->m_bBonusArmed, 0) << "the bonus";
        EXPECT_EQ(IsOpen("DLG_INGAMEMENU"), bMenuWasOpen || bMenuAllowed) << "MENU";
        if (!bMenuWasOpen) ::Dialog_InGameMenu_Close(*m_pWorld);
        PlayFor(0.05f);
        if (bBoardButtons) {
            for (const char* id : {"DLG_GAMEMENU_BTN_HINT", "DLG_GAMEMENU_BTN_BONUS1", "DLG_GAMEMENU_BTN_BONUS5"}) {
                EXPECT_FALSE(Find(id)->IsEnabled()) << id;
            }
        }
        for (const char* id : {"DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMAP_BTN_MENU"}) {
            if (ZKGUIWindow* pMenu = Find(id)) {
                EXPECT_EQ(pMenu->IsEnabled() != 0, bMenuAllowed) << id;
            }
        }
    }

    // A level of the mode on the motif, in play once it has flown in: a new
    // QUEST game after its map's PLAY, its countdown in its last seconds; a
    // RELAX game continued; a LOGIC puzzle that starts on the motif.
    void StartTheLevel(int mode) {
        if (mode == MODE_QUEST) StartTheQuestLevel();
        if (mode == MODE_RELAX) ContinueARelaxGame();
        if (mode == MODE_LOGIC) StartALogicPuzzle();
        if (::testing::Test::HasFatalFailure()) return;
        PlayFor(2.0f);
        ASSERT_EQ(Field().m_bFlyingIn, 0);
    }
    void StartTheQuestLevel() {
        StartGame(MODE_QUEST, false);
        RunFade();
        ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
        Click("DLG_GAMEMAP_BTN_CONTINUE");
        m_pWorld->m_PlayTime = VKTQuestCountdown::TotalSeconds(Field().m_LevelIndex) - kCountdownLeft;
        Profile().m_QuestScore = kScore;
    }
    // A RELAX level loads without its crystals: the motif comes as a stored game.
    void ContinueARelaxGame() {
        VKTSavedGame& saved = Profile().m_RelaxGame;
        saved.m_bSaved = 1;
        saved.m_LevelIndex = 0;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            saved.m_Cells[place] = IsLevelHole(place) ? VKTSavedCell{VKT_KIND_EMPTY, 0, 0}
                                                      : VKTSavedCell{MotifKind(place), 1, 0};
        }
        StartGame(MODE_RELAX, true);
        RunFade();
    }
    // Two puzzles on the motif, whose goal no slide reaches.
    void StartALogicPuzzle() {
        WriteLevels(MODE_LOGIC, 2);
        std::string puzzle = LevelFileBytes(MODE_LOGIC, 0, MotifKind);
        puzzle.resize(puzzle.size() - 4 * VKT_BOARD_CELLS);
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            AppendInt(&puzzle, IsLevelHole(place) ? VKT_KIND_EMPTY : MotifKind(place));
        }
        for (const char* name : {"Levels/logic_0.lvl", "Levels/logic_1.lvl"}) zktest::WriteFile(name, puzzle);
        StartGame(MODE_LOGIC, false);
        RunFade();
    }
};

struct HoldCase {
    const char* name;
    int mode;
    const char* window;                   // stands while play is held; null: a trophy's pop-up runs
    void (*open)(PlayHoldSession& t);     // from a level in play
    void (*close)(PlayHoldSession& t);    // back to the level, or out of the game
    VKTEscapeAction escape;               // what Escape does while the screen stands
    bool bLeavesTheGame;
};

void PrintTo(const HoldCase& c, std::ostream* pOut) { *pOut << c.name; }

class PlayHoldTest : public PlayHoldSession, public ::testing::WithParamInterface<HoldCase> {
public:
    int Score() {
        const int mode = GetParam().mode;
        return mode == MODE_QUEST ? Profile().m_QuestScore : mode == MODE_RELAX ? Profile().m_RelaxScore : 0;
    }
    bool Stands() {
        const HoldCase& c = GetParam();
        return c.window ? IsOpen(c.window) : m_pWorld->Trophies().IsPopupRunning();
    }

    // Held play from the moment the screen opens (a pop-up's half-second wait
    // too): Escape does what the screen allows, neither the board nor a
    // creature takes a click, neither clock moves and the countdown's last
    // seconds tick no more.
    void ExpectPlayHeld() {
        const HoldCase& c = GetParam();
        float clock = m_pWorld->m_PlayTime;
        m_FrontEnd.questElapsed = -1.0f;
        int beeps = Plays("SND_TIMER");
        const int creatureClicks = m_FrontEnd.creatureClicks;
        Escape();
        EXPECT_EQ(Stands(), c.escape != ESCAPE_ACTION_CLOSE_MENU) << "Escape";
        EXPECT_EQ(IsOpen("DLG_INGAMEMENU"), c.escape == ESCAPE_ACTION_OPEN_MENU) << "Escape";
        if (c.escape == ESCAPE_ACTION_CLOSE_MENU) {
            c.open(*this);
            ASSERT_TRUE(Stands());
            clock = m_pWorld->m_PlayTime;
            beeps = Plays("SND_TIMER");
            m_FrontEnd.questElapsed = -1.0f;
        }
        if (c.escape == ESCAPE_ACTION_OPEN_MENU) {
            Escape();
            EXPECT_FALSE(IsOpen("DLG_INGAMEMENU"));
            EXPECT_TRUE(Stands());
        }
        Pointer(CentreX(kPressColumn), CentreY(kPressRow));
        Button(0, true);
        EXPECT_EQ(Field().m_bDragging, 0) << "a press on the board";
        Button(0, false);
        ClickTheFirstCreature();
        EXPECT_EQ(m_FrontEnd.creatureClicks, creatureClicks) << "a creature took the click";
        PlayAndDrawFor(2.0f);
        EXPECT_EQ(m_pWorld->m_PlayTime, clock) << "the play clock";
        EXPECT_EQ(m_FrontEnd.questElapsed, -1.0f) << "the countdown";
        EXPECT_EQ(Plays("SND_TIMER"), beeps) << "the countdown ticked";
    }
};

void OpenTheMenu(PlayHoldSession& t) { t.Escape(); }
void BackToGame(PlayHoldSession& t) { t.Click("DLG_INGAMEMENU_BTN_RETURN"); }
void OpenOptions(PlayHoldSession& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_OPTIONS");
}
void CancelOptions(PlayHoldSession& t) {
    t.Click("DLG_OPTIONS_BTN_CANCEL");
    BackToGame(t);
}
// Each time from the settings the game started on, so that OPENGL is a change.
void OpenTheRestartNotice(PlayHoldSession& t) {
    t.m_pWorld->Options().Set(VKTOptionValues());
    OpenOptions(t);
    t.Click("DLG_OPTIONS_CHECKBOX_OPENGL");
    t.Click("DLG_OPTIONS_BTN_OK");
}
void CloseTheRestartNotice(PlayHoldSession& t) {
    t.Click("DLG_INFORMATION_BTN_OK");
    BackToGame(t);
}
void OpenHelp(PlayHoldSession& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_HELP");
}
void CloseHelp(PlayHoldSession& t) { t.Click("DLG_HELP_BTN_OK"); }
void ChooseMainMenu(PlayHoldSession& t) {
    t.Escape();
    t.Click("DLG_INGAMEMENU_BTN_MAINMENU");
}
void LeaveFromGameSaved(PlayHoldSession& t) {
    t.Click("DLG_GAMESAVED_BTN_OK");
    t.RunFade();
}
// The second puzzle, solved before, is chosen on the panel.
void ChooseASolvedPuzzle(PlayHoldSession& t) {
    t.Profile().m_LogicSolved[1] = 1;
    t.Click("DLG_GAMEMENULOGIC_SMALLBTN2");
}
void PlayItAgain(PlayHoldSession& t) { t.Click("DLG_GAMEMENULOGIC_SOLVED_AGAIN"); }
// The pop-up of a trophy the level has just earned, from its half-second wait.
void EarnATrophy(PlayHoldSession& t) {
    t.m_pWorld->Trophies().StartPopup(TROPHY_THREE_GROUPS, t.m_pWorld->Textures(), t.m_pWorld->FrontEnd());
}
// Clicked once it has shown for a second, the pop-up leads into the trophy
// room, whose RETURN TO GAME comes back to the level.
void ReturnFromTheTrophyRoom(PlayHoldSession& t) {
    for (int frame = 0; frame < 60 && t.m_pWorld->Trophies().PopupTime() <= 1.0f; ++frame) t.PlayFor(0.05f);
    t.LeftClickAt(512, 384);
    t.RunFade();
    ASSERT_EQ(t.m_pWorld->m_State, STATE_ACHIEVEMENTS);
    t.Click("DLG_ACHIEVEMENTS_BTN_CLOSE");
    t.RunFade();
    ASSERT_EQ(t.m_pWorld->m_State, STATE_GAME);
}

TEST_P(PlayHoldTest, AScreenHoldsPlayForExactlyAsLongAsItStands) {
    const HoldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTheLevel(c.mode));
    const std::vector<int> board = Kinds();
    const int score = Score();

    // A drag held as the screen opens is given up with the release.
    HoldTheWinningDrag();
    c.open(*this);
    ASSERT_TRUE(Stands());
    ExpectThePanelHeld(c.escape != ESCAPE_ACTION_NONE);
    Button(0, false);
    ExpectPlayHeld();
    EXPECT_EQ(Kinds(), board) << "the held drag was taken";
    EXPECT_EQ(Score(), score);
    c.close(*this);
    ASSERT_FALSE(Stands());
    if (c.bLeavesTheGame) {
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        return;
    }

    // An armed bonus waits under the screen, and a right press puts it back.
    if (c.mode != MODE_LOGIC) {
        PlayFor(0.05f);  // the frame that shows the panel's buttons taken again
        Profile().m_Bonuses[BONUS_ONEREMOVE] = 1;
        Click("DLG_GAMEMENU_BTN_BONUS1");
        ASSERT_EQ(m_pWorld->m_bBonusArmed, 1);
        c.open(*this);
        LeftClickAt(CentreX(kPressColumn), CentreY(kPressRow));
        EXPECT_EQ(Profile().m_Bonuses[BONUS_ONEREMOVE], 1) << "the bonus applied under the screen";
        EXPECT_EQ(Kinds(), board);
        c.close(*this);
        Button(1, true);
        Button(1, false);
        ASSERT_EQ(m_pWorld->m_bBonusArmed, 0);
    }

    // Gone, it gives play back: the clocks run, the countdown's last seconds
    // tick, a creature takes its click and the slide is taken.
    const float clock = m_pWorld->m_PlayTime;
    const int beeps = Plays("SND_TIMER"), creatureClicks = m_FrontEnd.creatureClicks;
    PlayAndDrawFor(1.5f);
    EXPECT_GT(m_pWorld->m_PlayTime, clock + 1.4f);
    if (c.mode == MODE_QUEST) {
        EXPECT_GT(m_FrontEnd.questElapsed, clock + 1.4f);
        EXPECT_GT(Plays("SND_TIMER"), beeps) << "the countdown's last seconds";
    }
    ClickTheFirstCreature();
    EXPECT_EQ(m_FrontEnd.creatureClicks, creatureClicks + 1);
    PlayTheWinningSlide();
    if (c.mode != MODE_LOGIC) {
        EXPECT_GT(Score(), score);
    }
    EXPECT_NE(Kinds(), board);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayHoldTest,
    ::testing::Values(
        HoldCase{"InGameMenuByBackToGame", MODE_QUEST, "DLG_INGAMEMENU", OpenTheMenu, BackToGame,
                 ESCAPE_ACTION_CLOSE_MENU, false},
        HoldCase{"InGameMenuByEscape", MODE_QUEST, "DLG_INGAMEMENU", OpenTheMenu,
                 [](PlayHoldSession& t) { t.Escape(); }, ESCAPE_ACTION_CLOSE_MENU, false},
        HoldCase{"Options", MODE_QUEST, "DLG_OPTIONS", OpenOptions, CancelOptions, ESCAPE_ACTION_NONE, false},
        HoldCase{"RestartNotice", MODE_QUEST, "DLG_INFORMATION", OpenTheRestartNotice, CloseTheRestartNotice,
                 ESCAPE_ACTION_NONE, false},
        HoldCase{"QuestHelp", MODE_QUEST, "DLG_HELP", OpenHelp, CloseHelp, ESCAPE_ACTION_NONE, false},
        HoldCase{"RelaxHelp", MODE_RELAX, "DLG_HELP", OpenHelp, CloseHelp, ESCAPE_ACTION_NONE, false},
        HoldCase{"LogicHelp", MODE_LOGIC, "DLG_HELP", OpenHelp, CloseHelp, ESCAPE_ACTION_NONE, false},
        HoldCase{"LogicSolved", MODE_LOGIC, "DLG_GAMEMENULOGIC_SOLVED", ChooseASolvedPuzzle, PlayItAgain,
                 ESCAPE_ACTION_OPEN_MENU, false},
        HoldCase{"TrophyPopUp", MODE_QUEST, nullptr, EarnATrophy, ReturnFromTheTrophyRoom, ESCAPE_ACTION_NONE,
                 false},
        HoldCase{"GameSaved", MODE_QUEST, "DLG_GAMESAVED", ChooseMainMenu, LeaveFromGameSaved, ESCAPE_ACTION_NONE,
                 true}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// A way out of a game: from a level in play (or the world map) to the start
// of the fade that leaves it.
struct LeaveCase {
    const char* name;
    void (*start)(PlayHoldSession& t);
    void (*leave)(PlayHoldSession& t);
};

void PrintTo(const LeaveCase& c, std::ostream* pOut) { *pOut << c.name; }

class LeaveHoldTest : public PlayHoldSession, public ::testing::WithParamInterface<LeaveCase> {};

void StartAQuestLevel(PlayHoldSession& t) { t.StartTheLevel(MODE_QUEST); }
void StartARelaxLevel(PlayHoldSession& t) { t.StartTheLevel(MODE_RELAX); }
void StartALogicLevel(PlayHoldSession& t) { t.StartTheLevel(MODE_LOGIC); }
// The level editor's RELAX board, flown in.
void StartTheEditor(PlayHoldSession& t) {
    t.StartGame(MODE_RELAX, false, true);
    t.PlayFor(2.0f);
    ASSERT_EQ(t.Field().m_bFlyingIn, 0);
}
// The world map of a new QUEST game: no level has begun.
void OpenTheMapOfANewGame(PlayHoldSession& t) {
    t.StartGame(MODE_QUEST, false);
    t.RunFade();
    ASSERT_TRUE(t.IsOpen("DLG_GAMEMAP"));
}

void MainMenuFromTheMap(PlayHoldSession& t) {
    t.Click("DLG_GAMEMAP_BTN_MENU");
    t.Click("DLG_INGAMEMENU_BTN_MAINMENU");
}
void MainMenuAndOk(PlayHoldSession& t) {
    ChooseMainMenu(t);
    ASSERT_TRUE(t.IsOpen("DLG_GAMESAVED"));
    t.Click("DLG_GAMESAVED_BTN_OK");
}
// The profiles file cannot be written (a folder stands in its place in the
// data folder, where the game writes it): the dialog says NOT SAVED.
void MainMenuNotSavedAndOk(PlayHoldSession& t) {
    std::filesystem::create_directory("Data/" VKT_PROFILES_FILE);
    ChooseMainMenu(t);
    ASSERT_EQ(t.Find("DLG_GAMESAVED")->GetCaption(), "NOT SAVED");
    t.Click("DLG_GAMESAVED_BTN_OK");
}
// The store finds the game lost: no dialog, the fade at once.
void MainMenuOfALostGame(PlayHoldSession& t) {
    t.Field().SetGameOver();
    ChooseMainMenu(t);
    ASSERT_FALSE(t.IsOpen("DLG_GAMESAVED"));
}
// The game-over banner stands its four seconds, then the board leaves.
void TheGameOverBannerEnds(PlayHoldSession& t) {
    t.Field().SetGameOver();
    for (int frame = 0; frame < 120 && !t.m_pWorld->Fade().IsFading(); ++frame) t.PlayFor(0.05f);
}
// The second puzzle, chosen on the panel, is cut short: the game is left.
void ChooseADamagedPuzzle(PlayHoldSession& t) {
    const std::string whole = zktest::ReadFile("Levels/logic_1.lvl");
    zktest::WriteFile("Levels/logic_1.lvl", whole.substr(0, whole.size() / 2));
    t.Click("DLG_GAMEMENULOGIC_SMALLBTN2");
    t.PlayFor(0.05f);
}

// From the start of its fade every way out holds play as a screen does, until
// the main menu comes at full black: the board's frame, the play clock and the
// countdown stand, and a slide played in the fade is not taken.
TEST_P(LeaveHoldTest, PlayStandsThroughTheLeavesFade) {
    const LeaveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.start(*this));
    ASSERT_NO_FATAL_FAILURE(c.leave(*this));
    ASSERT_TRUE(m_pWorld->Fade().IsFading());
    ExpectThePanelHeld(false);
    const std::vector<int> board = Kinds();
    const float clock = m_pWorld->m_PlayTime, levelTime = Field().m_LevelTime;
    m_FrontEnd.questElapsed = -1.0f;
    HoldTheWinningDrag();
    Button(0, false);
    ASSERT_EQ(m_pWorld->m_State, STATE_GAME) << "the fade was at black before the slide ended";
    EXPECT_EQ(Kinds(), board) << "the slide was taken";
    EXPECT_EQ(Field().m_LevelTime, levelTime) << "the board's frame ran";
    EXPECT_EQ(m_pWorld->m_PlayTime, clock) << "the play clock";
    EXPECT_EQ(m_FrontEnd.questElapsed, -1.0f) << "the countdown";
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, LeaveHoldTest,
    ::testing::Values(LeaveCase{"QuestGameSavedsOk", StartAQuestLevel, MainMenuAndOk},
                      LeaveCase{"RelaxGameSavedsOk", StartARelaxLevel, MainMenuAndOk},
                      LeaveCase{"NotSavedsOk", StartARelaxLevel, MainMenuNotSavedAndOk},
                      LeaveCase{"LogicMainMenu", StartALogicLevel, ChooseMainMenu},
                      LeaveCase{"EditorMainMenu", StartTheEditor, ChooseMainMenu},
                      LeaveCase{"MainMenuOnTheMapOfANewGame", OpenTheMapOfANewGame, MainMenuFromTheMap},
                      LeaveCase{"MainMenuOfALostGame", StartAQuestLevel, MainMenuOfALostGame},
                      LeaveCase{"GameOverBannerEnds", StartAQuestLevel, TheGameOverBannerEnds},
                      LeaveCase{"DamagedPuzzleChosen", StartALogicLevel, ChooseADamagedPuzzle}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The last level of location 1, continued with ice only where the winning
// slide's group lands: the slide finishes the location. Escape in the board's
// fly-out opens the in-game menu, and nothing opens over it or under it: the
// board waits, the map and the location's trophy come once the menu is
// closed, and location 2 is played with its clock running.
class RunHoldTest : public PlayHoldSession {};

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

// A leave asked while another fade runs waits for that fade: the damaged
// second puzzle, chosen while the fade that started the LOGIC game still
// clears the screen, leaves the game once it has ended, naming the puzzle.
TEST_F(RunHoldTest, ALeaveAskedInAnotherFadeWaitsForIt) {
    WriteLevels(MODE_LOGIC, 2);
    Dialog_GameType_Show(*m_pWorld);
    Click("DLG_GAMETYPE_BTN_LOGIC");
    for (int frame = 0; frame < 40 && m_pWorld->m_State != STATE_GAME; ++frame) PlayFor(0.05f);
    ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    ChooseADamagedPuzzle(*this);
    ASSERT_TRUE(m_pWorld->Fade().IsFading()) << "the start's fade ended before the puzzle was chosen";
    PlayFor(2.0f);
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_TRUE(IsOpen("DLG_LEVELERROR"));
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
