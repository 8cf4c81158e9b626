// QUEST runs stored at the less common moments of a close, on the real game
// with its default data: a run closed on the world map that follows a
// finished location, one closed in the trophy room opened from that map, and
// a run closed while GAME SAVED stood for longer than its clock had left; and
// a run stored late in the game, at level 30. Each is continued at the next
// start and checked as the player finds it: the continue dialog, the panel's
// score and countdown, the next location, and the profiles file after each
// step; a screenshot of every screen goes under the test output.
#include <algorithm>
#include <chrono>
#include <functional>

#include "game/board/vkt_game_names.h"
#include "game/world/vkt_quest_countdown.h"
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

// The continue dialog, 408 x 445 in the middle of the window.
const GameRect kContinueDialog = {512 - 204, 384 - 222, 512 + 204, 384 + 222};
// The digits of the side panel's score, right-aligned at x 988.
const GameRect kPanelScore = {870, 535, 992, 565};
// The countdowns of the first level and of level 30.
const double kFirstLevelSeconds = VKTQuestCountdown::TotalSeconds(0);
const double kLevel30Seconds = VKTQuestCountdown::TotalSeconds(30);

// The two pictures show the same there: no snow falls over the dialogs and
// the panel, and the same shot twice differs by 0; a score with one other
// digit differs by about 12.
const double kSameRegion = 4.0;

class QuestRoad : public PlayerRoad {
protected:
    // START GAME and QUEST with a stored game: the continue dialog.
    Picture OfferContinue(const std::string& shot) {
        Click(kMenuStart);
        Click(kGameTypeQuest);
        return Screenshot(shot);
    }
    // Pictures of every frame until the world map shows; the last one of the
    // play screen before it, which may stand for a frame or two only, is
    // kept as playShot.
    Picture AwaitWorldMap(const std::string& playShot, const std::string& mapShot, Picture* pLastPlay) {
        CursorTo(kBesideTheBoard);
        const Picture picture = WatchFor([&](const Picture& shown) {
            if (WorldMapShown(shown)) return true;
            *pLastPlay = shown;
            return false;
        });
        SavePicture(mapShot, 1024, 768, picture);
        SavePicture(playShot, 1024, 768, *pLastPlay);
        return picture;
    }
    // Pictures of every frame until one after the log named the trophy won;
    // the last one that shows the board, which may stand for a frame or two
    // only, is kept as shot.
    Picture AwaitTrophy(const std::string& line, const std::string& shot) {
        CursorTo(kBesideTheBoard);
        Picture board;
        bool bWon = false;
        const Picture last = WatchFor([&](const Picture& picture) {
            if (CrystalsShown(picture) > 50) board = picture;
            if (bWon) return true;
            bWon = m_pGame->Log().find(line) != std::string::npos;
            return false;
        });
        SavePicture(shot, 1024, 768, board.empty() ? last : board);
        EXPECT_NE(m_pGame->Log().find(line), std::string::npos) << m_pGame->Log();
        return board;
    }
};

