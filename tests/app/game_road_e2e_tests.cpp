// The real game with its default data, driven like a player: from the main
// menu into a RELAX game, moves on the board, saved through the in-game menu
// and continued; a continued game kept by closing the window; a QUEST game
// lost under its game-over banner; and the level editor (-editor) saving a
// level that it then loads again, and saving one under a name typed faster
// than the frames come. Checked through the files the game writes, its log
// and the screenshots of every screen under the test output.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <set>

#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

// The level editor's window at (770, 0), its controls relative to it.
const GamePoint kEditorFile = {770 + 10 + 70, 280 + 10};
const GamePoint kEditorSave = {770 + 160 + 40, 280 + 10};
const GamePoint kEditorLoad = {770 + 160 + 40, 305 + 10};
const GamePoint kEditorClearAll = {770 + 10 + 55, 235 + 10};

const std::vector<std::string> kNameKeys = {"t", "e", "s", "s", "a"};

// The level files the editor's SAVE may have written: the names in both
// places a level path may land.
std::set<std::string> LevelFileNames() {
    std::set<std::string> names;
    for (const char* folder : {"Data/Levels", "Levels"}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".lvl") names.insert(entry.path().filename().string());
    }
    return names;
}

// The level files that stand once the editor's SAVE has written one, less
// those that stood before: empty when none came within the bound.
std::set<std::string> LevelFilesWrittenSince(const std::set<std::string>& before, int seconds) {
    std::set<std::string> written;
    WaitUntil([&] {
        written.clear();
        for (const std::string& name : LevelFileNames())
            if (!before.count(name)) written.insert(name);
        return !written.empty();
    }, seconds);
    return written;
}


// The places of the stored board that hold a crystal: every cell of a board at rest.
CellList StoredCrystals(const VKTSavedGame& game) {
    CellList cells;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            if (game.m_Cells[SavedPlace(column, row)].m_Kind >= 0) cells.push_back({column, row});
        }
    }
    return cells;
}

// The cells of a board without crystals: plain or iced, and none of the sky.
CellList PlainCells(const Picture& picture) {
    CellList cells;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            if (CellSpread(picture, column, row) < kPlainCellSpread) cells.push_back({column, row});
        }
    }
    return cells;
}

std::string Named(const CellList& cells) {
    std::string names;
    for (const auto& cell : cells) names += " " + std::to_string(cell.first) + "," + std::to_string(cell.second);
    return names;
}

// Every crystal the stored board holds stands in its cell of the picture.
void ExpectCrystalsShown(const Picture& picture, const VKTSavedGame& game) {
    const CellList crystals = StoredCrystals(game);
    EXPECT_GT(crystals.size(), 50u) << "the stored board is nearly empty";
    CellList missing;
    for (const auto& cell : crystals) {
        if (CellSpread(picture, cell.first, cell.second) <= kCrystalSpread) missing.push_back(cell);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " crystals not shown, at" << Named(missing);
}

// The cells look the same in both pictures.
void ExpectSameCells(const Picture& a, const Picture& b, const CellList& cells) {
    EXPECT_GT(cells.size(), 50u) << "too few cells to compare";
    CellList changed;
    for (const auto& cell : cells) {
        if (CellDifference(a, b, cell.first, cell.second) >= kSameCellDifference) changed.push_back(cell);
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " cells changed, at" << Named(changed);
}

typedef std::vector<std::vector<int>> Kinds;  // [column][row], -1 for a hole

// A 4-connected group of three or more crystals of one kind.
bool HasGroup(const Kinds& kinds) {
    std::vector<std::vector<bool>> seen(10, std::vector<bool>(10, false));
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 10; ++row) {
            if (seen[column][row] || kinds[column][row] < 0) continue;
            int size = 0;
            std::vector<std::pair<int, int>> open = {{column, row}};
            seen[column][row] = true;
            while (!open.empty()) {
                const auto [c, r] = open.back();
                open.pop_back();
                ++size;
                for (const auto& [dc, dr] : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nc = c + dc, nr = r + dr;
                    if (nc < 0 || nc > 9 || nr < 0 || nr > 9 || seen[nc][nr]) continue;
                    if (kinds[nc][nr] != kinds[column][row]) continue;
                    seen[nc][nr] = true;
                    open.push_back({nc, nr});
                }
            }
            if (size >= 3) return true;
        }
    }
    return false;
}

