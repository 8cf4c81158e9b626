#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_static.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_profiles.h"
#include "tests/dialogs/game_session.h"

namespace dialogtest {
namespace {

const float kSavedClock = 33.0f;

struct StartCase {
    int mode;
    bool bContinue;
    bool bEditor;
    float playTime;     // after the start
    int creatures;      // standing beside the board
};

std::string Name(const StartCase& c) {
    const char* modes[] = {"Logic", "Quest", "Relax"};
    return std::string(modes[c.mode]) + (c.bContinue ? "Continued" : "New") + (c.bEditor ? "InEditor" : "");
}

class GameStartTest : public GameSessionTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        WriteSnow("PS_SNOW_GAME");
        WriteLevels(MODE_QUEST, 8);
        WriteLevels(MODE_RELAX, 8);
        VKTProfile& p = Profile();
        p.m_QuestCreatures = 2;
        p.m_bLogicHelp = p.m_bQuestHelp = p.m_bRelaxHelp = 0;
        for (VKTSavedGame* pGame : {&p.m_QuestGame, &p.m_RelaxGame}) {
            pGame->m_bSaved = 1;
            pGame->m_LevelIndex = 7;
            pGame->m_PlayTime = kSavedClock;
        }
    }
};

// Every start: the menus gone, the game state, the mode's panel, creatures and
// clock, the game music and the game's snow; the editor window only in the
// editor, with the tools of its mode.
TEST_P(GameStartTest, BuildsTheModesGame) {
    const StartCase& c = GetParam();
    StartGame(c.mode, c.bContinue, c.bEditor);

    EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
    EXPECT_EQ(m_pWorld->m_bInGame, 1);
    EXPECT_FALSE(Find("DLG_MAINMENU")->IsVisible());
    for (const char* id : {"DLG_GAMETYPE", "DLG_CONTINUE", "DLG_CONTINUE_DUMMY"}) EXPECT_FALSE(IsOpen(id)) << id;
    EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, c.playTime);
    EXPECT_EQ(m_FrontEnd.spawns, std::vector<int>{c.creatures});
    EXPECT_EQ(MusicPlays("MUSIC_GAME"), 1);
    EXPECT_EQ(m_Particles.m_Systems.size(), 1u);

    EXPECT_EQ(IsOpen("DLG_GAMEMENU"), c.mode != MODE_LOGIC);
    EXPECT_EQ(IsOpen("DLG_GAMEMENU_TIMER"), c.mode == MODE_QUEST);
    EXPECT_EQ(IsOpen("DLG_GAMEMENU_RELAXRATING"), c.mode == MODE_RELAX);
    EXPECT_EQ(m_FrontEnd.mapShows, c.mode == MODE_QUEST && !c.bContinue ? 1 : 0);

    EXPECT_EQ(IsOpen("EDITOR_MAINWND"), c.bEditor);
    EXPECT_EQ(IsOpen("EDITOR_LISTBOXITEMS"), c.bEditor && c.mode != MODE_RELAX);
    EXPECT_EQ(IsOpen("EDITOR_LOGIC_LOADSHU"), c.bEditor && c.mode == MODE_LOGIC);
    EXPECT_EQ(IsOpen("EDITOR_QUEST_LOCKSLIDER"), c.bEditor && c.mode == MODE_QUEST);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameStartTest,
    ::testing::Values(StartCase{MODE_LOGIC, false, false, 0.0f, 3}, StartCase{MODE_LOGIC, false, true, 0.0f, 3},
                      StartCase{MODE_QUEST, false, false, 0.0f, 3},
                      StartCase{MODE_QUEST, true, false, kSavedClock, 2},
                      StartCase{MODE_QUEST, false, true, kSavedClock, 2},
                      StartCase{MODE_QUEST, true, true, kSavedClock, 2}, StartCase{MODE_RELAX, false, false, 0.0f, 3},
                      StartCase{MODE_RELAX, true, false, 0.0f, 3}, StartCase{MODE_RELAX, false, true, 0.0f, 3},
                      StartCase{MODE_RELAX, true, true, 0.0f, 3}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return Name(info.param); });

class GameStartLeaveTest : public GameSessionTest {};

