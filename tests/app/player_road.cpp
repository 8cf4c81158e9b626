/*
 * These helpers carry a test through the real game by turning window pictures into yes-or-no
 * answers and numbers, and by writing and reading the game's own files. Screen tests count pixels
 * of a known colour in a fixed rectangle, and board tests measure brightness cell by cell. The
 * PlayerRoad methods send clicks and keys, then poll those tests until one passes, the time runs
 * out or the game ends. Stored profiles and levels have to be on disk before the game starts, and
 * results are read back once the game has saved.
 */
#include "tests/app/player_road.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "game/board/vkt_game_names.h"

namespace playerroad {

namespace {

// Runs the profiles' file access through a files manager that looks in the
// game's data folder, as the game's own does.
template <class Access>
bool InDataFolder(Access access) {
    // The global files manager is swapped for a local one while access runs. The old value has to
    // go back before this returns, as the pointer would otherwise outlive the local object.
    ZKFilesManager files;
    files.SetSearchPath("Data", 1);
    const ZKEngineSingletons saved = g_ZKSingletons;
    g_ZKSingletons.pFilesManager = &files;
    const bool done = access();
    g_ZKSingletons = saved;
    return done;
}

}  // namespace

// A failed load or a wrong count fails the test without stopping it. With no profile in the file
// the caller gets a default one, so its own checks go on against default values.
VKTProfile PlayerRoad::SavedProfile() {
    VKTProfiles profiles;
    EXPECT_TRUE(InDataFolder([&] { return profiles.Load(VKT_PROFILES_FILE); }));
    EXPECT_EQ(profiles.Count(), 1);
    return profiles.Count() > 0 ? profiles.At(0) : VKTProfile();
}

// Add makes the entry from the name alone, and the assignment then replaces the whole entry with
// the given profile. Select makes it the current player before the file is written.
bool PlayerRoad::StoreProfile(const VKTProfile& profile) {
    VKTProfiles profiles;
    profiles.Add(profile.m_Name);
    profiles.At(0) = profile;
    profiles.Select(0);
    return InDataFolder([&] { return profiles.Save(VKT_PROFILES_FILE); });
}

namespace {

const int kWidth = 1024, kHeight = 768;
// The inside of a cell, clear of its frame and of its neighbours' glow.
const int kCellInset = 12, kCellSize = 71;

// Calls visit(offset) for the first channel of every pixel inside the rectangle.
template <class Visit>
bool ForRectPixels(const Picture& picture, GameRect rect, Visit visit) {
    // Layout y runs upwards and picture rows run downwards, so y is turned over: bottom 28 and top
    // 29 visit the single row 739. A picture of another size, an empty one included, is refused
    // before any visit. The rectangle itself is not clipped and has to lie inside the window.
    if (picture.size() != size_t(kWidth) * kHeight * 3) return false;
    for (int y = kHeight - rect.top; y < kHeight - rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) visit((size_t(y) * kWidth + x) * 3);
    }
    return true;
}

// Cell (5, 4) starts at x 34 + 355 + 12 = 401 and y 34 + 284 + 12 = 330, and its inside is 71 - 24
// = 47 pixels each way.
GameRect CellInside(int column, int row) {
    const int left = 34 + kCellSize * column + kCellInset, bottom = 34 + kCellSize * row + kCellInset;
    const int inside = kCellSize - 2 * kCellInset;
    return {left, bottom, left + inside, bottom + inside};
}

}  // namespace

