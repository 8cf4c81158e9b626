#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_math.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_static.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quest_map.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_profiles.h"
#include "game/world/vkt_quest_countdown.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/dialogs/game_session.h"

namespace dialogtest {
namespace {

const float kSavedClock = 33.0f;

// Kind, ice and lock of every place of the board, an empty place as the store
// writes it.
std::vector<int> BoardCells(const VKTGameField& field) {
    std::vector<int> cells;
    for (const VKTFieldItem* pCell : field.m_Cells) {
        if (pCell) cells.insert(cells.end(), {pCell->m_Kind, pCell->m_Ice, pCell->m_bLocked});
        else cells.insert(cells.end(), {VKT_KIND_EMPTY, 0, 0});
    }
    return cells;
}

std::vector<int> StoredCells(const VKTSavedGame& game) {
    std::vector<int> cells;
    for (const VKTSavedCell& cell : game.m_Cells) cells.insert(cells.end(), {cell.m_Kind, cell.m_Ice, cell.m_bLock});
    return cells;
}

// The ways a game is left by closing the program.
struct CloseCase {
    const char* name;
    int mode;
    bool bContinued;
    bool bOnMap;
    bool bOver;
    bool bStored;  // what the next start offers
};

// Closing the window during a game keeps it as GAME SAVED keeps it: the board
// as it stands at the close, its bonuses, score, clock and level are in the
// profiles file with the stored flag, so the next start offers CONTINUE. A
// game on the world map stores nothing, and a lost QUEST game is not stored
// but has its score in the table.
class CloseTest : public GameSessionTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        const int mode = GetParam().mode;
        WriteLevels(mode, 2);
        VKTSavedGame& saved = mode == MODE_QUEST ? Profile().m_QuestGame : Profile().m_RelaxGame;
        saved.m_bSaved = 1;
        saved.m_LevelIndex = 1;
        saved.m_PlayTime = kSavedClock;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) saved.m_Cells[place] = {place % 8, place % 3, 0};
    }
    // The mode's button, then CONTINUE GAME or NEW GAME.
    void Start() {
        const CloseCase& c = GetParam();
        Dialog_GameType_Show(*m_pWorld);
        Click(c.mode == MODE_QUEST ? "DLG_GAMETYPE_BTN_QUEST" : "DLG_GAMETYPE_BTN_RELAX");
        Click(c.bContinued ? "DLG_CONTINUE_BTN_CONTINUE" : "DLG_CONTINUE_BTN_NEW");
        RunFade();
    }
    // What a slide and a few pops leave: every crystal another, a bonus won,
    // points scored and time gone.
    void Play() {
        for (VKTFieldItem* pCell : m_pWorld->m_pField->m_Cells) {
            if (pCell) pCell->m_Kind = (pCell->m_Kind + 3 + pCell->m_Col) % 8;
        }
        Profile().m_Bonuses[2] = 7;
        Profile().m_QuestScore = Profile().m_RelaxScore = 2500;
        m_pWorld->m_PlayTime = 61.0f;
    }
};

TEST_P(CloseTest, ClosingTheWindowKeepsAGameInPlay) {
    const CloseCase& c = GetParam();
    Start();
    ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    Play();
    if (c.bOnMap) Attach(new ZKGUIWindow, "DLG_GAMEMAP", 0, 0, 10, 10);
    if (c.bOver) m_pWorld->m_pField->SetGameOver();
    const std::vector<int> board = BoardCells(*m_pWorld->m_pField);
    const int level = m_pWorld->m_pField->m_LevelIndex;
    CloseTheProgram();

    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    const VKTSavedGame& game = c.mode == MODE_QUEST ? stored.m_QuestGame : stored.m_RelaxGame;
    EXPECT_EQ(game.m_bSaved, c.bStored ? 1 : 0);
    const std::vector<int> scores = StoredScores();
    EXPECT_EQ(std::count(scores.begin(), scores.end(), 2500), c.bOver ? 1 : 0);
    if (!c.bStored) return;
    EXPECT_EQ(StoredCells(game), board);
    EXPECT_EQ(game.m_LevelIndex, level);
    EXPECT_EQ(game.m_Bonuses[2], 7);
    EXPECT_EQ(c.mode == MODE_QUEST ? stored.m_QuestScore : stored.m_RelaxScore, 2500);
    EXPECT_FLOAT_EQ(game.m_PlayTime, c.mode == MODE_QUEST ? 61.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseCase{"QuestContinued", MODE_QUEST, true, false, false, true},
                      CloseCase{"RelaxContinued", MODE_RELAX, true, false, false, true},
                      CloseCase{"RelaxNew", MODE_RELAX, false, false, false, true},
                      CloseCase{"QuestOnTheMap", MODE_QUEST, false, true, false, false},
                      CloseCase{"QuestLost", MODE_QUEST, true, false, true, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A group of the last creature's QUEST game lies on the board when the game
// is left: MAIN MENU, or the program's close. The leave runs it to its end,
// and the board of one column of three, refilled, has no move left. The game
// is lost: its score goes to the table, and the profiles file never holds it
// as stored, neither while MAIN MENU's leave runs nor after the close; no
// GAME SAVED says otherwise.
class LosingCascadeTest : public GameSessionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        std::string level;
        AppendInt(&level, MODE_QUEST);
        AppendInt(&level, 0);
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            level.push_back(InTheColumn(place) ? 1 : 0);
            if (!InTheColumn(place)) continue;
            AppendInt(&level, 2);
            AppendInt(&level, 7);
        }
        for (int layout = 0; layout < 2 * VKT_BOARD_CELLS; ++layout) AppendInt(&level, VKT_KIND_EMPTY);
        WriteLevels(MODE_QUEST, 1);
        zktest::WriteFile("Levels/quest_0.lvl", level);
        WriteSnow("PS_SNOW_MENU");
        VKTProfile& p = Profile();
        p.m_QuestCreatures = 1;
        p.m_QuestScore = 900;
        VKTSavedGame& saved = p.m_QuestGame;
        saved.m_bSaved = 1;
        saved.m_LevelIndex = 0;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            saved.m_Cells[place] = InTheColumn(place) ? VKTSavedCell{7, 2, 0} : VKTSavedCell{VKT_KIND_EMPTY, 0, 0};
        }
    }
    // Column 0, rows 0 to 2.
    static bool InTheColumn(int place) { return place % 10 == 0 && place / 10 >= 7; }
    // No profiles file yet, or one whose QUEST game is not stored.
    void ExpectNoStoredGame(const char* when) {
        VKTProfile stored;
        if (StoredProfile(&stored)) {
            EXPECT_EQ(stored.m_QuestGame.m_bSaved, 0) << when;
        }
    }
};

TEST_P(LosingCascadeTest, ALeaveOnACascadeThatLosesTheGameEntersItsScore) {
    const bool bByMainMenu = GetParam();
    StartGame(MODE_QUEST, true);
    RunFade();
    ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    if (bByMainMenu) {
        Dialog_InGameMenu_Show(*m_pWorld);
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_FALSE(IsOpen("DLG_GAMESAVED")) << "GAME SAVED or NOT SAVED over a lost game";
        ExpectNoStoredGame("under MAIN MENU's fade");
        RunFade();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        EXPECT_TRUE(IsOpen("DLG_SCORES"));
    }
    CloseTheProgram();

    ExpectNoStoredGame("after the close");
    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    EXPECT_GT(stored.m_QuestScore, 900) << "the group did not pop";
    const std::vector<int> scores = StoredScores();
    EXPECT_EQ(std::count(scores.begin(), scores.end(), stored.m_QuestScore), 1);
}
INSTANTIATE_TEST_SUITE_P(Leaves, LosingCascadeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MainMenu" : "Close");
                         });

const int kStoredScore = 4321;
const int kQuestLevels = VKT_LAST_QUEST_LEVEL + 1;
const int kLogicLevels = 15;
// The first level of the second location, and in each mode the level after
// the stored one, unlike every other level: ice 1 and a crystal on every place.
// So are the first levels of location 6 and of the last, which the map's PLAY
// starts after level 25 and after the last level.
const int kSecondLocation = 5;
const int kNextLevel = 2;
int MarkedKind(int place) { return place % 7; }

// What the player must find of a game: in the profiles file after the close,
// and in the game CONTINUE then shows.
struct KeptGame {
    std::vector<int> cells;
    int level = 0;
    float clock = 0.0f;             // QUEST; RELAX stores 0
    std::vector<int> bonuses;
    int score = 0;
    int creatures = 0;              // QUEST
    int hint = 0;                   // QUEST: a hint taken in the location
    int trophyFlag = 0;             // a trophy was given in the level
    std::vector<int> trophies;      // earned flags
    int progress = 0;               // QUEST levels finished
    int cleanLevels = 0;            // the mode's levels finished in a row without a bad move
    int crystalsTotal = 0;
    int relaxGroups = 0, relaxCrystals = 0;
    float relaxTime = 0.0f;
    int logicLevel = 0, logicPage = 0;  // where the next LOGIC game starts
    std::vector<int> logicSolved;
};

class CloseMomentTest;

// How the program is left: the window's close; MAIN MENU, OK and its fade
// followed by the close; or the display lost under the game, whose store runs
// alone before the process ends.
enum LeaveBy { kByClose, kByMainMenu, kByDisplayLoss };

// A moment of a continued game at which the program is left. The stage brings
// the game there and says what must be kept.
struct CloseMoment {
    const char* name;
    int mode;
    LeaveBy leave;
    void (*stage)(CloseMomentTest& t);
    // Played on after CONTINUE, where the moment shows only in play.
    void (*after)(CloseMomentTest& t);
};

