// A window closed under a trophy's pop-up on the real game with its default
// data: the slide that wins the trophy also finishes the location, and the
// close keeps the trophies play would grant from there, and no other. A screenshot of each
// screen goes under the test output.
#include <algorithm>

#include "game/board/vkt_game_names.h"
#include "game/world/vkt_quest_countdown.h"
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

// Row 4 of the planted board, moved one place right, brings the crystals of
// kind 3 at columns 0, 3 and 6 under the two of that kind stacked in columns
// 1, 4 and 7: three groups of one kind at once. The rest of the board is the
// one without groups, where no crystal is like a neighbour before or after
// the slide. The one iced cell is in the middle group.
const int kSameKind = 3, kSlideRow = 4;
const GamePoint kSlideFrom = Cell(2, kSlideRow), kSlideTo = Cell(3, kSlideRow);

void PlantThreeGroupsOfOneKind(VKTSavedGame* pGame) {
    PlantBoardWithoutGroups(pGame);
    for (int column : {0, 3, 6}) pGame->m_Cells[SavedPlace(column, kSlideRow)].m_Kind = kSameKind;
    for (int column : {1, 4, 7}) {
        for (int row : {kSlideRow + 1, kSlideRow + 2}) pGame->m_Cells[SavedPlace(column, row)].m_Kind = kSameKind;
    }
    pGame->m_Cells[SavedPlace(4, kSlideRow + 1)].m_Ice = 1;
}

// Location 1's last level, stored 30 s in with no hint taken and two levels
// behind it without a wrong move; the held bonuses keep the board from
// running out of moves.
VKTProfile StoredLastLevelOfTheFirstLocation() {
    VKTProfile player = StoredQuestPlayer("closer", 4, 30.0f, 2);
    VKTSavedGame& game = player.m_QuestGame;
    game.m_bHint = 0;
    game.m_CleanLevels = 2;
    PlantThreeGroupsOfOneKind(&game);
    return player;
}

// The pop-up veils the whole window: the board's top left corner, clear of
// the pop-up's pictures and lines, is dark under it. Its white line "CLICK TO
// CONTINUE" stands below the trophy, over the veiled board.
const GameRect kBoardCorner = {40, 660, 170, 740};
const GameRect kClickLine = {380, 60, 650, 120};
int DarkPixels(const Picture& picture) {
    return CountPixels(picture, kBoardCorner,
                       [](const unsigned char* rgb) { return std::max({rgb[0], rgb[1], rgb[2]}) < 80; });
}
int WhitePixels(const Picture& picture) {
    return CountPixels(picture, kClickLine,
                       [](const unsigned char* rgb) { return std::min({rgb[0], rgb[1], rgb[2]}) > 200; });
}
bool PopUpShown(const Picture& picture) {
    const int corner = (kBoardCorner.right - kBoardCorner.left) * (kBoardCorner.top - kBoardCorner.bottom);
    return DarkPixels(picture) > corner * 9 / 10 && WhitePixels(picture) > 300;
}

using CloseTrophyRoad = PlayerRoad;

// The slide wins 3 SAME once the level has run past its first 5 s; its
// pop-up stands over the board, whose groups have not popped yet, and the
// window manager's Close comes under it. The close plays the board on to its
// end: the groups pop, the last ice goes, the location is finished without a
// hint and the run stands at location 2's first level. The stored profile
// holds 3 SAME and NO HINTS, each dated, as play would have given them one
// pop-up after another; the third clean level's trophy is refused, as play
// refuses it in the level that gave NO HINTS, and the streak starts again.
TEST_F(CloseTrophyRoad, ClosedUnderThePopUpOfALocationsLastSlideKeepsNoHints) {
    const VKTProfile player = StoredLastLevelOfTheFirstLocation();
    ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_04"));
    ContinueTheRun();
    // The board has flown in and the countdown has gone on from 30 s past
    // the 5 s a trophy of play waits for at the start of a level.
    CursorTo(kBesideTheBoard);
    const double countdown = VKTQuestCountdown::TotalSeconds(player.m_QuestGame.m_LevelIndex);
    const Picture board = AwaitPicture("c0_quest_last_level_of_location_1", [&](const Picture& picture) {
        return CrystalsShown(picture) > 90 && CountdownShown(picture, countdown) > 40.0;
    });
    ASSERT_GT(CrystalsShown(board), 90) << "the stored board is not shown: see c0_quest_last_level_of_location_1.png";
    ASSERT_GT(CountdownShown(board, countdown), 40.0) << "the countdown does not run";
    ASSERT_FALSE(PopUpShown(board)) << "the board looks like the pop-up: the check below is blind";

    Drag(kSlideFrom, kSlideTo);
    ASSERT_TRUE(m_pGame->WaitForLog("Trophy 0 is won.", kBusyMachineSeconds)) << m_pGame->Log();
    CursorTo(kBesideTheBoard);
    const Picture popUp = AwaitPicture("c1_quest_3_same_pop_up", PopUpShown);
    ASSERT_TRUE(PopUpShown(popUp)) << "no pop-up over the board: see c1_quest_3_same_pop_up.png (" << DarkPixels(popUp)
                                   << " dark, " << WhitePixels(popUp) << " white pixels)";
    EXPECT_EQ(m_pGame->Log().find("Trophy 8 is won."), std::string::npos) << "the location ended under the pop-up";
    CloseTheWindow();

    const VKTProfile closed = SavedProfile();
    for (int trophy : {TROPHY_GROUPS_OF_ONE_KIND, TROPHY_NO_HINTS}) {
        EXPECT_EQ(closed.m_Trophies[trophy].m_bEarned, 1) << "trophy " << trophy << " is lost";
        EXPECT_NE(closed.m_Trophies[trophy].m_Date.m_Year, 0) << "trophy " << trophy << " has no date";
    }
    EXPECT_EQ(closed.m_Trophies[TROPHY_CLEAN_LEVELS].m_bEarned, 0) << "CLEAN LEVELS beside the level's NO HINTS";
    EXPECT_EQ(closed.m_QuestGame.m_CleanLevels, 0) << "the clean streak does not start again";
    EXPECT_EQ(closed.m_QuestGame.m_bSaved, 1);
    EXPECT_EQ(closed.m_QuestGame.m_LevelIndex, 5) << "the run is not at location 2's first level";
    EXPECT_EQ(closed.m_QuestProgress, 5);
    EXPECT_EQ(closed.m_QuestGame.m_bHint, 0);
    EXPECT_GT(closed.m_QuestScore, 0) << "the groups never popped";
}

}  // namespace