// A continued run finishes location 1 with one slide (its last level has a
// single iced cell under the planted group) and the window is closed on the
// map that follows. The next start offers CONTINUE; it goes on from that map
// (or location 2's first level) with the score the run had.
TEST_F(QuestRoad, RunClosedOnTheMapAfterALocationGoesOnWithItsScore) {
    VKTProfile player = StoredQuestRun("runner", 4, 30.0f, 2, {{5, 4}});
    player.m_QuestScore = 4321;
    ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_04"));
    const Picture offered = OfferContinue("50_quest_continue");
    Click(kContinueGame);
    const Picture atStart = AwaitBoard("51_quest_last_level_of_location_1", 90);

    Drag(kPlantedSlideFrom, kPlantedSlideTo);
    Picture finished;
    const Picture map = AwaitWorldMap("52_quest_location_1_finished", "53_quest_world_map", &finished);
    ASSERT_TRUE(WorldMapShown(map)) << "the finished location never led to the world map";
    CloseTheWindow();
    const VKTProfile closed = SavedProfile();
    EXPECT_EQ(closed.m_QuestGame.m_bSaved, 1) << "the run closed on the map is not stored";
    EXPECT_GT(closed.m_QuestScore, 4321) << "the slide scored nothing";
    EXPECT_EQ(closed.m_QuestProgress, 5) << "location 1 is not finished";
    EXPECT_EQ(closed.m_QuestCreatures, 2);
    EXPECT_EQ(Bonuses(closed.m_QuestGame), Bonuses(player.m_QuestGame));

    ASSERT_NO_FATAL_FAILURE(Restart());
    const Picture offeredAgain = OfferContinue("54_quest_continue_after_the_close");
    ASSERT_LT(RegionDifference(offered, offeredAgain, kContinueDialog), kSameRegion)
        << "the next QUEST start offers no CONTINUE: see 54_quest_continue_after_the_close.png";
    Click(kContinueGame);
    Picture continued = AwaitPicture("55_quest_continued_after_the_close", [](const Picture& picture) {
        return WorldMapShown(picture) || CrystalsShown(picture) > 50;
    });
    if (WorldMapShown(continued)) Click(kMapPlay);
    continued = AwaitBoard(WorldMapShown(continued) ? "56_quest_location_2" : "55_quest_continued_after_the_close", 50);
    EXPECT_GT(RegionDifference(atStart, finished, kPanelScore), kSameRegion) << "the panel never showed the new score";
    EXPECT_LT(RegionDifference(finished, continued, kPanelScore), kSameRegion)
        << "the panel shows another score than the run had: compare 52 and 55 or 56";

    const VKTProfile saved = SaveThroughTheMenu("57_quest_game_saved_in_location_2");
    EXPECT_EQ(saved.m_QuestGame.m_bSaved, 1);
    EXPECT_EQ(saved.m_QuestGame.m_LevelIndex, 5) << "the run did not go on at location 2's first level";
    EXPECT_EQ(saved.m_QuestScore, closed.m_QuestScore);
    EXPECT_EQ(saved.m_QuestCreatures, 2);
    EXPECT_EQ(saved.m_QuestProgress, 5);
    EXPECT_EQ(Bonuses(saved.m_QuestGame), Bonuses(player.m_QuestGame));
    BackToTheMainMenu("58_quest_main_menu_after_location_2");
    Quit();
}