// Each moment of the table is stored as the game stands once the moment has
// passed: the profile and the stored game agree, the score is in the table
// only for a lost game (none here), and CONTINUE at the next start shows that
// very game.
class CloseMomentTest : public GameSessionTest, public ::testing::WithParamInterface<CloseMoment> {
public:
    // The stages of the table play the game through these.
    using GameSessionTest::Attach;
    using GameSessionTest::Click;
    using GameSessionTest::ClickAt;
    using GameSessionTest::CloseTheProgram;
    using GameSessionTest::Find;
    using GameSessionTest::IsLevelHole;
    using GameSessionTest::IsOpen;
    using GameSessionTest::m_FrontEnd;
    using GameSessionTest::m_pWorld;
    using GameSessionTest::MoveTo;
    using GameSessionTest::Profile;
    using GameSessionTest::PlayFor;
    using GameSessionTest::ReopenTheProgram;
    using GameSessionTest::RunFade;
    using GameSessionTest::StoredProfile;

    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        WriteLevels(MODE_QUEST, kQuestLevels);
        WriteLevels(MODE_RELAX, 3);
        WriteLevels(MODE_LOGIC, kLogicLevels);
        for (int mode : {MODE_QUEST, MODE_RELAX}) WriteMarkedLevel(mode, kNextLevel);
        for (int level : {kSecondLocation, WorldMap_FirstLevelOf(6), WorldMap_FirstLevelOf(VKT_MAP_LOCATIONS)}) {
            WriteMarkedLevel(MODE_QUEST, level);
        }
        // The real world map (closed and opened again around the trophy room),
        // the trophy room and the LOGIC solved dialog, with the pictures a
        // trophy's pop-up would make textures of.
        m_FrontEnd.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
        m_FrontEnd.onMapClose = [] { ::Dialog_GameMap_Close(*g_pGameWorld); };
        m_FrontEnd.onAchievements = [] { ::Dialog_Achievements_Show(*g_pGameWorld); };
        m_FrontEnd.onLogicSolved = [] { ::Dialog_LogicSolved_Show(*g_pGameWorld); };
        for (const char* picture : {"gui\\trophy\\trophy_04", "gui\\trophy\\trophy_06", "gui\\trophy\\trophy_07",
                                    "gui\\trophy\\trophy_08", "gui\\trophy\\trophy_13", "gui\\trophy\\trophy_newtext"}) {
            WriteSkin(picture);
        }
        // The LOGIC panel draws, and with it the page selector's step.
        WriteSkin("gui\\dlg_gamemenulogic");
        WritePicture("gui\\btn_logic1_back.tga", 32, 32);
        VKTProfile& p = Profile();
        for (VKTSavedGame* pGame : {&p.m_QuestGame, &p.m_RelaxGame}) {
            pGame->m_bSaved = 1;
            pGame->m_LevelIndex = 1;
            pGame->m_PlayTime = pGame == &p.m_QuestGame ? kSavedClock : 0.0f;
            const int bonuses[VKT_BONUS_KINDS] = {1, 0, 2, 0, 3};
            for (int kind = 0; kind < VKT_BONUS_KINDS; ++kind) pGame->m_Bonuses[kind] = bonuses[kind];
            // No three of a kind touch, and ice is left; the level's holes are empty.
            for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
                pGame->m_Cells[place] = IsLevelHole(place) ? VKTSavedCell{VKT_KIND_EMPTY, 0, 0}
                                                           : VKTSavedCell{place % 8, place % 3, 0};
            }
        }
        p.m_QuestGame.m_bHint = 1;
        p.m_QuestScore = p.m_RelaxScore = kStoredScore;
        p.m_QuestCreatures = 2;
        p.m_QuestProgress = 4;
        p.m_CrystalsTotal = 900;
        p.m_RelaxGroups = 50;
        p.m_RelaxCrystals = 400;
        p.m_RelaxTime = 600.0f;
    }

    int Mode() const { return GetParam().mode; }
    VKTGameField& Field() { return *m_pWorld->m_pField; }
    VKTSavedGame& Saved() { return Mode() == MODE_QUEST ? Profile().m_QuestGame : Profile().m_RelaxGame; }
    int& Score() { return Mode() == MODE_QUEST ? Profile().m_QuestScore : Profile().m_RelaxScore; }
    const char* ModeButton() const { return Mode() == MODE_QUEST ? "DLG_GAMETYPE_BTN_QUEST" : "DLG_GAMETYPE_BTN_RELAX"; }

    // The mode's button and CONTINUE GAME (a LOGIC game just starts where
    // the profile says), up to the game at full black.
    void Continue() {
        if (Mode() == MODE_LOGIC) {
            Dialog_GameType_Show(*m_pWorld);
            Click("DLG_GAMETYPE_BTN_LOGIC");
        } else {
            ClickContinue();
        }
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    }
    void ClickContinue() {
        Dialog_GameType_Show(*m_pWorld);
        Click(ModeButton());
        ASSERT_TRUE(IsOpen("DLG_CONTINUE"));
        Click("DLG_CONTINUE_BTN_CONTINUE");
    }
    // MAIN MENU in the in-game menu; GAME SAVED then stands.
    void ChooseMainMenu() {
        Dialog_InGameMenu_Show(*m_pWorld);
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
    }
    // MAIN MENU, and GAME SAVED's OK outside LOGIC, to the main menu. What
    // the store settled waits for play to go on: no map or trophy pop-up
    // opens under GAME SAVED.
    void LeaveThroughMainMenu() {
        const bool bMapOpen = IsOpen("DLG_GAMEMAP"), bPopUpOpen = IsOpen("DLG_TROPHY_DUMMY");
        ChooseMainMenu();
        if (Mode() != MODE_LOGIC) {
            ASSERT_TRUE(IsOpen("DLG_GAMESAVED_BTN_OK"));
            PlayFor(1.0f);
            EXPECT_EQ(IsOpen("DLG_GAMEMAP"), bMapOpen);
            EXPECT_EQ(IsOpen("DLG_TROPHY_DUMMY"), bPopUpOpen);
            Click("DLG_GAMESAVED_BTN_OK");
        }
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    }
    void DrawScreen() { m_Manager.Draw(); }

    // A left click anywhere, read by the play state.
    void ClickThePlayScreen() {
        MoveTo(512, 384);
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
        PlayFor(0.05f);
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
        PlayFor(0.05f);
    }
    // A trophy pop-up shown for over a second is clicked: the trophy room
    // opens and its comet flies for a second, a second short of its landing.
    void EnterTheTrophyRoom() {
        ASSERT_TRUE(m_pWorld->Trophies().IsPopupShowing());
        ClickThePlayScreen();
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
        PlayFor(1.0f);
        ASSERT_FALSE(IsOpen("DLG_GAMEMAP")) << "the room closes the map";
    }

    // What the program leaves behind when the display is lost: the close's
    // store alone, and then nothing more of the world. The store settles the
    // moment without opening a screen, making a texture or playing a sound.
    void LoseTheDisplay() {
        const std::vector<std::string> before = ScreensAndSounds();
        GameSaveAtClose();
        EXPECT_EQ(ScreensAndSounds(), before);
        for (int mode = 0; mode < 4; ++mode) m_ClosedLevelLists[mode] = m_pWorld->m_LevelLists[mode];
        m_pWorld->Release();
        delete m_pWorld;
        g_pGameWorld = m_pWorld = nullptr;
    }
    // The screens a settled moment could bring, the textures made so far and
    // the sounds played.
    std::vector<std::string> ScreensAndSounds() {
        std::vector<std::string> seen;
        for (const char* id : {"DLG_GAMEMAP", "DLG_TROPHY_DUMMY", "DLG_GAMEMENULOGIC_SOLVED"}) {
            if (IsOpen(id)) seen.push_back(id);
        }
        if (m_pWorld->Trophies().IsPopupRunning()) seen.push_back("pop-up");
        seen.push_back(std::to_string(m_Render.CountCalls("CreateTexture")) + " textures");
        seen.push_back(std::to_string(host::fake::CountSoundCalls("Play")) + " sounds");
        return seen;
    }

    // The game as it stands now.
    void KeepAsItStands() {
        const VKTProfile& p = Profile();
        m_Kept.cells = BoardCells(Field());
        m_Kept.level = Field().m_LevelIndex;
        m_Kept.clock = Mode() == MODE_QUEST ? m_pWorld->m_PlayTime : 0.0f;
        m_Kept.creatures = Mode() == MODE_QUEST ? m_FrontEnd.Penguins_Count() : 0;
        m_Kept.relaxTime = p.m_RelaxTime + (Mode() == MODE_RELAX ? m_pWorld->m_PlayTime : 0.0f);
        KeepCounters(Saved().m_bTrophyAwarded);
        m_Kept.logicLevel = Field().m_LevelIndex;
        m_bKept = true;
    }
    // The stored game as the profile holds it before any game begins.
    void KeepTheStoredGame() {
        const VKTProfile& p = Profile();
        m_Kept.cells = StoredCells(Saved());
        m_Kept.level = Saved().m_LevelIndex;
        m_Kept.clock = Saved().m_PlayTime;
        m_Kept.creatures = Mode() == MODE_QUEST ? p.m_QuestCreatures : 0;
        m_Kept.relaxTime = p.m_RelaxTime;
        KeepCounters(Saved().m_bTrophyAwarded);
        m_Kept.bonuses.assign(Saved().m_Bonuses, Saved().m_Bonuses + VKT_BONUS_KINDS);
        m_bKept = true;
    }
    void KeepCounters(int trophyFlag) {
        const VKTProfile& p = Profile();
        m_Kept.bonuses.assign(p.m_Bonuses, p.m_Bonuses + VKT_BONUS_KINDS);
        m_Kept.score = Mode() == MODE_QUEST ? p.m_QuestScore : p.m_RelaxScore;
        m_Kept.hint = p.m_QuestGame.m_bHint;
        m_Kept.trophyFlag = trophyFlag;
        m_Kept.trophies.clear();
        for (const VKTTrophyRecord& trophy : p.m_Trophies) m_Kept.trophies.push_back(trophy.m_bEarned);
        m_Kept.progress = p.m_QuestProgress;
        m_Kept.cleanLevels = Saved().m_CleanLevels;
        m_Kept.crystalsTotal = p.m_CrystalsTotal;
        m_Kept.relaxGroups = p.m_RelaxGroups;
        m_Kept.relaxCrystals = p.m_RelaxCrystals;
        m_Kept.logicPage = p.m_LogicPage;
        m_Kept.logicSolved.assign(p.m_LogicSolved, p.m_LogicSolved + VKT_LOGIC_LEVELS);
    }
    std::vector<int> PoppingPlaces() {
        std::vector<int> places;
        for (int place = 0; place < VKT_FIELD_PLACES; ++place) {
            const VKTFieldItem* pCell = Field().m_Cells[place];
            if (pCell && pCell->m_State == ITEM_POPPING) places.push_back(place);
        }
        return places;
    }
    void WriteMarkedLevel(int mode, int index) {
        const std::string& name = m_pWorld->m_LevelLists[mode][index];
        zktest::WriteFile("Levels/" + name + ".lvl", LevelFileBytes(mode, 1, MarkedKind));
    }
    // A marked level as it loads is the game to find; RELAX leaves out the
    // file's crystals, which fall in once the game goes on.
    void KeepMarkedLevel(int index) {
        m_Kept.level = index;
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            const bool bHole = IsLevelHole(place);
            m_Kept.cells[3 * place] = bHole || Mode() == MODE_RELAX ? VKT_KIND_EMPTY : MarkedKind(place);
            m_Kept.cells[3 * place + 1] = bHole ? 0 : 1;
            m_Kept.cells[3 * place + 2] = 0;
        }
    }

    void ExpectTrophies(const VKTProfile& stored) {
        std::vector<int> trophies;
        for (const VKTTrophyRecord& trophy : stored.m_Trophies) trophies.push_back(trophy.m_bEarned);
        EXPECT_EQ(trophies, m_Kept.trophies);
        for (const VKTTrophyRecord& trophy : stored.m_Trophies) {
            if (trophy.m_bEarned) {
                EXPECT_NE(trophy.m_Date.m_Year, 0) << "an earned trophy is dated";
            }
        }
    }
    // LOGIC keeps the trophies, the solved puzzles and where the next game starts.
    void ExpectLogicStored(const VKTProfile& stored) {
        ExpectTrophies(stored);
        EXPECT_EQ(std::vector<int>(stored.m_LogicSolved, stored.m_LogicSolved + VKT_LOGIC_LEVELS), m_Kept.logicSolved);
        EXPECT_EQ(stored.m_LogicLevel, m_Kept.logicLevel);
        EXPECT_EQ(stored.m_LogicPage, m_Kept.logicPage);
    }
    void ExpectLogicContinued() {
        EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
        EXPECT_EQ(Field().m_LevelIndex, m_Kept.logicLevel);
        auto* pSelector = dynamic_cast<VKTButtonLogicTri*>(Find("DLG_GAMEMENULOGIC2_BUTTONTRI"));
        ASSERT_NE(pSelector, nullptr);
        EXPECT_EQ(pSelector->GetPage(), m_Kept.logicPage);
    }

    void ExpectStored(const VKTProfile& stored) {
        if (Mode() == MODE_LOGIC) {
            ExpectLogicStored(stored);
            return;
        }
        const VKTSavedGame& game = Mode() == MODE_QUEST ? stored.m_QuestGame : stored.m_RelaxGame;
        EXPECT_EQ(game.m_bSaved, 1);
        EXPECT_EQ(StoredCells(game), m_Kept.cells);
        EXPECT_EQ(game.m_LevelIndex, m_Kept.level);
        EXPECT_FLOAT_EQ(game.m_PlayTime, m_Kept.clock);
        EXPECT_EQ(std::vector<int>(game.m_Bonuses, game.m_Bonuses + VKT_BONUS_KINDS), m_Kept.bonuses);
        EXPECT_EQ(Mode() == MODE_QUEST ? stored.m_QuestScore : stored.m_RelaxScore, m_Kept.score);
        EXPECT_EQ(game.m_bTrophyAwarded, m_Kept.trophyFlag);
        ExpectTrophies(stored);
        EXPECT_EQ(game.m_CleanLevels, m_Kept.cleanLevels);
        EXPECT_EQ(stored.m_QuestProgress, m_Kept.progress);
        EXPECT_EQ(stored.m_CrystalsTotal, m_Kept.crystalsTotal);
        if (Mode() == MODE_QUEST) {
            EXPECT_EQ(stored.m_QuestCreatures, m_Kept.creatures);
            EXPECT_EQ(stored.m_QuestGame.m_bHint, m_Kept.hint);
        } else {
            EXPECT_EQ(stored.m_RelaxGroups, m_Kept.relaxGroups);
            EXPECT_EQ(stored.m_RelaxCrystals, m_Kept.relaxCrystals);
            EXPECT_FLOAT_EQ(stored.m_RelaxTime, m_Kept.relaxTime);
        }
    }
    void ExpectContinued() {
        if (Mode() == MODE_LOGIC) {
            ExpectLogicContinued();
            return;
        }
        EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
        EXPECT_FALSE(Field().HasEndState());
        EXPECT_EQ(Field().m_LevelIndex, m_Kept.level);
        EXPECT_EQ(BoardCells(Field()), m_Kept.cells);
        EXPECT_EQ(Score(), m_Kept.score);
        EXPECT_EQ(std::vector<int>(Profile().m_Bonuses, Profile().m_Bonuses + VKT_BONUS_KINDS), m_Kept.bonuses);
        if (Mode() == MODE_QUEST) {
            EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, m_Kept.clock);
            EXPECT_EQ(m_FrontEnd.spawns, std::vector<int>{m_Kept.creatures});
        }
    }

    KeptGame m_Kept;
    bool m_bKept = false;
};

