#include "engine/core/zk_math.h"
#include "tests/board/board_fixture.h"

namespace {

class BoardMovesTest : public BoardTest {};

// Rounding of a drop offset to whole cells, in a row run whose grabbed cell is
// column 2: (cells, shift).
TEST_F(BoardMovesTest, SlideCellsRounding) {
    struct Case { int width; int runLength; int grab; int d; int cells; int shift; };
    const Case cases[] = {
        {1024, 10, 0, 0, 0, 0},
        {1024, 10, 0, 10, 0, 0},
        {1024, 10, 0, 35, 0, 0},       // half a cell (truncated) is not enough
        {1024, 10, 0, 36, 1, 1},
        {1024, 10, 0, -36, -1, 9},     // negative: counted back from the run length
        {1024, 10, 0, 107, 2, 2},
        {1024, 10, 0, -107, -2, 8},
        {1024, 10, 28, 10, 1, 1},      // pressed 0.4 cell right of the centre: a short
        {1024, 10, 28, -10, 0, 0},     // drag toward the press's side is a cell, the
        {1024, 10, -28, 10, 0, 0},     // other way it is nothing
        {1024, 10, -28, -10, -1, 9},
        {1024, 10, 35, -1, 0, 0},      // a one-pixel jitter at the cell's edge
        {1024, 10, -35, 1, 0, 0},
        {1024, 4, 0, -36, -1, 3},
        {1024, 3, 35, 0, 0, 0},
        {800, 10, 0, 27, 0, 0},        // 55-pixel cells
        {800, 10, 0, 28, 1, 1},
        {800, 10, 20, -8, 0, 0},
        {800, 10, -20, -8, -1, 9},
    };
    for (const Case& c : cases) {
        m_Host.m_Width = c.width;
        m_Host.m_Height = c.width * 3 / 4;
        StartPlay(MODE_LOGIC);
        Load(std::string(c.runLength, '0'));
        m_Field.m_DragCol = 2;
        m_Field.m_DragRow = 0;
        m_Field.m_bHorizontal = 1;
        m_Field.m_DragStartX = CentreX(2) + c.grab;
        int cells = 99;
        EXPECT_EQ(m_Field.GetSlideCells(c.d, 0, &cells), c.shift) << c.width << " " << c.grab << " " << c.d;
        EXPECT_EQ(cells, c.cells) << c.width << " " << c.grab << " " << c.d;
    }
}

TEST_F(BoardMovesTest, RotationKeepsIceAndCarriesLocks) {
    StartPlay(MODE_QUEST);
    struct Case { const char* board; const char* ice; int column, row; bool bRow; int shift; const char* kinds; };
    const Case cases[] = {
        {"0123#45", "1000#00", 1, 0, true, 1, "3012#45"},
        {"0123#45", "1000#00", 6, 0, true, 1, "0123#54"},
        {"0B23#45", "1000#00", 0, 0, true, -1, "B230#45"},
        {"0B23#45", "1000#00", 0, 0, true, 5, "30B2#45"},   // more than the run: modulo
        {"0 B 2 # 3", "0 0 1 0 0", 0, 3, false, 1, "B 2 0 # 3"},
        {"012", "000", 1, 0, true, 0, "012"},
    };
    for (const Case& c : cases) {
        Load(c.board, c.ice);
        const std::string ice = Ice();
        if (c.bRow) m_Field.SlideRow(c.column, c.row, c.shift);
        else m_Field.SlideColumn(c.column, c.row, c.shift);
        EXPECT_EQ(Kinds(), c.kinds) << c.board << " shift " << c.shift;
        EXPECT_EQ(Ice(), ice) << c.board;
    }
}

TEST_F(BoardMovesTest, RotationCarriesPositionsWithTheCrystals) {
    StartPlay(MODE_LOGIC);
    Load("012");
    Cell(0, 0)->m_X += 5.0f;
    m_Field.SlideRow(0, 0, 1);
    EXPECT_EQ(Cell(1, 0)->m_X, static_cast<float>(CentreX(0) + 5));
    EXPECT_EQ(Cell(1, 0)->m_HomeX, CentreX(1));
}

struct DropCase {
    const char* name;
    int mode;
    const char* board;
    int column, row, dx, dy;
    const char* kinds;
    std::vector<std::string> sounds;
    int badMoves;
};

class BoardDropTest : public BoardTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BoardDropTest, DropOutcome) {
    const DropCase& c = GetParam();
    StartPlay(c.mode);
    m_Field.m_LockSensitivity = 0;  // no lock placement unless the random unit is 0
    // A QUEST board without moves then ends the game instead of being shuffled
    // under the check below.
    m_Host.m_bPenguinLeft = 0;
    Load(c.board);
    DragCell(c.column, c.row, c.dx, c.dy);
    EXPECT_EQ(Kinds(), c.kinds);
    EXPECT_EQ(m_Host.m_Sounds, c.sounds);
    EXPECT_EQ(static_cast<int>(m_Host.m_BadMoves.size()), c.badMoves);
    EXPECT_EQ(m_Field.m_bDragging, 0);
    // The run slides home and every crystal ends on its cell.
    Step(30);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const VKTFieldItem* pCell = Cell(column, row);
            if (!pCell) continue;
            EXPECT_EQ(pCell->m_State, ITEM_IDLE);
            EXPECT_EQ(pCell->m_X, static_cast<float>(pCell->m_HomeX)) << column << "," << row;
            EXPECT_EQ(pCell->m_Y, static_cast<float>(pCell->m_HomeY)) << column << "," << row;
        }
    }
}