struct Slide {
    GamePoint from, to;
};

// A slide that makes a group on the stored board, at rest as it comes back:
// the run of crystals of a row or a column moves one place on or back,
// cyclically, dragged between its first two cells. False when there is none.
bool FindScoringSlide(const VKTSavedGame& game, Slide* pSlide) {
    Kinds kinds(10, std::vector<int>(10));
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 10; ++row) kinds[column][row] = game.m_Cells[SavedPlace(column, row)].m_Kind;
    for (const bool bAlongRow : {true, false}) {
        for (int line = 0; line < 10; ++line) {
            auto at = [&](int i) -> int& { return bAlongRow ? kinds[i][line] : kinds[line][i]; };
            for (int first = 0; first < 9; ++first) {
                if (at(first) < 0 || (first > 0 && at(first - 1) >= 0)) continue;
                int last = first;
                while (last < 9 && at(last + 1) >= 0) ++last;
                const int length = last - first + 1;
                for (const int shift : {1, length - 1}) {
                    Kinds slid = kinds;
                    for (int i = 0; i < length; ++i) {
                        (bAlongRow ? slid[first + (i + shift) % length][line]
                                   : slid[line][first + (i + shift) % length]) = at(first + i);
                    }
                    if (!HasGroup(slid)) continue;
                    const int from = shift == 1 ? first : first + 1, to = shift == 1 ? first + 1 : first;
                    pSlide->from = bAlongRow ? Cell(from, line) : Cell(line, from);
                    pSlide->to = bAlongRow ? Cell(to, line) : Cell(line, to);
                    return true;
                }
            }
        }
    }
    return false;
}

struct ScoreEntry {
    int32_t score;
    std::string name;
};

// "Data\Scores.dat": ten entries of a score and a 20-byte name.
std::vector<ScoreEntry> StoredScores() {
    const std::string bytes = zktest::ReadFile("Data/Scores.dat");
    std::vector<ScoreEntry> entries;
    for (size_t at = 0; at + 24 <= bytes.size(); at += 24) {
        ScoreEntry entry;
        memcpy(&entry.score, bytes.data() + at, 4);
        entry.name = std::string(bytes.c_str() + at + 4, strnlen(bytes.c_str() + at + 4, 20));
        entries.push_back(entry);
    }
    return entries;
}

// The GAME OVER banner across the middle of the board: red and its yellow
// letters, where the board shows blue ice cells.
bool GameOverShown(const Picture& picture) {
    const GameRect banner = {200, 350, 580, 420};
    const int warm = CountPixels(picture, banner, [](const unsigned char* rgb) { return rgb[0] > rgb[2] + 60; });
    return warm > (banner.right - banner.left) * (banner.top - banner.bottom) / 2;
}

class GameRoad : public PlayerRoad {
protected:
    // Title, first profile, main menu, then START and RELAX, past the help
    // page a fresh profile's first RELAX game opens with, to the board at
    // rest with that many crystals at least (the level editor's has none).
    void EnterRelax(const std::vector<std::string>& arguments, const char* shotPrefix, int crystals = 50) {
        ASSERT_NO_FATAL_FAILURE(StartGame(arguments));
        ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile(kNameKeys));
        Click(kMenuStart);
        Click(kGameTypeRelax);
        const std::string help = std::string(shotPrefix) + "_help", board = std::string(shotPrefix) + "_relax";
        ASSERT_TRUE(HelpPageShown(AwaitPicture(help, HelpPageShown))) << "no help page: see " << help << ".png";
        Click(kHelpDontShow);
        Click(kHelpOk);
        AwaitPicture(board, [&](const Picture& picture) {
            return !HelpPageShown(picture) && CrystalsShown(picture) >= crystals;
        });
        BoardShot(board);
    }
    // Every row slid one cell right: any of them that lines up three crystals
    // is a legal move and scores.
    void SlideRows() {
        for (int row = 0; row < 10; ++row) {
            Drag(Cell(2, row), Cell(3, row));
            Pause(700);
        }
    }
    // START GAME, RELAX, CONTINUE GAME: the board once it stands still.
    Picture ContinueRelax(const char* shot) {
        Click(kMenuStart);
        Click(kGameTypeRelax);
        Click(kContinueGame);
        return AwaitBoard(shot, 50);
    }
};

