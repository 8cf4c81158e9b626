#include <string>
#include <vector>
#include "tests/board/board_fixture.h"

namespace {

// Column 1's three lowest crystals are a group; the crystal above them falls
// between two of its kind on row 0, the chain's next group.
const char* const kCascade = "425 306 507 202";

// RELAX on a board without ice that is never complete.
class NoGoalRules : public VKTGameRulesRelax {
public:
    bool IsLevelComplete(const VKTGameField&) const override { return false; }
};
const NoGoalRules s_NoGoal;
// QUEST on a board that is never complete and never refilled: what a cascade
// leaves is all there is.
class NoRefillRules : public VKTGameRulesQuest {
public:
    bool IsLevelComplete(const VKTGameField&) const override { return false; }
    bool RefillFromTop() const override { return false; }
};
const NoRefillRules s_NoRefill;

class BoardSettleTest : public BoardTest {
protected:
    int CountGroups() {
        int count = 0, largest = 0;
        m_Field.RemoveGroups(&count, &largest, 0);
        return count;
    }
    // What the settle asked of the game that a player would see or hear.
    std::vector<std::string> SeenOrHeard() const {
        std::vector<std::string> seen = m_Host.m_Sounds;
        seen.insert(seen.end(), m_Host.m_LoadedEffects.begin(), m_Host.m_LoadedEffects.end());
        seen.insert(seen.end(), m_Host.m_MadeTextures.begin(), m_Host.m_MadeTextures.end());
        for (int trophy : m_Host.m_Trophies) seen.push_back("trophy pop-up " + std::to_string(trophy));
        for (const std::string& call : m_Host.m_Calls) {
            if (call.rfind("BonusFly_Show", 0) == 0 || call == "IceCube_Break" || call == "Background_Change" ||
                call == "Dialog_LogicSolved_Show" || call == "Control_CreateButtonBonusFly") {
                seen.push_back(call);
            }
        }
        return seen;
    }
};

// The chain runs to its end at the rate of each step, with the bonus of step 5
// and the trophy of step 7 won without a pop-up, and nothing is shown or heard.
TEST_F(BoardSettleTest, ACascadeRunsToRestUnseenAndUnheard) {
    struct Case { int chainBefore; size_t bonusesWon; std::vector<int> trophies; };
    const Case cases[] = {
        {0, 0, {}},
        {3, 1, {}},
        {5, 0, {TROPHY_CHAIN_OF_7}},
    };
    for (const Case& c : cases) {
        Start(MODE_RELAX, &s_NoGoal);
        Load(kCascade);
        m_Host.m_Counters.clear();
        m_Host.m_Awards.clear();
        m_Host.m_QuietTrophies.clear();
        m_Field.m_ChainLevel = c.chainBefore;
        m_Field.m_LevelTime = 10.0f;

        EXPECT_TRUE(m_Field.Settle());
        EXPECT_GE(m_Host.m_Counters[COUNTER_RELAX_SCORE], 3 * (c.chainBefore + 1) + 3 * (c.chainBefore + 2));
        EXPECT_GE(m_Host.m_Counters[COUNTER_RELAX_GROUPS], 2);
        EXPECT_EQ(m_Host.m_Awards.size(), c.bonusesWon) << c.chainBefore;
        EXPECT_EQ(m_Host.m_QuietTrophies, c.trophies) << c.chainBefore;
        EXPECT_EQ(SeenOrHeard(), std::vector<std::string>{}) << c.chainBefore;
        EXPECT_EQ(Kinds().find('.'), std::string::npos) << Kinds();
        EXPECT_TRUE(m_Field.AllCellsIdle());
        EXPECT_EQ(CountGroups(), 0) << Kinds();
    }
}

// The cascade breaks the last ice: the level is complete and the board flies
// out, where the settle stops; the level's banner, sound, ice cube and
// background wait for play.
TEST_F(BoardSettleTest, ACascadeThatBreaksTheLastIceStopsAtTheFlyOut) {
    StartPlay(MODE_QUEST);
    m_Host.m_Bonuses[0] = 1;  // a bonus in hand: never out of moves
    Load(kCascade, "000 000 000 100");
    m_Field.m_LevelTime = 1.0f;

    EXPECT_TRUE(m_Field.Settle());
    EXPECT_TRUE(m_Field.m_bLevelComplete && m_Field.m_bFlyingOut);
    EXPECT_EQ(m_Field.m_OriginY, m_Field.Screen_ScaleY(34)) << "the board has not flown yet";
    EXPECT_EQ(SeenOrHeard(), std::vector<std::string>{});
}

// The cascade leaves two columns in which no kind shows three times: the board
// is out of moves, a creature pays for the shuffle, and neither the banner's
// sound nor the shuffle's sound and effect come out of the settle.
TEST_F(BoardSettleTest, ACascadeThatEndsWithNoMovesIsUnseenAndUnheard) {
    Start(MODE_QUEST, &s_NoRefill);
    Load(kCascade);
    m_Field.m_LevelTime = 10.0f;

    EXPECT_TRUE(m_Field.Settle());
    EXPECT_EQ(m_Field.m_bNoMoves, 1) << Kinds();
    EXPECT_EQ(m_Host.m_Calls, std::vector<std::string>{"Penguin_Release"});
    EXPECT_EQ(SeenOrHeard(), std::vector<std::string>{});
}

// A board that never comes to rest does not hold the store up: the settle
// gives up after its bound and leaves the board as it stands.
TEST_F(BoardSettleTest, ABoardThatNeverRestsIsLeftAsItStands) {
    StartPlay(MODE_RELAX);
    Load("12 34");
    VKTFieldItem* pCell = Cell(0, 1);
    pCell->m_State = ITEM_FALLING;
    pCell->m_Y = 1.0e9f;

    EXPECT_FALSE(m_Field.Settle());
    EXPECT_EQ(pCell->m_State, ITEM_FALLING);
    EXPECT_EQ(Kinds(), "12 34");
}

}  // namespace
