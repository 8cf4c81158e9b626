#include <algorithm>
#include <filesystem>

#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "tests/dialogs/game_session.h"

namespace dialogtest {
namespace {

void NoAction() {}

class GamePanelTest : public GameSessionTest {
protected:
    // A new game at its first level, its board in place: a QUEST game through
    // the world map's PLAY, unless it is left on the map of the new game,
    // where no level has begun.
    void StartMode(int mode, bool bOnMap = false) {
        StartGame(mode, false);
        if (mode == MODE_QUEST && !bOnMap) Dialog_GameMap_OnContinue(nullptr, 0, 0);
        m_pWorld->m_pField->m_bFlyingIn = 0;
    }
    std::string Rating(const char* suffix) {
        ZKGUIWindow* pText = Find(std::string("DLG_GAMEMENU_RELAXRATING_") + suffix);
        return pText ? pText->GetCaption() : "(none)";
    }
    void ShowTrophyPopup() {
        m_pWorld->Trophies().StartPopup(3, m_pWorld->Textures(), m_FrontEnd);
        m_pWorld->Trophies().UpdatePopup(0.6f);
    }
    // A stored game of the mode at level 0 with its clock, continued and
    // flown in. No three of a kind touch but the three lowest crystals of
    // column 4, which pop once the level has run half a second; the crystal
    // above them then falls between two of its kind, the cascade's next
    // group. Every cell is iced, or with bLastIce only the first group's
    // middle crystal.
    void ContinueAtACascade(int mode, bool bLastIce, float clock = 0.0f) {
        VKTProfile& p = Profile();
        p.m_QuestCreatures = 3;
        VKTSavedGame& game = mode == MODE_QUEST ? p.m_QuestGame : p.m_RelaxGame;
        game.m_bSaved = 1;
        game.m_LevelIndex = 0;
        game.m_PlayTime = clock;
        for (int& count : game.m_Bonuses) count = 1;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            const int column = place % 10, row = 9 - place / 10;
            int kind = (column + 2 * row) % 8;
            if (column == 4 && row <= 2) kind = kFirstGroupKind;
            if ((row == 0 && (column == 3 || column == 5)) || (column == 4 && row == 3)) kind = kNextGroupKind;
            const int ice = !bLastIce || (column == 4 && row == 1) ? 1 : 0;
            game.m_Cells[place] = IsLevelHole(place) ? VKTSavedCell{VKT_KIND_EMPTY, 0, 0} : VKTSavedCell{kind, ice, 0};
        }
        StartGame(mode, true);
        for (int frame = 0; frame < 60 && m_pWorld->m_pField->m_bFlyingIn; ++frame) PlayFor(0.05f);
        ASSERT_EQ(m_pWorld->m_pField->m_bFlyingIn, 0);
    }
    void PlayUntilAGroupPops() {
        for (int frame = 0; frame < 40; ++frame) {
            PlayFor(0.05f);
            for (const VKTFieldItem* pCell : m_pWorld->m_pField->m_Cells) {
                if (pCell && pCell->m_State == ITEM_POPPING) return;
            }
        }
        FAIL() << "no group pops";
    }
    void ChooseMainMenu() {
        Dialog_InGameMenu_Show(*m_pWorld);
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
    }

    static const int kFirstGroupKind = 6, kNextGroupKind = 2;
};

// The panel the game runs: the countdown's timer and the rating's texts as
// the game's front end reaches them, and the real world map.
class PanelFrontEnd : public RecordingFrontEnd {
public:
    void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) override {
        ::QuestTimer_Show(totalSeconds, elapsedSeconds, bWarning);
    }
    void Dialog_RelaxRating_Update() override { ::Dialog_RelaxRating_Update(*g_pGameWorld); }
    void Dialog_GameMap_Show() override { ::Dialog_GameMap_Show(*g_pGameWorld); }
    void Dialog_GameMap_Close() override { ::Dialog_GameMap_Close(*g_pGameWorld); }
};

// What follows CONTINUE before the countdown is read.
enum VKTAfterContinue { PLAY_ON, NEXT_LEVEL, NEW_GAME_AT_LOCATION_1 };

struct CountdownCase {
    const char* name;
    int storedLevel;
    float storedClock;
    VKTAfterContinue then;
    int levelPlayed;
    float total;
    float clockShown;
};

