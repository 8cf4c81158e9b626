/*
 * Checks what the rule sets handed out by VKTGameRules_Choose answer for a game mode and an editor
 * flag: fixed switches first, then the level-complete and out-of-moves verdicts. The verdict tests
 * start play in a mode, load a board from text and ask the field's own rules; editor rules are
 * fetched separately and asked about the same field. Bonus counts live in the host, so a test can
 * change a verdict without reloading the board.
 */
#include "tests/board/board_fixture.h"

namespace {

class BoardRulesTest : public BoardTest {};

TEST_F(BoardRulesTest, AnswersOfTheSixRuleSets) {
    struct Case {
        int mode, bEditor;
        bool drag, anySlide, bonuses, clearOnLoad, refill, chains;
        int minSize;
        bool fall;
    };
    // The editor rows lower the minimum group to 2 and switch off refill, chains and falling.
    // LOGIC differs from its editor row in that minimum alone.
    const Case cases[] = {
        {MODE_RELAX, 0, true, false, true, true, true, true, 3, true},
        {MODE_LOGIC, 0, true, true, false, false, false, false, 3, false},
        {MODE_QUEST, 0, true, false, true, false, true, true, 3, true},
        {MODE_RELAX, 1, false, false, false, true, false, false, 2, false},
        {MODE_LOGIC, 1, true, true, false, false, false, false, 2, false},
        {MODE_QUEST, 1, false, false, false, false, false, false, 2, false},
    };
    for (const Case& c : cases) {
        const VKTGameRules* pRules = VKTGameRules_Choose(c.mode, c.bEditor);
        ASSERT_NE(pRules, nullptr);
        EXPECT_EQ(pRules->CanDrag(), c.drag) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->AcceptAnySlide(), c.anySlide) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->HasBonuses(), c.bonuses) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->ClearItemsOnLoad(), c.clearOnLoad) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->RefillFromTop(), c.refill) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->RemoveChainGroups(), c.chains) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->GetMinGroupSize(), c.minSize) << c.mode << c.bEditor;
        EXPECT_EQ(pRules->ItemsFall(), c.fall) << c.mode << c.bEditor;
    }
    EXPECT_EQ(VKTGameRules_Choose(3, 0), nullptr);
}

TEST_F(BoardRulesTest, IceGoal) {
    struct Case { const char* board; const char* ice; bool bComplete; };
    // Board and ice texts name the top row first, so the 3 in "0# 30" lies on row 0, column 0.
    const Case cases[] = {
        {"", "", true},                 // no cell at all
        {"01 23", "00 00", true},
        {"01 23", "00 01", false},
        {"0# ..", "0# 30", false},      // ice on a cell without a crystal counts
    };
    for (int mode : {MODE_RELAX, MODE_QUEST}) {
        for (const Case& c : cases) {
            StartPlay(mode);
            Load(c.board, c.ice);
            EXPECT_EQ(m_Field.m_pRules->IsLevelComplete(m_Field), c.bComplete) << mode << " " << c.ice;
            // The editor never ends a level.
            EXPECT_FALSE(VKTGameRules_Choose(mode, 1)->IsLevelComplete(m_Field));
        }
    }
}

TEST_F(BoardRulesTest, LogicGoalComparesAllPlaces) {
    StartPlay(MODE_LOGIC);
    Load("0. #1");
    // -1 asks for no crystal. All places are set, since the goal is compared beyond the loaded
    // board too.
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) m_Field.m_TargetLayout[i] = -1;
    m_Field.m_TargetLayout[VKTFieldIndex(0, 1)] = 0;
    m_Field.m_TargetLayout[VKTFieldIndex(1, 0)] = 1;
    EXPECT_TRUE(m_Field.m_pRules->IsLevelComplete(m_Field));
    // A goal with a crystal on a hole can never be reached.
    m_Field.m_TargetLayout[VKTFieldIndex(0, 0)] = 1;
    EXPECT_FALSE(m_Field.m_pRules->IsLevelComplete(m_Field));
    m_Field.m_TargetLayout[VKTFieldIndex(0, 0)] = -1;
    // An extra crystal where the goal wants none also spoils the match.
    Cell(1, 1)->m_Kind = 1;
    EXPECT_FALSE(m_Field.m_pRules->IsLevelComplete(m_Field));
    EXPECT_FALSE(VKTGameRules_Choose(MODE_LOGIC, 1)->IsLevelComplete(m_Field));
}

TEST_F(BoardRulesTest, QuestOutOfMovesNeedsNoMoveAndNoBonus) {
    StartPlay(MODE_QUEST);
    const VKTGameRules* pRules = m_Field.m_pRules;
    // Four different kinds can't form a group of three, so the bonuses alone decide here.
    Load("01 23");
    EXPECT_TRUE(pRules->IsOutOfMoves(m_Field));
    for (int kind = 0; kind < 5; ++kind) {
        m_Host.m_Bonuses[kind] = 1;
        EXPECT_FALSE(pRules->IsOutOfMoves(m_Field)) << kind;
        m_Host.m_Bonuses[kind] = 0;
    }
    // A negative count is not a bonus in hand; a plain non-zero check would fail here.
    m_Host.m_Bonuses[1] = -1;
    EXPECT_TRUE(pRules->IsOutOfMoves(m_Field));
    // Sliding column 2 by one swaps its 1 and 0, and the top row becomes 000.
    Load("001 220");
    EXPECT_FALSE(pRules->IsOutOfMoves(m_Field));
    EXPECT_FALSE(VKTGameRules_Choose(MODE_RELAX, 0)->IsOutOfMoves(m_Field));
}

}  // namespace