// The deviation comes from one pass, as the mean of the squares less the square of the mean.
// Rounding can push that slightly below zero on an even surface, hence the max before the root. An
// unreadable picture gives -1, which is below every threshold.
double CellSpread(const Picture& picture, int column, int row) {
    double sum = 0.0, squares = 0.0, count = 0.0;
    const bool whole = ForRectPixels(picture, CellInside(column, row), [&](size_t at) {
        const double luma = (picture[at] + picture[at + 1] + picture[at + 2]) / 3.0;
        sum += luma;
        squares += luma * luma;
        count += 1.0;
    });
    if (!whole || count == 0.0) return -1.0;
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

// Each comparison adds 1 or 0, so the result runs from 0 to 100; a missing picture gives 0.
int CrystalsShown(const Picture& picture) {
    int shown = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) shown += CellSpread(picture, column, row) > kCrystalSpread;
    }
    return shown;
}

// This looks at one picture only and cannot tell a falling board from one with many holes, so it
// means something only where the board was nearly full before.
bool BoardFliesOut(const Picture& picture) { return CrystalsShown(picture) < 85; }

double CellDifference(const Picture& a, const Picture& b, int column, int row) {
    return RegionDifference(a, b, CellInside(column, row));
}

// 255 doubles as the answer for pictures that cannot be compared: sizes that differ, or two empty
// pictures, which pass the size check but are refused by ForRectPixels.
double RegionDifference(const Picture& a, const Picture& b, GameRect rect) {
    if (a.size() != b.size()) return 255.0;
    double sum = 0.0, count = 0.0;
    const bool whole = ForRectPixels(a, rect, [&](size_t at) {
        for (size_t i = at; i < at + 3; ++i) sum += std::abs(int(a[i]) - int(b[i]));
        count += 3.0;
    });
    return whole && count > 0.0 ? sum / count : 255.0;
}

// The test gets a pointer to the three channels of one pixel. A missing picture counts 0, so
// checks that ask for more than some number of pixels fail on it.
int CountPixels(const Picture& picture, GameRect rect, const std::function<bool(const unsigned char* rgb)>& test) {
    int count = 0;
    ForRectPixels(picture, rect, [&](size_t at) { count += test(&picture[at]); });
    return count;
}

namespace {

bool ShowsYellow(const Picture& picture, GameRect rect, int pixels) {
    const int yellow = CountPixels(picture, rect, [](const unsigned char* rgb) {
        return rgb[0] > 180 && rgb[1] > 180 && rgb[2] < 100;
    });
    return yellow > pixels;
}

}  // namespace

// The title's letters make some 2500 yellow pixels; the play screen there
// has none, as no crystal is yellow.
bool WorldMapShown(const Picture& picture) { return ShowsYellow(picture, {240, 726, 820, 758}, 1500); }

// The line needs more than 200 of the 270 x 30 = 8100 pixels. Red and green must both be above
// 180, which a picture still dark from the fade does not reach.
bool MainMenuShown(const Picture& picture) { return ShowsYellow(picture, {380, 600, 650, 630}, 200); }

// Letters and outline must both be there, so yellow alone or dark brown alone is not enough. The
// floor of 30 on the outline's red keeps plain black from counting.
bool InGameMenuShown(const Picture& picture) {
    const GameRect title = {428, 520, 598, 572};
    const int letters = CountPixels(picture, title, [](const unsigned char* rgb) {
        return rgb[0] > 200 && rgb[1] > 180 && rgb[2] < 200 && rgb[0] - rgb[2] > 40;
    });
    const int outline = CountPixels(picture, title, [](const unsigned char* rgb) {
        return rgb[0] >= 30 && rgb[0] < 90 && rgb[1] < 40 && rgb[2] < 40;
    });
    return letters > 1500 && outline > 1500;
}

// With 99 of the 198 columns lit, a total of 60 reads as 30 seconds gone. The covered last column
// is not read but still counts in the width, so a full bar of 197 lit columns reads as 60 / 198,
// about 0.3 seconds. With no picture nothing is lit and the whole total comes back.
double CountdownShown(const Picture& picture, double total) {
    const int left = 780, right = 978;
    const int lit = CountPixels(picture, {left, 28, right - 1, 29}, [](const unsigned char* rgb) {
        return std::max({rgb[0], rgb[1], rgb[2]}) > 100;
    });
    return total * (1.0 - double(lit) / (right - left));
}