// A game on the panel the game runs, with QUEST levels up to 100.
class PanelTest : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        m_pWorld->SetFrontEnd(&m_PanelFrontEnd);
        WriteLevels(MODE_QUEST, 101);
    }
    // A stored run at the level with three creatures; every cell iced and
    // no two neighbours alike, bonuses in hand: the level goes on.
    void StoreRun(int level, float clock) {
        VKTProfile& p = Profile();
        p.m_QuestCreatures = 3;
        p.m_QuestProgress = level;
        VKTSavedGame& game = p.m_QuestGame;
        game.m_bSaved = 1;
        game.m_LevelIndex = level;
        game.m_PlayTime = clock;
        for (int& count : game.m_Bonuses) count = 1;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            game.m_Cells[place] = {(place % 10 + 2 * (9 - place / 10)) % 8, 1, 0};
        }
    }
    // One frame of play: the clock runs against the countdown.
    void PlayAFrame() { m_pWorld->Play().Update(); }
    VKTDialogTimer& Timer() { return *dynamic_cast<VKTDialogTimer*>(Find("DLG_GAMEMENU_TIMER")); }

    PanelFrontEnd m_PanelFrontEnd;
};

class QuestCountdownTest : public PanelTest, public ::testing::WithParamInterface<CountdownCase> {};

