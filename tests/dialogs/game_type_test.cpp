/*
 * Tests the way from the game type screen into a game: a mode button, the continue dialog where a
 * game is stored, and the fade. The fixture opens the screen from the main menu and fills the
 * profile with values a new game would change, so both a missed reset and one that reaches too far
 * show up. The click settles the mode, and the continue dialog's answer the new-game flag and the
 * clock; the profile changes only once RunFade has let Game_Start run. That is why many checks
 * stand on both sides of RunFade.
 */
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "tests/dialogs/dialog_fixture.h"

namespace dialogtest {
namespace {

// Indexed by the mode number, so the order must stay LOGIC, QUEST, RELAX.
const char* const kModeButtons[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST", "DLG_GAMETYPE_BTN_RELAX"};
const char* const kGameTypeButtons[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST", "DLG_GAMETYPE_BTN_RELAX",
                                        "DLG_GAMETYPE_BTN_RETURN"};

// The game type screen opened from the main menu, the player's progress and
// saved games filled in.
class GameTypeTest : public MainMenuTest {
protected:
    // m_bSaved is not set here: a test that wants the continue dialog has to set it before it
    // clicks the mode.
    void SetUp() override {
        MainMenuTest::SetUp();
        Click("DLG_MAINMENU_BTN_START");
        VKTProfile& p = Profile();
        p.m_QuestScore = 700;
        p.m_RelaxScore = 800;
        p.m_Bonuses[2] = 4;
        p.m_RelaxGroups = 9;
        p.m_RelaxTime = 60.0f;
        p.m_QuestCreatures = 1;
        p.m_QuestProgress = 12;
        p.m_LogicLevel = 7;
        for (VKTSavedGame* pGame : {&p.m_QuestGame, &p.m_RelaxGame}) {
            // Index 5 is the sixth level, so a test that continues this game must write at least
            // six levels.
            pGame->m_LevelIndex = 5;
            pGame->m_PlayTime = 33.0f;
            pGame->m_Bonuses[0] = 2;
        }
    }
    VKTProfile& Profile() { return *m_pWorld->Profiles().Current(); }
    // Every mode but QUEST gets the RELAX game, so callers keep LOGIC out.
    VKTSavedGame& Saved(int mode) { return mode == MODE_QUEST ? Profile().m_QuestGame : Profile().m_RelaxGame; }
    // True only when all four buttons, RETURN included, are in the asked state; a mixed screen
    // fails for true and for false alike.
    bool AllEnabled(bool enabled) {
        for (const char* id : kGameTypeButtons) {
            if ((Find(id)->IsEnabled() != 0) != enabled) return false;
        }
        return true;
    }
};

// The value of saved goes to the QUEST and the RELAX game alike, so the LOGIC case with 1 shows
// that stored games of other modes raise no question.
struct ModeCase {
    int mode;
    int saved;
    bool asks;          // the continue dialog opens
    int questScore;     // once the game has begun
    int relaxScore;
};

class GameTypeModeTest : public GameTypeTest, public ::testing::WithParamInterface<ModeCase> {};

// A mode with a saved game asks first and keeps the profile as it is; any
// other choice starts through the fade and, once the game has begun, resets
// only its own mode's progress: a close in the fade keeps everything.
TEST_P(GameTypeModeTest, ModeButtonAsksOrStartsANewGame) {
    const ModeCase& c = GetParam();
    WriteLevels(c.mode, 8);
    Profile().m_QuestGame.m_bSaved = c.saved;
    Profile().m_RelaxGame.m_bSaved = c.saved;
    Click(kModeButtons[c.mode]);

    EXPECT_EQ(m_pWorld->m_Mode, c.mode);
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_EQ(Find("DLG_CONTINUE") != nullptr, c.asks);
    EXPECT_EQ(m_pWorld->Fade().IsFading(), !c.asks);
    EXPECT_EQ(m_pWorld->Fade().Callback(), c.asks ? nullptr : &Game_Start);
    EXPECT_EQ(Profile().m_QuestScore, 700);
    EXPECT_EQ(Profile().m_RelaxScore, 800);
    // Where the dialog asks, no fade is running and the scores must still be 700 and 800.
    if (!c.asks) RunFade();
    EXPECT_EQ(Profile().m_QuestScore, c.questScore);
    EXPECT_EQ(Profile().m_RelaxScore, c.relaxScore);
    // For QUEST without a stored game this is true: bonus 2 drops from 4 to 0 and the clock from
    // 33 to 0. LOGIC starts too, but keeps the 4.
    const bool reset = !c.asks && c.mode != MODE_LOGIC;
    EXPECT_EQ(Profile().m_Bonuses[2], reset ? 0 : 4);
    if (c.mode != MODE_LOGIC) {
        EXPECT_EQ(Saved(c.mode).m_bSaved, reset ? 0 : c.saved);
        EXPECT_EQ(Saved(c.mode).m_PlayTime, reset ? 0.0f : 33.0f);
        EXPECT_EQ(Saved(c.mode).m_LevelIndex, 5);
    }
    EXPECT_EQ(Profile().m_QuestProgress, 12);
    EXPECT_EQ(Profile().m_LogicLevel, 7);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameTypeModeTest,
                         ::testing::Values(ModeCase{MODE_LOGIC, 0, false, 700, 800},
                                           ModeCase{MODE_LOGIC, 1, false, 700, 800},
                                           ModeCase{MODE_QUEST, 0, false, 0, 800},
                                           ModeCase{MODE_QUEST, 1, true, 700, 800},
                                           ModeCase{MODE_RELAX, 0, false, 700, 0},
                                           ModeCase{MODE_RELAX, 1, true, 700, 800}));

TEST_F(GameTypeTest, NewQuestGameGivesThreeCreaturesBackAndClearsTheRelaxCountersOnlyForRelax) {
    WriteLevels(MODE_QUEST, 1);
    Click("DLG_GAMETYPE_BTN_QUEST");
    EXPECT_EQ(Profile().m_QuestCreatures, 1);
    RunFade();
    EXPECT_EQ(Profile().m_QuestCreatures, 3);
    EXPECT_EQ(Profile().m_RelaxGroups, 9);
    EXPECT_EQ(Profile().m_RelaxTime, 60.0f);
}

TEST_F(GameTypeTest, ModeButtonDuringARunningFadeIsNotTaken) {
    // A fade without a callback: if the click were taken, Game_Start would stand in place of the
    // null checked below.
    m_pWorld->Fade().Start(nullptr);
    Click("DLG_GAMETYPE_BTN_RELAX");
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_EQ(Profile().m_RelaxScore, 800);
    EXPECT_EQ(m_pWorld->Fade().Callback(), nullptr);
}

TEST_F(GameTypeTest, CancelBringsTheGameTypeButtonsBackAndKeepsTheMode) {
    Profile().m_QuestGame.m_bSaved = 1;
    Click("DLG_GAMETYPE_BTN_QUEST");
    Click("DLG_CONTINUE_BTN_CANCEL");
    EXPECT_EQ(Find("DLG_CONTINUE"), nullptr);
    EXPECT_EQ(Find("DLG_CONTINUE_DUMMY"), nullptr);
    EXPECT_NE(Find("DLG_GAMETYPE"), nullptr);
    EXPECT_TRUE(AllEnabled(true));
    // The mode button has already set the mode, and CANCEL does not undo it.
    EXPECT_EQ(m_pWorld->m_Mode, MODE_QUEST);
    EXPECT_EQ(Profile().m_QuestGame.m_bSaved, 1);
}

// The stored game stays stored until the continued game has begun.
TEST_F(GameTypeTest, ContinueTakesTheSavedClockAndLeavesTheOtherModesSavedGame) {
    WriteLevels(MODE_QUEST, 6);
    Profile().m_QuestGame.m_bSaved = 1;
    // Both games are stored, so the end can show that only the continued one loses its flag.
    Profile().m_RelaxGame.m_bSaved = 1;
    Click("DLG_GAMETYPE_BTN_QUEST");
    Click("DLG_CONTINUE_BTN_CONTINUE");
    EXPECT_EQ(m_pWorld->m_bNewGame, 0);
    EXPECT_EQ(Profile().m_QuestGame.m_bSaved, 1);
    // The clock is taken over at the click, while the stored game keeps its flag until full black.
    EXPECT_EQ(m_pWorld->m_PlayTime, 33.0f);
    EXPECT_EQ(m_pWorld->Fade().Callback(), &Game_Start);
    for (const char* id : {"DLG_CONTINUE_BTN_CONTINUE", "DLG_CONTINUE_BTN_NEW", "DLG_CONTINUE_BTN_CANCEL"}) {
        EXPECT_FALSE(Find(id)->IsEnabled()) << id;
    }
    RunFade();
    EXPECT_EQ(Profile().m_QuestGame.m_bSaved, 0);
    EXPECT_EQ(Profile().m_RelaxGame.m_bSaved, 1);
    EXPECT_EQ(m_pWorld->m_PlayTime, 33.0f);
    EXPECT_EQ(Profile().m_QuestScore, 700);
}

TEST_F(GameTypeTest, NewGameResetsTheModeAndSaysSo) {
    WriteLevels(MODE_RELAX, 1);
    Profile().m_RelaxGame.m_bSaved = 1;
    Click("DLG_GAMETYPE_BTN_RELAX");
    Click("DLG_CONTINUE_BTN_NEW");
    EXPECT_EQ(m_pWorld->m_bNewGame, 1);
    EXPECT_EQ(Profile().m_RelaxGame.m_bSaved, 1);
    RunFade();
    EXPECT_EQ(Profile().m_RelaxScore, 0);
    EXPECT_EQ(Profile().m_RelaxGame.m_bSaved, 0);
    // The reset leaves the old level index behind, so m_bSaved alone tells whether a game is
    // stored.
    EXPECT_EQ(Profile().m_RelaxGame.m_LevelIndex, 5);
    EXPECT_EQ(Profile().m_QuestScore, 700);
}

// At full black the menus go and the game runs.
TEST_F(GameTypeTest, TheGameStartsAtFullBlackWithEveryMenuGone) {
    WriteLevels(MODE_QUEST, 6);
    Profile().m_QuestGame.m_bSaved = 1;
    Click("DLG_GAMETYPE_BTN_QUEST");
    Click("DLG_CONTINUE_BTN_CONTINUE");
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
    EXPECT_EQ(m_pWorld->m_bInGame, 1);
    for (const char* id : {"DLG_GAMETYPE", "DLG_CONTINUE", "DLG_CONTINUE_DUMMY"}) EXPECT_EQ(Find(id), nullptr) << id;
    // The main menu is only hidden, so Find still returns it, unlike the windows above.
    EXPECT_FALSE(Find("DLG_MAINMENU")->IsVisible());
}

}  // namespace
}  // namespace dialogtest