// MAIN MENU at 251.9 s of level 1's 273.3 with one creature; GAME SAVED then
// stands 25 s.
void StandUnderGameSaved(CloseMomentTest& t) {
    t.Profile().m_QuestCreatures = 1;
    t.Continue();
    t.m_pWorld->m_PlayTime = 251.9f;
    t.ChooseMainMenu();
    ASSERT_TRUE(t.IsOpen("DLG_GAMESAVED"));
    t.KeepAsItStands();
    t.PlayFor(25.0f);
}
void OkAfterStandingUnderGameSaved(CloseMomentTest& t) {
    StandUnderGameSaved(t);
    t.Click("DLG_GAMESAVED_BTN_OK");
    t.PlayFor(1.0f);
    ASSERT_EQ(t.m_pWorld->m_State, STATE_MAINMENU);
}
// The clock goes on from what was stored, with time left.
void PlayOnWithTimeLeft(CloseMomentTest& t) {
    t.PlayFor(1.0f);
    EXPECT_FALSE(t.Field().HasEndState());
    EXPECT_GT(t.m_pWorld->m_PlayTime, 252.0f);
}

// The last level of a location is finished (its last group scored 3) and the
// world map stands; the run is kept at the first level of the location the
// map's PLAY goes to.
void FinishALocation(CloseMomentTest& t, int level) {
    t.Profile().m_QuestProgress = level;
    t.Saved().m_LevelIndex = level;
    t.Continue();
    t.Score() += 3;
    t.Field().NextLevel();
    t.PlayFor(0.05f);
    ASSERT_EQ(t.m_FrontEnd.mapShows, 1);
    ASSERT_TRUE(t.IsOpen("DLG_GAMEMAP"));
    t.KeepAsItStands();
    t.KeepMarkedLevel(WorldMap_FirstLevelOf(WorldMap_ReachedLocations(level + 1)));
    t.m_Kept.clock = 0.0f;
    t.m_Kept.hint = 0;
}
void FinishTheFirstLocation(CloseMomentTest& t) { FinishALocation(t, kSecondLocation - 1); }
// The location's trophy shows on the map and its pop-up is clicked: the run is
// in the trophy room, its comet still flying.
void EnterTheTrophyRoomAfter(CloseMomentTest& t, int level, int trophy) {
    t.Saved().m_bHint = 0;
    FinishALocation(t, level);
    if (::testing::Test::HasFatalFailure()) return;
    t.PlayFor(1.8f);
    t.m_Kept.trophyFlag = 1;
    t.m_Kept.trophies[trophy] = 1;
    t.EnterTheTrophyRoom();
}
void EnterTheTrophyRoomAfterTheFirstLocation(CloseMomentTest& t) {
    EnterTheTrophyRoomAfter(t, kSecondLocation - 1, TROPHY_NO_HINTS);
}
void EnterTheTrophyRoomAfterHalfTheGame(CloseMomentTest& t) {
    EnterTheTrophyRoomAfter(t, VKT_HALF_GAME_LEVEL, TROPHY_HALF_GAME);
}
void EnterTheTrophyRoomAfterTheLastLevel(CloseMomentTest& t) {
    EnterTheTrophyRoomAfter(t, VKT_LAST_QUEST_LEVEL, TROPHY_ALL_CREATURES);
}
// CONTINUE shows the location's creature in a whole cube, the location counted once.
void ShowsTheNextLocation(CloseMomentTest& t) {
    EXPECT_EQ(t.m_pWorld->IceCube().Creature(), WorldMap_LocationOf(t.m_Kept.level));
    EXPECT_EQ(t.m_pWorld->IceCube().Stage(), 1);
    EXPECT_EQ(t.Profile().m_QuestProgress, t.m_Kept.progress);
    EXPECT_FALSE(t.IsOpen("DLG_GAMEMAP"));
}