// The countdown belongs to the level played, whatever level the board held
// when the panel was built: a continued run at level 30 with 300 s gone has
// 69 s left, and keeps its creatures.
TEST_P(QuestCountdownTest, TheCountdownFollowsTheLevelPlayed) {
    const CountdownCase& c = GetParam();
    StoreRun(c.storedLevel, c.storedClock);
    StartGame(MODE_QUEST, true);
    ASSERT_EQ(m_pWorld->m_pField->m_LevelIndex, c.storedLevel);
    PlayAFrame();
    if (c.then == NEXT_LEVEL) m_pWorld->m_pField->NextLevel();
    if (c.then == NEW_GAME_AT_LOCATION_1) {
        LeaveThroughMenu();
        StartGame(MODE_QUEST, false);
        Click("DLG_GAMEMAP_BTN_BTN1");
        ASSERT_FALSE(IsOpen("DLG_GAMEMAP"));
    }
    PlayAFrame();
    EXPECT_EQ(m_pWorld->m_pField->m_LevelIndex, c.levelPlayed);
    EXPECT_NEAR(Timer().m_TotalTime, c.total, 0.001f);
    EXPECT_FLOAT_EQ(Timer().m_ElapsedTime, c.clockShown);
    EXPECT_EQ(m_pWorld->m_pField->m_bTimeOut, 0);
    EXPECT_EQ(m_pWorld->m_pField->m_bGameOver, 0);
    EXPECT_EQ(m_PanelFrontEnd.Penguins_Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuestCountdownTest,
    ::testing::Values(CountdownCase{"ContinuedAtLevel0", 0, 100.0f, PLAY_ON, 0, 270.0f, 100.0f},
                      CountdownCase{"ContinuedAtLevel1", 1, 271.0f, PLAY_ON, 1, 273.3f, 271.0f},
                      CountdownCase{"ContinuedAtLevel30", 30, 300.0f, PLAY_ON, 30, 369.0f, 300.0f},
                      CountdownCase{"ContinuedAtLevel100", 100, 599.0f, PLAY_ON, 100, 600.0f, 599.0f},
                      CountdownCase{"NextLevel", 1, 100.0f, NEXT_LEVEL, 2, 276.6f, 0.0f},
                      CountdownCase{"NewGameAfterALongOne", 30, 300.0f, NEW_GAME_AT_LOCATION_1, 0, 270.0f, 0.0f}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return std::string(info.param.name); });

// What GAME SAVED stands over is the game the store settled and stored.
class SettledPanelTest : public PanelTest {};

// MAIN MENU in a cascade: the store runs it to its end, and the rating under
// GAME SAVED shows the counters and coins stored, not those of the moment
// before.
TEST_F(SettledPanelTest, GameSavedShowsTheRatingOfTheGameStored) {
    std::filesystem::create_directories("Data");
    ASSERT_NO_FATAL_FAILURE(ContinueAtACascade(MODE_RELAX, false));
    ASSERT_NO_FATAL_FAILURE(PlayUntilAGroupPops());
    const int groups = Profile().m_RelaxGroups;
    ChooseMainMenu();
    ASSERT_TRUE(IsOpen("DLG_GAMESAVED"));
    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    ASSERT_GT(stored.m_RelaxGroups, groups) << "the store ran the cascade on";
    const int score = stored.m_RelaxScore;
    EXPECT_EQ(Rating("STATIC3"), "GROUPS: " + std::to_string(stored.m_RelaxGroups));
    EXPECT_EQ(Rating("STATIC4"), "CRYSTALS: " + std::to_string(stored.m_RelaxCrystals));
    EXPECT_EQ(Rating("STATIC6"), std::to_string(score / 10000));
    EXPECT_EQ(Rating("STATIC7"), std::to_string(score / 100 % 100));
    EXPECT_EQ(Rating("STATIC8"), std::to_string(score % 100));
}

// MAIN MENU in a cascade that breaks the last ice: the store completes the
// level and stores the next one at the start of its clock, and the countdown
// under GAME SAVED is that level's, not the one of the moment before.
TEST_F(SettledPanelTest, GameSavedShowsTheCountdownOfTheLevelStored) {
    std::filesystem::create_directories("Data");
    ASSERT_NO_FATAL_FAILURE(ContinueAtACascade(MODE_QUEST, true, 100.0f));
    ASSERT_NO_FATAL_FAILURE(PlayUntilAGroupPops());
    ASSERT_GT(Timer().m_ElapsedTime, 100.0f);
    ChooseMainMenu();
    ASSERT_TRUE(IsOpen("DLG_GAMESAVED"));
    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    ASSERT_EQ(stored.m_QuestGame.m_LevelIndex, 1);
    EXPECT_FLOAT_EQ(Timer().m_ElapsedTime, stored.m_QuestGame.m_PlayTime);
    EXPECT_NEAR(Timer().m_TotalTime, 273.3f, 0.001f);
}

// MAIN MENU under the TIME OUT banner: its creature is spent and the clock
// starts again, in the store and on the countdown under GAME SAVED.
TEST_F(SettledPanelTest, GameSavedUnderTimeOutShowsTheClockStartedAgain) {
    std::filesystem::create_directories("Data");
    ASSERT_NO_FATAL_FAILURE(ContinueAtACascade(MODE_QUEST, false, 100.0f));
    m_pWorld->m_pField->SetTimeOut();
    ChooseMainMenu();
    ASSERT_TRUE(IsOpen("DLG_GAMESAVED"));
    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    EXPECT_FLOAT_EQ(stored.m_QuestGame.m_PlayTime, 0.0f);
    EXPECT_FLOAT_EQ(Timer().m_ElapsedTime, 0.0f);
}

// From the game's start, before a frame of play has run (under a help page
// shown at the start, say), the countdown shows the level begun and its
// clock: the stored run's when it is continued, a fresh one when a new game
// is chosen over it.
TEST_F(PanelTest, QuestCountdownStartsFromTheGamesClock) {
    const struct {
        bool bContinue;
        float total;
        float clockShown;
    } cases[] = {{true, 369.0f, 300.0f}, {false, 270.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bContinue ? "continued" : "a new game");
        StoreRun(30, 300.0f);
        StartGame(MODE_QUEST, c.bContinue);
        EXPECT_NEAR(Timer().m_TotalTime, c.total, 0.001f);
        EXPECT_FLOAT_EQ(Timer().m_ElapsedTime, c.clockShown);
        LeaveThroughMenu();
    }
}

// In the level's last 30 seconds the tick sounds once a second and the bar
// on the panel shows the warning picture from one tick to the next; each
// game counts its ticks afresh.
TEST_F(PanelTest, TheCountdownsLastSecondsTickAndBlinkOnTheBar) {
    Profile().m_bQuestHelp = 0;
    for (const char* game : {"the first game", "the next game"}) {
        SCOPED_TRACE(game);
        StoreRun(0, 250.0f);
        StartGame(MODE_QUEST, true);
        const int before = Plays("SND_TIMER");
        const struct {
            float seconds;
            int ticks;
            bool bWarning;
        } steps[] = {{0.5f, 0, false}, {1.0f, 1, true}};
        for (const auto& step : steps) {
            PlayFor(step.seconds);
            EXPECT_EQ(Plays("SND_TIMER") - before, step.ticks);
            EXPECT_EQ(Timer().m_bWarning, step.bWarning);
        }
        LeaveThroughMenu();
    }
}

// The bar's warning picture goes with the countdown's last 30 seconds: the
// next level of the game starts with its whole countdown and its own picture.
TEST_F(PanelTest, TheNextLevelStartsWithoutTheWarningPicture) {
    Profile().m_bQuestHelp = 0;
    StoreRun(0, 250.0f);
    StartGame(MODE_QUEST, true);
    PlayFor(1.0f);
    ASSERT_TRUE(Timer().m_bWarning);
    m_pWorld->m_pField->NextLevel();
    PlayFor(0.05f);
    ASSERT_EQ(m_pWorld->m_pField->m_LevelIndex, 1);
    EXPECT_FALSE(Timer().m_bWarning);
}

// The score in gold (10000), silver (100) and bronze coins, the counters and
// the clocks; the total counts on from the profile's time during play.
TEST_F(GamePanelTest, RelaxRatingShowsCoinsCountersAndClocks) {
    StartMode(MODE_RELAX);
    VKTProfile& p = Profile();
    p.m_RelaxGroups = 17;
    p.m_RelaxCrystals = 250;
    p.m_RelaxTime = 100.0f;
    const struct {
        int score;
        float playTime;
        const char* gold;
        const char* silver;
        const char* bronze;
        const char* thisGame;
        const char* total;
    } cases[] = {
        {123456, 3725.9f, "12", "34", "56", "THIS GAME: 01:02:05", "  TOTAL: 01:03:45"},
        {0, 0.0f, "0", "0", "0", "THIS GAME: 00:00:00", "  TOTAL: 00:01:40"},
        {10099, 59.99f, "1", "0", "99", "THIS GAME: 00:00:59", "  TOTAL: 00:02:39"},
    };
    for (const auto& c : cases) {
        p.m_RelaxScore = c.score;
        m_pWorld->m_PlayTime = c.playTime;
        Dialog_RelaxRating_Update(*m_pWorld);
        EXPECT_EQ(Rating("STATIC6"), c.gold) << c.score;
        EXPECT_EQ(Rating("STATIC7"), c.silver) << c.score;
        EXPECT_EQ(Rating("STATIC8"), c.bronze) << c.score;
        EXPECT_EQ(Rating("STATIC11"), c.thisGame) << c.score;
        EXPECT_EQ(Rating("STATIC10"), c.total) << c.score;
    }
    EXPECT_EQ(Rating("STATIC3"), "GROUPS: 17");
    EXPECT_EQ(Rating("STATIC4"), "CRYSTALS: 250");
    EXPECT_EQ(Rating("STATIC12").rfind("SYSTEM TIME: ", 0), 0u);
    EXPECT_EQ(Rating("STATIC1"), "YOUR RATING:");
}

// The hint costs 100 points (never below 0); in QUEST it also adds 30 s when
// that leaves the level's last 5 s of its countdown (265 s of level 0's 270,
// 364 s of level 30's 369), and marks the location as hinted.
TEST_F(GamePanelTest, HintTakesItsPenalty) {
    const int kLevel30 = 30;
    WriteLevels(MODE_QUEST, kLevel30 + 1);
    const struct {
        int mode;
        int level;
        int score;
        float clock;
        int scoreAfter;
        float clockAfter;
    } cases[] = {
        {MODE_QUEST, 0, 60, 240.0f, 0, 240.0f},
        {MODE_QUEST, 0, 500, 235.0f, 400, 265.0f},
        {MODE_QUEST, kLevel30, 500, 300.0f, 400, 330.0f},
        {MODE_QUEST, kLevel30, 500, 334.0f, 400, 364.0f},
        {MODE_QUEST, kLevel30, 500, 335.0f, 400, 335.0f},
        {MODE_QUEST, kLevel30, 500, 364.0f, 400, 364.0f},
        {MODE_RELAX, 0, 150, 10.0f, 50, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.clock) + " s");
        StartMode(c.mode);
        if (c.level) {
            ASSERT_TRUE(m_pWorld->m_pField->LoadLevelByIndex(c.level));
        }
        int& score = c.mode == MODE_QUEST ? Profile().m_QuestScore : Profile().m_RelaxScore;
        score = c.score;
        Profile().m_QuestGame.m_bHint = 0;
        m_pWorld->m_PlayTime = c.clock;
        Click("DLG_GAMEMENU_BTN_HINT");
        EXPECT_EQ(score, c.scoreAfter) << c.score;
        EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, c.clockAfter) << c.score;
        EXPECT_EQ(Profile().m_QuestGame.m_bHint, c.mode == MODE_QUEST ? 1 : 0) << c.score;
        Dialog_GameMenu_Close(*m_pWorld);
    }
}

