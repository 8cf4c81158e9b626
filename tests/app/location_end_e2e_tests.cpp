// The end of a QUEST location on the real game with its default data: the
// next location starts as a fresh start's CONTINUE shows it, whichever way
// the player goes on from the finished location (the map's PLAY, with and
// without the location's trophy; the map's MENU, MAIN MENU, OK and CONTINUE;
// Escape in the last level's fly-out, MAIN MENU, OK and CONTINUE): the
// location's creature in its cube beside the board, and no LEVEL COMPLETE!
// banner over the board. A screenshot of every screen goes under the test
// output, and the profiles file is read after each store.
#include <algorithm>
#include <chrono>

#include "game/board/vkt_game_names.h"
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;
using Clock = std::chrono::steady_clock;

// The ends of the banner's green ribbon, left and right of its words, where
// it crosses the board at the height of rows 4 and 5.
const GameRect kRibbonEnds[2] = {{178, 335, 232, 435}, {540, 335, 596, 435}};
// The cube stands at (770, 60), 256 pixels a side; its white rim runs down
// its left edge 6 pixels in, over whatever lies behind it, and the
// background shows left of the cube.
const GameRect kCubeRim = {775, 90, 778, 290};
const GameRect kBesideTheRim = {766, 90, 772, 290};

int Area(const GameRect& rect) { return (rect.right - rect.left) * (rect.top - rect.bottom); }

// The ribbon's green fills three fifths of both ends; the green crystals of
// the board there make a sixth at most.
bool BannerShown(const Picture& picture) {
    int green = 0, area = 0;
    for (const GameRect& end : kRibbonEnds) {
        green += CountPixels(picture, end, [](const unsigned char* rgb) {
            return rgb[1] > 110 && rgb[1] - rgb[0] > 55 && rgb[1] - rgb[2] > 40;
        });
        area += Area(end);
    }
    return green > area * 3 / 5;
}

double MeanBrightness(const Picture& picture, GameRect rect) {
    double sum = 0.0;
    const int pixels = CountPixels(picture, rect, [&](const unsigned char* rgb) {
        sum += rgb[0] + rgb[1] + rgb[2];
        return true;
    });
    return pixels > 0 ? sum / (3.0 * pixels) : 0.0;
}

// The rim stands out from what lies beside it by a hundred levels and more;
// without the cube both show the same background.
bool CubeShown(const Picture& picture) {
    return MeanBrightness(picture, kCubeRim) - MeanBrightness(picture, kBesideTheRim) > 50.0;
}

// A run stored at location 1's last level, the planted board's one iced
// cell under its group: the planted slide finishes the level. With a hint
// taken in the location (and the level's trophy given) no trophy is due at
// its end; without, NO HINTS.
VKTProfile StoredRunAtTheLastLevel(const char* name, bool bHintTaken) {
    VKTProfile player = StoredQuestRun(name, 4, 30.0f, 2, {{5, 4}});
    player.m_QuestScore = 4321;
    VKTSavedGame& game = player.m_QuestGame;
    game.m_bHint = bHintTaken ? 1 : 0;
    game.m_bTrophyAwarded = bHintTaken ? 1 : 0;
    return player;
}

class LocationEnd : public PlayerRoad {
protected:
    // The run stored, the game started past its title, CONTINUE, and location
    // 1's last level once its board shows, its creature in the cube.
    void ContinueTheLastLevel(const VKTProfile& player, const std::string& shot) {
        ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_04"));
        ContinueTheRun();
        const Picture atStart =
            AwaitPicture(shot, [](const Picture& picture) { return CrystalsShown(picture) > 90; });
        ASSERT_GT(CrystalsShown(atStart), 90) << "the stored board is not shown: see " << shot << ".png";
        ASSERT_TRUE(CubeShown(atStart)) << "no cube beside location 1's board, the checks below are blind: see "
                                        << shot << ".png";
        ASSERT_FALSE(BannerShown(atStart)) << "the board alone looks like a banner: see " << shot << ".png";
    }
    // The slide that finishes the level, and the world map that follows.
    void FinishTheLocation(const std::string& shot) {
        Drag(kPlantedSlideFrom, kPlantedSlideTo);
        CursorTo(kBesideTheBoard);
        ASSERT_TRUE(WorldMapShown(AwaitPicture(shot, WorldMapShown)))
            << "the finished location never led to the world map: see " << shot << ".png";
    }
    // MAIN MENU of the in-game menu that stands, GAME SAVED, and its OK.
    void LeaveByMainMenu(const std::string& shot) {
        Click(kInGameMainMenu);
        Screenshot(shot + "_game_saved");
        BackToTheMainMenu(shot);
    }
    // Shots from here on until location 2's board has come in, and for four
    // seconds more: none shows the banner, and from a second after the
    // board's arrival (the fade that brings it is over, as is the cube's
    // slide) every one shows the creature in its cube. The first shot that
    // shows the banner and the first without the cube are kept.
    void ExpectACleanStart(const std::string& shot) {
        CursorTo(kBesideTheBoard);
        const auto ceiling = Clock::now() + std::chrono::seconds(kBusyMachineSeconds);
        bool bArrived = false, bBanner = false, bCubeMissing = false;
        Clock::time_point arrival;
        while (Clock::now() < ceiling && (!bArrived || Clock::now() - arrival < std::chrono::seconds(4))) {
            const Picture picture = Screenshot(shot);
            if (BannerShown(picture) && !bBanner) {
                SavePicture(shot + "_banner", 1024, 768, picture);
                bBanner = true;
            }
            if (!bArrived && CrystalsShown(picture) > 90) {
                bArrived = true;
                arrival = Clock::now();
            }
            const bool bSettled = bArrived && Clock::now() - arrival > std::chrono::seconds(1);
            if (bSettled && !CubeShown(picture) && !bCubeMissing) {
                SavePicture(shot + "_no_cube", 1024, 768, picture);
                bCubeMissing = true;
            }
        }
        EXPECT_TRUE(bArrived) << "location 2's board never came: see " << shot << ".png";
        EXPECT_FALSE(bBanner) << "the banner stands over location 2: see " << shot << "_banner.png";
        EXPECT_FALSE(bCubeMissing) << "location 2's creature is not in its cube: see " << shot << "_no_cube.png";
    }
    // The run stored at location 2's first level, location 1 counted once,
    // the creatures, the score and the trophy the finished location left.
    void ExpectStoredAtLocation2(const VKTProfile& saved, bool bTrophy) {
        EXPECT_EQ(saved.m_Trophies[TROPHY_NO_HINTS].m_bEarned, bTrophy ? 1 : 0);
        EXPECT_EQ(saved.m_QuestGame.m_bSaved, 1);
        EXPECT_EQ(saved.m_QuestGame.m_LevelIndex, 5);
        EXPECT_EQ(saved.m_QuestProgress, 5);
        EXPECT_EQ(saved.m_QuestCreatures, 2);
        EXPECT_GT(saved.m_QuestScore, 4321) << "the slide scored nothing";
    }
};