// What the player left is what the player finds: the board on the screen
// goes into the profiles file, comes back from it cell for cell, and leaving
// again stores the same board, bonuses and score.
TEST_F(GameRoad, RelaxGameIsSavedThroughTheMenuAndContinued) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({}, "10"));
    SlideRows();
    const Picture left = BoardAfterMoves("11_relax_after_moves");
    Click(kPanelMenu);
    Screenshot("12_ingame_menu");
    Click(kInGameMainMenu);
    Screenshot("13_game_saved");
    VKTProfile saved = SavedProfile();
    ASSERT_EQ(saved.m_RelaxGame.m_bSaved, 1) << m_pGame->Log();
    ExpectTrophiesEarned(saved);
    EXPECT_GT(saved.m_RelaxGroups, 0) << "no slide made a group";
    EXPECT_GT(saved.m_RelaxScore, 0) << "the slides scored nothing";
    ExpectCrystalsShown(left, saved.m_RelaxGame);
    BackToTheMainMenu("14_main_menu_after_save");
    // Bonuses are won by long chains, which no planned slide makes: the stored
    // game is given some, as a player who had won them would store it, and
    // the game is started again to find them.
    Quit();
    const int bonuses[VKT_BONUS_KINDS] = {2, 1, 0, 3, 1};
    std::copy(bonuses, bonuses + VKT_BONUS_KINDS, saved.m_RelaxGame.m_Bonuses);
    ASSERT_TRUE(StoreProfile(saved));
    ASSERT_NO_FATAL_FAILURE(Restart());

    Click(kMenuStart);
    Click(kGameTypeRelax);
    Screenshot("15_continue");
    Click(kContinueGame);
    const Picture continued = AwaitBoard("16_relax_continued", 50);
    ExpectCrystalsShown(continued, saved.m_RelaxGame);
    ExpectSameCells(left, continued, StoredCrystals(saved.m_RelaxGame));
    const VKTProfile again = SaveThroughTheMenu("17_game_saved_again");
    EXPECT_EQ(again.m_RelaxGame.m_bSaved, 1);
    EXPECT_EQ(again.m_RelaxGame.m_LevelIndex, saved.m_RelaxGame.m_LevelIndex);
    EXPECT_EQ(Cells(again.m_RelaxGame), Cells(saved.m_RelaxGame));
    EXPECT_EQ(Bonuses(again.m_RelaxGame), std::vector<int>(bonuses, bonuses + VKT_BONUS_KINDS));
    EXPECT_EQ(again.m_RelaxScore, saved.m_RelaxScore);
    BackToTheMainMenu("18_main_menu_after_the_second_save");
    Quit();

    const VKTProfile profile = SavedProfile();
    EXPECT_EQ(profile.m_Name, "tessa");
    EXPECT_EQ(Cells(profile.m_RelaxGame), Cells(saved.m_RelaxGame));
    EXPECT_GT(profile.m_RelaxTime, 2.0f);
    EXPECT_EQ(m_pGame->Log().find("Bad level name"), std::string::npos);
}

