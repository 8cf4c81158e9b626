#pragma once
// The real game with its default data under a window manager, driven like a
// player with xdotool: points of the 1024 x 768 layout, clicks a frame apart,
// keys, and screenshots of the window under the test output.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "game/world/vkt_profiles.h"
#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/window_capture.h"
#include "tests/app/window_manager_suite.h"
#include "tests/support/test_env.h"

namespace playerroad {

namespace fs = std::filesystem;
using namespace gamelayout;

// A help page: its check box in the bottom-left corner, OK in the bottom-right.
const GamePoint kHelpDontShow = {10 + 16, 15 + 16};
const GamePoint kHelpOk = {1024 - 5 - kSmallW / 2, 5 + kSmallH / 2};

const GamePoint kMenuStart = MainMenuButton(410);
const GamePoint kMenuQuit = MainMenuButton(110);
const GamePoint kQuitYes = InCentredDialog(408, 255, 65, 100, kSmallW, kSmallH);
const GamePoint kInGameMainMenu = InCentredDialog(356, 412, 52, 155, kBigW, kBigH);
const GamePoint kGameSavedOk = InCentredDialog(407, 300, 135, 87, kSmallW, kSmallH);
const GamePoint kContinueGame = InCentredDialog(408, 445, 75, 217, kBigW, kBigH);
const GamePoint kScoresOk = InCentredDialog(450, 511, 155, 64, kSmallW, kSmallH);
// The game-type plates stand 255 x 511 at y 135 of the full-screen page.
const GamePoint kGameTypeQuest = {369 + 255 / 2, 135 + 511 / 2};
const GamePoint kGameTypeRelax = {624 + 255 / 2, 135 + 511 / 2};
// The side panel stands at (770, 340); its MENU button is 127 x 63 at (123, 60).
const GamePoint kPanelMenu = {770 + 123 + 127 / 2, 340 + 60 + 63 / 2};
// RETURN TO GAME of the trophy room entered from a game, a big button at (389, 10).
const GamePoint kTrophyRoomReturn = {389 + kBigW / 2, 10 + kBigH / 2};
// Between the board and the side panel, below both: the cursor there covers
// and lights no crystal.
const GamePoint kBesideTheBoard = {757, 12};
// The world map's MENU and PLAY, big buttons at (225, 5) and (545, 5) of the full-screen map.
const GamePoint kMapMenu = {225 + kBigW / 2, 5 + kBigH / 2};
const GamePoint kMapPlay = {545 + kBigW / 2, 5 + kBigH / 2};

// The middle of a board cell: the board stands at (34, 34), 71 pixels a cell.
inline GamePoint Cell(int column, int row) { return {34 + 71 * column + 35, 34 + 71 * row + 35}; }

// A picture of the 1024 x 768 window: RGB, rows from the top.
typedef std::vector<unsigned char> Picture;

// How much the inside of a board cell varies in brightness (the standard
// deviation, 0 to 255): a crystal gives 35 and more, the sky with its snow
// behind a hole up to about 27, a cell without a crystal 8 (plain) or 16 (iced).
double CellSpread(const Picture& picture, int column, int row);
const double kCrystalSpread = 30.0;
const double kPlainCellSpread = 20.0;
// The cells of the picture that show a crystal.
int CrystalsShown(const Picture& picture);
// The board of a finished level is on its way down: its top rows show the sky.
bool BoardFliesOut(const Picture& picture);
// The mean difference of a colour channel inside a board cell, 0 to 255. The
// same cell drawn twice differs by the falling snow alone, up to about 16;
// another crystal or none in it gives 45 and more.
double CellDifference(const Picture& a, const Picture& b, int column, int row);
const double kSameCellDifference = 25.0;
// The mean difference of the colour channels of two pictures of a window of
// any size, 0 to 255 (255 when they differ in size).
double MeanDifference(const Picture& a, const Picture& b);
// The main menu shows its yellow welcome line, where the play screen shows
// the board's top row, once the fade into it has all but ended.
bool MainMenuShown(const Picture& picture);
// The in-game menu shows its title MENU near the top of its dialog: light
// yellow letters outlined in dark brown, some 2300 pixels of each, where the
// play screen with its banners, the map and the screens after a game show a
// few hundred of either at most (the continue dialog's title looks the same).
bool InGameMenuShown(const Picture& picture);
// A help page shows its blue OK in the bottom-right corner, where the other
// screens show no such blue.
bool HelpPageShown(const Picture& picture);
// The trophy room shows its brown shelf and its blue RETURN TO GAME.
bool TrophyRoomShown(const Picture& picture);
// Neither the room's shelf nor its button shows: another screen stands, or
// the fade out of the room has begun.
bool NothingOfTheTrophyRoomShown(const Picture& picture);
// The world map shows its yellow title, where the play screen shows the
// board's top row.
bool WorldMapShown(const Picture& picture);
// A rectangle of the window in the layout's pixels, y up as for points; its
// right and top edges are left out.
struct GameRect {
    int left, bottom, right, top;
};
// The mean difference of a colour channel inside the rectangle, 0 to 255
// (255 when either picture is missing).
double RegionDifference(const Picture& a, const Picture& b, GameRect rect);
// The pixels of the rectangle whose red, green and blue pass the test.
int CountPixels(const Picture& picture, GameRect rect, const std::function<bool(const unsigned char* rgb)>& test);

// The seconds gone of a QUEST countdown of that total as the bar below the
// side panel shows them: it runs from x 780 to 978, lit from the left for the
// time left, dark for the time gone (the panel's frame covers its last
// column), and blinks in another colour in its last half minute, bright
// either way. It is read along one line.
double CountdownShown(const Picture& picture, double total);

// A QUEST level of the whole board without ice, crystals or locks, in the
// data folder under the level's name, for a stored game to lay its board
// over: every cell of the stored board is there.
void WriteOpenQuestLevel(const std::string& name);

// A player with no help page to show and a QUEST game stored at the level,
// its clock at the seconds given, the progress there, and the bonuses held
// that keep a planted board from running out of moves. The caller plants its
// board and says whether a hint was taken.
VKTProfile StoredQuestPlayer(const char* name, int level, float clock, int creatures);

// The place of a cell in a saved board.
inline int SavedPlace(int column, int row) { return column + (9 - row) * 10; }
// Cells of the board as (column, row).
typedef std::vector<std::pair<int, int>> CellList;

// A board without a group, before or after a slide of one place: each cell
// holds the kind (column + 2 row) mod 8.
void PlantBoardWithoutGroups(VKTSavedGame* pGame);
// That board one slide from a group of four: row 5 moved one place right
// brings a crystal of kind 6 into column 5 between the two planted there, and
// the lower one has a 6 beside it. No other crystal is like a neighbour
// before or after the slide. Ice only on the given cells.
void PlantBoard(VKTSavedGame* pGame, const CellList& iced);
const GamePoint kPlantedSlideFrom = Cell(4, 5), kPlantedSlideTo = Cell(5, 5);

// A stored QUEST game as a player leaves one, on the planted board: the held
// bonuses keep it from running out of moves, a hint was taken (no trophy for
// the location) and the level's trophy is already won, so no pop-up stops the road.
VKTProfile StoredQuestRun(const char* name, int level, float clock, int creatures, const CellList& iced);

// A saved game's bonus counts, and its cells as kind, ice and lock of each place.
std::vector<int> Bonuses(const VKTSavedGame& game);
std::vector<int> Cells(const VKTSavedGame& game);

// Holds the game to a few frames a second while it lives, as a machine far
// too busy for it would: a thread of the test stops the game and lets it run
// in turn (SIGSTOP, SIGCONT), runMs of every period. The game runs freely
// again once it is gone.
class SlowedGame {
public:
    explicit SlowedGame(const GameProcess& game, int runMs = 20, int periodMs = 330);
    ~SlowedGame();

private:
    const GameProcess& m_Game;
    std::atomic<bool> m_bDone{false};
    std::thread m_Thread;
};

class PlayerRoad : public WindowManagerSuite {
protected:
    void SetUp() override {
        WindowManagerSuite::SetUp();
        zktest::CopyDataSet(BRINDOR_DATA);
        fs::create_directories(ZK_TEST_OUTPUT_DIR "/player_road");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
        m_pHand.reset(new GameDriver(*m_pGame));
    }
    void TearDown() override {
        EXPECT_EQ(m_pHand->Stall(), "");
        m_pHand.reset();
        m_pGame.reset();
        WindowManagerSuite::TearDown();
    }