// A continued QUEST game shows the saved location's creature and crack with
// the cube already in its place.
TEST_F(GameStartLeaveTest, ContinuedQuestPutsTheSavedIceCubeInPlace) {
    WriteLevels(MODE_QUEST, 8);
    Profile().m_QuestGame.m_bSaved = 1;
    Profile().m_QuestGame.m_LevelIndex = 7;
    StartGame(MODE_QUEST, true);
    const VKTIceCube& cube = m_pWorld->IceCube();
    EXPECT_EQ(cube.Stage(), 3);
    EXPECT_EQ(cube.Creature(), 2);
    EXPECT_EQ(cube.X(), m_pWorld->Layout().ScreenScaleX(770));
    EXPECT_EQ(cube.Y(), m_pWorld->Layout().ScreenScaleY(60));
}

// Left through MAIN MENU, the cube goes off the right edge of the screen, also
// in a window wider than the 1024 x 768 layout.
TEST_F(GameStartLeaveTest, LeavingAQuestGameTakesTheCubeOffTheScreen) {
    SetScreen(1280, 1024);
    WriteLevels(MODE_QUEST, 8);
    Profile().m_QuestGame.m_bSaved = 1;
    Profile().m_QuestGame.m_LevelIndex = 7;
    StartGame(MODE_QUEST, true);
    ASSERT_LT(m_pWorld->IceCube().X(), 1280);
    LeaveThroughMenu();
    ASSERT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_GE(m_pWorld->IceCube().X(), 1280) << "the cube stands on the screen";
}

// The editor window cannot be closed; its file edit names the mode's level,
// its first tool is ticked and the crystal list holds the eight kinds.
TEST_F(GameStartLeaveTest, EditorWindowStartsOnTheModesLevelFile) {
    StartGame(MODE_QUEST, false, true);
    EXPECT_EQ(Find("EDITOR_MAINWND")->GetStyle() & ZK_GUI_STYLE_CLOSEBOX, 0);
    EXPECT_EQ(Find("EDITOR_MAINWND")->GetCaption(), "EDITOR | PELLORY        . 2K5");
    EXPECT_EQ(Find("EDITOR_EDITFILE")->GetCaption(), "quest_00");
    EXPECT_TRUE(dynamic_cast<ZKGUICheckBox*>(Find("EDITOR_LEVELNEWDEL"))->IsChecked());
    EXPECT_FALSE(dynamic_cast<ZKGUICheckBox*>(Find("EDITOR_LEVELSETITEM"))->IsChecked());
    auto* pSlider = dynamic_cast<ZKGUISlider*>(Find("EDITOR_QUEST_LOCKSLIDER"));
    ASSERT_NE(pSlider, nullptr);
    EXPECT_FLOAT_EQ(pSlider->GetMax(), 10.0f);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 0.0f);
}

// The editor saves and loads only a plain name inside the levels folder; a
// refused name is said in the log and no file is written.
TEST_F(GameStartLeaveTest, EditorFileNameStaysInsideTheLevelsFolder) {
    std::filesystem::create_directories("Levels/sub");
    StartGame(MODE_RELAX, false, true);
    m_pWorld->m_pField->m_bFlyingIn = 0;
    const struct {
        const char* name;
        const char* file;
        bool saved;
    } cases[] = {{"mine", "Levels/mine.lvl", true}, {"sub\\mine", "Levels/sub/mine.lvl", false},
                 {"sub/mine", "Levels/sub/mine.lvl", false}, {"..mine", "Levels/..mine.lvl", false},
                 {"", "Levels/.lvl", false}};
    for (const auto& c : cases) {
        Find("EDITOR_EDITFILE")->SetCaption(c.name);
        zktest::TakeLogText();
        Click("EDITOR_SAVEFILE");
        EXPECT_EQ(std::filesystem::exists(c.file), c.saved) << c.name;
        EXPECT_EQ(zktest::TakeLogText().find("is refused") != std::string::npos, !c.saved) << c.name;
    }
}

