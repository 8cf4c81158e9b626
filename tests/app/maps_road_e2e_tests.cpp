// A player's first LOGIC puzzle and first QUEST location with the real game
// and its default data: the LOGIC help page, the first puzzle solved by one
// drag, NEXT to the second; then QUEST through its help page and the world
// map into the first location, left with a save. Checked through the profile
// file and a screenshot of every screen under the test output.
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

const GamePoint kGameTypeLogic = {114 + 255 / 2, 135 + 511 / 2};
// The LOGIC panel stands at (770, 87), the solved dialog at (165, 190).
const GamePoint kLogicMenu = {770 + 26 + 211 / 2, 87 + 57 + 64 / 2};
const GamePoint kSolvedNext = {165 + 230 + kSmallW / 2, 190 + 115 + kSmallH / 2};

// PUZZLE SOLVED! in yellow across the dialog that stands over the board.
bool PuzzleSolvedShown(const Picture& picture) {
    const GameRect title = {200, 415, 590, 455};
    const int yellow = CountPixels(picture, title, [](const unsigned char* rgb) {
        return rgb[0] > 180 && rgb[1] > 150 && rgb[2] < 100;
    });
    return yellow > 1500;
}

class MapsRoad : public PlayerRoad {
protected:
    // Through the fade into a new game of the mode; a fresh profile sees the
    // mode's help page first.
    void StartMode(GamePoint modeButton, const char* shot) {
        Click(kMenuStart);
        Click(modeButton);
        EXPECT_TRUE(HelpPageShown(AwaitPicture(shot, HelpPageShown))) << "no help page: see " << shot << ".png";
        Click(kHelpOk);
    }
    // A drag moved in steps, as a hand moves, so the board sees the row slide.
    void SlowDrag(GamePoint from, GamePoint to) {
        CursorTo(from);
        Xdotool("mousedown 1");
        WaitFrames(3);
        const int steps = 6;
        for (int i = 0; i < steps; ++i) {
            Xdotool("mousemove_relative -- " + std::to_string(int((to.x - from.x) / 1.1 / steps)) + " " +
                    std::to_string(int((from.y - to.y) / 1.1 / steps)));
            WaitFrames(2);
        }
        Xdotool("mouseup 1");
        WaitFrames(4);
    }
};

TEST_F(MapsRoad, FirstLogicPuzzleByOneDragThenQuestThroughTheMap) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile({"m", "a", "p", "s"}));

    StartMode(kGameTypeLogic, "20_logic_help");
    AwaitBoard("21_logic_level_1", 24);
    // The first puzzle is its middle row turned one cell to the right.
    SlowDrag(Cell(4, 4), Cell(3, 4));
    EXPECT_TRUE(PuzzleSolvedShown(AwaitPicture("22_logic_solved", PuzzleSolvedShown))) << "see 22_logic_solved.png";
    Click(kSolvedNext);
    AwaitBoard("23_logic_level_2", 24);
    Click(kLogicMenu);
    Click(kInGameMainMenu);
    EXPECT_TRUE(MainMenuShown(AwaitPicture("23_main_menu_after_logic", MainMenuShown)));

    StartMode(kGameTypeQuest, "24_quest_help_over_map");
    Screenshot("25_world_map");
    Click(kMapPlay);
    AwaitBoard("26_quest_location_1", 50);
    Key("Escape");
    Click(kInGameMainMenu);
    BackToTheMainMenu("27_main_menu_after_the_quest_save");

    Quit();
    const VKTProfile profile = SavedProfile();
    EXPECT_EQ(profile.m_LogicSolved[0], 1) << "the first puzzle solved";
    EXPECT_EQ(profile.m_LogicSolved[1], 0);
    EXPECT_EQ(profile.m_LogicLevel, 1) << "NEXT went on to the second puzzle";
    EXPECT_EQ(profile.m_QuestGame.m_bSaved, 1);
    EXPECT_EQ(profile.m_QuestGame.m_LevelIndex, 0) << "PLAY started the first location";
    EXPECT_EQ(profile.m_bLogicHelp, 1) << "the box was left unticked";
}

}  // namespace
