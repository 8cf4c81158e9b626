/*
 * Checks the move search FindMoves, which lists moves in m_Moves and, when called with 0, also
 * picks a hint, and then the blinking and fading of that hint. Small written boards cover runs cut
 * by holes, empty cells and locks. Two properties on seeded random boards check the search from
 * both sides: a reported move must make a group when really slid, and the set of slides found must
 * equal the one from boardref::BruteForce.
 */
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include "tests/board/board_brute_force.h"
#include "tests/board/board_fixture.h"

namespace {

class BoardSearchTest : public BoardTest {
protected:
    // A seeded random board: holes, crystals of a few kinds, optionally empty
    // cells and (in QUEST) locks.
    void RandomBoard(std::mt19937& rng, bool bEmpties, bool bLocks) {
        // Places skipped below get no cell and so become holes; a cell left from the previous
        // board would fill them.
        m_Field.DeleteAllCells();
        // Gives 4 to 8 kinds, few enough for groups to be within reach of one slide.
        const int kinds = 4 + static_cast<int>(rng() % 5);
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column) {
                if (rng() % 10 == 0) continue;
                VKTFieldItem* pCell = m_Field.CreateCell(column, row);
                pCell->m_Kind = static_cast<int>(rng() % kinds);
                // A kind of -1 is a cell without a crystal, unlike a hole, which has no cell. With
                // bEmpties off no number is drawn here, so the flags change the rest of the board
                // for the same seed.
                if (bEmpties && rng() % 12 == 0) pCell->m_Kind = -1;
                if (bLocks && rng() % 20 == 0) pCell->m_bLocked = 1;
            }
        }
    }
};

TEST_F(BoardSearchTest, NoMoveWhenEveryRunIsOnePlace) {
    StartPlay(MODE_QUEST);
    // All crystals are of one kind, yet holes surround them on all four sides, so no run is long
    // enough to slide.
    Load("0#0#0 #0#0# 0#0#0 #0#0# 0#0#0");
    EXPECT_EQ(m_Field.FindMoves(0), 0);
    EXPECT_TRUE(m_Field.m_Moves.empty());
    EXPECT_EQ(m_Field.m_bHintShown, 0);
}

TEST_F(BoardSearchTest, EmptyPlacesCutRunsInTheSearch) {
    StartPlay(MODE_QUEST);
    // Sliding the row through the empty cell would bring the 1s together.
    Load("11.1 2345");
    m_Field.FindMoves(1);
    for (const VKTMove& move : m_Field.m_Moves) {
        // The 1 at column 3 is alone in its part of row 1, and moving it down its column puts it
        // beside a 4, so no move may start there.
        EXPECT_FALSE(move.fromRow == 1 && move.fromCol == 3) << move.toCol;
    }
}

bool HasMove(const std::vector<VKTMove>& moves, int fromCol, int fromRow, int toCol, int toRow) {
    for (const VKTMove& m : moves) {
        if (m.fromCol == fromCol && m.fromRow == fromRow && m.toCol == toCol && m.toRow == toRow) return true;
    }
    return false;
}

TEST_F(BoardSearchTest, LockedRowStillMovesAlongItsColumn) {
    StartPlay(MODE_QUEST);
    // Row 1 holds a lock: sliding it right would join its 0 to the pair above.
    Load("200 0B3 145");
    ASSERT_EQ(m_Field.FindMoves(1), 1);
    // Moves within row 1 would slide the lock along.
    for (const VKTMove& move : m_Field.m_Moves) EXPECT_FALSE(move.fromRow == 1 && move.toRow == 1);
    // Sliding column 0 up by one lifts the 0 from row 1 to row 2, where it completes 000.
    EXPECT_TRUE(HasMove(m_Field.m_Moves, 0, 1, 0, 2));
    // Outside QUEST a lock holds nothing.
    m_Host.m_Mode = MODE_RELAX;
    m_Field.FindMoves(1);
    EXPECT_TRUE(HasMove(m_Field.m_Moves, 0, 1, 1, 1));
}

TEST_F(BoardSearchTest, HintIsOneOfTheMovesChosenAtRandom) {
    StartPlay(MODE_QUEST);
    // A run wraps around when slid: a shift of 1 gives 0001 and a shift of 2 gives 1000, both with
    // three 0s, while a shift of 3 gives 0100 and no group.
    Load("0010");
    ASSERT_EQ(m_Field.FindMoves(1), 1);
    // A copy, because the loop below searches again and m_Moves belongs to the field.
    const std::vector<VKTMove> moves = m_Field.m_Moves;
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(m_Field.m_bHintShown, 0);
    std::set<std::tuple<int, int, int, int>> hints;
    for (int seed = 1; seed <= 20; ++seed) {
        // The hint is drawn from the C library generator, so the seed decides which move is shown.
        ZKCRandSeed(seed);
        ASSERT_EQ(m_Field.FindMoves(0), 1);
        EXPECT_EQ(m_Field.m_bHintShown, 1);
        EXPECT_EQ(m_Field.m_HintAlpha, 1.0f);
        EXPECT_TRUE(HasMove(moves, m_Field.m_HintFromCol, m_Field.m_HintFromRow, m_Field.m_HintToCol,
                            m_Field.m_HintToRow));
        hints.insert({m_Field.m_HintFromCol, m_Field.m_HintFromRow, m_Field.m_HintToCol, m_Field.m_HintToRow});
    }
    EXPECT_GE(hints.size(), 2u);
}