// HINT and the bonuses wait while the board flies, a level has ended, a
// trophy's pop-up runs (its first half second too) or the map is up.
TEST_F(GamePanelTest, HintAndBonusAreRefusedAtTheWrongMoment) {
    StartMode(MODE_RELAX);
    VKTGameField& field = *m_pWorld->m_pField;
    int* const flags[] = {&field.m_bFlyingIn,     &field.m_bFlyingOut, &field.m_bNoMoves,
                          &field.m_bLevelComplete, &field.m_bGameOver,  &field.m_bTimeOut};
    Profile().m_Bonuses[2] = 1;
    for (int* pFlag : flags) {
        *pFlag = 1;
        Profile().m_RelaxScore = 500;
        m_pWorld->m_BonusType = 0;
        Click("DLG_GAMEMENU_BTN_HINT");
        Click("DLG_GAMEMENU_BTN_BONUS3");
        EXPECT_EQ(Profile().m_RelaxScore, 500);
        EXPECT_EQ(m_pWorld->m_BonusType, 0);
        EXPECT_EQ(m_pWorld->m_bBonusArmed, 0);
        *pFlag = 0;
    }
    ShowTrophyPopup();
    ASSERT_TRUE(m_pWorld->Trophies().IsPopupShowing());
    Dialog_GameMenu_OnHint(nullptr, 0, 0);
    EXPECT_EQ(Profile().m_RelaxScore, 500);
    m_pWorld->Trophy_End();
    m_pWorld->Trophies().StartPopup(3, m_pWorld->Textures(), m_FrontEnd);
    Dialog_GameMenu_OnHint(nullptr, 0, 0);
    EXPECT_EQ(Profile().m_RelaxScore, 500) << "in the pop-up's first half second";
    m_pWorld->Trophy_End();
    Dialog_GameMenu_Close(*m_pWorld);

    m_FrontEnd.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
    StartMode(MODE_QUEST, true);
    ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    Profile().m_QuestScore = 500;
    Dialog_GameMenu_OnHint(nullptr, 0, 0);
    EXPECT_EQ(Profile().m_QuestScore, 500) << "on the world map";
}