// A lost QUEST game enters its score and shows the table over the main menu;
// everything of the game is gone.
TEST_F(GameStartLeaveTest, LostQuestGameEntersItsScoreAndShowsTheTable) {
    StartGame(MODE_QUEST, false);
    Profile().m_QuestScore = 4321;
    m_pWorld->m_pField->m_bGameOver = 1;
    WriteSnow("PS_SNOW_MENU");
    Game_Leave();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_EQ(m_pWorld->m_bInGame, 0);
    EXPECT_TRUE(Find("DLG_MAINMENU")->IsVisible());
    EXPECT_TRUE(IsOpen("DLG_SCORES"));
    EXPECT_TRUE(HasScore(4321));
    for (const char* id : {"DLG_GAMEMENU", "DLG_GAMEMENU_TIMER", "DLG_GAMEMENU_BTN_HINT"}) EXPECT_FALSE(IsOpen(id));
    EXPECT_EQ(m_pWorld->IceCube().X(), 1024);
    EXPECT_EQ(m_pWorld->m_pField->m_bGameOver, 0);
    EXPECT_EQ(MusicPlays("MUSIC_MENU"), 1);
    EXPECT_EQ(m_Particles.m_Systems.size(), 1u);
}

// Saved through the in-game menu, or left while the world map stood: no score,
// no table, and the next leave starts clean.
TEST_F(GameStartLeaveTest, QuestLeftFromTheMenuEntersNoScore) {
    for (bool bOnMap : {false, true}) {
        StartGame(MODE_QUEST, false);
        Profile().m_QuestScore = 900;
        if (bOnMap) Attach(new ZKGUIWindow, "DLG_GAMEMAP", 0, 0, 10, 10);
        LeaveThroughMenu();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU) << bOnMap;
        EXPECT_FALSE(IsOpen("DLG_SCORES")) << bOnMap;
        EXPECT_FALSE(IsOpen("DLG_GAMEMAP")) << bOnMap;
        EXPECT_FALSE(HasScore(900)) << bOnMap;
        EXPECT_FALSE(m_pWorld->Run().IsLeaving()) << bOnMap;
    }
}

TEST_F(GameStartLeaveTest, RelaxTimeGrowsByTheGamesClock) {
    StartGame(MODE_RELAX, false);
    Profile().m_RelaxTime = 60.0f;
    m_pWorld->m_PlayTime = 25.5f;
    LeaveThroughMenu();
    EXPECT_FLOAT_EQ(Profile().m_RelaxTime, 85.5f);
}

// A leave during a trophy pop-up, with a bonus armed and the options, the
// notice or a help page open takes all of them away; the options' close does
// not bring the in-game menu back over the main menu.
TEST_F(GameStartLeaveTest, LeaveEndsPopupBonusAndDialogsOverTheBoard) {
    StartGame(MODE_RELAX, false);
    m_pWorld->Trophies().StartPopup(3, m_pWorld->Textures(), m_FrontEnd);
    m_pWorld->m_bBonusArmed = 1;
    m_Manager.ShowCursor(false);
    Dialog_Options_Show(*m_pWorld);
    Dialog_Information_Show(*m_pWorld);
    Attach(new ZKGUIWindow, "DLG_HELP", 0, 0, 10, 10);
    ASSERT_TRUE(m_pWorld->Trophies().IsPopupRunning());
    Game_Leave();
    EXPECT_FALSE(m_pWorld->Trophies().IsPopupRunning());
    EXPECT_EQ(m_pWorld->m_bBonusArmed, 0);
    EXPECT_EQ(CursorDraws(), 1);
    for (const char* id : {"DLG_OPTIONS", "DLG_OPTIONS_DUMMY", "DLG_INFORMATION", "DLG_HELP", "DLG_INGAMEMENU"}) {
        EXPECT_FALSE(IsOpen(id)) << id;
    }
}

// The editor window stands over the LOGIC panel's lower part: its tools stand
// above the panel, so a click on one reaches it.
TEST_F(GameStartLeaveTest, EditorToolsStandOverTheSidePanel) {
    const struct {
        int mode;
        const char* tool;
    } cases[] = {{MODE_LOGIC, "EDITOR_LOGIC_SAVELAY"}, {MODE_LOGIC, "EDITOR_LISTBOXITEMS"},
                 {MODE_QUEST, "EDITOR_QUEST_LOCKSLIDER"}, {MODE_QUEST, "EDITOR_LEVELSETITEM"}};
    for (const auto& c : cases) {
        StartGame(c.mode, false, true);
        ZKGUIWindow* pTool = Find(c.tool);
        ASSERT_NE(pTool, nullptr) << c.tool;
        const ZKPoint at = pTool->GetAbsolutePosition();
        const ZKPoint size = pTool->GetSize();
        EXPECT_EQ(m_Manager.GetWindowAt(at.x + size.x / 2, at.y + size.y / 2, false, true), pTool) << c.tool;
        LeaveThroughMenu();
    }
}