// With puzzles 2 to 50 solved, the first is solved: PAGE 10 is won and its
// pop-up shows.
void WinALogicTrophy(CloseMomentTest& t) {
    for (int level = 1; level < 50; ++level) t.Profile().m_LogicSolved[level] = 1;
    t.Continue();
    ASSERT_EQ(t.Field().m_LevelIndex, 0);
    t.Field().SetLevelComplete();
    ASSERT_TRUE(t.m_pWorld->Trophies().IsPopupRunning());
    ASSERT_EQ(t.m_pWorld->Trophies().Index(), TROPHY_LOGIC_LEVEL_10);
    t.PlayFor(1.8f);
    t.KeepAsItStands();
    t.m_Kept.trophies[TROPHY_LOGIC_LEVEL_10] = 1;
}
void WinALogicTrophyAndEnterTheRoom(CloseMomentTest& t) {
    WinALogicTrophy(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.EnterTheTrophyRoom();
}
// The panel steps to the second page and puzzle 4 there is chosen.
void ChooseALogicPuzzleAndPage(CloseMomentTest& t) {
    for (int level : {0, 1, 2}) t.Profile().m_LogicSolved[level] = 1;
    t.Continue();
    auto* pSelector = dynamic_cast<VKTButtonLogicTri*>(t.Find("DLG_GAMEMENULOGIC2_BUTTONTRI"));
    ASSERT_NE(pSelector, nullptr);
    Dialog_GameMenuLogic_UpdatePages(*t.m_pWorld);
    pSelector->NextPage();
    for (int frame = 0; frame < 40 && pSelector->IsStepping(); ++frame) {
        t.PlayFor(0.05f);
        t.DrawScreen();
    }
    ASSERT_EQ(pSelector->GetPage(), 1);
    t.Click("DLG_GAMEMENULOGIC_SMALLBTN4");
    ASSERT_EQ(t.Field().m_LevelIndex, VKT_LOGIC_PAGE_LEVELS + 3);
    t.KeepAsItStands();
    t.m_Kept.logicPage = 1;
}

// A page slides in for a fifth of its half second: the run stands where the
// slide ends, the page it goes to and the puzzle it loads there.
void LeaveInsideThePageSlide(CloseMomentTest& t, VKTButtonLogicTri& selector, int level) {
    ASSERT_TRUE(selector.IsStepping());
    t.PlayFor(0.05f);
    t.DrawScreen();
    t.PlayFor(0.05f);
    t.DrawScreen();
    ASSERT_TRUE(selector.IsStepping());
    t.KeepAsItStands();
    t.m_Kept.logicLevel = level;
    t.m_Kept.logicPage = level / VKT_LOGIC_PAGE_LEVELS;
}
VKTButtonLogicTri* PageSelector(CloseMomentTest& t) {
    return dynamic_cast<VKTButtonLogicTri*>(t.Find("DLG_GAMEMENULOGIC2_BUTTONTRI"));
}
VKTButtonLogicTri* UnlockTheSecondPage(CloseMomentTest& t, int solved) {
    for (int level = 0; level < solved; ++level) t.Profile().m_LogicSolved[level] = 1;
    t.Continue();
    Dialog_GameMenuLogic_UpdatePages(*t.m_pWorld);
    return PageSelector(t);
}
// The page arrow from the first puzzle: the second page and its first puzzle.
void SlideToTheNextPage(CloseMomentTest& t) {
    VKTButtonLogicTri* pSelector = UnlockTheSecondPage(t, 3);
    ASSERT_NE(pSelector, nullptr);
    pSelector->NextPage();
    LeaveInsideThePageSlide(t, *pSelector, VKT_LOGIC_PAGE_LEVELS);
}
// NEXT on the solved last puzzle of the first page, with every puzzle before
// the one it finds solved, loads that one.
void NextFromTheFirstPage(CloseMomentTest& t, int found) {
    t.Profile().m_LogicLevel = VKT_LOGIC_PAGE_LEVELS - 1;
    ASSERT_NE(UnlockTheSecondPage(t, found), nullptr);
    ASSERT_TRUE(t.IsOpen("DLG_GAMEMENULOGIC_SOLVED"));
    t.Click("DLG_GAMEMENULOGIC_SOLVED_NEXT");
    ASSERT_EQ(t.Field().m_LevelIndex, found);
}
// NEXT finds a puzzle of the second page (its first, or one after it) and
// slides there.
template <int kFound>
void SolveIntoTheNextPage(CloseMomentTest& t) {
    NextFromTheFirstPage(t, kFound);
    if (::testing::Test::HasFatalFailure()) return;
    LeaveInsideThePageSlide(t, *PageSelector(t), kFound);
}
// NEXT past two solved pages finds the third page's first puzzle: the panel
// shows that page at once, with no slide.
void JumpOverSolvedPages(CloseMomentTest& t) {
    NextFromTheFirstPage(t, 2 * VKT_LOGIC_PAGE_LEVELS);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_FALSE(PageSelector(t)->IsStepping());
    ASSERT_EQ(PageSelector(t)->GetPage(), 2);
    t.KeepAsItStands();
    t.m_Kept.logicPage = 2;
}
// The left ball of the selector, clicked on the second page's third puzzle:
// the first page and its first puzzle.
void SlideBackToTheFirstPage(CloseMomentTest& t) {
    t.Profile().m_LogicPage = 1;
    t.Profile().m_LogicLevel = VKT_LOGIC_PAGE_LEVELS + 2;
    VKTButtonLogicTri* pSelector = UnlockTheSecondPage(t, 3);
    ASSERT_NE(pSelector, nullptr);
    ASSERT_EQ(pSelector->GetPage(), 1);
    const ZKPoint at = pSelector->GetAbsolutePosition(), size = pSelector->GetSize();
    t.ClickAt(at.x + size.x * 30 / 201, at.y + size.y * 35 / 95);
    LeaveInsideThePageSlide(t, *pSelector, 0);
}

// OPTIONS is opened from the in-game menu and left standing 15 s: the QUEST
// clock stands still under it.
void LeaveTheGameUnderOptions(CloseMomentTest& t) {
    t.Continue();
    t.PlayFor(1.0f);
    t.KeepAsItStands();
    Dialog_InGameMenu_Show(*t.m_pWorld);
    t.Click("DLG_INGAMEMENU_BTN_OPTIONS");
    ASSERT_TRUE(t.IsOpen("DLG_OPTIONS"));
    t.PlayFor(15.0f);
}
// The countdown goes on from the stored clock, and the bar shows it.
void PlayOnWithTheClockKept(CloseMomentTest& t) {
    t.PlayFor(0.05f);
    EXPECT_FLOAT_EQ(t.m_FrontEnd.questElapsed, t.m_Kept.clock + 0.05f);
}
// CANCEL then brings the in-game menu back.
void ReturnFromOptions(CloseMomentTest& t) {
    LeaveTheGameUnderOptions(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.Click("DLG_OPTIONS_BTN_CANCEL");
    ASSERT_TRUE(t.IsOpen("DLG_INGAMEMENU"));
    t.PlayFor(1.0f);
}

// The last ice of the level goes with a group; at rest LEVEL COMPLETE shows
// and the board flies out. The store comes 0.2 s into the flight, before the
// level changes.
void CompleteALevel(CloseMomentTest& t, int level) {
    t.Saved().m_LevelIndex = level;
    t.Continue();
    VKTGameField& field = t.Field();
    for (VKTFieldItem* pCell : field.m_Cells) {
        if (pCell) pCell->m_Ice = 0;
    }
    for (int place : {41, 42, 43}) field.m_Cells[place]->m_Kind = 7;
    field.m_Cells[42]->m_Ice = 1;
    field.m_LevelTime = 1.0f;
    for (int frame = 0; frame < 100 && !field.m_bFlyingOut; ++frame) t.PlayFor(0.05f);
    ASSERT_TRUE(field.m_bLevelComplete && field.m_bFlyingOut);
    t.PlayFor(0.2f);
    ASSERT_TRUE(field.m_bFlyingOut);
}
// Within a location (or RELAX's list) the game is the next level as its file
// holds it, the level counted done once.
void CompleteALevelInALocation(CloseMomentTest& t) {
    if (t.Mode() == MODE_QUEST) t.Profile().m_QuestProgress = 1;
    CompleteALevel(t, kNextLevel - 1);
    if (::testing::Test::HasFatalFailure()) return;
    t.KeepAsItStands();
    t.KeepMarkedLevel(kNextLevel);
    t.m_Kept.clock = 0.0f;
    t.m_Kept.trophyFlag = 0;
    ++t.m_Kept.cleanLevels;
    if (t.Mode() == MODE_QUEST) t.m_Kept.progress = kNextLevel;
}
// It plays on: its places fill and, at rest, it is not finished again.
void PlaysTheNextLevel(CloseMomentTest& t) {
    t.PlayFor(1.0f);
    for (int frame = 0; frame < 400 && t.Field().m_bMoving; ++frame) t.PlayFor(0.05f);
    ASSERT_FALSE(t.Field().m_bMoving);
    for (const VKTFieldItem* pCell : t.Field().m_Cells) {
        if (pCell) {
            EXPECT_NE(pCell->m_Kind, VKT_KIND_EMPTY);
        }
    }
    EXPECT_FALSE(t.Field().HasEndState());
    EXPECT_EQ(t.Field().m_LevelIndex, kNextLevel);
    EXPECT_EQ(t.Saved().m_CleanLevels, t.m_Kept.cleanLevels);
    EXPECT_EQ(t.Profile().m_QuestProgress, t.m_Kept.progress);
}
// The last level of the first location, played without a hint: the run is at
// the map, the location counted once and its trophy won.
void CompleteALocation(CloseMomentTest& t) {
    t.Saved().m_bHint = 0;
    CompleteALevel(t, kSecondLocation - 1);
    if (::testing::Test::HasFatalFailure()) return;
    t.KeepAsItStands();
    t.KeepMarkedLevel(kSecondLocation);
    t.m_Kept.clock = 0.0f;
    t.m_Kept.hint = 0;
    t.m_Kept.trophyFlag = 1;
    t.m_Kept.trophies[TROPHY_NO_HINTS] = 1;
    ++t.m_Kept.cleanLevels;
    t.m_Kept.progress = kSecondLocation;
}
// MAIN MENU during that flight; GAME SAVED then stands past the banner until
// the close.
void StandUnderGameSavedAfterALocation(CloseMomentTest& t) {
    CompleteALocation(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.ChooseMainMenu();
    ASSERT_TRUE(t.IsOpen("DLG_GAMESAVED"));
    t.PlayFor(5.0f);
}

// A good slide has won a lock; it is 0.2 s of its half second on the way to
// its cell. Early in the level the store's settle waits for the chain's start
// and lands it on the way; late in the level the board is at rest at once.
void PlaceALockAt(CloseMomentTest& t, float levelSeconds) {
    t.Continue();
    VKTGameField& field = t.Field();
    field.m_LevelTime = levelSeconds;
    field.m_LockSensitivity = 40;
    field.PlaceQuestLock();
    ASSERT_EQ(field.m_LockAnims.size(), 1u);
    t.PlayFor(0.2f);
    ASSERT_EQ(field.m_LockAnims.size(), 1u);
    t.KeepAsItStands();
    const VKTLockAnim& lock = field.m_LockAnims[0];
    t.m_Kept.cells[3 * (lock.storageRow * 10 + lock.column) + 2] = 1;
}
void PlaceALock(CloseMomentTest& t) { PlaceALockAt(t, 0.0f); }
void PlaceALockLateInTheLevel(CloseMomentTest& t) { PlaceALockAt(t, 60.0f); }

// "3 SAME" is granted and its pop-up shows.
void WinATrophy(CloseMomentTest& t) {
    t.Continue();
    t.Field().m_LevelTime = 10.0f;
    t.m_pWorld->Trophy_GetStart(TROPHY_GROUPS_OF_ONE_KIND);
    ASSERT_TRUE(t.m_pWorld->Trophies().IsPopupRunning());
    t.PlayFor(1.0f);
    t.KeepAsItStands();
    t.m_Kept.trophies[TROPHY_GROUPS_OF_ONE_KIND] = 1;
}
void TrophyKept(CloseMomentTest& t) {
    EXPECT_EQ(t.Profile().m_Trophies[TROPHY_GROUPS_OF_ONE_KIND].m_bEarned, 1);
    EXPECT_EQ(t.Saved().m_bTrophyAwarded, 1);
}

// The engine generator pinned where a moment begins, for its refills.
void PinTheGenerator() {
    InitMathFunctions(ZK_MATH_FPU);
    ZKCRandSeed(7);
}

// Frames until the board is still: nothing moves, no group is left to pop
// and a won bonus has reached its slot; or the level is done and the board
// flies out. A trophy's pop-up is seen and gone, as after the trophy room.
void PlayUntilStill(CloseMomentTest& t) {
    VKTGameField& field = t.Field();
    for (int frame = 0; frame < 600; ++frame) {
        t.PlayFor(0.05f);
        if (t.m_pWorld->Trophies().IsPopupShowing()) t.m_pWorld->Trophy_End();
        if (field.m_bFlyingOut || (!field.m_bMoving && field.AllCellsIdle() && !field.m_bBonusFlying)) return;
    }
    FAIL() << "the board never comes to rest";
}
void KeepWhatTheBoardEndsWith(CloseMomentTest& t) {
    PlayUntilStill(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.KeepAsItStands();
}

// A moment that the board plays on from (crystals popping, a column falling):
// it is first played to its end, as MAIN MENU would store it once the board
// is still, and then, from the same profile and generator, again up to the
// close. What is kept is what the board ended with, the clocks as they stand
// at the close.
void CloseBeforeTheEnd(CloseMomentTest& t, void (*start)(CloseMomentTest&), void (*keepTheEnd)(CloseMomentTest&),
                       void (*playToTheMoment)(CloseMomentTest&)) {
    const VKTProfile before = t.Profile();
    start(t);
    if (::testing::Test::HasFatalFailure()) return;
    keepTheEnd(t);
    if (::testing::Test::HasFatalFailure()) return;
    const KeptGame end = t.m_Kept;
    t.LeaveThroughMainMenu();
    if (::testing::Test::HasFatalFailure()) return;
    t.Profile() = before;

    start(t);
    if (!::testing::Test::HasFatalFailure() && playToTheMoment) playToTheMoment(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.KeepAsItStands();
    const float clock = t.m_Kept.clock, relaxTime = t.m_Kept.relaxTime;
    t.m_Kept = end;
    t.m_Kept.clock = clock;
    t.m_Kept.relaxTime = relaxTime;
}

// CONTINUE shows the board the moment ended with, and nothing on it pops: no
// group is left for a fresh chain.
void PlaysOnWithNothingToPop(CloseMomentTest& t) {
    t.PlayFor(1.0f);
    EXPECT_EQ(BoardCells(t.Field()), t.m_Kept.cells);
    EXPECT_EQ(t.Score(), t.m_Kept.score);
    EXPECT_EQ(t.Profile().m_RelaxGroups, t.m_Kept.relaxGroups);
}

// A slide has left three crystals of one kind in a row; the board takes them
// at rest and the store comes 0.15 s later, while they pop.
void PopAGroup(CloseMomentTest& t) {
    t.Continue();
    PinTheGenerator();
    for (int place : {41, 42, 43}) t.Field().m_Cells[place]->m_Kind = 7;
    t.Field().m_LevelTime = 1.0f;
    t.PlayFor(0.15f);
    ASSERT_GE(t.PoppingPlaces().size(), 3u);
    ASSERT_GT(t.Score(), kStoredScore);
}

// The dynamite is used on the middle of the board: its count is spent and
// nine crystals pop.
void UseABonus(CloseMomentTest& t) {
    t.Continue();
    PinTheGenerator();
    VKTGameField& field = t.Field();
    const int x = field.m_OriginX + 5 * field.m_CellW + field.m_CellW / 2;
    const int y = field.m_OriginY + 5 * field.m_CellH + field.m_CellH / 2;
    t.m_pWorld->m_bBonusArmed = 1;
    t.m_pWorld->m_BonusType = BONUS_DYNAMIT;
    // The press reaches the board through the play state's input.
    t.MoveTo(x, y);
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
    t.PlayFor(0.05f);
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
    t.PlayFor(0.05f);
    ASSERT_EQ(t.Profile().m_Bonuses[BONUS_DYNAMIT], 1);
    ASSERT_EQ(t.PoppingPlaces().size(), 9u);
}

void CloseWhileCrystalsPop(CloseMomentTest& t) { CloseBeforeTheEnd(t, PopAGroup, KeepWhatTheBoardEndsWith, nullptr); }
void CloseWhileABonusPops(CloseMomentTest& t) { CloseBeforeTheEnd(t, UseABonus, KeepWhatTheBoardEndsWith, nullptr); }

// A chain has won a SHUFFLE; it is half way to the panel.
void WinABonus(CloseMomentTest& t) {
    t.Continue();
    t.m_pWorld->BoardHost().Bonus_Award(BONUS_SHUFFLE, 300, 300);
    t.PlayFor(0.5f);
    ASSERT_TRUE(t.Field().m_bBonusFlying);
    t.KeepAsItStands();
    ++t.m_Kept.bonuses[BONUS_SHUFFLE];
}

// The time runs out with two creatures: one is spent and TIME OUT shows for
// 1.5 s; once it has passed, the clock starts again.
void RunOutOfTime(CloseMomentTest& t) {
    t.Continue();
    t.m_pWorld->m_PlayTime = VKTQuestCountdown::TotalSeconds(t.Field().m_LevelIndex) - 0.1f;
    t.PlayFor(0.2f);
    ASSERT_TRUE(t.Field().m_bTimeOut);
    t.PlayFor(1.5f);
    ASSERT_TRUE(t.Field().m_bTimeOut);
    t.KeepAsItStands();
    ASSERT_EQ(t.m_Kept.creatures, 1);
    t.m_Kept.clock = 0.0f;
}
// The board at rest has no move left and no bonus to use, with two
// creatures: one pays for it, NO MOVES shows and the board is shuffled, its
// new crystals falling for longer than the banner stands. The store comes
// 1.5 s into the banner; the banner's passing would start the clock again.
void RunOutOfMoves(CloseMomentTest& t) {
    t.Continue();
    PinTheGenerator();
    t.m_pWorld->m_PlayTime = 100.0f;
    ASSERT_TRUE(t.m_FrontEnd.Penguin_Release());
    t.Field().SetNoMoves();
}
void PlayIntoTheNoMovesBanner(CloseMomentTest& t) {
    t.PlayFor(1.5f);
    ASSERT_TRUE(t.Field().m_bNoMoves);
    ASSERT_GT(t.m_pWorld->m_PlayTime, 100.0f);
}
void CloseUnderTheNoMovesBanner(CloseMomentTest& t) {
    CloseBeforeTheEnd(t, RunOutOfMoves, KeepWhatTheBoardEndsWith, PlayIntoTheNoMovesBanner);
    t.m_Kept.clock = 0.0f;
}
void PlaysOnWithTime(CloseMomentTest& t) {
    t.PlayFor(1.0f);
    EXPECT_FALSE(t.Field().HasEndState());
}

// CONTINUE GAME is clicked and the window closed in its fade, twice.
void CloseInTheContinueFade(CloseMomentTest& t) {
    t.KeepTheStoredGame();
    t.ClickContinue();
    ASSERT_TRUE(t.m_pWorld->Fade().IsFading());
    t.CloseTheProgram();
    t.ReopenTheProgram();
    t.ClickContinue();
    ASSERT_TRUE(t.m_pWorld->Fade().IsFading());
}

// CONTINUE GAME (the level list is gone) or NEW GAME (the first level is cut
// short) cannot start; the level is mended before the close.
void ContinueWithoutTheList(CloseMomentTest& t) {
    t.KeepTheStoredGame();
    const std::vector<std::string> list = t.m_pWorld->m_LevelLists[t.Mode()];
    t.m_pWorld->m_LevelLists[t.Mode()].clear();
    t.ClickContinue();
    t.RunFade();
    ASSERT_TRUE(t.IsOpen("DLG_LEVELERROR"));
    t.Click("DLG_LEVELERROR_BTN_OK");
    t.m_pWorld->m_LevelLists[t.Mode()] = list;
}
void NewGameOnADamagedLevel(CloseMomentTest& t) {
    t.KeepTheStoredGame();
    const std::string file = "Levels/" + t.m_pWorld->m_LevelLists[t.Mode()][0] + ".lvl";
    const std::string whole = zktest::ReadFile(file);
    zktest::WriteFile(file, whole.substr(0, whole.size() / 2));
    Dialog_GameType_Show(*t.m_pWorld);
    t.Click(t.ModeButton());
    t.Click("DLG_CONTINUE_BTN_NEW");
    t.RunFade();
    ASSERT_TRUE(t.IsOpen("DLG_LEVELERROR"));
    t.Click("DLG_LEVELERROR_BTN_OK");
    zktest::WriteFile(file, whole);
}

// A slide has popped a group and the column above it falls: three crystals
// the fall brings together are the chain's next group, scored at its rate.
// On the continued board (no three of a kind touch) column 4's three lowest
// crystals are the first group; the crystal above them falls between two of
// its kind on row 0. A longer chain is staged already some steps long, so that
// its groups reach the step that wins a bonus, or the one that wins a trophy
// once the level has run past its first 5 s; another cascade breaks the last
// ice of the level with its second group.
struct Cascade {
    int chainBefore;   // steps the chain has already run
    float levelTime;
    bool bLastIce;
};
enum CascadeKind { kShortChain, kChainToItsBonus, kChainToItsTrophy, kChainBreakingTheLastIce };
const Cascade kCascades[] = {{0, 1.0f, false}, {3, 1.0f, false}, {5, 10.0f, false}, {0, 1.0f, true}};
const int kFirstGroupKind = 6, kNextGroupKind = 2;

template <CascadeKind kKind>
void StartACascade(CloseMomentTest& t) {
    const Cascade& c = kCascades[kKind];
    t.Continue();
    if (::testing::Test::HasFatalFailure()) return;
    PinTheGenerator();
    VKTGameField& field = t.Field();
    if (c.bLastIce) {
        for (VKTFieldItem* pCell : field.m_Cells) {
            if (pCell) pCell->m_Ice = 0;
        }
        field.GetItem(3, 0)->m_Ice = 1;
    }
    for (int row : {0, 1, 2}) field.GetItem(4, row)->m_Kind = kFirstGroupKind;
    for (int column : {3, 5}) field.GetItem(column, 0)->m_Kind = kNextGroupKind;
    field.GetItem(4, 3)->m_Kind = kNextGroupKind;
    field.m_ChainLevel = c.chainBefore;
    field.m_LevelTime = c.levelTime;
}

int BonusesHeld(const VKTProfile& p) { return std::accumulate(p.m_Bonuses, p.m_Bonuses + VKT_BONUS_KINDS, 0); }

// The cascade's end has popped at least its two groups; the longer chains
// have won their bonus or trophy, and the last ice gone has completed the
// level, which the store changes to the next.
template <CascadeKind kKind>
void KeepWhatTheCascadeEndsWith(CloseMomentTest& t) {
    const Cascade& c = kCascades[kKind];
    const VKTProfile start = t.Profile();
    KeepWhatTheBoardEndsWith(t);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_GE(t.Score() - start.m_RelaxScore, 3 * (c.chainBefore + 1) + 3 * (c.chainBefore + 2));
    ASSERT_GE(t.Profile().m_RelaxGroups - start.m_RelaxGroups, 2);
    ASSERT_EQ(BonusesHeld(t.Profile()) - BonusesHeld(start), kKind == kChainToItsBonus ? 1 : 0);
    ASSERT_EQ(t.m_Kept.trophies[TROPHY_CHAIN_OF_7], kKind == kChainToItsTrophy ? 1 : 0);
    ASSERT_EQ(t.Field().m_bFlyingOut, c.bLastIce ? 1 : 0);
    if (!c.bLastIce) return;
    t.KeepMarkedLevel(kNextLevel);
    t.m_Kept.trophyFlag = 0;
    ++t.m_Kept.cleanLevels;
}

// The reference: the cascade left to run, then MAIN MENU.
void LeaveACascadeToEnd(CloseMomentTest& t) {
    StartACascade<kShortChain>(t);
    if (::testing::Test::HasFatalFailure()) return;
    KeepWhatTheCascadeEndsWith<kShortChain>(t);
}

// The moments of a close: the first group has popped and the column falls;
// the chain's next group lies on row 0 while refills still fall.
void PlayIntoTheFall(CloseMomentTest& t) {
    for (int frame = 0; frame < 40; ++frame) {
        t.PlayFor(0.05f);
        if (t.Field().GetItem(4, 0)->m_State == ITEM_FALLING) return;
    }
    FAIL() << "the column does not fall";
}
bool IsNextGroupLying(VKTGameField& field) {
    for (int column : {3, 4, 5}) {
        const VKTFieldItem* pCell = field.GetItem(column, 0);
        if (pCell->m_Kind != kNextGroupKind || pCell->m_State != ITEM_IDLE) return false;
    }
    return true;
}
void PlayUntilTheNextGroupLies(CloseMomentTest& t) {
    for (int frame = 0; frame < 60; ++frame) {
        t.PlayFor(0.05f);
        if (IsNextGroupLying(t.Field()) && t.Field().m_bMoving) return;
    }
    FAIL() << "the next group does not come together";
}

template <CascadeKind kKind, void (*kPlayToTheMoment)(CloseMomentTest&)>
void CloseInACascade(CloseMomentTest& t) {
    CloseBeforeTheEnd(t, StartACascade<kKind>, KeepWhatTheCascadeEndsWith<kKind>, kPlayToTheMoment);
}

// The last level of a location, played without a hint and with two levels
// behind it without a wrong move: its one iced cell lies in the middle of
// three stacks of two crystals of one kind, and a slide of row 4 one place
// right brings a third under each. The drop wins 3 SAME and its pop-up holds
// the board before the groups pop. The rest of the board is (column + 2 row)
// mod 8, where no crystal is like a neighbour before or after the slide.
template <int kLevel>
void SlideThreeSameOnTheLastIce(CloseMomentTest& t) {
    t.Saved().m_bHint = 0;
    t.Saved().m_CleanLevels = 2;
    t.Profile().m_QuestProgress = kLevel;
    t.Saved().m_LevelIndex = kLevel;
    t.Continue();
    if (::testing::Test::HasFatalFailure()) return;
    PinTheGenerator();
    VKTGameField& field = t.Field();
    for (int frame = 0; frame < 100 && field.m_bFlyingIn; ++frame) t.PlayFor(0.05f);
    for (int column = 0; column < VKT_FIELD_SIZE; ++column) {
        for (int row = 0; row < VKT_FIELD_SIZE; ++row) {
            if (VKTFieldItem* pCell = field.GetItem(column, row)) {
                pCell->m_Kind = (column + 2 * row) % 8;
                pCell->m_Ice = 0;
            }
        }
    }
    for (int column : {0, 3, 6}) field.GetItem(column, 4)->m_Kind = 3;
    for (int column : {1, 4, 7}) {
        for (int row : {5, 6}) field.GetItem(column, row)->m_Kind = 3;
    }
    field.GetItem(4, 5)->m_Ice = 1;
    field.m_LevelTime = 10.0f;
    const int x = field.m_OriginX + 2 * field.m_CellW + field.m_CellW / 2;
    const int y = field.m_OriginY + 4 * field.m_CellH + field.m_CellH / 2;
    field.BeginDrag(x, y);
    field.DragMove(x + field.m_CellW, y);
    field.HandleMouseButton(x + field.m_CellW, y);
    ASSERT_TRUE(t.m_pWorld->Trophies().IsPopupRunning());
    ASSERT_EQ(t.m_pWorld->Trophies().Index(), TROPHY_GROUPS_OF_ONE_KIND);
}
// Play's own road from there: each pop-up is seen and gone, the groups pop,
// the last ice goes and the board flies out. MAIN MENU there stores the run
// at the next location's first level with the location's trophy; the third
// clean level's, which the next level would ask for, is refused, as the level
// has given its trophy, and the streak starts again.
template <int kLevel, int kLocationTrophy>
void KeepWhatTheLocationEndsWith(CloseMomentTest& t) {
    KeepWhatTheBoardEndsWith(t);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(t.Field().m_bFlyingOut);
    ASSERT_EQ(t.m_Kept.trophies[TROPHY_GROUPS_OF_ONE_KIND], 1);
    t.KeepMarkedLevel(WorldMap_FirstLevelOf(WorldMap_ReachedLocations(kLevel + 1)));
    t.m_Kept.hint = 0;
    t.m_Kept.trophyFlag = 1;
    t.m_Kept.trophies[kLocationTrophy] = 1;
    t.m_Kept.cleanLevels = 0;
    t.m_Kept.progress = kLevel + 1;
}
// Where the close comes: under the pop-up, in its half-second wait before it
// shows, or in the trophy room its click opens.
enum PopUpMoment { kUnderThePopUp, kInThePopUpsWait, kInTheTrophyRoom };
template <PopUpMoment kMoment>
void WaitForTheClose(CloseMomentTest& t) {
    if (kMoment == kInThePopUpsWait) {
        t.PlayFor(0.2f);
        ASSERT_FALSE(t.m_pWorld->Trophies().IsPopupShowing());
        return;
    }
    t.PlayFor(1.8f);
    if (kMoment == kInTheTrophyRoom) t.EnterTheTrophyRoom();
}
template <int kLevel, int kLocationTrophy, PopUpMoment kMoment>
void CloseOnThreeSameEndingALocation(CloseMomentTest& t) {
    CloseBeforeTheEnd(t, SlideThreeSameOnTheLastIce<kLevel>, KeepWhatTheLocationEndsWith<kLevel, kLocationTrophy>,
                      WaitForTheClose<kMoment>);
    t.m_Kept.clock = 0.0f;
}
// The next location, and no trophy of the last one left to come.
void ShowsTheNextLocationWithNothingDue(CloseMomentTest& t) {
    ShowsTheNextLocation(t);
    t.PlayFor(2.0f);
    EXPECT_FALSE(t.m_pWorld->Trophies().IsPopupRunning());
}

// The last level of the first location is won by a slide that completes the
// third level in a row without a wrong move; with no hint taken in the
// location, NO HINTS is the location's trophy, and CLEAN LEVELS may be the
// profile's already. Play asks for CLEAN LEVELS once the next location's first
// level is at rest; a store at the location's end asks for it at once.
template <bool kLocationTrophy, bool kCleanEarned>
void WinTheThirdCleanLevelEndingALocation(CloseMomentTest& t) {
    t.Saved().m_bHint = kLocationTrophy ? 0 : 1;
    t.Saved().m_CleanLevels = 2;
    if (kCleanEarned) t.Profile().m_Trophies[TROPHY_CLEAN_LEVELS] = VKTTrophyRecord{1, {2024, 5, 0, 4, 10, 30, 0, 0}};
    CompleteALevel(t, kSecondLocation - 1);
    if (::testing::Test::HasFatalFailure()) return;
    for (int frame = 0; frame < 60 && !t.IsOpen("DLG_GAMEMAP"); ++frame) t.PlayFor(0.05f);
    ASSERT_TRUE(t.IsOpen("DLG_GAMEMAP"));
    ASSERT_EQ(t.m_pWorld->Trophies().IsPopupRunning(), kLocationTrophy);
}
void LeaveTheTrophyRoom(CloseMomentTest& t) {
    t.Click("DLG_ACHIEVEMENTS_BTN_CLOSE");
    t.RunFade();
    ASSERT_EQ(t.m_pWorld->m_State, STATE_GAME);
    ASSERT_TRUE(t.IsOpen("DLG_GAMEMAP"));
}
// Where the location's end stands: under the trophy's pop-up, in the trophy
// room it opens, or on the map (with the trophy, back from its room).
enum LocationEndMoment { kUnderTheLocationPopUp, kInTheLocationRoom, kOnTheMap };
template <LocationEndMoment kMoment>
void BringTheLocationEndTo(CloseMomentTest& t) {
    if (!t.m_pWorld->Trophies().IsPopupRunning()) {
        ASSERT_EQ(kMoment, kOnTheMap);
        return;
    }
    t.PlayFor(1.8f);
    if (kMoment == kUnderTheLocationPopUp) return;
    t.EnterTheTrophyRoom();
    if (kMoment == kOnTheMap) LeaveTheTrophyRoom(t);
}
// Play's own road on from there: the pop-up clicked, the trophy room left,
// the map's PLAY and 8 s of the next location, whose first level is at rest.
void PlayIntoTheNextLocation(CloseMomentTest& t) {
    if (t.m_pWorld->Trophies().IsPopupRunning()) {
        t.PlayFor(1.8f);
        t.EnterTheTrophyRoom();
        if (::testing::Test::HasFatalFailure()) return;
    }
    if (t.m_pWorld->m_State == STATE_ACHIEVEMENTS) LeaveTheTrophyRoom(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.Click("DLG_GAMEMAP_BTN_CONTINUE");
    t.PlayFor(8.0f);
    ASSERT_EQ(t.Field().m_LevelIndex, kSecondLocation);
    ASSERT_FALSE(t.Field().m_bFlyingIn);
}
// Play on from the moment stores one trophy for the level: the location's,
// and CLEAN LEVELS (the level then marked as having given it) only without
// it and when the profile lacks it; the streak starts again either way. The
// close at the same moment must store just that, and the run at the next
// location's first level as the map's PLAY starts it.
template <bool kLocationTrophy, bool kCleanEarned, LocationEndMoment kMoment>
void CloseOnTheCleanStreakAtALocationEnd(CloseMomentTest& t) {
    const VKTProfile before = t.Profile();
    WinTheThirdCleanLevelEndingALocation<kLocationTrophy, kCleanEarned>(t);
    if (!::testing::Test::HasFatalFailure()) BringTheLocationEndTo<kMoment>(t);
    if (!::testing::Test::HasFatalFailure()) PlayIntoTheNextLocation(t);
    if (!::testing::Test::HasFatalFailure()) t.LeaveThroughMainMenu();
    if (::testing::Test::HasFatalFailure()) return;
    VKTProfile played;
    ASSERT_TRUE(t.StoredProfile(&played));
    const VKTSavedGame& game = played.m_QuestGame;
    EXPECT_EQ(played.m_Trophies[TROPHY_NO_HINTS].m_bEarned, kLocationTrophy ? 1 : 0) << "played on";
    EXPECT_EQ(played.m_Trophies[TROPHY_CLEAN_LEVELS].m_bEarned, !kLocationTrophy || kCleanEarned ? 1 : 0)
        << "played on";
    EXPECT_EQ(game.m_bTrophyAwarded, kLocationTrophy || !kCleanEarned ? 1 : 0) << "played on";
    EXPECT_EQ(game.m_CleanLevels, 0) << "played on";
    t.Profile() = before;

    WinTheThirdCleanLevelEndingALocation<kLocationTrophy, kCleanEarned>(t);
    if (!::testing::Test::HasFatalFailure()) BringTheLocationEndTo<kMoment>(t);
    if (::testing::Test::HasFatalFailure()) return;
    t.KeepAsItStands();
    t.KeepMarkedLevel(kSecondLocation);
    t.m_Kept.clock = 0.0f;
    t.m_Kept.hint = 0;
    t.m_Kept.trophies.clear();
    for (const VKTTrophyRecord& trophy : played.m_Trophies) t.m_Kept.trophies.push_back(trophy.m_bEarned);
    t.m_Kept.trophyFlag = game.m_bTrophyAwarded;
    t.m_Kept.cleanLevels = game.m_CleanLevels;
}

TEST_P(CloseMomentTest, WhatIsStoredIsTheGameAsItStandsOnceTheMomentHasPassed) {
    const CloseMoment& c = GetParam();
    c.stage(*this);
    if (HasFatalFailure()) return;
    if (!m_bKept) KeepAsItStands();
    if (c.leave == kByMainMenu) LeaveThroughMainMenu();
    if (HasFatalFailure()) return;
    if (c.leave == kByDisplayLoss) LoseTheDisplay();
    else CloseTheProgram();

    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    ExpectStored(stored);
    const std::vector<int> scores = StoredScores();
    EXPECT_EQ(std::count(scores.begin(), scores.end(), m_Kept.score), 0);

    ReopenTheProgram();
    Continue();
    ExpectContinued();
    if (c.after) c.after(*this);
}
INSTANTIATE_TEST_SUITE_P(
    Moments, CloseMomentTest,
    ::testing::Values(
        CloseMoment{"GameSavedStandsPastTheTimeLeftThenClose", MODE_QUEST, kByClose, StandUnderGameSaved,
                    PlayOnWithTimeLeft},
        CloseMoment{"GameSavedStandsPastTheTimeLeftThenOk", MODE_QUEST, kByClose, OkAfterStandingUnderGameSaved,
                    PlayOnWithTimeLeft},
        CloseMoment{"MapAfterALocationClose", MODE_QUEST, kByClose, FinishTheFirstLocation, ShowsTheNextLocation},
        CloseMoment{"MapAfterALocationMainMenu", MODE_QUEST, kByMainMenu, FinishTheFirstLocation, ShowsTheNextLocation},
        CloseMoment{"TrophyPopUpClose", MODE_RELAX, kByClose, WinATrophy, TrophyKept},
        CloseMoment{"CrystalsPoppingClose", MODE_RELAX, kByClose, CloseWhileCrystalsPop, PlaysOnWithNothingToPop},
        CloseMoment{"CrystalsPoppingMainMenu", MODE_RELAX, kByMainMenu, CloseWhileCrystalsPop,
                    PlaysOnWithNothingToPop},
        CloseMoment{"BonusUsedClose", MODE_QUEST, kByClose, CloseWhileABonusPops, PlaysOnWithNothingToPop},
        CloseMoment{"BonusUsedMainMenu", MODE_RELAX, kByMainMenu, CloseWhileABonusPops, PlaysOnWithNothingToPop},
        CloseMoment{"BonusInFlightClose", MODE_QUEST, kByClose, WinABonus, nullptr},
        CloseMoment{"BonusInFlightMainMenu", MODE_RELAX, kByMainMenu, WinABonus, nullptr},
        CloseMoment{"TimeOutBannerClose", MODE_QUEST, kByClose, RunOutOfTime, PlaysOnWithTime},
        CloseMoment{"TimeOutBannerMainMenu", MODE_QUEST, kByMainMenu, RunOutOfTime, PlaysOnWithTime},
        CloseMoment{"NoMovesBannerClose", MODE_QUEST, kByClose, CloseUnderTheNoMovesBanner, PlayOnWithTheClockKept},
        CloseMoment{"NoMovesBannerMainMenu", MODE_QUEST, kByMainMenu, CloseUnderTheNoMovesBanner,
                    PlayOnWithTheClockKept},
        CloseMoment{"LevelFlyingOutClose", MODE_QUEST, kByClose, CompleteALevelInALocation, PlaysTheNextLevel},
        CloseMoment{"LevelFlyingOutMainMenu", MODE_QUEST, kByMainMenu, CompleteALevelInALocation, PlaysTheNextLevel},
        CloseMoment{"RelaxLevelFlyingOutClose", MODE_RELAX, kByClose, CompleteALevelInALocation, PlaysTheNextLevel},
        CloseMoment{"RelaxLevelFlyingOutMainMenu", MODE_RELAX, kByMainMenu, CompleteALevelInALocation, PlaysTheNextLevel},
        CloseMoment{"LocationFlyingOutClose", MODE_QUEST, kByClose, CompleteALocation, ShowsTheNextLocation},
        CloseMoment{"LocationFlyingOutMainMenu", MODE_QUEST, kByMainMenu, CompleteALocation, ShowsTheNextLocation},
        CloseMoment{"LocationFlyingOutGameSavedStandsThenClose", MODE_QUEST, kByClose,
                    StandUnderGameSavedAfterALocation, ShowsTheNextLocation},
        CloseMoment{"LockInFlightClose", MODE_QUEST, kByClose, PlaceALock, nullptr},
        CloseMoment{"LockInFlightMainMenu", MODE_QUEST, kByMainMenu, PlaceALock, nullptr},
        CloseMoment{"LateLockInFlightClose", MODE_QUEST, kByClose, PlaceALockLateInTheLevel, nullptr},
        CloseMoment{"LateLockInFlightMainMenu", MODE_QUEST, kByMainMenu, PlaceALockLateInTheLevel, nullptr},
        CloseMoment{"ContinueFadeClose", MODE_QUEST, kByClose, CloseInTheContinueFade, nullptr},
        CloseMoment{"UnloadableListOnContinueRelax", MODE_RELAX, kByClose, ContinueWithoutTheList, nullptr},
        CloseMoment{"UnloadableLevelOnNewGameQuest", MODE_QUEST, kByClose, NewGameOnADamagedLevel, nullptr},
        CloseMoment{"LocationFlyingOutDisplayLoss", MODE_QUEST, kByDisplayLoss, CompleteALocation,
                    ShowsTheNextLocation},
        CloseMoment{"TrophyRoomFromTheMapClose", MODE_QUEST, kByClose, EnterTheTrophyRoomAfterTheFirstLocation,
                    ShowsTheNextLocation},
        CloseMoment{"TrophyRoomFromTheMapDisplayLoss", MODE_QUEST, kByDisplayLoss,
                    EnterTheTrophyRoomAfterTheFirstLocation, ShowsTheNextLocation},
        CloseMoment{"TrophyRoomAfterHalfTheGameClose", MODE_QUEST, kByClose, EnterTheTrophyRoomAfterHalfTheGame,
                    ShowsTheNextLocation},
        CloseMoment{"TrophyRoomAfterTheLastLevelClose", MODE_QUEST, kByClose, EnterTheTrophyRoomAfterTheLastLevel,
                    ShowsTheNextLocation},
        CloseMoment{"TrophyRoomAfterTheLastLevelDisplayLoss", MODE_QUEST, kByDisplayLoss,
                    EnterTheTrophyRoomAfterTheLastLevel, ShowsTheNextLocation},
        // The slide that ends a location wins a trophy of its own.
        CloseMoment{"ThreeSameEndingLocation1UnderThePopUpClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<kSecondLocation - 1, TROPHY_NO_HINTS, kUnderThePopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingLocation1InThePopUpsWaitClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<kSecondLocation - 1, TROPHY_NO_HINTS, kInThePopUpsWait>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingLocation1InTheTrophyRoomClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<kSecondLocation - 1, TROPHY_NO_HINTS, kInTheTrophyRoom>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingLocation1UnderThePopUpDisplayLoss", MODE_QUEST, kByDisplayLoss,
                    CloseOnThreeSameEndingALocation<kSecondLocation - 1, TROPHY_NO_HINTS, kUnderThePopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingHalfTheGameUnderThePopUpClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_HALF_GAME_LEVEL, TROPHY_HALF_GAME, kUnderThePopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingHalfTheGameInThePopUpsWaitClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_HALF_GAME_LEVEL, TROPHY_HALF_GAME, kInThePopUpsWait>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingHalfTheGameInTheTrophyRoomClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_HALF_GAME_LEVEL, TROPHY_HALF_GAME, kInTheTrophyRoom>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingTheLastLevelUnderThePopUpClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_LAST_QUEST_LEVEL, TROPHY_ALL_CREATURES, kUnderThePopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingTheLastLevelInThePopUpsWaitClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_LAST_QUEST_LEVEL, TROPHY_ALL_CREATURES, kInThePopUpsWait>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"ThreeSameEndingTheLastLevelInTheTrophyRoomClose", MODE_QUEST, kByClose,
                    CloseOnThreeSameEndingALocation<VKT_LAST_QUEST_LEVEL, TROPHY_ALL_CREATURES, kInTheTrophyRoom>,
                    ShowsTheNextLocationWithNothingDue},
        // The slide that ends a location completes a third clean level.
        CloseMoment{"CleanStreakEndingLocation1UnderThePopUpClose", MODE_QUEST, kByClose,
                    CloseOnTheCleanStreakAtALocationEnd<true, false, kUnderTheLocationPopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEndingLocation1InTheTrophyRoomClose", MODE_QUEST, kByClose,
                    CloseOnTheCleanStreakAtALocationEnd<true, false, kInTheLocationRoom>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEndingLocation1OnTheMapClose", MODE_QUEST, kByClose,
                    CloseOnTheCleanStreakAtALocationEnd<true, false, kOnTheMap>, ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEndingLocation1UnderThePopUpDisplayLoss", MODE_QUEST, kByDisplayLoss,
                    CloseOnTheCleanStreakAtALocationEnd<true, false, kUnderTheLocationPopUp>,
                    ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEndingLocation1WithoutItsTrophyOnTheMapClose", MODE_QUEST, kByClose,
                    CloseOnTheCleanStreakAtALocationEnd<false, false, kOnTheMap>, ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEndingLocation1WithoutItsTrophyOnTheMapMainMenu", MODE_QUEST, kByMainMenu,
                    CloseOnTheCleanStreakAtALocationEnd<false, false, kOnTheMap>, ShowsTheNextLocationWithNothingDue},
        CloseMoment{"CleanStreakEarnedEndingLocation1WithoutItsTrophyOnTheMapClose", MODE_QUEST, kByClose,
                    CloseOnTheCleanStreakAtALocationEnd<false, true, kOnTheMap>, ShowsTheNextLocationWithNothingDue},
        CloseMoment{"LogicTrophyPopUpClose", MODE_LOGIC, kByClose, WinALogicTrophy, nullptr},
        CloseMoment{"LogicTrophyPopUpDisplayLoss", MODE_LOGIC, kByDisplayLoss, WinALogicTrophy, nullptr},
        CloseMoment{"LogicTrophyCometClose", MODE_LOGIC, kByClose, WinALogicTrophyAndEnterTheRoom, nullptr},
        CloseMoment{"LogicTrophyCometDisplayLoss", MODE_LOGIC, kByDisplayLoss, WinALogicTrophyAndEnterTheRoom,
                    nullptr},
        CloseMoment{"LogicPuzzleAndPageClose", MODE_LOGIC, kByClose, ChooseALogicPuzzleAndPage, nullptr},
        CloseMoment{"LogicPuzzleAndPageDisplayLoss", MODE_LOGIC, kByDisplayLoss, ChooseALogicPuzzleAndPage, nullptr},
        CloseMoment{"LogicPuzzleAndPageMainMenu", MODE_LOGIC, kByMainMenu, ChooseALogicPuzzleAndPage, nullptr},
        CloseMoment{"LogicPageSlideClose", MODE_LOGIC, kByClose, SlideToTheNextPage, nullptr},
        CloseMoment{"LogicPageSlideDisplayLoss", MODE_LOGIC, kByDisplayLoss, SlideToTheNextPage, nullptr},
        CloseMoment{"LogicPageSlideMainMenu", MODE_LOGIC, kByMainMenu, SlideToTheNextPage, nullptr},
        CloseMoment{"LogicNextIntoAPageSlideClose", MODE_LOGIC, kByClose, SolveIntoTheNextPage<VKT_LOGIC_PAGE_LEVELS>,
                    nullptr},
        CloseMoment{"LogicNextIntoAPageSlideDisplayLoss", MODE_LOGIC, kByDisplayLoss,
                    SolveIntoTheNextPage<VKT_LOGIC_PAGE_LEVELS>, nullptr},
        CloseMoment{"LogicNextIntoAPageSlideToItsSecondClose", MODE_LOGIC, kByClose,
                    SolveIntoTheNextPage<VKT_LOGIC_PAGE_LEVELS + 1>, nullptr},
        CloseMoment{"LogicNextIntoAPageSlideToItsSecondMainMenu", MODE_LOGIC, kByMainMenu,
                    SolveIntoTheNextPage<VKT_LOGIC_PAGE_LEVELS + 1>, nullptr},
        CloseMoment{"LogicNextOverSolvedPagesClose", MODE_LOGIC, kByClose, JumpOverSolvedPages, nullptr},
        CloseMoment{"LogicNextOverSolvedPagesMainMenu", MODE_LOGIC, kByMainMenu, JumpOverSolvedPages, nullptr},
        CloseMoment{"LogicPageSlideBackClose", MODE_LOGIC, kByClose, SlideBackToTheFirstPage, nullptr},
        CloseMoment{"LogicPageSlideBackDisplayLoss", MODE_LOGIC, kByDisplayLoss, SlideBackToTheFirstPage, nullptr},
        CloseMoment{"UnderOptionsClose", MODE_QUEST, kByClose, LeaveTheGameUnderOptions, PlayOnWithTheClockKept},
        CloseMoment{"UnderOptionsDisplayLoss", MODE_QUEST, kByDisplayLoss, LeaveTheGameUnderOptions,
                    PlayOnWithTheClockKept},
        CloseMoment{"AfterOptionsMainMenu", MODE_QUEST, kByMainMenu, ReturnFromOptions, PlayOnWithTheClockKept},
        // Closed in a cascade: the chain runs to its end first.
        CloseMoment{"CascadeLeftToEndMainMenu", MODE_RELAX, kByMainMenu, LeaveACascadeToEnd, PlaysOnWithNothingToPop},
        CloseMoment{"CascadeFallingClose", MODE_RELAX, kByClose, CloseInACascade<kShortChain, PlayIntoTheFall>,
                    PlaysOnWithNothingToPop},
        CloseMoment{"CascadeFallingDisplayLoss", MODE_RELAX, kByDisplayLoss,
                    CloseInACascade<kShortChain, PlayIntoTheFall>, PlaysOnWithNothingToPop},
        CloseMoment{"CascadeFallingMainMenu", MODE_RELAX, kByMainMenu, CloseInACascade<kShortChain, PlayIntoTheFall>,
                    PlaysOnWithNothingToPop},
        CloseMoment{"CascadeNextGroupClose", MODE_RELAX, kByClose,
                    CloseInACascade<kShortChain, PlayUntilTheNextGroupLies>, PlaysOnWithNothingToPop},
        CloseMoment{"CascadeNextGroupDisplayLoss", MODE_RELAX, kByDisplayLoss,
                    CloseInACascade<kShortChain, PlayUntilTheNextGroupLies>, PlaysOnWithNothingToPop},
        CloseMoment{"ChainToItsBonusFallingClose", MODE_RELAX, kByClose,
                    CloseInACascade<kChainToItsBonus, PlayIntoTheFall>, PlaysOnWithNothingToPop},
        CloseMoment{"ChainToItsBonusNextGroupDisplayLoss", MODE_RELAX, kByDisplayLoss,
                    CloseInACascade<kChainToItsBonus, PlayUntilTheNextGroupLies>, PlaysOnWithNothingToPop},
        CloseMoment{"ChainToItsTrophyNextGroupClose", MODE_RELAX, kByClose,
                    CloseInACascade<kChainToItsTrophy, PlayUntilTheNextGroupLies>, PlaysOnWithNothingToPop},
        CloseMoment{"ChainToItsTrophyFallingDisplayLoss", MODE_RELAX, kByDisplayLoss,
                    CloseInACascade<kChainToItsTrophy, PlayIntoTheFall>, PlaysOnWithNothingToPop},
        CloseMoment{"CascadeBreakingTheLastIceNextGroupClose", MODE_RELAX, kByClose,
                    CloseInACascade<kChainBreakingTheLastIce, PlayUntilTheNextGroupLies>, PlaysTheNextLevel},
        CloseMoment{"CascadeBreakingTheLastIceFallingDisplayLoss", MODE_RELAX, kByDisplayLoss,
                    CloseInACascade<kChainBreakingTheLastIce, PlayIntoTheFall>, PlaysTheNextLevel}),
    [](const ::testing::TestParamInfo<CloseMoment>& info) { return std::string(info.param.name); });

// The level after the one that flies out cannot be loaded (its file is cut
// short): the game has no level left to play and nothing of it is stored.
// Whether the program is left in the fly-out, whose store lands the board on
// that level, in the fade of the leave the level change starts, or while THE
// LEVEL ... CAN'T BE LOADED stands at the main menu, the profiles file holds
// no game of the mode and the next start offers none to continue.
class UnloadableNextLevelTest : public CloseMomentTest {};

void CompleteTheLevelBeforeADamagedOne(CloseMomentTest& t) {
    const std::string file = "Levels/" + t.m_pWorld->m_LevelLists[t.Mode()][kNextLevel] + ".lvl";
    zktest::WriteFile(file, zktest::ReadFile(file).substr(0, 100));
    CompleteALevel(t, kNextLevel - 1);
}
void LeaveForTheDamagedLevel(CloseMomentTest& t) {
    CompleteTheLevelBeforeADamagedOne(t);
    for (int frame = 0; frame < 60 && !t.m_pWorld->Fade().IsFading(); ++frame) t.PlayFor(0.05f);
    ASSERT_TRUE(t.m_pWorld->Fade().IsFading());
    ASSERT_EQ(t.m_pWorld->m_State, STATE_GAME);
}
void NameTheDamagedLevel(CloseMomentTest& t) {
    LeaveForTheDamagedLevel(t);
    t.RunFade();
    ASSERT_TRUE(t.IsOpen("DLG_LEVELERROR"));
}

TEST_P(UnloadableNextLevelTest, NothingOfTheGameIsStored) {
    const CloseMoment& c = GetParam();
    c.stage(*this);
    if (HasFatalFailure()) return;
    if (c.leave == kByDisplayLoss) LoseTheDisplay();
    else CloseTheProgram();

    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    EXPECT_EQ((Mode() == MODE_QUEST ? stored.m_QuestGame : stored.m_RelaxGame).m_bSaved, 0);
    ReopenTheProgram();
    Dialog_GameType_Show(*m_pWorld);
    Click(ModeButton());
    EXPECT_FALSE(IsOpen("DLG_CONTINUE"));
}
INSTANTIATE_TEST_SUITE_P(
    Moments, UnloadableNextLevelTest,
    ::testing::Values(
        CloseMoment{"QuestFlyOutClose", MODE_QUEST, kByClose, CompleteTheLevelBeforeADamagedOne, nullptr},
        CloseMoment{"RelaxFlyOutDisplayLoss", MODE_RELAX, kByDisplayLoss, CompleteTheLevelBeforeADamagedOne, nullptr},
        CloseMoment{"QuestLeavesFadeClose", MODE_QUEST, kByClose, LeaveForTheDamagedLevel, nullptr},
        CloseMoment{"RelaxLeavesFadeClose", MODE_RELAX, kByClose, LeaveForTheDamagedLevel, nullptr},
        CloseMoment{"QuestLevelErrorClose", MODE_QUEST, kByClose, NameTheDamagedLevel, nullptr},
        CloseMoment{"RelaxLevelErrorClose", MODE_RELAX, kByClose, NameTheDamagedLevel, nullptr}),
    [](const ::testing::TestParamInfo<CloseMoment>& info) { return std::string(info.param.name); });
}  // namespace
}  // namespace dialogtest