// A continued game and a slide, then the window closed, by the window
// manager's close and by SIGTERM: the profiles file holds the board as it
// stood, and the next start offers CONTINUE and shows that board cell for cell.
TEST_F(GameRoad, ClosingTheWindowKeepsTheContinuedGame) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({}, "40"));
    SlideRows();
    BoardAfterMoves("41_relax_after_moves");
    ExpectTrophiesEarned(SaveThroughTheMenu("41_game_saved"));
    BackToTheMainMenu("41_main_menu_after_the_save");
    const struct {
        const char* name;
        bool bByWindowManager;
    } closes[] = {{"window manager", true}, {"SIGTERM", false}};
    Picture closed;
    VKTProfile stored;
    for (const auto& close : closes) {
        SCOPED_TRACE(close.name);
        const std::string prefix = close.bByWindowManager ? "42" : "43";
        const Picture continued = ContinueRelax((prefix + "_relax_continued").c_str());
        if (!closed.empty()) {
            ExpectCrystalsShown(continued, stored.m_RelaxGame);
            ExpectSameCells(closed, continued, StoredCrystals(stored.m_RelaxGame));
        }
        const VKTProfile before = SavedProfile();
        Slide slide;
        ASSERT_TRUE(FindScoringSlide(before.m_RelaxGame, &slide)) << "the stored board has no move";
        Drag(slide.from, slide.to);
        closed = BoardAfterMoves(prefix + "_relax_before_the_close");
        if (close.bByWindowManager) Xdotool("key alt+F4");  // the window manager's Close
        else EXPECT_TRUE(m_pGame->Signal(SIGTERM));
        EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0) << zktest::ReadFile("stderr.txt");
        stored = SavedProfile();
        ASSERT_EQ(stored.m_RelaxGame.m_bSaved, 1) << m_pGame->Log();
        ExpectTrophiesEarned(stored);
        EXPECT_GT(stored.m_RelaxGroups, before.m_RelaxGroups)
            << "the slide from (" << slide.from.x << ", " << slide.from.y << ") to (" << slide.to.x << ", "
            << slide.to.y << ") made no group";
        EXPECT_NE(Cells(stored.m_RelaxGame), Cells(before.m_RelaxGame)) << "the board at the close is not stored";
        ExpectCrystalsShown(closed, stored.m_RelaxGame);
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
    const Picture continued = ContinueRelax("44_relax_continued_after_sigterm");
    ExpectCrystalsShown(continued, stored.m_RelaxGame);
    ExpectSameCells(closed, continued, StoredCrystals(stored.m_RelaxGame));
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    BackToTheMainMenu("45_main_menu_after_the_last_save");
    Quit();
}

// The display lost under a RELAX game after its slides, on both back ends:
// the game's window destroyed by another program (XDestroyWindow), or its
// connection to the X server killed. The game ends with 0 (bench_game times
// how soon), stores the board as a close does, and its log names the loss; a
// sanitized game reports nothing.
TEST_F(GameRoad, LosingTheDisplayKeepsTheGameAsACloseDoes) {
    const struct {
        const char* render;
        const char* loss;
        const char* logged;
    } cases[] = {
        {"d3d8", "windowclose", "The display was lost (the game's window was destroyed by another program)"},
        {"d3d8", "xkill", "The display was lost (the connection to the display was lost)"},
        {"gl", "windowclose", "The display was lost (the game's window was destroyed by another program)"},
        {"gl", "xkill", "The display was lost (the connection to the display was lost)"},
    };
    int shot = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.render) + " " + c.loss);
        fs::remove("Data/profiles.dat");
        m_pGame.reset(new GameProcess(s_pSession->DisplayName()));
        m_pHand.reset(new GameDriver(*m_pGame));
        const std::string prefix = std::to_string(shot++);
        ASSERT_NO_FATAL_FAILURE(EnterRelax({"-render", c.render}, prefix.c_str()));
        SlideRows();
        const Picture lost = BoardAfterMoves(prefix + "_relax_before_the_loss");
        const std::string window = std::to_string(m_pHand->Window());
        if (std::string(c.loss) == "windowclose") Xdotool("windowclose " + window);
        else m_pGame->OnDisplay("xkill -id " + window);
        EXPECT_EQ(m_pGame->WaitForExit(kBusyMachineSeconds), 0)
            << "no exit with 0 within " << kBusyMachineSeconds << " s of the loss";
        const std::string errors = zktest::ReadFile("stderr.txt");
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("X Error"), std::string::npos) << errors;
        EXPECT_NE(m_pGame->Log().find(c.logged), std::string::npos) << m_pGame->Log();
        const VKTProfile stored = SavedProfile();
        ASSERT_EQ(stored.m_RelaxGame.m_bSaved, 1) << m_pGame->Log();
        EXPECT_GT(stored.m_RelaxGroups, 0) << "no slide made a group";
        ExpectCrystalsShown(lost, stored.m_RelaxGame);
        EXPECT_EQ(m_pHand->Stall(), "");
    }
}