const std::vector<std::string> kBad = {"SND_BADMOVE"};
const std::vector<std::string> kClick = {"SND_BTNCLICK"};
const std::vector<std::string> kNone = {};

INSTANTIATE_TEST_SUITE_P(
    Modes, BoardDropTest,
    ::testing::Values(
        DropCase{"RelaxGood", MODE_RELAX, "3456 0010", 2, 0, 71, 0, "3456 0001", kNone, 0},
        DropCase{"QuestGood", MODE_QUEST, "3456 0010", 2, 0, 71, 0, "3456 0001", kNone, 0},
        DropCase{"RelaxBadUndone", MODE_RELAX, "3456 0102", 0, 0, 71, 0, "3456 0102", kBad, 1},
        DropCase{"QuestBadUndone", MODE_QUEST, "3456 0102", 0, 0, 0, 71, "3456 0102", kBad, 1},
        DropCase{"LogicKeepsAnySlide", MODE_LOGIC, "3456 0102", 0, 0, 71, 0, "3456 2010", kClick, 0},
        DropCase{"LogicColumn", MODE_LOGIC, "3456 0102", 0, 0, 0, 71, "0456 3102", kClick, 0},
        DropCase{"PressWithoutMotionRelax", MODE_RELAX, "3456 0102", 1, 0, 0, 0, "3456 0102", kBad, 1},
        DropCase{"PressWithoutMotionLogic", MODE_LOGIC, "3456 0102", 1, 0, 0, 0, "3456 0102", kClick, 0},
        // A drag of the whole run length puts every crystal back: shift 0.
        DropCase{"WholeRunIsBad", MODE_RELAX, "3456 0102", 0, 0, 284, 0, "3456 0102", kBad, 1},
        // A drag of more than half the run goes the short way round.
        DropCase{"ShortWayRound", MODE_LOGIC, "0123456701", 0, 0, 7 * 71, 0, "3456701012", kClick, 0},
        DropCase{"SingleCellRun", MODE_LOGIC, "#0# 123", 1, 1, 50, 0, "#0# 123", kClick, 0},
        // A locked row does not move along the row; the drop is a zero slide.
        DropCase{"LockedRow", MODE_QUEST, "3456 0B10", 2, 0, 71, 0, "3456 0B10",
                 {"SND_LOCKBIT", "SND_BADMOVE"}, 1},
        // ... but its free column still moves: the 1 goes up, the 0 comes down.
        DropCase{"LockedRowFreeColumn", MODE_QUEST, "0000 3B11 3B00", 3, 1, 0, 71, "0001 3B10 3B00",
                 {"SND_LOCKBIT"}, 0}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(BoardMovesTest, GrabOffCentreRoundsTowardThePress) {
    StartPlay(MODE_LOGIC);
    // Pressed 0.4 cell above the centre of row 2, dragged 0.15 cell down, then up.
    Load("4 3 2 1 0");
    Drag(CentreX(0), CentreY(2) + 28, 0, -10, 2);
    EXPECT_EQ(Kinds(), "4 3 2 1 0");
    Load("4 3 2 1 0");
    Drag(CentreX(0), CentreY(2) + 28, 0, 10, 2);
    EXPECT_EQ(Kinds(), "3 2 1 0 4");
}

// A drag too short to choose an axis drops along the way it went.
TEST_F(BoardMovesTest, AShortSidewaysDragWithAJitterSlidesNoColumn) {
    StartPlay(MODE_LOGIC);
    Load("012 345 670");
    Drag(CentreX(1), CentreY(1) - 35, 20, 1, 2);
    EXPECT_EQ(Kinds(), "012 345 670");
    Step(10);
    Drag(CentreX(1) + 20, CentreY(1), 20, 1, 2);
    EXPECT_EQ(Kinds(), "012 534 670");
}

// The locked row's offset stays 0 in every step, so it never wins the axis.
TEST_F(BoardMovesTest, ALockedRowNeverWinsTheAxis) {
    StartPlay(MODE_QUEST);
    m_Field.m_LockSensitivity = 0;
    Load("0000 3B11 3B00");
    const int x = CentreX(3), y = CentreY(1);
    m_Field.BeginDrag(x, y);
    m_Field.DragMove(x + 60, y);
    m_Field.DragMove(x + 60, y + 40);
    EXPECT_EQ(m_Field.m_bHorizontal, 0);
    m_Field.HandleMouseButton(x + 60, y + 40);
    EXPECT_EQ(Kinds(), "0001 3B10 3B00");
}

TEST_F(BoardMovesTest, DragCarriesTheRunAndWrapsAtItsEnds) {
    StartPlay(MODE_LOGIC);
    Load("5555 0123# 5555");
    m_Field.BeginDrag(CentreX(1), CentreY(1));
    ASSERT_EQ(m_Field.m_bDragging, 1);
    EXPECT_EQ(Cell(1, 0)->m_State, ITEM_HELD);
    EXPECT_EQ(Cell(3, 1)->m_State, ITEM_HELD);
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_IDLE);
    for (int x = 1; x <= 50; x += 7) m_Field.DragMove(CentreX(1) + x, CentreY(1));
    m_Field.DragMove(CentreX(1) + 50, CentreY(1));
    EXPECT_EQ(m_Field.m_bAxisChosen, 1);
    EXPECT_EQ(m_Field.m_bHorizontal, 1);
    EXPECT_EQ(Cell(1, 1)->m_X, static_cast<float>(CentreX(1) + 50));
    // The last crystal of the run, pushed past the hole, enters at the run's left end.
    EXPECT_EQ(Cell(3, 1)->m_X, static_cast<float>(CentreX(3) + 50 - 4 * 71));
    EXPECT_EQ(Cell(3, 1)->m_Dir, DIR_RIGHT);
    // The column run went back to rest when the row was chosen.
    EXPECT_EQ(Cell(1, 0)->m_State, ITEM_IDLE);
    m_Field.HandleMouseButton(0, 0);
    EXPECT_EQ(Kinds(), "5555# 3012# 5555#");
}

TEST_F(BoardMovesTest, DragStartIsRefused) {
    struct Case { const char* name; int mode; void (*setUp)(VKTGameField&, FakeBoardHost&); bool bStarts; };
    const Case cases[] = {
        {"plain", MODE_RELAX, [](VKTGameField&, FakeBoardHost&) {}, true},
        {"flying", MODE_RELAX, [](VKTGameField& f, FakeBoardHost&) { f.m_bFlyingOut = 1; }, false},
        {"complete", MODE_QUEST, [](VKTGameField& f, FakeBoardHost&) { f.m_bLevelComplete = 1; }, false},
        {"timeout", MODE_QUEST, [](VKTGameField& f, FakeBoardHost&) { f.m_bTimeOut = 1; }, false},
        {"noMovesDoesNotBlock", MODE_QUEST, [](VKTGameField& f, FakeBoardHost&) { f.m_bNoMoves = 1; }, true},
        {"logicComplete", MODE_LOGIC, [](VKTGameField& f, FakeBoardHost&) { f.m_bLevelComplete = 1; }, true},
        {"bonusArmed", MODE_RELAX, [](VKTGameField&, FakeBoardHost& h) { h.m_bBonusArmed = 1; }, false},
        {"cellFalling", MODE_RELAX,
         [](VKTGameField& f, FakeBoardHost&) { f.GetItem(3, 0)->m_State = ITEM_FALLING; }, false},
    };
    for (const Case& c : cases) {
        m_Host = FakeBoardHost();
        StartPlay(c.mode);
        Load("0123");
        c.setUp(m_Field, m_Host);
        m_Field.BeginDrag(CentreX(0), CentreY(0));
        EXPECT_EQ(m_Field.m_bDragging, c.bStarts ? 1 : 0) << c.name;
        m_Field.m_bDragging = 0;
    }
    // A press over a hole or in the editor's QUEST rule set starts nothing.
    m_Host = FakeBoardHost();
    StartPlay(MODE_RELAX);
    Load("0#23");
    m_Field.BeginDrag(CentreX(1), CentreY(0));
    EXPECT_EQ(m_Field.m_bDragging, 0);
    Start(MODE_QUEST, VKTGameRules_Choose(MODE_QUEST, 1));
    Load("0123");
    m_Field.BeginDrag(CentreX(0), CentreY(0));
    EXPECT_EQ(m_Field.m_bDragging, 0);
}

TEST_F(BoardMovesTest, ADragWhoseCellIsGoneEnds) {
    StartPlay(MODE_LOGIC);
    Load("0123");
    m_Field.BeginDrag(CentreX(3), CentreY(0));
    m_Field.Clear();
    EXPECT_EQ(m_Field.m_bDragging, 0);
    Load("0123");
    m_Field.BeginDrag(CentreX(3), CentreY(0));
    Load("0");
    m_Field.DragMove(CentreX(3) + 40, CentreY(0));
    EXPECT_EQ(m_Field.m_bDragging, 0);
    EXPECT_EQ(Cell(0, 0)->m_X, static_cast<float>(CentreX(0)));
}

TEST_F(BoardMovesTest, HintFadesOnPressAndHidesOnRelease) {
    StartPlay(MODE_LOGIC);
    Load("0123");
    m_Field.m_bHintShown = 1;
    m_Field.BeginDrag(CentreX(0), CentreY(0));
    EXPECT_EQ(m_Field.m_bHintFading, 1);
    m_Field.HandleMouseButton(0, 0);
    EXPECT_EQ(m_Field.m_bHintShown, 0);
}

// Random units handed out in order, then 0.5.
std::vector<float> s_Units;
float ScriptedUnit() {
    if (s_Units.empty()) return 0.5f;
    const float value = s_Units.front();
    s_Units.erase(s_Units.begin());
    return value;
}

TEST_F(BoardMovesTest, QuestLockPlacementChance) {
    struct Case { int mode; int sensitivity; float unit; bool bLock; };
    const Case cases[] = {
        {MODE_QUEST, 40, 0.99999f, true},
        {MODE_QUEST, 0, 0.0f, true},
        {MODE_QUEST, 0, 0.0001f, false},
        {MODE_QUEST, 4, 0.1f, true},      // threshold 10: r of 10 still locks
        {MODE_QUEST, 4, 0.1001f, false},
        {MODE_RELAX, 40, 0.0f, false},
    };
    g_pMath->RandUnit = ScriptedUnit;
    for (const Case& c : cases) {
        StartPlay(c.mode);
        Load("01 23");
        m_Field.m_LockAnims.clear();
        m_Host.m_Sounds.clear();
        m_Field.m_LockSensitivity = c.sensitivity;
        s_Units = {c.unit};
        m_Field.PlaceQuestLock();
        EXPECT_EQ(m_Field.m_LockAnims.size(), c.bLock ? 1u : 0u) << c.sensitivity << " " << c.unit;
        EXPECT_EQ(m_Host.m_Sounds, c.bLock ? std::vector<std::string>{"SND_LOCK_GET"} : kNone);
    }
}

TEST_F(BoardMovesTest, QuestLockLandsOnAnUnlockedCell) {
    g_pMath->RandUnit = ScriptedUnit;
    StartPlay(MODE_QUEST);
    m_Field.m_LockSensitivity = 40;
    Load("AB#C D0EF");
    m_Field.PlaceQuestLock();
    ASSERT_EQ(m_Field.m_LockAnims.size(), 1u);
    Step(24);
    EXPECT_EQ(Cell(1, 0)->m_bLocked, 0);
    Step(1);
    EXPECT_EQ(Kinds(), "AB#C DAEF");
    EXPECT_EQ(Cell(1, 0)->m_Frame, VKT_LOCK_FIRST_FRAME);
    EXPECT_TRUE(m_Field.m_LockAnims.empty());

    // Every cell locked: no candidate, no lock.
    m_Field.PlaceQuestLock();
    EXPECT_TRUE(m_Field.m_LockAnims.empty());
}

TEST_F(BoardMovesTest, QuestLockSkipsTheCrystalsTheMoveRemoves) {
    g_pMath->RandUnit = ScriptedUnit;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        ZKCRandSeed(seed);
        StartPlay(MODE_QUEST);
        Load("0010 2345");
        m_Field.m_LockAnims.clear();
        m_Field.m_LockSensitivity = 40;
        s_Units = {0.5f};
        DragCell(2, 1, 71, 0);
        ASSERT_EQ(Kinds(), "0001 2345") << seed;
        ASSERT_EQ(m_Field.m_LockAnims.size(), 1u) << seed;
        const VKTLockAnim& lock = m_Field.m_LockAnims[0];
        EXPECT_FALSE(lock.storageRow == 8 && lock.column < 3) << seed << ": lock on a removed crystal";
    }
}

TEST_F(BoardMovesTest, PendingLockOnARemovedCellIsDropped) {
    g_pMath->RandUnit = ScriptedUnit;
    StartPlay(MODE_QUEST);
    m_Field.m_LockSensitivity = 40;
    Load("A0");
    m_Field.PlaceQuestLock();
    m_Field.DeleteCell(VKTFieldIndex(1, 0));
    Step(30);
    EXPECT_TRUE(m_Field.m_LockAnims.empty());
}

TEST_F(BoardMovesTest, ShuffleChoiceIsSpreadOverCandidates) {
    std::vector<int> counts(10, 0);
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        VKTShuffle(&items);
        ++counts[items[0]];
    }
    for (int count : counts) {
        EXPECT_GT(count, 140);
        EXPECT_LT(count, 260);
    }
}

}  // namespace