// Numbers are appended one by one as four bytes in the machine's own order, so no padding gets in.
// After two leading numbers each cell takes nine bytes, one byte and two numbers, and then come
// two more numbers for every cell.
void WriteOpenQuestLevel(const std::string& name) {
    std::string bytes;
    auto append = [&](int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    append(MODE_QUEST);
    append(0);  // lock sensitivity: never a lock
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        bytes.push_back(1);
        append(0);
        append(VKT_KIND_EMPTY);
    }
    for (int layout = 0; layout < 2 * VKT_BOARD_CELLS; ++layout) append(VKT_KIND_EMPTY);
    zktest::WriteFile("Data/Levels/" + name + ".lvl", bytes);
}

// Unlike RegionDifference this takes any window size, as it needs no layout. The check for an
// empty picture also keeps the division away from zero.
double MeanDifference(const Picture& a, const Picture& b) {
    if (a.empty() || a.size() != b.size()) return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
    return sum / double(a.size());
}

// The rectangle holds 100 x 40 = 4000 pixels, of which more than 2400 must be blue.
bool HelpPageShown(const Picture& picture) {
    const GameRect ok = {900, 15, 1000, 55};
    const int blue = CountPixels(picture, ok, [](const unsigned char* rgb) {
        return rgb[2] > 150 && rgb[0] < 120 && rgb[2] > rgb[1] + 40;
    });
    return blue > (ok.right - ok.left) * (ok.top - ok.bottom) * 3 / 5;
}

// The level is written both as the player's progress and as the stored game's level. The same
// bonuses go into the player and into the stored game, so the two agree.
VKTProfile StoredQuestPlayer(const char* name, int level, float clock, int creatures) {
    static const int kHeldBonuses[VKT_BONUS_KINDS] = {1, 0, 2, 0, 1};
    VKTProfile player(name);
    player.m_bLogicHelp = player.m_bQuestHelp = player.m_bRelaxHelp = 0;
    player.m_QuestCreatures = creatures;
    player.m_QuestProgress = level;
    VKTSavedGame& game = player.m_QuestGame;
    game.m_bSaved = 1;
    game.m_LevelIndex = level;
    game.m_PlayTime = clock;
    std::copy(kHeldBonuses, kHeldBonuses + VKT_BONUS_KINDS, player.m_Bonuses);
    std::copy(kHeldBonuses, kHeldBonuses + VKT_BONUS_KINDS, game.m_Bonuses);
    return player;
}

// Neighbours in a row differ by 1 and neighbours in a column by 2: cell (3, 2) holds 7, the one to
// its right 0 and the one above it 1. Every cell is overwritten whole, so special cells and ice
// have to be planted afterwards.
void PlantBoardWithoutGroups(VKTSavedGame* pGame) {
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 10; ++row) pGame->m_Cells[SavedPlace(column, row)] = {(column + 2 * row) % 8, 0, 0};
    }
}

// Cell (4, 5) holds (4 + 10) mod 8 = 6 and slides between the two cells planted here. Cell (6, 4)
// holds (6 + 8) mod 8 = 6 already, which makes the fourth of the group.
void PlantBoard(VKTSavedGame* pGame, const CellList& iced) {
    PlantBoardWithoutGroups(pGame);
    pGame->m_Cells[SavedPlace(5, 4)].m_Kind = 6;
    pGame->m_Cells[SavedPlace(5, 6)].m_Kind = 6;
    for (const auto& cell : iced) pGame->m_Cells[SavedPlace(cell.first, cell.second)].m_Ice = 1;
}

VKTProfile StoredQuestRun(const char* name, int level, float clock, int creatures, const CellList& iced) {
    VKTProfile player = StoredQuestPlayer(name, level, clock, creatures);
    VKTSavedGame& game = player.m_QuestGame;
    game.m_bHint = 1;
    game.m_bTrophyAwarded = 1;
    PlantBoard(&game, iced);
    return player;
}