// A continued run finishes location 1 with one slide and without a hint: the
// map that follows shows the NO HINTS trophy's pop-up, whose click fades to
// the trophy room (the map closed behind it), and the window is closed there.
// The next start's CONTINUE goes on at location 2's first level with the
// run's score, the finished level counted done once.
TEST_F(QuestRoad, RunClosedInTheTrophyRoomOfTheMapGoesOnAtTheNextLocation) {
    VKTProfile player = StoredQuestRun("collector", 4, 30.0f, 2, {{5, 4}});
    player.m_QuestScore = 4321;
    player.m_QuestGame.m_bHint = 0;
    player.m_QuestGame.m_bTrophyAwarded = 0;
    ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_04"));
    OfferContinue("70_quest_continue");
    Click(kContinueGame);
    AwaitBoard("71_quest_last_level_without_a_hint", 90);

    Drag(kPlantedSlideFrom, kPlantedSlideTo);
    const Picture finished = AwaitTrophy("Trophy 8 is won.", "72_quest_location_1_finished");
    Screenshot("73_quest_map_with_the_trophy");
    EXPECT_TRUE(EnterTrophyRoom("74_quest_trophy_room"))
        << "the trophy room never opened: see 74_quest_trophy_room.png";
    CloseTheWindow();
    const VKTProfile closed = SavedProfile();
    EXPECT_EQ(closed.m_QuestGame.m_bSaved, 1);
    EXPECT_EQ(closed.m_QuestGame.m_LevelIndex, 5) << "the finished level was stored, not location 2's first";
    EXPECT_EQ(closed.m_QuestProgress, 5);
    EXPECT_EQ(closed.m_QuestGame.m_CleanLevels, player.m_QuestGame.m_CleanLevels + 1);
    EXPECT_EQ(closed.m_Trophies[TROPHY_NO_HINTS].m_bEarned, 1);
    EXPECT_GT(closed.m_QuestScore, 4321) << "the slide scored nothing";
    EXPECT_EQ(closed.m_QuestCreatures, 2);

    ASSERT_NO_FATAL_FAILURE(Restart());
    OfferContinue("75_quest_continue_after_the_room");
    Click(kContinueGame);
    // A finished level shown again would end at its first rest, and count once more.
    const Picture continued = AwaitBoard("76_quest_location_2_after_the_room", 50);
    EXPECT_FALSE(WorldMapShown(continued));
    EXPECT_LT(RegionDifference(finished, continued, kPanelScore), kSameRegion)
        << "the panel shows another score than the run had: compare 72 and 76";
    const VKTProfile saved = SaveThroughTheMenu("77_quest_game_saved_in_location_2");
    EXPECT_EQ(saved.m_QuestGame.m_LevelIndex, 5);
    EXPECT_EQ(saved.m_QuestScore, closed.m_QuestScore);
    EXPECT_EQ(saved.m_QuestProgress, 5);
    EXPECT_EQ(saved.m_QuestGame.m_CleanLevels, closed.m_QuestGame.m_CleanLevels);
    BackToTheMainMenu("78_quest_main_menu_after_location_2");
    Quit();
}