TEST_F(GameStartLeaveTest, EditorWindowGoesWithTheGame) {
    StartGame(MODE_LOGIC, false, true);
    ASSERT_TRUE(IsOpen("EDITOR_MAINWND"));
    LeaveThroughMenu();
    EXPECT_FALSE(IsOpen("EDITOR_MAINWND"));
    EXPECT_FALSE(IsOpen("EDITOR_LOGIC_SAVELAY"));
}


// A stored game of QUEST or RELAX as the continue dialog finds it: every kind,
// ice level and (in QUEST) lock, bonuses held, a score and a clock; the mode's
// list holds its one level.
class ContinueTest : public GameSessionTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        const int mode = GetParam();
        WriteLevels(mode, 1);

        VKTSavedGame& saved = Saved();
        saved.m_bSaved = 1;
        saved.m_LevelIndex = 0;
        saved.m_PlayTime = kSavedClock;
        const int bonuses[VKT_BONUS_KINDS] = {1, 0, 2, 0, 3};
        for (int kind = 0; kind < VKT_BONUS_KINDS; ++kind) saved.m_Bonuses[kind] = bonuses[kind];
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            saved.m_Cells[place] = {place % 9 - 1, place % 4, mode == MODE_QUEST && place % 5 == 0 ? 1 : 0};
        }
        Profile().m_QuestScore = Profile().m_RelaxScore = 1234;
    }
    VKTSavedGame& Saved() { return GetParam() == MODE_QUEST ? Profile().m_QuestGame : Profile().m_RelaxGame; }
    int Score() { return GetParam() == MODE_QUEST ? Profile().m_QuestScore : Profile().m_RelaxScore; }
    // The side panel draws the score.
    bool ShowsScore(int score) {
        ZKGUIWindow* pLabel = Find("DLG_GAMEMENU_STATIC_SCORE");
        if (!pLabel) return false;
        for (const std::string& call : DrawCalls(pLabel)) {
            if (call.find("\"" + std::to_string(score) + "\"") != std::string::npos) return true;
        }
        return false;
    }
    // The player's road: the mode's button, then CONTINUE GAME, to full black and back.
    void ContinueThroughTheDialogs() {
        Dialog_GameType_Show(*m_pWorld);
        Click(GetParam() == MODE_QUEST ? "DLG_GAMETYPE_BTN_QUEST" : "DLG_GAMETYPE_BTN_RELAX");
        Click("DLG_CONTINUE_BTN_CONTINUE");
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    }
};

// The profile comes from the file, as at the next start: the score kept beside
// the stored game is the one the panel shows.
TEST_P(ContinueTest, ContinueGameRestoresTheStoredBoardBonusesAndScore) {
    const VKTSavedGame stored = Saved();
    ASSERT_TRUE(m_pWorld->Profiles().Save(VKT_PROFILES_FILE));
    Profile().m_QuestScore = Profile().m_RelaxScore = 0;
    ASSERT_TRUE(m_pWorld->Profiles().Load(VKT_PROFILES_FILE));
    ContinueThroughTheDialogs();
    const VKTGameField& field = *m_pWorld->m_pField;
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        const VKTFieldItem* pCell = field.m_Cells[place];
        ASSERT_EQ(pCell == nullptr, IsLevelHole(place)) << place;
        if (!pCell) continue;
        const VKTSavedCell& cell = stored.m_Cells[place];
        EXPECT_EQ(pCell->m_Kind, cell.m_Kind) << place;
        EXPECT_EQ(pCell->m_Ice, cell.m_Ice) << place;
        EXPECT_EQ(pCell->m_bLocked, cell.m_bLock) << place;
    }
    EXPECT_EQ(std::vector<int>(Profile().m_Bonuses, Profile().m_Bonuses + VKT_BONUS_KINDS),
              std::vector<int>(stored.m_Bonuses, stored.m_Bonuses + VKT_BONUS_KINDS));
    EXPECT_EQ(Score(), 1234);
    EXPECT_TRUE(ShowsScore(1234));
    EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, GetParam() == MODE_QUEST ? kSavedClock : 0.0f);
    EXPECT_EQ(m_FrontEnd.mapShows, 0);
}