std::vector<int> Bonuses(const VKTSavedGame& game) {
    return std::vector<int>(game.m_Bonuses, game.m_Bonuses + VKT_BONUS_KINDS);
}

// Place p fills entries 3p to 3p + 2: cell (5, 4) is place 55, so its kind, ice and lock are
// entries 165, 166 and 167.
std::vector<int> Cells(const VKTSavedGame& game) {
    std::vector<int> cells;
    for (const VKTSavedCell& cell : game.m_Cells) cells.insert(cells.end(), {cell.m_Kind, cell.m_Ice, cell.m_bLock});
    return cells;
}

// The cursor goes off the board first so that it lights no crystal. When the tries run out the
// last shot is returned all the same, moving or not.
Picture PlayerRoad::BoardShot(const std::string& shot) {
    CursorTo(kBesideTheBoard);
    Pause(500);
    Picture last = Screenshot(shot);
    for (int tries = 0; tries < 30; ++tries) {
        Pause(500);
        Picture next = Screenshot(shot);
        bool bStill = true;
        for (int column = 0; column < 10 && bStill; ++column)
            for (int row = 0; row < 10 && bStill; ++row) {
                const double difference = CellDifference(last, next, column, row);
                // 255 means that the shots could not be compared, as when the game has ended, and
                // waiting longer would not help.
                bStill = difference < kSameCellDifference || difference == 255.0;
            }
        // The newer shot is kept before the loop can end, so the returned picture is the one saved
        // under the shot's name.
        last = std::move(next);
        if (bStill) break;
    }
    return last;
}

// The returned picture may have failed the test, since time or the game can run out first; callers
// put it through the test again. At least one shot is taken, whatever the time limit.
Picture PlayerRoad::AwaitPicture(const std::string& shot, const std::function<bool(const Picture&)>& shows,
                                 int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Picture picture = Screenshot(shot);
    while (!shows(picture) && m_pGame->Running() && std::chrono::steady_clock::now() < until)
        picture = Screenshot(shot);
    return picture;
}

Picture PlayerRoad::WatchFor(const std::function<bool(const Picture&)>& shows) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kBusyMachineSeconds);
    Picture picture;
    int width = 0, height = 0;
    do {
        WaitFrames(1);
        picture = CaptureWindow(s_pSession->DisplayName(), m_pHand->Window(), &width, &height);
    } while (!shows(picture) && m_pGame->Running() && std::chrono::steady_clock::now() < until);
    return picture;
}

// The crystals are counted in the first picture that passes, while the board may still be moving.
// BoardShot then writes over the same file with the board at rest.
Picture PlayerRoad::AwaitBoard(const std::string& shot, int crystals) {
    CursorTo(kBesideTheBoard);
    const Picture shown = AwaitPicture(shot, [&](const Picture& picture) { return CrystalsShown(picture) > crystals; });
    EXPECT_GT(CrystalsShown(shown), crystals) << "no board came: see " << shot << ".png";
    return BoardShot(shot);
}