// No trophy is due at the end (a hint was taken): the map opens at once, and
// its PLAY starts location 2 with its creature in the cube and no banner.
TEST_F(LocationEnd, PlayAfterALocationWithNoTrophyStartsTheNextCleanly) {
    ASSERT_NO_FATAL_FAILURE(ContinueTheLastLevel(StoredRunAtTheLastLevel("player", true), "10_last_level"));
    ASSERT_NO_FATAL_FAILURE(FinishTheLocation("11_world_map"));
    Click(kMapPlay);
    ExpectACleanStart("12_location_2_after_play");
    ExpectStoredAtLocation2(SaveThroughTheMenu("13_location_2_game_saved"), false);
}

// Without a hint NO HINTS is won: its pop-up over the map leads to the trophy
// room, RETURN TO GAME to the map again, and PLAY to location 2 as above.
TEST_F(LocationEnd, PlayAfterALocationTrophyStartsTheNextCleanly) {
    ASSERT_NO_FATAL_FAILURE(ContinueTheLastLevel(StoredRunAtTheLastLevel("winner", false), "20_last_level"));
    Drag(kPlantedSlideFrom, kPlantedSlideTo);
    ASSERT_TRUE(m_pGame->WaitForLog("Trophy 8 is won.", kBusyMachineSeconds)) << m_pGame->Log();
    ASSERT_TRUE(EnterTrophyRoom("21_trophy_room")) << "the pop-up never led to the trophy room";
    ASSERT_TRUE(LeaveTrophyRoom("22_world_map_after_the_room")) << "RETURN TO GAME left the trophy room standing";
    const Picture map = AwaitPicture("22_world_map_after_the_room", WorldMapShown);
    ASSERT_TRUE(WorldMapShown(map)) << "RETURN TO GAME led to no map: see 22_world_map_after_the_room.png";
    Click(kMapPlay);
    ExpectACleanStart("23_location_2_after_play");
    ExpectStoredAtLocation2(SaveThroughTheMenu("24_location_2_game_saved"), true);
}

// The map's MENU, MAIN MENU and OK, and CONTINUE in the same run: location 2
// as a fresh start's CONTINUE shows it.
TEST_F(LocationEnd, ContinueAfterTheMapsMenuStartsTheNextCleanly) {
    ASSERT_NO_FATAL_FAILURE(ContinueTheLastLevel(StoredRunAtTheLastLevel("pauser", true), "30_last_level"));
    ASSERT_NO_FATAL_FAILURE(FinishTheLocation("31_world_map"));
    Click(kMapMenu);
    LeaveByMainMenu("32_main_menu");
    ExpectStoredAtLocation2(SavedProfile(), false);
    ContinueTheRun();
    ExpectACleanStart("33_location_2_continued");
}

// Escape while the finished level flies out opens the in-game menu over it;
// MAIN MENU, OK and CONTINUE in the same run: location 2 as a fresh start's
// CONTINUE shows it.
TEST_F(LocationEnd, ContinueAfterEscapeInTheFlyOutStartsTheNextCleanly) {
    const VKTProfile player = StoredRunAtTheLastLevel("leaver", true);
    const bool bLanded = LandInTheMoment("Escape in the last level's fly-out", [&](bool* pLanded) {
        ASSERT_NO_FATAL_FAILURE(ContinueTheLastLevel(player, "40_last_level"));
        Drag(kPlantedSlideFrom, kPlantedSlideTo);
        ASSERT_NO_FATAL_FAILURE(EscapeInTheFlyOut("41_fly_out"));
        const Picture menu = Screenshot("42_menu_in_the_fly_out");
        *pLanded = InGameMenuShown(menu) && !WorldMapShown(menu);
    });
    ASSERT_TRUE(bLanded) << "see 42_menu_in_the_fly_out.png";
    LeaveByMainMenu("43_main_menu");
    ExpectStoredAtLocation2(SavedProfile(), false);
    ContinueTheRun();
    ExpectACleanStart("44_location_2_continued");
}

}  // namespace