// A stored game whose level is gone gives way to a game started as NEW GAME
// starts it: none of its score, bonuses, creatures, clock or ice cube is taken
// over, it is no longer offered, and the log says why.
TEST_P(ContinueTest, AStoredGameThatCannotBeRestoredStartsANewOne) {
    Saved().m_LevelIndex = 3;
    for (int& count : Profile().m_Bonuses) count = 4;
    Profile().m_QuestCreatures = 1;
    zktest::TakeLogText();
    ContinueThroughTheDialogs();
    const std::string log = zktest::TakeLogText();
    EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, 0.0f);
    EXPECT_EQ(std::vector<int>(Profile().m_Bonuses, Profile().m_Bonuses + VKT_BONUS_KINDS),
              std::vector<int>(VKT_BONUS_KINDS, 0));
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(ShowsScore(0));
    EXPECT_EQ(m_FrontEnd.spawns, std::vector<int>{3});
    EXPECT_EQ(Saved().m_bSaved, 0);
    EXPECT_EQ(m_pWorld->IceCube().X(), 1024);
    EXPECT_EQ(m_pWorld->m_pField->m_LevelIndex, 0);
    EXPECT_NE(m_pWorld->m_pField->m_Cells[50], nullptr);
    EXPECT_EQ(m_FrontEnd.mapShows, GetParam() == MODE_QUEST ? 1 : 0);
    EXPECT_NE(log.find("can't be restored: its level 3 can't be loaded."), std::string::npos) << log;
    EXPECT_NE(log.find("a new game starts instead."), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinueTest, ::testing::Values(MODE_QUEST, MODE_RELAX),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == MODE_QUEST ? "Quest" : "Relax");
                         });


// A level file as the game writes it, damaged as the case says.
struct BadLevel {
    const char* name;
    int mode;
    void (*damage)(std::string* pBytes, int mode);
};

// The first cell of the board (place 1; place 0 is a hole) has ice 9.
void IceOutOfRange(std::string* pBytes, int mode) {
    const size_t ice = (mode == MODE_QUEST ? 8 : 4) + 2;
    std::string nine;
    AppendInt(&nine, 9);
    pBytes->replace(ice, 4, nine);
}
void CutInHalf(std::string* pBytes, int) { pBytes->resize(pBytes->size() / 2); }
void NoCells(std::string* pBytes, int mode) {
    pBytes->resize(mode == MODE_QUEST ? 8 : 4);
    pBytes->append(VKT_BOARD_CELLS, '\0');
    for (int layout = 0; layout < 2 * VKT_BOARD_CELLS; ++layout) AppendInt(pBytes, VKT_KIND_EMPTY);
}

class BadLevelTest : public GameSessionTest, public ::testing::WithParamInterface<BadLevel> {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        std::filesystem::create_directories("Data");
        WriteLevels(GetParam().mode, 2);
        zktest::TakeLogText();
    }
    // The level damaged, or the whole list gone (the mode's first level is
    // then the one asked for); answers the level as the player is told of it.
    std::string Damage(int index) {
        const BadLevel& c = GetParam();
        const std::string name = m_pWorld->m_LevelLists[c.mode][index];
        if (!c.damage) {
            m_pWorld->m_LevelLists[c.mode].clear();
            return std::string(c.mode == MODE_QUEST ? "QUEST" : c.mode == MODE_RELAX ? "RELAX" : "LOGIC") +
                   " LEVEL 1";
        }
        std::string bytes = zktest::ReadFile("Levels/" + name + ".lvl");
        c.damage(&bytes, c.mode);
        zktest::WriteFile("Levels/" + name + ".lvl", bytes);
        return name;
    }
    // The main menu back, with the message naming the level over it; no game
    // runs and nothing of one is stored, now or at the close.
    void ExpectToldAndNothingStored(const std::string& level) {
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        EXPECT_EQ(m_pWorld->m_bInGame, 0);
        EXPECT_TRUE(Find("DLG_MAINMENU")->IsVisible());
        EXPECT_FALSE(IsOpen("DLG_GAMEMENU"));
        EXPECT_FALSE(IsOpen("DLG_GAMEMENULOGIC"));
        EXPECT_FALSE(IsOpen("DLG_SCORES"));
        ASSERT_TRUE(IsOpen("DLG_LEVELERROR"));
        EXPECT_TRUE(IsOpen("DLG_LEVELERROR_DUMMY"));
        EXPECT_EQ(Find("DLG_LEVELERROR_STR2")->GetCaption(), level);
        Click("DLG_LEVELERROR_BTN_OK");
        EXPECT_FALSE(IsOpen("DLG_LEVELERROR"));
        EXPECT_FALSE(IsOpen("DLG_LEVELERROR_DUMMY"));
        CloseTheProgram();
        VKTProfile stored;
        ASSERT_TRUE(StoredProfile(&stored));
        EXPECT_EQ(stored.m_QuestGame.m_bSaved, 0);
        EXPECT_EQ(stored.m_RelaxGame.m_bSaved, 0);
        EXPECT_TRUE(StoredScores() == std::vector<int>(VKT_SCORE_COUNT, 0) || StoredScores().empty());
    }
};