namespace {

// The game's log line of a trophy won in play, whose pop-up leads to the
// trophy room, before the trophy's number (one granted by a store, quietly,
// or at a location's end logs its own line).
const std::string kTrophyWon = "VKTGameWorld::Trophy_GetStart() - Trophy ";

// The number is read from right after the fixed text up to the first character that is not a
// digit. A trophy named twice is listed twice, in the log's order.
std::vector<int> TrophiesWon(const std::string& log) {
    std::vector<int> won;
    for (size_t at = log.find(kTrophyWon); at != std::string::npos; at = log.find(kTrophyWon, at + 1)) {
        won.push_back(std::atoi(log.c_str() + at + kTrophyWon.size()));
    }
    return won;
}

// The trophy room's brown shelf stands where the play screen's rating panel
// stood, below its side panel: there red outweighs blue by about 30 in the
// room, blue outweighs red by about 85 in the game, whatever the board holds,
// and the black of the fade holds neither.
bool TrophyShelfShown(const Picture& picture) {
    if (picture.size() != size_t(kWidth) * kHeight * 3) return false;
    double redOverBlue = 0.0, count = 0.0;
    for (int y = 8; y < 338; ++y) {
        for (int x = 780; x < 1010; ++x) {
            // Layout y 8 is picture row 759, with the same turning over as in ForRectPixels.
            const size_t at = (size_t(kHeight - 1 - y) * kWidth + x) * 3;
            redOverBlue += int(picture[at]) - int(picture[at + 2]);
            count += 1.0;
        }
    }
    return redOverBlue / count > 10.0;
}

// The trophy room's RETURN TO GAME is blue where the world map has a gap
// between its MENU and PLAY, and the play screen the ground below the board.
bool TrophyRoomButtonShown(const Picture& picture) {
    // The rectangle holds 55 x 16 = 880 pixels, and more than 440 must be blue.
    const GameRect button = {485, 14, 540, 30};
    const int blue = CountPixels(picture, button, [](const unsigned char* rgb) {
        return rgb[2] > 150 && rgb[0] < 100 && rgb[1] < 160;
    });
    return blue > (button.right - button.left) * (button.top - button.bottom) / 2;
}

// What a click waits for to show it was taken: the room, or its leaving.
const int kClickTakenSeconds = 3;

}  // namespace

bool TrophyRoomShown(const Picture& picture) { return TrophyShelfShown(picture) && TrophyRoomButtonShown(picture); }

// This is not the opposite of TrophyRoomShown: a picture with the shelf or the button alone passes
// neither test, so a half-faded room counts as neither entered nor left.
bool NothingOfTheTrophyRoomShown(const Picture& picture) {
    return !TrophyShelfShown(picture) && !TrophyRoomButtonShown(picture);
}

// Each round looks before it clicks, because an earlier move may already have closed the pop-up. A
// game that has ended also stops the wait, and the result then stays false.
bool PlayerRoad::EnterTrophyRoom(const std::string& shot) {
    bool bShown = false;
    WaitUntil([&] {
        bShown = TrophyRoomShown(AwaitPicture(shot, TrophyRoomShown, kClickTakenSeconds));
        if (bShown || !m_pGame->Running()) return true;
        Click(kBesideTheBoard);
        return false;
    });
    return bShown;
}

// Here the click comes before the look, as the room is known to stand. A click lost to the fade is
// made again after a few seconds.
bool PlayerRoad::LeaveTrophyRoom(const std::string& shot) {
    bool bLeft = false;
    WaitUntil([&] {
        Click(kTrophyRoomReturn);
        bLeft = NothingOfTheTrophyRoomShown(AwaitPicture(shot, NothingOfTheTrophyRoomShown, kClickTakenSeconds));
        return bLeft || !m_pGame->Running();
    });
    return bLeft;
}

// Profile and level are written first so that the game finds them when it loads. The asserts only
// leave this method, so a caller has to check for fatal failures itself.
void PlayerRoad::StartWithStoredRun(const VKTProfile& player, const std::string& level) {
    ASSERT_TRUE(StoreProfile(player));
    WriteOpenQuestLevel(level);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
}

// The main menu must be showing and a QUEST game must be stored, or the last click finds no
// CONTINUE GAME. Nothing here waits for the board to come in.
void PlayerRoad::ContinueTheRun() {
    Click(kMenuStart);
    Click(kGameTypeQuest);
    Click(kContinueGame);
}