// A QUEST game stored with its clock half a second from the end and no
// creature left to set free: continued, it is lost at once. MAIN MENU under
// the game-over banner stores nothing, the score goes to the table, and the
// next QUEST start offers no game to continue.
TEST_F(GameRoad, LostQuestGameEntersItsScoreAndIsNeverOffered) {
    VKTProfile player("loser");
    player.m_bLogicHelp = player.m_bQuestHelp = player.m_bRelaxHelp = 0;
    player.m_QuestScore = 4321;
    player.m_QuestCreatures = 0;
    VKTSavedGame& game = player.m_QuestGame;
    game.m_bSaved = 1;
    game.m_LevelIndex = 0;
    game.m_PlayTime = 269.5f;
    // No two neighbours alike, and ice everywhere: no group and no won level.
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        game.m_Cells[place] = {(place % 10 + 2 * (place / 10)) % 8, 1, 0};
    }
    // The banner stands four seconds, then the game leaves by itself; the
    // in-game menu opened under it holds it.
    Picture offered;
    const bool bLanded = LandInTheMoment("MENU under the GAME OVER banner", [&](bool* pLanded) {
        fs::remove("Data/Scores.dat");
        ASSERT_TRUE(StoreProfile(player));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(m_pHand->LeaveTitle(30)) << m_pGame->Log();
        Click(kMenuStart);
        Click(kGameTypeQuest);
        offered = Screenshot("30_quest_continue");
        Click(kContinueGame);
        const Picture gameOver = WatchFor(GameOverShown);
        if (GameOverShown(gameOver)) Click(kPanelMenu);
        SavePicture("31_quest_game_over", 1024, 768, gameOver);
        ASSERT_TRUE(GameOverShown(gameOver)) << "no GAME OVER: see 31_quest_game_over.png";
        *pLanded = InGameMenuShown(Screenshot("31_quest_menu_under_game_over"));
    });
    ASSERT_TRUE(bLanded) << "see 31_quest_menu_under_game_over.png";
    Click(kInGameMainMenu);
    const auto entered = [] {
        bool bFound = false;
        for (const ScoreEntry& entry : StoredScores()) bFound |= entry.name == "loser" && entry.score == 4321;
        return bFound;
    };
    EXPECT_TRUE(WaitUntil(entered)) << "the lost game's score is not in Data/Scores.dat";
    Screenshot("32_scores_after_the_lost_game");
    EXPECT_EQ(SavedProfile().m_QuestGame.m_bSaved, 0) << "the profiles file still offers the lost game";

    Click(kScoresOk);
    Click(kMenuStart);
    Click(kGameTypeQuest);
    const Picture started = AwaitPicture("33_quest_started_anew", WorldMapShown);
    EXPECT_TRUE(WorldMapShown(started)) << "no new game's world map: see 33";
    double differing = 0.0;
    for (int column = 4; column <= 7; ++column) differing += CellDifference(offered, started, column, 5) / 4.0;
    EXPECT_GT(differing, 20.0) << "the continue dialog stands where it stood";
    Click(kMapMenu);
    Click(kInGameMainMenu);
    EXPECT_TRUE(MainMenuShown(AwaitPicture("34_main_menu_after_the_map", MainMenuShown)));
    Quit();
    EXPECT_EQ(SavedProfile().m_QuestGame.m_bSaved, 0);
}