// The level a new game starts on cannot be loaded: the player is back at the
// main menu, told which level it was.
TEST_P(BadLevelTest, ANewGameOnALevelThatCannotBeLoadedGoesBackToTheMenu) {
    const std::string level = Damage(0);
    Dialog_GameType_Show(*m_pWorld);
    const int mode = GetParam().mode;
    Click(mode == MODE_QUEST ? "DLG_GAMETYPE_BTN_QUEST" : mode == MODE_RELAX ? "DLG_GAMETYPE_BTN_RELAX"
                                                                              : "DLG_GAMETYPE_BTN_LOGIC");
    RunFade();
    EXPECT_EQ(m_FrontEnd.mapShows, 0);
    ExpectToldAndNothingStored(level);
}

INSTANTIATE_TEST_SUITE_P(Damages, BadLevelTest,
                         ::testing::Values(BadLevel{"RelaxIceOutOfRange", MODE_RELAX, IceOutOfRange},
                                           BadLevel{"RelaxCutInHalf", MODE_RELAX, CutInHalf},
                                           BadLevel{"RelaxWithoutCells", MODE_RELAX, NoCells},
                                           BadLevel{"RelaxListMissing", MODE_RELAX, nullptr},
                                           BadLevel{"QuestIceOutOfRange", MODE_QUEST, IceOutOfRange},
                                           BadLevel{"QuestListMissing", MODE_QUEST, nullptr},
                                           BadLevel{"LogicCutInHalf", MODE_LOGIC, CutInHalf}),
                         [](const ::testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

class BadNextLevelTest : public BadLevelTest {};

// The next level of a RELAX game in play cannot be loaded: the game is left
// through the fade, the same way.
TEST_P(BadNextLevelTest, ALevelChangeToALevelThatCannotBeLoadedLeavesTheGame) {
    StartGame(MODE_RELAX, false);
    const std::string level = Damage(1);
    m_pWorld->m_pField->NextLevel();
    m_pWorld->Play().Update();
    EXPECT_TRUE(m_pWorld->Fade().IsFading());
    RunFade();
    ExpectToldAndNothingStored(level);
}

// The window is closed while a completed level's board flies out towards that
// level: no game is stored that CONTINUE could not start.
TEST_P(BadNextLevelTest, ALevelChangeClosedToALevelThatCannotBeLoadedStoresNothing) {
    StartGame(MODE_RELAX, false);
    Damage(1);
    m_pWorld->m_pField->SetLevelComplete();
    m_pWorld->m_pField->m_bFlyingOut = 1;
    CloseTheProgram();
    VKTProfile stored;
    ASSERT_TRUE(StoredProfile(&stored));
    EXPECT_EQ(stored.m_RelaxGame.m_bSaved, 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, BadNextLevelTest,
                         ::testing::Values(BadLevel{"IceOutOfRange", MODE_RELAX, IceOutOfRange},
                                           BadLevel{"WithoutCells", MODE_RELAX, NoCells},
                                           BadLevel{"ListMissing", MODE_RELAX, nullptr}),
                         [](const ::testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialogtest

namespace dialogtest {
namespace {

class EditorSessionTest : public GameSessionTest {
protected:
    // The rectangle of the window on the screen, y up.
    struct Rect {
        int left, bottom, right, top;
    };
    Rect RectOf(const char* id) {
        ZKGUIWindow* pWindow = Find(id);
        EXPECT_NE(pWindow, nullptr) << id;
        if (!pWindow) return Rect{0, 0, 0, 0};
        const ZKPoint at = pWindow->GetAbsolutePosition();
        const ZKPoint size = pWindow->GetSize();
        return Rect{at.x, at.y, at.x + size.x, at.y + size.y};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    }
    int CellCount() const {
        int count = 0;
        for (const VKTFieldItem* pCell : m_pWorld->m_pField->m_Cells) count += pCell != nullptr;
        return count;
    }
};

// MAIN MENU in the level editor stores nothing of the editor's board: the
// player's QUEST game, the profile and its file stay as they were.
TEST_F(EditorSessionTest, TheLevelEditorLeavesThePlayersProfileAndSavedGamesAlone) {
    VKTSavedGame& stored = Profile().m_QuestGame;
    stored.m_bSaved = 1;
    stored.m_LevelIndex = 7;
    stored.m_Cells[12].m_Kind = 4;
    Profile().m_QuestScore = 777;
    ASSERT_TRUE(m_pWorld->Profiles().Save(VKT_PROFILES_FILE));
    const std::string file = zktest::ReadFile(VKT_PROFILES_FILE);
    const VKTProfile before = Profile();

    StartGame(MODE_QUEST, false, true);
    m_pWorld->m_pField->m_bFlyingIn = 0;
    Click("EDITOR_LEVELFILL");
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    EXPECT_FALSE(IsOpen("DLG_GAMESAVED")) << "nothing is saved, so nothing says so";
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_EQ(std::memcmp(&Profile().m_QuestGame, &before.m_QuestGame, sizeof(VKTSavedGame)), 0);
    EXPECT_FALSE(HasScore(777));
    // What the game's close would write.
    EXPECT_FALSE(m_pWorld->Profiles().Save(VKT_PROFILES_FILE));
    EXPECT_EQ(zktest::ReadFile(VKT_PROFILES_FILE), file);
    EXPECT_NE(zktest::TakeLogText().find("The level editor leaves profiles.dat as it is."), std::string::npos);
}

// At every size OPTIONS offers the designer sees the LOGIC goal and the side
// panel's bonuses, HINT and MENU beside the editor window, the window covers
// no place of the board, and its controls lie inside it and answer clicks.
TEST_F(EditorSessionTest, EditorWindowCoversNeitherTheGoalNorHintAndMenuNorTheBoard) {
    const char* const kPanel[] = {"DLG_GAMEMENU_BTN_HINT", "DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMENU_BTN_BONUS5"};
    const struct {
        int mode;
        std::vector<const char*> kept;
    } cases[] = {{MODE_LOGIC, {"DLG_GAMEMENULOGIC_PREVIEW"}},
                 {MODE_QUEST, {std::begin(kPanel), std::end(kPanel)}},
                 {MODE_RELAX, {std::begin(kPanel), std::end(kPanel)}}};
    const ZKPoint offered[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    for (const ZKPoint& screen : offered) {
        SetScreen(screen.x, screen.y);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(screen.x) + " wide, mode " + std::to_string(c.mode));
            StartGame(c.mode, false, true);
            const Rect editor = RectOf("EDITOR_MAINWND");
            EXPECT_LE(editor.right, screen.x);
            EXPECT_GE(editor.bottom, 0);
            for (const char* id : c.kept) EXPECT_FALSE(Overlap(editor, RectOf(id))) << id;
            const VKTGameField& field = *m_pWorld->m_pField;
            EXPECT_GE(editor.left, field.m_OriginX + VKT_FIELD_SIZE * field.m_CellW) << "the board's right edge";
            // Below the caption band, where a press drags the window.
            const Rect client = {editor.left, editor.bottom, editor.right, editor.top - 20};
            for (ZKGUIWindow* pControl : *Find("EDITOR_MAINWND")->GetChildren()) {
                const Rect r = RectOf(pControl->m_Name.c_str());
                EXPECT_TRUE(r.left >= client.left && r.right <= client.right && r.bottom >= client.bottom &&
                            r.top <= client.top)
                    << pControl->m_Name;
            }
            m_pWorld->m_pField->m_bFlyingIn = 0;
            Click("EDITOR_LEVELFILL");
            EXPECT_EQ(CellCount(), VKT_FIELD_PLACES);
            Click("EDITOR_LEVELCLEAR");
            EXPECT_EQ(CellCount(), 0);
            LeaveThroughMenu();
        }
    }
}

}  // namespace
}  // namespace dialogtest