TEST_F(BoardSearchTest, HintBlinksFadesAndHides) {
    StartPlay(MODE_LOGIC);
    m_Field.m_bHintShown = 1;
    m_Field.m_HintAlpha = 1.0f;
    m_Field.UpdateHint(0.5f);
    EXPECT_EQ(m_Field.m_bHintBlinkOn, 0);
    m_Field.UpdateHint(0.25f);
    EXPECT_EQ(m_Field.m_bHintBlinkOn, 1);
    m_Field.m_bHintFading = 1;
    m_Field.UpdateHint(0.25f);
    // While the hint is shown, fading stops at half: 1.0 less 0.25 is 0.75, but a further 0.5 goes
    // down to 0.5 and not to 0.25.
    EXPECT_EQ(m_Field.m_HintAlpha, 0.75f);
    m_Field.UpdateHint(0.5f);
    EXPECT_EQ(m_Field.m_HintAlpha, 0.5f);
    // A hidden hint fades past the half, here from 0.5 to 0.25, and a step larger than what is
    // left ends at exactly 0.
    m_Field.m_bHintShown = 0;
    m_Field.UpdateHint(0.25f);
    EXPECT_EQ(m_Field.m_HintAlpha, 0.25f);
    m_Field.UpdateHint(1.0f);
    EXPECT_EQ(m_Field.m_HintAlpha, 0.0f);
    // Once the hint is fully transparent, updates no longer advance the blink clock.
    const float blink = m_Field.m_HintBlinkTime;
    m_Field.UpdateHint(0.25f);
    EXPECT_EQ(m_Field.m_HintBlinkTime, blink);
}

// Every reported move, made with the real rotation, forms a group with the
// moved crystal at its target.
TEST_F(BoardSearchTest, PropertyEveryFoundMoveMakesAGroup) {
    StartPlay(MODE_QUEST);
    std::mt19937 rng(20261218);
    int moves = 0;
    for (int board = 0; board < 2000; ++board) {
        RandomBoard(rng, false, board % 2 == 0);
        m_Field.FindMoves(1);
        const std::vector<VKTMove> found = m_Field.m_Moves;
        for (const VKTMove& move : found) {
            VKTFieldItem* pFrom = Cell(move.fromCol, move.fromRow);
            VKTFieldItem* pTo = Cell(move.toCol, move.toRow);
            ASSERT_TRUE(pFrom && pTo);
            // Read before the slide: slides carry kinds from cell to cell while the cells stay in
            // place, so pFrom holds another crystal afterwards and pTo should hold this one.
            const int kind = pFrom->m_Kind;
            const bool bRow = move.fromRow == move.toRow;
            const int shift = bRow ? move.toCol - move.fromCol : move.toRow - move.fromRow;
            ASSERT_NE(shift, 0);
            if (bRow) m_Field.SlideRow(move.fromCol, move.fromRow, shift);
            else m_Field.SlideColumn(move.fromCol, move.fromRow, shift);
            EXPECT_EQ(pTo->m_Kind, kind);
            // FillGroup works on the grid made from the current board, so the grid is rebuilt
            // after the slide, and count and kind are set before the fill. Its coordinates are one
            // higher than the field's.
            m_Field.BuildFillGrid();
            m_Field.m_GroupCount = 0;
            m_Field.m_GroupKind = kind;
            m_Field.FillGroup(move.toCol + 1, move.toRow + 1);
            EXPECT_GE(m_Field.m_GroupCount, 3) << "board " << board;
            // Slides back, since the remaining moves were found on the board as it was before.
            if (bRow) m_Field.SlideRow(move.fromCol, move.fromRow, -shift);
            else m_Field.SlideColumn(move.fromCol, move.fromRow, -shift);
            ++moves;
        }
    }
    // Guards against passing because the boards offered hardly any moves.
    EXPECT_GT(moves, 10000);
}

TEST_F(BoardSearchTest, PropertyEverySlideThatMakesAGroupIsFound) {
    std::mt19937 rng(7);
    int slides = 0;
    for (int board = 0; board < 2000; ++board) {
        const bool bEditor = board % 5 == 4;   // the editor's minimum of 2
        Start(MODE_QUEST, VKTGameRules_Choose(MODE_QUEST, bEditor ? 1 : 0));
        RandomBoard(rng, true, board % 2 == 0);
        int kinds[10][10], locks[10][10];
        for (int column = 0; column < 10; ++column) {
            for (int row = 0; row < 10; ++row) {
                const VKTFieldItem* pCell = Cell(column, row);
                // Holes and empty cells both become -1, as both cut a run.
                kinds[column][row] = pCell ? pCell->m_Kind : -1;
                locks[column][row] = pCell ? pCell->m_bLocked : 0;
            }
        }
        const std::set<boardref::RunShift> expected = boardref::BruteForce(kinds, locks, bEditor ? 2 : 3);
        m_Field.FindMoves(1);
        std::set<boardref::RunShift> found;
        for (const VKTMove& move : m_Field.m_Moves) {
            const int axis = move.fromRow == move.toRow ? 0 : 1;
            const int line = axis == 0 ? move.fromRow : move.fromCol;
            int start = axis == 0 ? move.fromCol : move.fromRow;
            while (start > 0 && (axis == 0 ? kinds[start - 1][line] : kinds[line][start - 1]) != -1) --start;
            int end = start;
            while (end < 10 && (axis == 0 ? kinds[end][line] : kinds[line][end]) != -1) ++end;
            const int n = end - start;
            const int shift = axis == 0 ? move.toCol - move.fromCol : move.toRow - move.fromRow;
            // Several moves can describe one slide of a run, so each is reduced to axis, line, run
            // start and a shift from 0 to n - 1. In a run of 4 a shift of -1 becomes (-1 + 4) % 4
            // = 3; the added n is needed because % keeps the sign in C++.
            found.insert({axis, line, start, (shift % n + n) % n});
        }
        ASSERT_EQ(found, expected) << "board " << board;
        slides += static_cast<int>(expected.size());
    }
    EXPECT_GT(slides, 10000);
}

}  // namespace