TEST_F(GameRoad, LevelEditorSavesALevelAndLoadsItAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({"-editor"}, "20_editor", 0));
    CursorTo(kEditorFile);
    for (int i = 0; i < 10; ++i) Key("BackSpace");
    for (const char* key : {"m", "i", "n", "e", "7"}) Key(key);
    Click(Cell(0, 0));   // the editor's first tool deletes on the right button, creates on the left
    Click(kEditorSave);
    ASSERT_TRUE(WaitUntil([] { return fs::exists("Data/Levels/mine7.lvl") || fs::exists("Levels/mine7.lvl"); }))
        << m_pGame->Log();
    const Picture saved = Screenshot("21_editor_saved");
    Click(kEditorClearAll);
    const Picture cleared = Screenshot("22_editor_cleared");
    const CellList cells = PlainCells(saved);
    size_t gone = 0;
    for (const auto& cell : cells) gone += CellDifference(saved, cleared, cell.first, cell.second) > kSameCellDifference;
    EXPECT_GT(gone, cells.size() * 3 / 4) << "CLEAR ALL left the board";
    Click(kEditorLoad);
    ExpectSameCells(saved, Screenshot("23_editor_loaded"), PlainCells(saved));
    // The panel's MENU stands clear of the editor's window; the editor saves
    // no game and leaves at once.
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    EXPECT_TRUE(MainMenuShown(AwaitPicture("24_editor_left", MainMenuShown)));
    Quit();
    const std::string log = m_pGame->Log();
    EXPECT_EQ(log.find("mine7"), std::string::npos) << "a save or a load of mine7 failed";
    EXPECT_FALSE(fs::exists("Data/profiles.dat") || fs::exists("profiles.dat"))
        << "the editor wrote the player's profile";
}

// A file name typed faster than the frames come, each key released before the
// next frame: SAVE writes the level under exactly that name.
TEST_F(GameRoad, ALevelNameTypedQuicklyNamesTheFileTheEditorWrites) {
    ASSERT_NO_FATAL_FAILURE(EnterRelax({"-editor"}, "25_editor_quick", 0));
    const std::set<std::string> before = LevelFileNames();
    CursorTo(kEditorFile);
    std::string backspaces;
    for (int i = 0; i < 12; ++i) backspaces += " BackSpace";   // the field holds the level's name
    m_pHand->TapQuickly(backspaces);
    m_pHand->TypeQuickly("mylevel");
    // A frame takes one change of a key and one press at most: the pointer
    // leaves the field once the name stands in it, as a player's does, after
    // 24 frames for twelve taps of one key and 8 for the name.
    WaitFrames(40);
    Click(Cell(0, 0));
    Click(kEditorSave);
    EXPECT_EQ(LevelFilesWrittenSince(before, kBusyMachineSeconds), std::set<std::string>{"mylevel.lvl"})
        << m_pGame->Log();
    CloseTheWindow();
}

// The file field cleared, "mylevel" typed a key every 40 ms on a game held to
// a few frames a second, and SAVE clicked 0.5 s later, while keys of the name
// still wait to be read: they reach the field the pointer was on when they
// were typed, and the click waits for them. The name takes 8 frames, its last
// press the 7th; a try whose game drew 6 or more by the click is made again.
TEST_F(GameRoad, ALevelNameTypedOnASlowGameNamesTheFileWhenSaveIsClickedSoonAfter) {
    const unsigned long long kFramesBeforeTheLastPress = 6;
    LandInTheMoment("SAVE clicked while the name's keys wait", [&](bool* pLanded) {
        ASSERT_NO_FATAL_FAILURE(EnterRelax({"-editor"}, "26_editor_slow", 0));
        const std::set<std::string> before = LevelFileNames();
        Click(Cell(0, 0));
        CursorTo(kEditorFile);
        std::string backspaces;
        for (int i = 0; i < 12; ++i) backspaces += " BackSpace";   // the field holds the level's name
        m_pHand->TapQuickly(backspaces);
        WaitFrames(40);
        {
            SlowedGame slowed(*m_pGame);
            const unsigned long long typedAt = m_pGame->Frames();
            Xdotool("type --delay 40 -- mylevel");
            Pause(500);
            m_pHand->ClickAtOnce(kEditorSave);
            *pLanded = m_pGame->Frames() - typedAt < kFramesBeforeTheLastPress;
        }
        if (!*pLanded) return;
        EXPECT_EQ(LevelFilesWrittenSince(before, 20), std::set<std::string>{"mylevel.lvl"}) << m_pGame->Log();
        CloseTheWindow();
    });
}

}  // namespace
