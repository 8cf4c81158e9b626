// The real game with its default data, driven like a player: from the main
// menu into a RELAX game, moves on the board, saved through the in-game menu
// and continued; and the level editor (-editor) saving a level that it then
// loads again. Checked through the files the game writes, its log and a
// screenshot of every screen under the test output.
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

const GamePoint kMenuStart = MainMenuButton(410);
const GamePoint kMenuQuit = MainMenuButton(110);
const GamePoint kQuitYes = InCentredDialog(408, 255, 65, 100, kSmallW, kSmallH);
// The game-type plates stand 255 x 511 at y 135 of the full-screen page.
const GamePoint kGameTypeRelax = {624 + 255 / 2, 135 + 511 / 2};
const GamePoint kContinueGame = InCentredDialog(408, 445, 75, 217, kBigW, kBigH);
// The side panel stands at (770, 340); its MENU button is 127 x 63 at (123, 60).
const GamePoint kPanelMenu = {770 + 123 + 127 / 2, 340 + 60 + 63 / 2};
const GamePoint kInGameMainMenu = InCentredDialog(356, 412, 52, 155, kBigW, kBigH);
const GamePoint kGameSavedOk = InCentredDialog(407, 300, 135, 87, kSmallW, kSmallH);
// The level editor's window at (770, 0), its controls relative to it.
const GamePoint kEditorFile = {770 + 10 + 70, 280 + 10};
const GamePoint kEditorSave = {770 + 160 + 40, 280 + 10};
const GamePoint kEditorLoad = {770 + 160 + 40, 305 + 10};
const GamePoint kEditorClearAll = {770 + 10 + 55, 235 + 10};

// The middle of a board cell: the board stands at (34, 34), 71 pixels a cell.
GamePoint Cell(int column, int row) { return {34 + 71 * column + 35, 34 + 71 * row + 35}; }

const std::vector<std::string> kNameKeys = {"t", "e", "s", "s", "a"};

class GameRoad : public PlayerRoad {
protected:
    // Title, first profile, main menu, then START and RELAX.
    void EnterRelax(const std::vector<std::string>& arguments, const char* shotPrefix) {
        ASSERT_NO_FATAL_FAILURE(StartGame(arguments));
        ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile(kNameKeys));
        Click(kMenuStart);
        Click(kGameTypeRelax);
        Pause(2500);  // the fade and the board's fly-in
        // A fresh profile's first RELAX game opens with the help page.
        Click(kHelpDontShow);
        Click(kHelpOk);
        Screenshot(std::string(shotPrefix) + "_relax");
    }
    // Every row slid one cell right: any of them that lines up three crystals
    // is a legal move and scores.
    void SlideRows() {
        for (int row = 0; row < 10; ++row) {
            Drag(Cell(2, row), Cell(3, row));
            Pause(700);
        }
    }
    void Quit() {
        Click(kMenuQuit);
        Click(kQuitYes);
        EXPECT_EQ(m_pGame->WaitForExit(30), 0);
    }
};

TEST_F(GameRoad, RelaxGameIsSavedThroughTheMenuAndContinued) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({}, "10"));
    SlideRows();
    Screenshot("11_relax_after_moves");
    Click(kPanelMenu);
    Screenshot("12_ingame_menu");
    Click(kInGameMainMenu);
    Screenshot("13_game_saved");
    Click(kGameSavedOk);
    Pause(1500);
    Screenshot("14_main_menu_after_save");

    Click(kMenuStart);
    Click(kGameTypeRelax);
    Screenshot("15_continue");
    Click(kContinueGame);
    Pause(2500);
    Screenshot("16_relax_continued");
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    Click(kGameSavedOk);
    Pause(1500);
    Quit();

    const VKTProfile profile = SavedProfile();
    EXPECT_EQ(profile.m_Name, "tessa");
    EXPECT_EQ(profile.m_RelaxGame.m_bSaved, 1);
    EXPECT_GT(profile.m_RelaxGroups, 0) << "no slide made a group";
    EXPECT_GT(profile.m_RelaxTime, 2.0f);
    const std::string log = m_pGame->Log();
    EXPECT_EQ(log.find("Bad level name"), std::string::npos);
}

TEST_F(GameRoad, LevelEditorSavesALevelAndLoadsItAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({"-editor"}, "20_editor"));
    CursorTo(kEditorFile);
    for (int i = 0; i < 10; ++i) Key("BackSpace");
    for (const char* key : {"m", "i", "n", "e", "7"}) Key(key);
    Click(Cell(0, 0));   // the editor's first tool deletes on the right button, creates on the left
    Click(kEditorSave);
    Screenshot("21_editor_saved");
    ASSERT_TRUE(fs::exists("Data/Levels/mine7.lvl") || fs::exists("Levels/mine7.lvl")) << m_pGame->Log();
    Click(kEditorClearAll);
    Screenshot("22_editor_cleared");
    Click(kEditorLoad);
    Screenshot("23_editor_loaded");
    // The panel's MENU stands clear of the editor's window; the editor saves
    // no game and leaves at once.
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    Pause(1500);
    Screenshot("24_editor_left");
    Quit();
    const std::string log = m_pGame->Log();
    EXPECT_EQ(log.find("mine7"), std::string::npos) << "a save or a load of mine7 failed";
    EXPECT_FALSE(fs::exists("Data/profiles.dat") || fs::exists("profiles.dat"))
        << "the editor wrote the player's profile";
}

}  // namespace