// A bonus of which the player has none stores its kind only; while crystals
// move it waits; on a still board it is armed and stands for the cursor.
TEST_F(GamePanelTest, BonusArmsOnlyWithOneInHandOnAStillBoard) {
    StartMode(MODE_QUEST);
    Profile().m_Bonuses[1] = 0;
    Click("DLG_GAMEMENU_BTN_BONUS2");
    EXPECT_EQ(m_pWorld->m_BonusType, 1);
    EXPECT_EQ(m_pWorld->m_bBonusArmed, 0);
    EXPECT_EQ(CursorDraws(), 1);

    Profile().m_Bonuses[4] = 2;
    VKTFieldItem* pCell = m_pWorld->m_pField->CreateCell(3, 3);
    pCell->m_State = ITEM_FALLING;
    Click("DLG_GAMEMENU_BTN_BONUS5");
    EXPECT_EQ(m_pWorld->m_BonusType, 4);
    EXPECT_EQ(m_pWorld->m_bBonusArmed, 0);

    pCell->m_State = ITEM_IDLE;
    Click("DLG_GAMEMENU_BTN_BONUS5");
    EXPECT_EQ(m_pWorld->m_bBonusArmed, 1);
    EXPECT_EQ(CursorDraws(), 0);
}

// The won bonus's icon waits hidden in the panel and flies over it in
// screen points with the kind's icon.
TEST_F(GamePanelTest, BonusFlyIconFollowsTheFlightInsideThePanel) {
    StartMode(MODE_QUEST);
    BonusFly_Create(*m_pWorld);
    auto* pFly = dynamic_cast<VKTButtonBonusFly*>(Find("DLG_GAMEMENU_BTN_BONUS_FLY"));
    ASSERT_NE(pFly, nullptr);
    EXPECT_FALSE(pFly->IsVisible());
    BonusFly_Show(3, 300, 200);
    EXPECT_TRUE(pFly->IsVisible());
    EXPECT_EQ(pFly->GetType(), 3);
    EXPECT_EQ(pFly->GetAbsolutePosition().x, 300);
    EXPECT_EQ(pFly->GetAbsolutePosition().y, 200);
    BonusFly_Move(800, 450);
    EXPECT_EQ(pFly->GetAbsolutePosition().x, 800);
    EXPECT_EQ(pFly->GetAbsolutePosition().y, 450);
    BonusFly_Hide();
    EXPECT_FALSE(pFly->IsVisible());
}