void PlayerRoad::EscapeInTheFlyOut(const std::string& shot) {
    CursorTo(kBesideTheBoard);
    const Picture flying = WatchFor(BoardFliesOut);
    // Escape goes out before the picture is saved, as writing the file could outlast the fly-out.
    // It is not sent at all when the board never flew.
    if (BoardFliesOut(flying)) Key("Escape");
    SavePicture(shot, 1024, 768, flying);
    ASSERT_TRUE(BoardFliesOut(flying)) << "the board never flew out: see " << shot << ".png";
}

Picture PlayerRoad::BoardAfterMoves(const std::string& shot) {
    Picture board = BoardShot(shot);
    const std::vector<int> won = TrophiesWon(m_pGame->Log());
    // The log keeps every trophy of this run, so only a count above the one already dealt with
    // means a new pop-up.
    if (won.size() == m_TrophiesInLog) return board;
    // With one trophy known and three in the log, the second and third are added. The count moves
    // on before the room is entered, so a failed visit is not tried again on the next call.
    m_TrophiesMet.insert(m_TrophiesMet.end(), won.begin() + m_TrophiesInLog, won.end());
    m_TrophiesInLog = won.size();
    const std::string room = shot + "_trophy_room";
    if (!EnterTrophyRoom(room)) {
        ADD_FAILURE() << "a trophy was won, but its room never showed: see " << room << ".png";
        return board;
    }
    if (!LeaveTrophyRoom(room + "_left")) {
        ADD_FAILURE() << "RETURN TO GAME left the trophy room standing: see " << room << "_left.png";
        return board;
    }
    // The board counts as back once no part of the room shows and more than 50 crystals do, which
    // a dark fade cannot give.
    const Picture back = AwaitPicture(shot, [](const Picture& picture) {
        return NothingOfTheTrophyRoomShown(picture) && CrystalsShown(picture) > 50;
    });
    EXPECT_TRUE(NothingOfTheTrophyRoomShown(back))
        << "RETURN TO GAME left the trophy room standing: see " << shot << ".png";
    return BoardShot(shot);
}

void PlayerRoad::ExpectTrophiesEarned(const VKTProfile& profile) const {
    for (const int trophy : m_TrophiesMet) {
        // The number comes from log text, so it is checked before it is used as an index. A bad
        // one fails the test and the rest are still checked.
        if (trophy < 0 || trophy >= int(std::size(profile.m_Trophies))) {
            ADD_FAILURE() << "the log names trophy " << trophy << ", which the game does not have";
            continue;
        }
        EXPECT_EQ(profile.m_Trophies[trophy].m_bEarned, 1) << "trophy " << trophy << " was won and not kept";
    }
}

// The hand works on the game process, so it is dropped before that process is replaced and made
// anew on the new one.
void PlayerRoad::ReplaceTheGame() {
    EXPECT_EQ(m_pHand->Stall(), "");
    m_pHand.reset();
    m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
    m_pHand.reset(new GameDriver(*m_pGame));
}

// Files on disk stay as the last game left them. StartGame sets the count of logged trophies back
// to 0 to match the new log, while the list of trophies met is kept.
void PlayerRoad::Restart() {
    ReplaceTheGame();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
}

namespace {

// A step of the running road done again: said on the standard output, and
// appended to the build's record of retries, which shows them after a green
// run too (CTest hides what a passing test writes). Roads run side by side:
// each line goes out in one write.
void NoteRetry(const std::string& what) {
    // This needs a running test, whose name goes into the line. If the record cannot be opened,
    // the line on the standard output is all that remains.
    std::cout << what << "\n";
    const testing::TestInfo* pRoad = testing::UnitTest::GetInstance()->current_test_info();
    const std::string line = std::string(pRoad->test_suite_name()) + "." + pRoad->name() + ": " + what + "\n";
    if (FILE* pFile = std::fopen(ZK_ROAD_RETRIES_FILE, "a")) {
        std::fputs(line.c_str(), pFile);
        std::fclose(pFile);
    }
}

// Fatal and non-fatal failures both count; passed parts do not.
int FailuresSoFar() {
    const testing::TestResult* pResult = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int part = 0; part < pResult->total_part_count(); ++part) failures += pResult->GetTestPartResult(part).failed();
    return failures;
}

}  // namespace

