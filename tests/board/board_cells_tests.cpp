/*
 * Tests the board cell by cell: its geometry, hit test, border outline, run queries, and the pop,
 * hover, lock, slide and ice animations. A typical test starts a game, draws a small board with
 * Load, then drives one cell or the whole field by hand with chosen time steps. Results are read
 * from the board's own fields and from the lists the fake host fills. Pictures list the top row
 * first, so their last group is row 0.
 */
#include <algorithm>
#include "tests/board/board_fixture.h"

namespace {

class BoardCellsTest : public BoardTest {};

// The layout is that of a 1024x768 screen, scaled per axis and cut to whole pixels rather than
// rounded. At 1280x1024 a cell of 71 becomes 88.75 and then 88 across, but 94.67 and then 94
// upwards.
TEST_F(BoardCellsTest, GeometryFollowsTheScreenSize) {
    struct Case { int width, height, originX, originY, cellW, cellH; };
    const Case cases[] = {{1024, 768, 34, 34, 71, 71}, {800, 600, 26, 26, 55, 55}, {1280, 1024, 42, 45, 88, 94}};
    for (const Case& c : cases) {
        m_Host.m_Width = c.width;
        m_Host.m_Height = c.height;
        m_Host.m_Mode = MODE_LOGIC;
        m_Field.StartGame(0, VKTGameRules_Choose(MODE_LOGIC, 0));
        EXPECT_EQ(m_Field.m_OriginX, c.originX) << c.width;
        EXPECT_EQ(m_Field.m_OriginY, c.originY) << c.width;
        EXPECT_EQ(m_Field.m_CellW, c.cellW) << c.width;
        EXPECT_EQ(m_Field.m_CellH, c.cellH) << c.width;
    }
}

// The three end flags are set first to show that StartGame clears them. A board that flies in
// starts with its origin past the screen height, yet a cell's home already uses the final origin:
// 34 plus half a cell, 71 / 2 = 35, gives 69.
TEST_F(BoardCellsTest, NewGameFliesInOutsideLogic) {
    struct Case { int mode; int flying; int originY; };
    const Case cases[] = {{MODE_QUEST, 1, 768 + 68}, {MODE_RELAX, 1, 768 + 50}, {MODE_LOGIC, 0, 34}};
    for (const Case& c : cases) {
        m_Host.m_Mode = c.mode;
        m_Field.m_bNoMoves = m_Field.m_bTimeOut = m_Field.m_bGameOver = 1;
        m_Field.StartGame(0, VKTGameRules_Choose(c.mode, 0));
        EXPECT_EQ(m_Field.m_bFlyingIn, c.flying) << c.mode;
        EXPECT_EQ(m_Field.m_OriginY, c.originY) << c.mode;
        EXPECT_EQ(m_Field.m_bNoMoves + m_Field.m_bTimeOut + m_Field.m_bGameOver, 0) << c.mode;
        // A cell made during the fly-in rests at the board's final place.
        EXPECT_EQ(m_Field.CreateCell(0, 0)->m_HomeY, 69) << c.mode;
    }
}

TEST_F(BoardCellsTest, StartGameSetsUpThePanels) {
    struct Case { int mode; std::vector<std::string> calls; };
    const Case cases[] = {
        {MODE_QUEST, {"Control_CreateButtonBonusFly"}},
        {MODE_RELAX, {"Control_CreateButtonBonusFly"}},
        {MODE_LOGIC, {"UpdateLevels", "UpdatePages"}},
    };
    for (const Case& c : cases) {
        m_Host.m_Calls.clear();
        m_Host.m_Mode = c.mode;
        // The popup and the null effect stand for leftovers of an earlier game, which StartGame
        // has to drop in each mode.
        m_Field.m_ScorePopups.push_back({});
        m_Field.m_Effects.push_back(nullptr);
        EXPECT_EQ(m_Field.StartGame(0, VKTGameRules_Choose(c.mode, 0)), 1);
        EXPECT_EQ(m_Host.m_Calls, c.calls) << c.mode;
        EXPECT_TRUE(m_Field.m_ScorePopups.empty());
        EXPECT_TRUE(m_Field.m_Effects.empty());
    }
    // The editor rule sets have no bonuses.
    m_Host.m_Calls.clear();
    m_Host.m_Mode = MODE_QUEST;
    m_Field.StartGame(0, VKTGameRules_Choose(MODE_QUEST, 1));
    EXPECT_TRUE(m_Host.m_Calls.empty());
}

// A miss also writes the outputs, even on a field that was not started. The hit area is half open,
// from 34 up to but not including 744, since ten cells of 71 take 710 pixels. A hole is a miss
// although it lies inside the grid.
TEST_F(BoardCellsTest, CellUnderPoint) {
    VKTGameField unstarted(&m_Host);
    int column = 0, row = 0;
    EXPECT_FALSE(unstarted.GetCellAt(0, 0, &column, &row));
    EXPECT_EQ(column, -1);

    StartPlay(MODE_LOGIC);
    Load("0000000000 0000000000 0000000000 0000000000 0000000000 "
         "0000000000 0000000000 0000000000 0000#00000 0000000000");
    struct Case { int x, y, column, row; };
    const Case cases[] = {
        {34, 34, 0, 0},                  // left and bottom edge
        {33, 34, -1, -1}, {34, 33, -1, -1},
        {34 + 709, 34 + 709, 9, 9},      // last pixel of the last cell
        {34 + 710, 100, -1, -1}, {100, 34 + 710, -1, -1},
        {34 + 4 * 71 + 10, 34 + 71 + 10, -1, -1},  // over the hole at (4, 1)
        {34 + 71, 34 + 71, 1, 1},
    };
    for (const Case& c : cases) {
        const bool bHit = m_Field.GetCellAt(c.x, c.y, &column, &row);
        EXPECT_EQ(bHit, c.column >= 0) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

std::vector<int> PieceTypes(const VKTGameField& field) {
    std::vector<int> types;
    for (const VKTBorderPiece& piece : field.m_BorderPieces) types.push_back(piece.type);
    return types;
}

TEST_F(BoardCellsTest, BorderOutline) {
    StartPlay(MODE_LOGIC);
    Load("");
    EXPECT_TRUE(m_Field.m_BorderPieces.empty());

    // One cell at (0, 0): lattice points (0,0) (0,1) (1,0) (1,1) in that order.
    Load("0");
    ASSERT_EQ(PieceTypes(m_Field), (std::vector<int>{8, 5, 6, 7}));
    EXPECT_EQ(m_Field.m_BorderPieces[0].x, 34);
    EXPECT_EQ(m_Field.m_BorderPieces[0].y, 34);
    EXPECT_EQ(m_Field.m_BorderPieces[3].x, 34 + 71);
    EXPECT_EQ(m_Field.m_BorderPieces[3].y, 34 + 71);

    // Cells touching only at a corner meet in type 13 or 14.
    Load("0# #0");
    // The cells here are (0, 1) and (1, 0), which gives one piece of type 14. The next picture has
    // (0, 0) and (1, 1) and gives type 13.
    std::vector<int> types = PieceTypes(m_Field);
    EXPECT_EQ(std::count(types.begin(), types.end(), 14), 1);
    Load("#0 0#");
    types = PieceTypes(m_Field);
    EXPECT_EQ(std::count(types.begin(), types.end(), 13), 1);

    // A full board is outlined by its edge only: 4 corners and 9 pieces per side.
    Load("0000000000 0000000000 0000000000 0000000000 0000000000 "
         "0000000000 0000000000 0000000000 0000000000 0000000000");
    EXPECT_EQ(m_Field.m_BorderPieces.size(), 40u);
}

// The left and bottom queries return the first place of the run, the right and top ones the place
// after its last. The latter two take one coordinate and get the other from m_DragCol or
// m_DragRow, so these are set first. In row 0, 00#00, the run from column 4 goes back to 3, where
// the hole at 2 stops it.
TEST_F(BoardCellsTest, RunQueriesStopAtHoles) {
    StartPlay(MODE_LOGIC);
    Load("0#000 00000 00#00");
    m_Field.m_DragCol = 2;
    m_Field.m_DragRow = 1;
    EXPECT_EQ(m_Field.GetRunLeft(2, 1), 0);
    EXPECT_EQ(m_Field.GetRunRight(1), 5);
    EXPECT_EQ(m_Field.GetRunLeft(4, 0), 3);
    EXPECT_EQ(m_Field.GetRunBottom(2, 1), 1);
    EXPECT_EQ(m_Field.GetRunTop(2), 3);
    EXPECT_EQ(m_Field.GetRunBottom(1, 1), 0);
}

// A pop takes off one ice level, and the loose piece keeps the level from before: 3, while the
// cell drops to 2. With m_bNoIceBreak set the crystal still pops but its ice stays, so there are
// still 2 pieces.
TEST_F(BoardCellsTest, PopBreaksIceOnceAndLocks) {
    StartPlay(MODE_QUEST);
    Load("0A1", "312");
    Cell(0, 0)->Pop(m_Field);
    EXPECT_EQ(Cell(0, 0)->m_Ice, 2);
    ASSERT_EQ(m_Field.m_IcePieces.size(), 1u);
    EXPECT_EQ(m_Field.m_IcePieces[0].iceLevel, 3);
    EXPECT_EQ(m_Field.m_IcePieces[0].x, static_cast<float>(Cell(0, 0)->m_HomeX));
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_POPPING);

    Cell(1, 0)->Pop(m_Field);
    EXPECT_EQ(Cell(1, 0)->m_bLocked, 0);
    ASSERT_EQ(m_Field.m_LockAnims.size(), 1u);
    EXPECT_EQ(m_Field.m_LockAnims[0].bPlaceLock, 0);
    EXPECT_EQ(m_Host.m_Sounds, (std::vector<std::string>{"SND_LOCK_BREAK"}));
    EXPECT_EQ(m_Field.m_LocksBroken, 1);

    m_Field.m_bNoIceBreak = 1;
    Cell(2, 0)->Pop(m_Field);
    EXPECT_EQ(Cell(2, 0)->m_Ice, 2);
    EXPECT_EQ(m_Field.m_IcePieces.size(), 2u);

    // A cell without a crystal pops nothing.
    Cell(0, 0)->m_Kind = -1;
    Cell(0, 0)->m_State = ITEM_IDLE;
    Cell(0, 0)->Pop(m_Field);
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_IDLE);
    EXPECT_EQ(m_Host.m_Counters[COUNTER_CRYSTALS_TOTAL], 3);
}

TEST_F(BoardCellsTest, ThirdLockBrokenInOneUpdateAsksForTrophy) {
    StartPlay(MODE_QUEST);
    Load("AAA0");
    for (int column = 0; column < 4; ++column) Cell(column, 0)->Pop(m_Field);
    // Four pops give two requests, although the last one hits an unlocked cell; no Update runs
    // between them.
    EXPECT_EQ(m_Host.m_Trophies, (std::vector<int>{1, 1}));
}

// The limits apply to the total after the pop: 9998 becomes 9999 and asks for nothing, 9999
// becomes 10000 and asks for 14. A total already past a limit asks again, and only the highest
// limit reached counts, so 99999 gives 15 without 14.
TEST_F(BoardCellsTest, PoppedTotalTrophies) {
    struct Case { int before; std::vector<int> trophies; };
    const Case cases[] = {
        {9998, {}}, {9999, {14}}, {10000, {14}}, {99999, {15}}, {999999, {5}}, {1000005, {5}},
    };
    StartPlay(MODE_RELAX);
    for (const Case& c : cases) {
        Load("0");
        m_Host.m_Counters[COUNTER_CRYSTALS_TOTAL] = c.before;
        m_Host.m_Trophies.clear();
        Cell(0, 0)->Pop(m_Field);
        EXPECT_EQ(m_Host.m_Trophies, c.trophies) << c.before;
    }
}

TEST_F(BoardCellsTest, PopRunsTwelveFramesOneStepPerUpdate) {
    StartPlay(MODE_LOGIC);
    Load("3");
    Cell(0, 0)->Pop(m_Field);
    // A long frame still advances one pop frame only.
    Cell(0, 0)->Update(m_Field, 0.5f);
    EXPECT_EQ(Cell(0, 0)->m_Frame, 1);
    // Together with the long update these make eleven, which still leave the crystal in place; the
    // twelfth removes it and resets state and frame.
    for (int i = 0; i < 10; ++i) Cell(0, 0)->Update(m_Field, 0.04f);
    EXPECT_EQ(Cell(0, 0)->m_Kind, 3);
    Cell(0, 0)->Update(m_Field, 0.04f);
    EXPECT_EQ(Cell(0, 0)->m_Kind, -1);
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_IDLE);
    EXPECT_EQ(Cell(0, 0)->m_Frame, 0);
}