// MENU opens the in-game menu once; not over a trophy, and while the board
// flies only from the world map.
TEST_F(GamePanelTest, MenuOpensTheInGameMenuUnlessRefused) {
    StartMode(MODE_RELAX);
    m_pWorld->m_pField->m_bFlyingIn = 1;
    Dialog_GameMenu_OnMenu(nullptr, 0, 0);
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU"));
    m_pWorld->m_pField->m_bFlyingIn = 0;
    ShowTrophyPopup();
    Dialog_GameMenu_OnMenu(nullptr, 0, 0);
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU"));
    m_pWorld->Trophy_End();
    Dialog_GameMenu_Close(*m_pWorld);

    // The board of a new QUEST game waits above the screen under its map.
    m_FrontEnd.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
    StartMode(MODE_QUEST, true);
    m_pWorld->m_pField->m_bFlyingIn = 1;
    ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    Dialog_GameMenu_OnMenu(nullptr, 0, 0);
    EXPECT_TRUE(IsOpen("DLG_INGAMEMENU"));
    Dialog_GameMenu_OnMenu(nullptr, 0, 0);
    EXPECT_TRUE(IsOpen("DLG_INGAMEMENU_BTN_HELP"));
    Dialog_InGameMenu_Close(*m_pWorld);
    EXPECT_FALSE(IsOpen("DLG_INGAMEMENU_DUMMY"));
}

// MAIN MENU: LOGIC leaves at once; a QUEST or RELAX level is stored, in the
// profiles file at once, and says so, and its OK leaves; from the world map
// of a new game nothing is stored.
TEST_F(GamePanelTest, MainMenuLeavesEachModeItsWay) {
    const struct {
        int mode;
        bool onMap;
        bool saves;
    } cases[] = {{MODE_LOGIC, false, false}, {MODE_QUEST, false, true}, {MODE_RELAX, false, true},
                 {MODE_QUEST, true, false}};
    for (const auto& c : cases) {
        StartMode(c.mode, c.onMap);
        Profile().m_QuestGame.m_bSaved = Profile().m_RelaxGame.m_bSaved = 0;
        std::filesystem::remove(VKT_PROFILES_FILE);
        Dialog_InGameMenu_Show(*m_pWorld);
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_FALSE(IsOpen("DLG_INGAMEMENU")) << c.mode;
        EXPECT_EQ(IsOpen("DLG_GAMESAVED"), c.saves) << c.mode;
        EXPECT_EQ(m_pWorld->Fade().IsFading(), !c.saves) << c.mode;
        const VKTSavedGame& saved = c.mode == MODE_QUEST ? Profile().m_QuestGame : Profile().m_RelaxGame;
        EXPECT_EQ(saved.m_bSaved, c.saves ? 1 : 0) << c.mode;
        VKTProfiles onDisk;
        ASSERT_EQ(onDisk.Load(VKT_PROFILES_FILE), c.saves) << c.mode;
        if (c.saves) {
            const VKTProfile& stored = onDisk.At(onDisk.CurrentIndex());
            EXPECT_EQ((c.mode == MODE_QUEST ? stored.m_QuestGame : stored.m_RelaxGame).m_bSaved, 1) << c.mode;
        }
        EXPECT_TRUE(m_pWorld->Run().IsLeaving()) << c.mode;
        if (c.saves) {
            EXPECT_EQ(Find("DLG_GAMESAVED_STR2")->GetCaption(), "CAN CHOOSE TO CONTINUE");
            Click("DLG_GAMESAVED_BTN_OK");
            EXPECT_FALSE(IsOpen("DLG_GAMESAVED_DUMMY")) << c.mode;
            EXPECT_TRUE(m_pWorld->Fade().IsFading()) << c.mode;
            PlayFor(0.05f);
            EXPECT_FALSE(Find("DLG_GAMEMENU_BTN_HINT")->IsEnabled()) << c.mode;
        }
        RunFade();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU) << c.mode;
        EXPECT_FALSE(IsOpen("DLG_SCORES")) << c.mode;
    }
}