bool PlayerRoad::LandInTheMoment(const std::string& moment, const std::function<void(bool* pLanded)>& tryTheMoment) {
    for (int attempt = 1; attempt <= kMomentTries; ++attempt) {
        // A failed assert inside tryTheMoment only leaves that function, so failures are noticed
        // by comparing the count before and after. That is checked before bLanded: a try that
        // landed but failed a check still gives false.
        const int failuresBefore = FailuresSoFar();
        // Even the first try gets a new process, which tryTheMoment has to start itself.
        ReplaceTheGame();
        bool bLanded = false;
        tryTheMoment(&bLanded);
        if (FailuresSoFar() != failuresBefore) return false;
        if (bLanded) return true;
        NoteRetry(moment + ": missed on try " + std::to_string(attempt) + " of " + std::to_string(kMomentTries));
    }
    ADD_FAILURE() << moment << ": missed on all " << kMomentTries
                  << " tries; the machine is too busy to land the input in time, or the input does not hold the moment";
    return false;
}

// The GAME SAVED dialog must be showing. The picture is returned even when it is not the main
// menu.
Picture PlayerRoad::BackToTheMainMenu(const std::string& shot) {
    Click(kGameSavedOk);
    const Picture menu = AwaitPicture(shot, MainMenuShown);
    EXPECT_TRUE(MainMenuShown(menu)) << "no main menu: see " << shot << ".png";
    return menu;
}

// The screenshot also serves as the wait: it lets ten frames pass, so the dialog can show before
// the file is read. The dialog is left standing for BackToTheMainMenu.
VKTProfile PlayerRoad::SaveThroughTheMenu(const std::string& shot) {
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    Screenshot(shot);
    return SavedProfile();
}

// A window manager on a busy machine may let the close key pass by (it
// reaches no window, or comes before the manager's grab): the close is asked
// again until the game ends, within a busy machine's ceiling. A game that got
// the close and does not end still fails, with its log.
void PlayerRoad::CloseTheWindow() {
    const int kTries = 4;
    int code = -1;
    // The value -1 is taken as not ended yet. Any other code stops the asking, and one other than
    // 0 then fails the check below. The tries share one ceiling, a quarter of it each.
    for (int attempt = 1; attempt <= kTries && code == -1; ++attempt) {
        if (attempt > 1) NoteRetry("the window manager's close did not end the game: asked again");
        Xdotool("key alt+F4");  // the window manager's Close
        code = m_pGame->WaitForExit(kBusyMachineSeconds / kTries);
    }
    EXPECT_EQ(code, 0) << zktest::ReadFile("stderr.txt") << m_pGame->Log();
}

void PlayerRoad::Quit() {
    Click(kMenuQuit);
    Click(kQuitYes);
    EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0) << zktest::ReadFile("stderr.txt");
}

// By default the game is stopped for 310 ms and runs for 20 ms, about three times a second. runMs
// must not be above periodMs, and the game process must outlive this object, which keeps only a
// reference.
SlowedGame::SlowedGame(const GameProcess& game, int runMs, int periodMs) : m_Game(game) {
    m_Thread = std::thread([this, runMs, periodMs] {
        while (!m_bDone) {
            m_Game.Signal(SIGSTOP);
            Pause(periodMs - runMs);
            m_Game.Signal(SIGCONT);
            Pause(runMs);
        }
    });
}

// The thread is joined before the last SIGCONT, so no SIGSTOP can follow it and leave the game
// frozen. The join can take about one period.
SlowedGame::~SlowedGame() {
    m_bDone = true;
    m_Thread.join();
    m_Game.Signal(SIGCONT);
}

}  // namespace playerroad