// The loop has eight frames, 0 to 7. Leaving the cell does not cut it short: the direction is
// reset only by the step that follows frame 7.
TEST_F(BoardCellsTest, HoverLoopFinishesAfterCursorLeaves) {
    StartPlay(MODE_LOGIC);
    Load("0");
    VKTFieldItem* pCell = Cell(0, 0);
    m_Host.m_CursorX = CentreX(0);
    m_Host.m_CursorY = CentreY(0);
    pCell->Update(m_Field, 0.0f);
    EXPECT_EQ(pCell->m_Dir, DIR_HOVER);
    m_Host.m_CursorX = 900;
    for (int i = 0; i < 7; ++i) pCell->Update(m_Field, 0.1f);
    EXPECT_EQ(pCell->m_Dir, DIR_HOVER);
    EXPECT_EQ(pCell->m_Frame, 7);
    pCell->Update(m_Field, 0.1f);
    EXPECT_EQ(pCell->m_Dir, DIR_NONE);
    EXPECT_EQ(pCell->m_Frame, 0);
}

TEST_F(BoardCellsTest, LockAndMotionFrames) {
    StartPlay(MODE_QUEST);
    Load("A0");
    // Load puts a locked cell on the first lock frame, and the lock cycles through 4 to 7, so the
    // first update gives 5 and the fourth wraps to 4.
    std::vector<int> lockFrames;
    for (int i = 0; i < 5; ++i) {
        Cell(0, 0)->Update(m_Field, 0.2f);
        lockFrames.push_back(Cell(0, 0)->m_Frame);
    }
    EXPECT_EQ(lockFrames, (std::vector<int>{5, 6, 7, 4, 5}));

    // A moved crystal shows its motion, then runs its frames down once still.
    VKTFieldItem* pCell = Cell(1, 0);
    // A move of 12 pixels is stored as a motion of 10 and puts the crystal on frame 7 at once. The
    // frames start to run down only on the update after the motion has reached 0.
    pCell->Move(m_Field, 0, 12);
    EXPECT_EQ(pCell->m_Dir, DIR_UP);
    EXPECT_EQ(pCell->m_Motion, 10);
    EXPECT_EQ(pCell->m_Frame, 7);
    pCell->Update(m_Field, 0.05f);   // motion 10 - 9: the clock is held
    EXPECT_EQ(pCell->m_Motion, 1);
    EXPECT_EQ(pCell->m_Frame, 7);
    pCell->Update(m_Field, 0.05f);
    EXPECT_EQ(pCell->m_Motion, 0);
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        pCell->Update(m_Field, 0.05f);
        frames.push_back(pCell->m_Frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(pCell->m_Dir, DIR_NONE);
}

// The offsets are distances from the cell's home after each update. From -45 a step of 30 gives
// -15; the next would overshoot to 15, so the cell is set on its home and turns idle.
TEST_F(BoardCellsTest, SlideMovesAtFixedSpeedAndSnapsHome) {
    StartPlay(MODE_LOGIC);
    Load("0000");
    VKTFieldItem* pCell = Cell(1, 0);
    struct Case { int slide; float startOffset; std::vector<float> offsets; };
    // 1500 px/s at 0.02 s is 30 px per frame; the last step lands on the cell.
    const Case cases[] = {
        {-100, 100.0f, {70.0f, 40.0f, 10.0f, 0.0f}},
        {45, -45.0f, {-15.0f, 0.0f}},
        {0, 12.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        pCell->m_X = static_cast<float>(pCell->m_HomeX) + c.startOffset;
        m_Field.StartRunSlide(1, 0, 0, 0, c.slide);
        m_Field.StartRunSlide(1, 0, 1, c.slide, 0);
        for (float expected : c.offsets) {
            pCell->Update(m_Field, 0.02f);
            EXPECT_EQ(pCell->m_X - static_cast<float>(pCell->m_HomeX), expected) << c.slide;
        }
        EXPECT_EQ(pCell->m_State, ITEM_IDLE) << c.slide;
    }
}

TEST_F(BoardCellsTest, IcePiecesFallAndFade) {
    StartPlay(MODE_RELAX);
    Load("0", "1");
    Cell(0, 0)->Pop(m_Field);
    ASSERT_EQ(m_Field.m_IcePieces.size(), 1u);
    // Copied by value, because Update changes the piece in the vector while the formula below
    // needs its start values.
    const VKTIcePiece start = m_Field.m_IcePieces[0];
    m_Host.m_Dt = 0.25f;
    m_Field.Update();
    m_Field.Update();
    const VKTIcePiece& piece = m_Field.m_IcePieces[0];
    EXPECT_FLOAT_EQ(piece.y, start.startY + (start.velY + start.accY * 0.5f * 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(piece.alpha, 1.0f);
    m_Field.Update();
    // The piece is still opaque at 0.5 s, half faded at 0.75 s and removed at 1 s.
    EXPECT_FLOAT_EQ(m_Field.m_IcePieces[0].alpha, 0.5f);
    m_Field.Update();
    EXPECT_TRUE(m_Field.m_IcePieces.empty());
}

TEST_F(BoardCellsTest, EffectsFinishedAreDestroyedOthersUpdated) {
    StartPlay(MODE_RELAX);
    // Both pointers are only keys that the fake host records and must not be read through.
    auto* pDone = reinterpret_cast<VKTParticleSystem*>(0x10);
    auto* pRunning = reinterpret_cast<VKTParticleSystem*>(0x20);
    m_Field.m_Effects = {pDone, pRunning};
    m_Host.m_Finished.insert(pDone);
    m_Field.UpdateEffects();
    EXPECT_EQ(m_Host.m_Destroyed, (std::vector<VKTParticleSystem*>{pDone}));
    EXPECT_EQ(m_Host.m_Updated, (std::vector<VKTParticleSystem*>{pRunning}));
    // The finished key now serves as the bonus button's effect, so it must show up a second time
    // among the destroyed ones, ahead of the running one.
    m_Field.m_pBonusButtonEffect = pDone;
    m_Field.Clear();
    m_Field.ClearEffects();
    EXPECT_EQ(m_Host.m_Destroyed, (std::vector<VKTParticleSystem*>{pDone, pDone, pRunning}));
    EXPECT_EQ(m_Field.m_pBonusButtonEffect, nullptr);
    EXPECT_TRUE(m_Field.m_Effects.empty());
}

}  // namespace