// A lost QUEST game is never stored: MAIN MENU under the game-over banner
// leaves as the banner's end does, with the score in the table and the
// profiles file written without a stored QUEST game, and the next QUEST start
// offers no game to continue.
TEST_F(GamePanelTest, MainMenuUnderTheGameOverBannerStoresNothingAndEntersTheScore) {
    StartMode(MODE_QUEST);
    Profile().m_QuestScore = 4321;
    m_pWorld->m_pField->m_bGameOver = 1;
    std::filesystem::remove(VKT_PROFILES_FILE);
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    EXPECT_FALSE(IsOpen("DLG_GAMESAVED"));
    EXPECT_FALSE(std::filesystem::exists(VKT_PROFILES_FILE));
    EXPECT_EQ(Profile().m_QuestGame.m_bSaved, 0);
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_TRUE(IsOpen("DLG_SCORES"));
    EXPECT_TRUE(HasScore(4321));
    VKTProfiles onDisk;
    ASSERT_TRUE(onDisk.Load(VKT_PROFILES_FILE));
    EXPECT_EQ(onDisk.At(0).m_QuestGame.m_bSaved, 0);

    Dialog_Scores_Close(*m_pWorld);
    Dialog_GameType_Show(*m_pWorld);
    Click("DLG_GAMETYPE_BTN_QUEST");
    EXPECT_FALSE(IsOpen("DLG_CONTINUE"));
    EXPECT_EQ(m_pWorld->Fade().Callback(), &Game_Start);
}

// MAIN MENU while the last crystals still fall stores the QUEST game; the
// cascade then leaves no move and no creature, and the game is over under GAME
// SAVED. Whether the player's OK or the banner's end leaves it, the game is not
// left stored and its score is in the table once.
TEST_F(GamePanelTest, AGameThatEndsUnderGameSavedIsNotLeftStoredAndEntersItsScore) {
    std::filesystem::create_directories("Data");
    for (const bool bByOk : {true, false}) {
        SCOPED_TRACE(bByOk ? "OK" : "the banner");
        const int score = bByOk ? 4321 : 5432;
        StartMode(MODE_QUEST);
        Profile().m_QuestScore = score;
        Dialog_InGameMenu_Show(*m_pWorld);
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        ASSERT_TRUE(IsOpen("DLG_GAMESAVED"));
        VKTProfile stored;
        ASSERT_TRUE(StoredProfile(&stored));
        ASSERT_EQ(stored.m_QuestGame.m_bSaved, 1);
        m_pWorld->m_pField->SetGameOver();
        if (bByOk) Click("DLG_GAMESAVED_BTN_OK");
        else m_pWorld->BoardHost().Game_LeaveWithFade();
        RunFade();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        EXPECT_TRUE(IsOpen("DLG_SCORES"));
        ASSERT_TRUE(StoredProfile(&stored));
        EXPECT_EQ(stored.m_QuestGame.m_bSaved, 0);
        const std::vector<int> scores = StoredScores();
        EXPECT_EQ(std::count(scores.begin(), scores.end(), score), 1);
        Dialog_Scores_Close(*m_pWorld);
    }
}