    void StartGame(const std::vector<std::string>& arguments = {}) {
        m_TrophiesInLog = 0;
        ASSERT_TRUE(m_pGame->Spawn(arguments));
        ASSERT_TRUE(m_pGame->WaitForLog("engine started", 30)) << m_pGame->Log();
        ASSERT_TRUE(m_pHand->TakeWindow());
    }

    // The hand on the game (see GameDriver).
    void WaitFrames(int count) { m_pHand->WaitFrames(count); }
    std::string Xdotool(const std::string& arguments) { return m_pHand->Xdotool(arguments); }
    void CursorTo(GamePoint at) { m_pHand->CursorTo(at); }
    void Click(GamePoint at) { m_pHand->Click(at); }
    void Drag(GamePoint from, GamePoint to) { m_pHand->Drag(from, to); }
    void Key(const std::string& name) { m_pHand->Key(name); }

    // The game window's picture, saved as a PNG under the test output; none,
    // and a failure naming what the game wrote last, once the game has ended
    // (a sanitizer build's report, a crash).
    Picture Screenshot(const std::string& name) {
        WaitFrames(10);
        if (!m_pGame->Running()) {
            ADD_FAILURE() << "the game ended before " << name << ":\n" << zktest::ReadFile("stderr.txt");
            return Picture();
        }
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb =
            CaptureWindow(s_pSession->DisplayName(), m_pHand->Window(), &width, &height);
        SavePicture(name, width, height, rgb);
        return rgb;
    }
    // A picture of the window saved as a PNG under the test output.
    static void SavePicture(const std::string& name, int width, int height, const Picture& picture) {
        const std::string path = (fs::path(ZK_TEST_OUTPUT_DIR "/player_road") / (name + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, picture)) << path;
    }