// A run stored at level 30 with 300 s gone is continued: the level counts
// down from its own 369 s, so 69 s are left, and no TIME OUT spends a
// creature. The countdown's bar shows the 300 s gone; the game stored
// through MAIN MENU keeps the three creatures and its clock run on from 300 s.
TEST_F(QuestRoad, ARunContinuedAtLevel30CountsDownFromItsLevelsTime) {
    const VKTProfile player = StoredQuestRun("climber", 30, 300.0f, 3, {{0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_30"));
    OfferContinue("80_quest_continue_at_level_30");
    Click(kContinueGame);
    const Picture continued = AwaitBoard("81_quest_level_30_continued", 90);
    const double shown = CountdownShown(continued, kLevel30Seconds);
    EXPECT_TRUE(shown > 297.0 && shown < 315.0)
        << "the countdown shows " << shown << " s gone of level 30's 369 s, the run had 300 s: see "
        << "81_quest_level_30_continued.png";
    const VKTProfile saved = SaveThroughTheMenu("82_quest_level_30_game_saved");
    EXPECT_EQ(saved.m_QuestGame.m_bSaved, 1) << m_pGame->Log();
    EXPECT_EQ(saved.m_QuestGame.m_LevelIndex, 30);
    EXPECT_EQ(saved.m_QuestCreatures, 3) << "a TIME OUT spent a creature";
    EXPECT_GE(saved.m_QuestGame.m_PlayTime, 300.0f) << "the clock was started again";
    EXPECT_LT(saved.m_QuestGame.m_PlayTime, 330.0f);
    BackToTheMainMenu("83_quest_main_menu_after_level_30");
    Quit();
}

// The seconds a continued game plays on before its second MAIN MENU: its
// board's fly-in and a shot of it, the slide and its score, on a busy machine.
const double kSecondsToPlayOn = 14.0;
// The countdown is read within 4.5 s of CONTINUE: one that went on from the
// stored clock shows less than 6 s more then, its bar a pixel coarse.
const double kReadingSeconds = 4.5;

// MAIN MENU stores a game with 25 s left at most and no creature to spare;
// GAME SAVED then stands for 25 s and the window is closed under it. The
// close keeps what MAIN MENU stored, and CONTINUE plays on from that clock:
// the panel's countdown shows it, a slide scores, and the game is stored again.
TEST_F(QuestRoad, GameSavedLeftStandingKeepsTheClockMainMenuStored) {
    VKTProfile player = StoredQuestRun("keeper", 0, 245.0f, 0, {{0, 0}});
    player.m_QuestScore = 1000;
    VKTProfile stored;
    const bool bStoredInTime = LandInTheMoment("MAIN MENU with time left to play on", [&](bool* pLanded) {
        ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_00"));
        OfferContinue("60_quest_continue");
        Click(kContinueGame);
        AwaitBoard("61_quest_continued", 90);
        stored = SaveThroughTheMenu("62_quest_game_saved");
        ASSERT_EQ(stored.m_QuestGame.m_bSaved, 1) << m_pGame->Log();
        ASSERT_GE(stored.m_QuestGame.m_PlayTime, 245.0f);
        *pLanded = stored.m_QuestGame.m_PlayTime < kFirstLevelSeconds - kSecondsToPlayOn;
    });
    ASSERT_TRUE(bStoredInTime) << "see 62_quest_game_saved.png";
    const float clock = stored.m_QuestGame.m_PlayTime;
    Pause(25000);
    Screenshot("63_quest_game_saved_after_25_s");
    CloseTheWindow();
    const VKTProfile closed = SavedProfile();
    ASSERT_EQ(closed.m_QuestGame.m_bSaved, 1) << "the close lost the game";
    EXPECT_EQ(closed.m_QuestGame.m_PlayTime, clock) << "the clock ran on under GAME SAVED";
    EXPECT_EQ(Cells(closed.m_QuestGame), Cells(stored.m_QuestGame));
    EXPECT_EQ(closed.m_QuestScore, stored.m_QuestScore);

    // Every try starts on the file the close wrote.
    const std::string closedFile = zktest::ReadFile("Data/" VKT_PROFILES_FILE);
    double shown = 0.0;
    VKTProfile played;
    const bool bPlayedInTime = LandInTheMoment("CONTINUE read and played on in time", [&](bool* pLanded) {
        zktest::WriteFile("Data/" VKT_PROFILES_FILE, closedFile);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
        OfferContinue("64_quest_continue_after_the_close");
        Click(kContinueGame);
        const auto continuedAt = std::chrono::steady_clock::now();
        CursorTo(kBesideTheBoard);
        const Picture arrived = WatchFor([](const Picture& picture) { return CrystalsShown(picture) > 90; });
        const double readAfter = SecondsSince(continuedAt);
        SavePicture("65_quest_continued_after_the_close", 1024, 768, arrived);
        ASSERT_GT(CrystalsShown(arrived), 90) << "no board came: see 65_quest_continued_after_the_close.png";
        shown = CountdownShown(arrived, kFirstLevelSeconds);
        const Picture continued = BoardShot("65_quest_board_at_rest_after_the_close");
        Drag(kPlantedSlideFrom, kPlantedSlideTo);
        AwaitPicture("66_quest_played_on", [&](const Picture& picture) {
            return RegionDifference(continued, picture, kPanelScore) > kSameRegion;
        });
        played = SaveThroughTheMenu("67_quest_game_saved_again");
        *pLanded = readAfter < kReadingSeconds && clock + SecondsSince(continuedAt) < kFirstLevelSeconds;
    });
    ASSERT_TRUE(bPlayedInTime) << "see 65_quest_continued_after_the_close.png";
    ASSERT_TRUE(shown > clock - 3.0 && shown < clock + 6.0)
        << "the countdown shows " << shown << " s gone, MAIN MENU stored " << clock << " s";
    EXPECT_EQ(played.m_QuestGame.m_bSaved, 1) << "the continued game was lost";
    EXPECT_GT(played.m_QuestScore, stored.m_QuestScore) << "the slide scored nothing";
    EXPECT_GT(played.m_QuestGame.m_PlayTime, clock);
    EXPECT_LT(played.m_QuestGame.m_PlayTime, kFirstLevelSeconds);
    EXPECT_EQ(played.m_QuestCreatures, 0);
    BackToTheMainMenu("68_quest_main_menu_after_the_game");
    Quit();
}

// The in-game menu and the restart notice OPTIONS' APPLY brings, both centred.
const GameRect kInGameMenu = {512 - 178, 384 - 206, 512 + 178, 384 + 206};
const GameRect kRestartNotice = {512 - 227, 384 - 151, 512 + 227, 384 + 151};
const GamePoint kInGameOptions = InCentredDialog(356, 412, 52, 210, kBigW, kBigH);
const GamePoint kOptionsOpenGL = InCentredDialog(511, 511, 252, 179, 32, 32);
const GamePoint kOptionsApply = InCentredDialog(511, 511, 113, 100, kSmallW, kSmallH);

// OPENGL and APPLY over a continued run: the restart notice stands over the
// board. The planted slide made under it is not taken, and the window closed
// after 15 s under it keeps the board, the score and the clock as they were.
TEST_F(QuestRoad, TheRestartNoticeHoldsTheBoardAndTheClock) {
    VKTProfile player = StoredQuestRun("noticed", 0, 100.0f, 2, {{0, 0}});
    player.m_QuestScore = 1000;
    ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_00"));
    OfferContinue("80_quest_continue");
    Click(kContinueGame);
    const auto continuedAt = std::chrono::steady_clock::now();
    const Picture atStart = AwaitBoard("81_quest_continued", 90);
    Key("Escape");
    AwaitPicture("81_quest_in_game_menu", [&](const Picture& picture) {
        return RegionDifference(atStart, picture, kInGameMenu) > kSameRegion;
    });
    Click(kInGameOptions);
    Click(kOptionsOpenGL);
    Click(kOptionsApply);
    const Picture notice = AwaitPicture("82_quest_restart_notice", [&](const Picture& picture) {
        return RegionDifference(atStart, picture, kRestartNotice) > kSameRegion;
    });
    ASSERT_GT(RegionDifference(atStart, notice, kRestartNotice), kSameRegion)
        << "no restart notice: see 82_quest_restart_notice.png";
    // The clock runs from CONTINUE until the notice stands, as long as the
    // machine takes to get there, and not under the notice.
    const double untilTheNotice = SecondsSince(continuedAt);
    Drag(kPlantedSlideFrom, kPlantedSlideTo);
    Pause(2000);
    const Picture afterTheSlide = Screenshot("83_quest_slide_under_the_notice");
    EXPECT_LT(RegionDifference(notice, afterTheSlide, kPanelScore), kSameRegion)
        << "the panel shows a new score: see 83_quest_slide_under_the_notice.png";
    Pause(15000);
    CloseTheWindow();
    const VKTProfile closed = SavedProfile();
    EXPECT_EQ(closed.m_QuestGame.m_bSaved, 1);
    EXPECT_EQ(closed.m_QuestScore, 1000) << "the slide under the notice scored";
    EXPECT_EQ(Cells(closed.m_QuestGame), Cells(player.m_QuestGame)) << "the slide under the notice was taken";
    EXPECT_GE(closed.m_QuestGame.m_PlayTime, 100.0f);
    EXPECT_LT(closed.m_QuestGame.m_PlayTime, 100.0 + untilTheNotice + 0.5) << "the clock ran under the notice";
}

// Escape right after the slide that finishes location 1 opens the in-game
// menu while the board flies out: the board waits under it, and neither the
// map nor the trophy comes while it stands. Escape closes it; then the map,
// the NO HINTS pop-up, the trophy room, RETURN TO GAME and PLAY: location 2
// is played with its clock running and nothing over it, and once it is saved
// the main menu shows nothing of the room.
TEST_F(QuestRoad, TheScreensOfALocationWaitForTheMenuOpenedInItsFlyOut) {
    VKTProfile player = StoredQuestRun("waiter", 4, 30.0f, 2, {{5, 4}});
    player.m_QuestScore = 4321;
    player.m_QuestGame.m_bHint = 0;
    player.m_QuestGame.m_bTrophyAwarded = 0;
    Picture atStart, menu;
    const bool bLanded = LandInTheMoment("Escape before the finished location's map", [&](bool* pLanded) {
        ASSERT_NO_FATAL_FAILURE(StartWithStoredRun(player, "quest_04"));
        const Picture mainMenu = Screenshot("90_main_menu");
        ASSERT_TRUE(NothingOfTheTrophyRoomShown(mainMenu))
            << "the main menu looks like the trophy room: the check below is blind";
        OfferContinue("91_quest_continue");
        Click(kContinueGame);
        atStart = AwaitBoard("92_quest_last_level_of_location_1", 90);

        Drag(kPlantedSlideFrom, kPlantedSlideTo);
        ASSERT_NO_FATAL_FAILURE(EscapeInTheFlyOut("93_quest_fly_out"));
        menu = AwaitPicture("93_quest_menu_in_the_fly_out", [&](const Picture& picture) {
            return RegionDifference(atStart, picture, kInGameMenu) > kSameRegion;
        });
        *pLanded = !WorldMapShown(menu);
    });
    ASSERT_TRUE(bLanded) << "see 93_quest_menu_in_the_fly_out.png";
    ASSERT_GT(RegionDifference(atStart, menu, kInGameMenu), kSameRegion) << "Escape opened no menu: see 93";
    Pause(4000);
    const Picture waited = Screenshot("94_quest_menu_4_s_later");
    EXPECT_FALSE(WorldMapShown(waited)) << "the map opened under the in-game menu: see 94";
    EXPECT_EQ(m_pGame->Log().find("Trophy 8 is won."), std::string::npos) << "the location ended under the menu";

    Key("Escape");
    AwaitTrophy("Trophy 8 is won.", "95_quest_location_1_finished");
    Screenshot("96_quest_map_with_the_trophy");  // the pop-up dims the map: no check sees it under there
    ASSERT_TRUE(EnterTrophyRoom("97_quest_trophy_room")) << "the pop-up never led to the trophy room";
    ASSERT_TRUE(LeaveTrophyRoom("98_quest_map_after_the_room")) << "RETURN TO GAME left the trophy room standing";
    EXPECT_TRUE(WorldMapShown(AwaitPicture("98_quest_map_after_the_room", WorldMapShown))) << "see 98";
    Click(kMapPlay);
    const Picture location2 = AwaitBoard("99_quest_location_2", 90);
    // The share of the countdown gone: three pixels of the bar, 0.015 of
    // it, are 4 s of a level's countdown and more.
    const double gone = CountdownShown(location2, 1.0);
    const auto clockRuns = [&](const Picture& picture) { return CountdownShown(picture, 1.0) > gone + 0.015; };
    EXPECT_TRUE(clockRuns(AwaitPicture("9a_quest_location_2_4_s_later", clockRuns)))
        << "location 2's clock stands: compare 99 and 9a";

    const VKTProfile saved = SaveThroughTheMenu("9b_quest_game_saved_in_location_2");
    EXPECT_EQ(saved.m_QuestGame.m_LevelIndex, 5);
    EXPECT_GT(saved.m_QuestGame.m_PlayTime, 3.0f) << "location 2's clock did not run";
    EXPECT_EQ(saved.m_Trophies[TROPHY_NO_HINTS].m_bEarned, 1);
    EXPECT_TRUE(NothingOfTheTrophyRoomShown(BackToTheMainMenu("9c_main_menu_after_the_run")))
        << "the trophy room's RETURN TO GAME or its shelf stands on the main menu: see 9c";
    Quit();
}

}  // namespace