// MAIN MENU and GAME SAVED's OK while a fade runs (the fade-in after the world
// map) are not taken: the dialog, the panel and the leave flag stay as they
// were, and the same click once the fade has ended leaves the game.
TEST_F(GamePanelTest, MainMenuAndGameSavedOkWaitForARunningFade) {
    const struct {
        int mode;
        bool onMap;
        const char* button;
        const char* dialog;
    } cases[] = {{MODE_LOGIC, false, "DLG_INGAMEMENU_BTN_MAINMENU", "DLG_INGAMEMENU"},
                 {MODE_QUEST, false, "DLG_INGAMEMENU_BTN_MAINMENU", "DLG_INGAMEMENU"},
                 {MODE_RELAX, false, "DLG_INGAMEMENU_BTN_MAINMENU", "DLG_INGAMEMENU"},
                 {MODE_QUEST, true, "DLG_INGAMEMENU_BTN_MAINMENU", "DLG_INGAMEMENU"},
                 {MODE_RELAX, false, "DLG_GAMESAVED_BTN_OK", "DLG_GAMESAVED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " in mode " + std::to_string(c.mode) + (c.onMap ? " on the map" : ""));
        StartMode(c.mode, c.onMap);
        Profile().m_QuestGame.m_bSaved = Profile().m_RelaxGame.m_bSaved = 0;
        Dialog_InGameMenu_Show(*m_pWorld);
        if (std::string(c.dialog) == "DLG_GAMESAVED") Click("DLG_INGAMEMENU_BTN_MAINMENU");
        const bool bLeaving = m_pWorld->Run().IsLeaving();
        const int saved = Profile().m_RelaxGame.m_bSaved;
        m_pWorld->Fade().Start(NoAction);
        Click(c.button);
        EXPECT_TRUE(IsOpen(c.dialog));
        EXPECT_FALSE(IsOpen(std::string(c.dialog) == "DLG_GAMESAVED" ? "DLG_INGAMEMENU" : "DLG_GAMESAVED"));
        EXPECT_EQ(m_pWorld->Run().IsLeaving(), bLeaving);
        EXPECT_EQ(Profile().m_RelaxGame.m_bSaved + Profile().m_QuestGame.m_bSaved, saved);
        EXPECT_TRUE(Find("DLG_GAMEMENU_BTN_MENU")->IsEnabled());
        EXPECT_EQ(m_pWorld->Fade().Callback(), &NoAction);
        RunFade();
        EXPECT_EQ(m_pWorld->m_State, STATE_GAME);

        Click(c.button);
        if (IsOpen("DLG_GAMESAVED_BTN_OK")) Click("DLG_GAMESAVED_BTN_OK");
        EXPECT_EQ(m_pWorld->Fade().Callback(), &Game_Leave);
        RunFade();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    }
}

// A profiles file that cannot be written: GAME SAVED promises nothing and says,
// in a line of its own and in the title of its picture, that the game was not
// saved; OK leaves as ever.
TEST_F(GamePanelTest, GameSavedSaysSoWhenTheProfilesFileCannotBeWritten) {
    WriteSkin("gui\\dlg_gamesaved");
    WriteSkin("gui\\dlg_notsaved");
    StartMode(MODE_RELAX);
    std::filesystem::remove(VKT_PROFILES_FILE);
    std::filesystem::create_directory(VKT_PROFILES_FILE);
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    ASSERT_TRUE(IsOpen("DLG_GAMESAVED"));
    ZKGUIWindow* pLine = Find("DLG_GAMESAVED_STR_FAILED");
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetCaption(), "THE GAME COULD NOT BE SAVED.");
    for (const char* id : {"DLG_GAMESAVED_STR1", "DLG_GAMESAVED_STR2", "DLG_GAMESAVED_STR3"}) {
        EXPECT_FALSE(IsOpen(id)) << id;
    }
    EXPECT_TRUE(std::filesystem::is_directory(VKT_PROFILES_FILE));
    EXPECT_EQ(Find("DLG_GAMESAVED")->GetCaption(), "NOT SAVED");
    m_Manager.Draw();
    EXPECT_NE(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_NOTSAVED_TEX"), "");
    EXPECT_EQ(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_GAMESAVED_TEX"), "");
    Click("DLG_GAMESAVED_BTN_OK");
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
}

}  // namespace
}  // namespace dialogtest