    // The first press after loading leaves the title; a first run then asks
    // for the name of the first profile, typed one key a letter.
    void LeaveTitleForFirstProfile(const std::vector<std::string>& nameKeys) {
        std::string name;
        for (const std::string& key : nameKeys) name += key;
        ASSERT_TRUE(m_pHand->ReachMainMenu(name, 30)) << m_pGame->Log();
    }

    // The board once it stands still: shots half a second apart until every
    // cell looks as in the shot before (the crystals have fallen in and the
    // score popups are gone), for up to fifteen seconds on a slow build.
    Picture BoardShot(const std::string& shot);
    // Shots until one passes the test, for up to the given seconds or until
    // the game ends; the last one is kept under the shot's name.
    Picture AwaitPicture(const std::string& shot, const std::function<bool(const Picture&)>& shows,
                         int seconds = kBusyMachineSeconds);
    // Pictures as fast as the game draws them until one passes the test, for
    // up to a busy machine's ceiling or until the game ends; the last one is
    // returned and none saved, as writing one takes a busy machine longer
    // than a frame. For a moment too short for the frames and the writing of
    // AwaitPicture's shots.
    Picture WatchFor(const std::function<bool(const Picture&)>& shows);
    // The board once it has come in (more than that many crystals shown) and
    // stands still; a failure naming the shot when no board came.
    Picture AwaitBoard(const std::string& shot, int crystals);
    // The board at rest after moves, as a player goes on from them. A trophy
    // the moves won (the log names it) freezes the board under its pop-up
    // until a click, which fades to the trophy room; a later move may have
    // been that click. The room is left by RETURN TO GAME, and the board shot
    // again once it has come back. Fails when the room never shows or is
    // never left.
    Picture BoardAfterMoves(const std::string& shot);
    // GAME SAVED's OK, and the main menu once the fade has brought it.
    Picture BackToTheMainMenu(const std::string& shot);
    // Every trophy met on the road is earned in the stored profile.
    void ExpectTrophiesEarned(const VKTProfile& profile) const;

    // The game started again on the same folder, past its title to the main menu.
    void Restart();
    // A road whose input must land inside a short moment of the game's own
    // time (a board's fly-out of a second, a banner of four, what a countdown
    // has left), which a busy machine may miss. tryTheMoment plays the road
    // on a new game up to the input and tells whether it landed in time; a
    // miss ends that game and the road is tried again, kMomentTries times in
    // all (the build gives the road a time limit for that many tries). False,
    // with a failure naming the moment, when no try landed; a try that fails a
    // check ends the tries.
    static constexpr int kMomentTries = ZK_ROAD_TRIES;
    bool LandInTheMoment(const std::string& moment, const std::function<void(bool* pLanded)>& tryTheMoment);
    // MENU, MAIN MENU: GAME SAVED has written the profiles file by the time it shows.
    VKTProfile SaveThroughTheMenu(const std::string& shot);

    // The first profile of the file as the game reads it from its data folder.
    static VKTProfile SavedProfile();
    // Writes the profiles file of one player, the current one, before the game starts.
    static bool StoreProfile(const VKTProfile& profile);
    // The window manager's Close; the game ends with 0.
    void CloseTheWindow();
    // Quits through the main menu's QUIT; the game ends cleanly, which a
    // sanitizer build of it tells by its exit code.
    void Quit();
    // Clicks beside the board until the trophy room shows; false when it
    // never does. The pop-up takes a click only once it has shown for a
    // second, and the fade to the room takes about one more.
    bool EnterTrophyRoom(const std::string& shot);
    // Clicks RETURN TO GAME until nothing of the trophy room shows; false
    // when it still stands. A click during the fade that brought the room
    // is not taken.
    bool LeaveTrophyRoom(const std::string& shot);
    // The player's profile stored over its stored game's level, that level
    // laid open, and the game started past its title.
    void StartWithStoredRun(const VKTProfile& player, const std::string& level);
    // START GAME, QUEST and CONTINUE GAME.
    void ContinueTheRun();
    // Pictures of every frame until the finished level's board flies out,
    // and Escape then; the last one is kept under the shot's name. Fails
    // when the board never flew out.
    void EscapeInTheFlyOut(const std::string& shot);

    std::unique_ptr<GameProcess> m_pGame;
    std::unique_ptr<GameDriver> m_pHand;

private:
    // A new game process and hand for the next start, the last one's stall checked.
    void ReplaceTheGame();

    // The trophies met so far, in the order the game's log named them; the
    // log of a game started again names them anew.
    std::vector<int> m_TrophiesMet;
    size_t m_TrophiesInLog = 0;
};

}  // namespace playerroad
