/*
 * Checks how the board finds, pops, drops and refills crystals, and what it decides once it comes
 * to rest. A test typically loads a small picture, writes field members to reach the wanted state,
 * runs a counted number of frames and compares cells, sounds, counters and trophies. Frame counts
 * matter, since several limits fall right on a frame. Where random crystals would disturb the
 * picture, the rules in s_FallOnly keep them out. Where groups must go at once, m_LevelTime is set
 * past the half second before which the board removes none.
 */
#include <sys/stat.h>
#include <algorithm>
#include "engine/core/zk_math.h"
#include "tests/board/board_fixture.h"

namespace {

// Crystals fall but nothing new comes in from the top.
class FallOnlyRules : public VKTGameRulesRelax {
public:
    bool RefillFromTop() const override { return false; }
};
const FallOnlyRules s_FallOnly;

class BoardGroupsTest : public BoardTest {
protected:
    // The last argument, 0, makes RemoveGroups count without popping, so asking does not disturb
    // the board.
    int CountGroups() {
        int count = 0, largest = 0;
        m_Field.RemoveGroups(&count, &largest, 0);
        return count;
    }
    bool AllAtRest() const {
        for (const VKTFieldItem* pCell : m_Field.m_Cells) {
            // A hole is a null pointer and is skipped. An empty cell has a negative kind and
            // counts as unrest, as a refill is still due. The exact float comparison holds because
            // a fall ends precisely on the home position.
            if (pCell && (pCell->m_State != ITEM_IDLE || pCell->m_Kind < 0 ||
                          pCell->m_Y != static_cast<float>(pCell->m_HomeY))) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(BoardGroupsTest, GroupCounting) {
    struct Case { const char* board; bool bEditor; int count; int largest; bool bAllOneKindTrophy; };
    // Three or more cells of one kind joined by their edges make a group, in a line or not: "00
    // 10" joins (0, 1), (1, 1) and (1, 0) into one group of 3. The editor's rules lower the limit
    // to two.
    const Case cases[] = {
        {"000", false, 1, 3, false},
        {"0010", false, 0, 0, false},
        {"00 10", false, 1, 3, false},
        {"00# ##0", false, 0, 0, false},              // diagonal contact does not join
        {"000# ###0", false, 1, 3, false},
        {"0## 0## 000", false, 1, 5, false},          // L of five is one group
        {"000 #0# #0#", false, 1, 5, false},          // T of five
        {"000 111 222", false, 3, 3, false},
        {"000 ### 000 ### 000", false, 3, 3, true},   // three groups, all one kind
        {"000#000", false, 2, 3, false},              // two are not enough for the trophy
        {"0000 1111 0000", false, 3, 4, false},
        {"... ###", false, 0, 0, false},              // empty cells form no group
        {"00", true, 1, 2, false},                    // the editor counts pairs
        {"0", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        Start(MODE_RELAX, VKTGameRules_Choose(MODE_RELAX, c.bEditor ? 1 : 0));
        Load(c.board);
        m_Host.m_Trophies.clear();
        const std::string before = Kinds();
        // Starting at -1 shows that largest is set to 0 even when there is no group.
        int count = 0, largest = -1;
        m_Field.RemoveGroups(&count, &largest, 0);
        EXPECT_EQ(count, c.count) << c.board;
        EXPECT_EQ(largest, c.largest) << c.board;
        EXPECT_EQ(m_Host.m_Trophies == std::vector<int>{0}, c.bAllOneKindTrophy) << c.board;
        EXPECT_EQ(Kinds(), before) << "counting removes nothing";
        EXPECT_TRUE(m_Field.AllCellsIdle()) << c.board;
    }
}

TEST_F(BoardGroupsTest, RemovalPopsScoresAndAimsTheBonus) {
    struct Case { int mode; int chain; int relaxScore; int questScore; int relaxCrystals; };
    // The score is the crystals times the chain level plus one: 4 crystals give 4 at chain 0, 12
    // at chain 2 and 8 at chain 1. The crystal counters are not multiplied.
    const Case cases[] = {
        {MODE_RELAX, 0, 4, 0, 4},
        {MODE_RELAX, 2, 12, 0, 4},
        {MODE_QUEST, 1, 0, 8, 0},
    };
    for (const Case& c : cases) {
        m_Host = FakeBoardHost();
        StartPlay(c.mode);
        Load("1231 0000");
        m_Field.m_ChainLevel = c.chain;
        int count = 0, largest = 0;
        m_Field.RemoveGroups(&count, &largest, 1);
        EXPECT_EQ(count, 1);
        for (int column = 0; column < 4; ++column) EXPECT_EQ(Cell(column, 0)->m_State, ITEM_POPPING);
        EXPECT_EQ(Cell(0, 1)->m_State, ITEM_IDLE);
        EXPECT_EQ(m_Host.m_Counters[COUNTER_RELAX_SCORE], c.relaxScore) << c.chain;
        EXPECT_EQ(m_Host.m_Counters[COUNTER_QUEST_SCORE], c.questScore) << c.chain;
        EXPECT_EQ(m_Host.m_Counters[COUNTER_RELAX_CRYSTALS], c.relaxCrystals) << c.chain;
        EXPECT_EQ(m_Host.m_Counters[COUNTER_CRYSTALS_TOTAL], 4);
        // The flood fill ends at (0, 0); the bonus flies from there.
        EXPECT_TRUE(m_Field.m_BonusFlyFromY == Cell(0, 0)->m_HomeY);
        // A score pop-up per group from the second step on.
        EXPECT_EQ(m_Field.m_ScorePopups.size(), c.chain >= 1 ? 1u : 0u);
        if (c.chain >= 1) {
            // The picture trails the chain by one: chain 1 shows image 0, chain 2 shows image 1.
            EXPECT_EQ(m_Field.m_ScorePopups.front().image, c.chain - 1);
        }
    }
}

TEST_F(BoardGroupsTest, CrystalFallsPastAPoppingOne) {
    Start(MODE_RELAX, &s_FallOnly);
    // Kind 5 is in row 2, kind 3 in row 1, and row 0 is empty. While 3 pops it keeps its place,
    // and 5 goes straight to row 0.
    Load("5 3 .");
    Cell(0, 1)->Pop(m_Field);
    Step(1);
    EXPECT_EQ(Kinds(), ". 3 5");
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_FALLING);
    // It keeps its place on screen and falls from there at 1500 px/s.
    EXPECT_EQ(Cell(0, 0)->m_Y, static_cast<float>(Cell(0, 2)->m_HomeY));
    Step(1);
    EXPECT_EQ(Cell(0, 0)->m_Y, static_cast<float>(Cell(0, 2)->m_HomeY - 30));
    Step(5);
    EXPECT_EQ(Cell(0, 0)->m_Y, static_cast<float>(Cell(0, 0)->m_HomeY));
    Step(1);
    EXPECT_EQ(Cell(0, 0)->m_State, ITEM_IDLE);
}

TEST_F(BoardGroupsTest, FallSpeedGrowsWithTheChain) {
    Start(MODE_RELAX, &s_FallOnly);
    struct Case { int chain; float drop; };
    // In a frame of 0.02 s, 30 pixels are 1500 a second. A chain step adds 250: chain 1 gives 1750
    // or 35 pixels, chain 9 gives 3750 or 75. At chain 10 the speed is back at 1500.
    const Case cases[] = {{0, 30.0f}, {1, 35.0f}, {2, 40.0f}, {9, 75.0f}, {10, 30.0f}};
    for (const Case& c : cases) {
        Load("4 . .");
        m_Field.m_ChainLevel = c.chain;
        Step(1);   // the crystal moves into the empty cell
        const float before = Cell(0, 0)->m_Y;
        Step(1);
        EXPECT_EQ(before - Cell(0, 0)->m_Y, c.drop) << c.chain;
    }
}

TEST_F(BoardGroupsTest, RefillComesBottomUpOneRowPerFifthOfASecond) {
    StartPlay(MODE_RELAX);
    Load("... ... ...");
    // 0.125 is exact in binary, so the times add up without rounding. With 0.2 s between rows,
    // frame 1 fills the bottom row, frame 2 comes too early at 0.125 s, frame 3 fills the middle
    // row at 0.25 s, and the top row is there by frame 5.
    const float dt = 0.125f;
    Step(1, dt);
    EXPECT_EQ(Kinds().substr(0, 7), "... ...");
    EXPECT_EQ(Kinds().find('.', 8), std::string::npos);
    EXPECT_EQ(Cell(1, 0)->m_State, ITEM_FALLING);
    EXPECT_EQ(Cell(1, 0)->m_Y, static_cast<float>(770 + 71));
    Step(1, dt);
    EXPECT_EQ(Kinds().substr(0, 7), "... ...");
    Step(1, dt);
    EXPECT_EQ(Kinds().substr(0, 4), "... ");
    EXPECT_EQ(Kinds().find('.', 4), std::string::npos);
    Step(2, dt);
    EXPECT_EQ(Kinds().find('.'), std::string::npos);
}

float s_Ranges[4];
int s_RangeCalls = 0;
// Ignores its bounds and plays back s_Ranges in order. The index is not checked, so a test must
// script enough values, 4 at the most, and reset s_RangeCalls first.
float ScriptedRange(float, float) { return s_Ranges[s_RangeCalls++]; }

TEST_F(BoardGroupsTest, RefillRedrawsTheTopValue) {
    StartPlay(MODE_RELAX);
    Load(".");
    g_pMath->RandRange = ScriptedRange;
    // Kinds run from 0 to 7, so a draw of exactly 8 fits none and is drawn again; the next value,
    // 6.9, is cut down to 6.
    s_Ranges[0] = 8.0f;
    s_Ranges[1] = 6.9f;
    s_RangeCalls = 0;
    Step(1);
    EXPECT_EQ(Cell(0, 0)->m_Kind, 6);
    EXPECT_EQ(s_RangeCalls, 2);
}

TEST_F(BoardGroupsTest, ChainStepsSoundInOrderAndTheFifthWinsABonus) {
    Start(MODE_RELAX, &s_FallOnly);
    std::vector<std::string> expected;
    for (int step = 1; step <= 11; ++step) {
        // Load leaves the chain level alone, so the same single group, loaded again, is the next
        // step of one long chain.
        Load("123 000");
        m_Field.m_LevelTime = 1.0f;
        Step(1);
        expected.push_back("SND_POP" + std::to_string(std::min(step, 10)));
        EXPECT_EQ(m_Field.m_ChainLevel, step);
    }
    EXPECT_EQ(m_Host.m_Sounds, expected);
    EXPECT_EQ(m_Host.m_Awards.size(), 1u);
    EXPECT_EQ(m_Host.m_Trophies, (std::vector<int>{9, 10}));
    EXPECT_EQ(m_Host.m_Counters[COUNTER_RELAX_GROUPS], 11);
}

TEST_F(BoardGroupsTest, NoRemovalBeforeHalfASecondOfLevelTime) {
    Start(MODE_RELAX, &s_FallOnly);
    Load("123 000");
    m_Field.m_LevelTime = 0.0f;
    Step(25);   // 0.5 s of level time, not more
    EXPECT_EQ(m_Field.m_ChainLevel, 0);
    // The limit is strict, so frame 26 is the first that removes a group.
    Step(1);
    EXPECT_EQ(m_Field.m_ChainLevel, 1);
}

TEST_F(BoardGroupsTest, ComboBannersAndTrophies) {
    struct Case { const char* board; int chain; int image; std::vector<int> trophies; };
    // Two or three groups in one step show image 9, four show image 10. Trophy 2 for three groups
    // and trophy 3 for four are asked when the step starts a chain, at level 0, and not at the
    // later levels tried here.
    const Case cases[] = {
        {"000 111 222", 0, 9, {2}},
        {"000 111 222", 1, 9, {}},
        {"000 111", 0, 9, {}},
        {"000 111 222 333", 0, 10, {3}},
        {"000 111 222 333", 2, 10, {}},
    };
    for (const Case& c : cases) {
        m_Host = FakeBoardHost();
        Start(MODE_RELAX, &s_FallOnly);
        Load(c.board);
        m_Field.m_ChainLevel = c.chain;
        m_Field.m_LevelTime = 1.0f;
        Step(1);
        EXPECT_EQ(m_Host.m_Trophies, c.trophies) << c.board << " " << c.chain;
        ASSERT_FALSE(m_Field.m_ScorePopups.empty());
        EXPECT_EQ(m_Field.m_ScorePopups.back().image, c.image) << c.board;
    }
}

TEST_F(BoardGroupsTest, SeveralGroupsOfOneKindInOneDropAskTrophyZero) {
    StartPlay(MODE_RELAX);
    // The drag turns the bottom row 2302302304 into 3023023042. Its zeros now stand in columns 1,
    // 4 and 7, each below a pair of zeros, which makes three groups of kind 0 at once.
    Load("00#00#00## 2302302304");
    DragCell(2, 0, -71, 0);
    EXPECT_EQ(m_Host.m_Trophies, (std::vector<int>{0}));
}

TEST_F(BoardGroupsTest, CleanStreakOfThreeAsksTrophyFour) {
    StartPlay(MODE_QUEST);
    Load("0123");
    m_Field.m_LevelTime = 1.0f;
    m_Host.m_CleanLevels = 3;
    Step(1);
    EXPECT_EQ(m_Host.m_Trophies, (std::vector<int>{4}));
    // Taking the streak sets it back to 0, so the same three levels cannot earn the trophy twice.
    EXPECT_EQ(m_Host.m_CleanLevels, 0);
}

// After a good move the board removes, drops and refills until nothing moves;
// the chain sounds then count up from 1 without a gap, and the resting board is
// full, on its cells and without a group.
TEST_F(BoardGroupsTest, GoodMovePlaysOutToRest) {
    StartPlay(MODE_RELAX);
    // The hole in column 4 splits the bottom row, so the drag turns its left part 0010 into 0001
    // and makes one group of three. The thick ice keeps the level open while the chain runs.
    Load("1234567012 2345670123 3456701234 4567012345 5670123456 "
         "6701234567 7012345670 0123456701 1234567012 0010#34567",
         "3333333333 3333333333 3333333333 3333333333 3333333333 "
         "3333333333 3333333333 3333333333 3333333333 3333333333");
    m_Field.m_LevelTime = 1.0f;
    DragCell(2, 0, 71, 0);
    ASSERT_TRUE(m_Host.m_Sounds.empty());
    int restFrames = 0;
    // 40 still frames are 0.8 s, longer than the 0.2 s between refill rows, so a pause in the
    // refill is not taken for rest. The limit of 2000 frames stops the loop if the board does not
    // settle.
    for (int frame = 0; frame < 2000 && restFrames < 40; ++frame) {
        Step(1);
        restFrames = m_Field.m_bMoving || !AllAtRest() ? 0 : restFrames + 1;
    }
    ASSERT_EQ(restFrames, 40);
    ASSERT_FALSE(m_Host.m_Sounds.empty());
    for (size_t i = 0; i < m_Host.m_Sounds.size(); ++i) {
        EXPECT_EQ(m_Host.m_Sounds[i], "SND_POP" + std::to_string(std::min<size_t>(i + 1, 10)));
    }
    EXPECT_EQ(CountGroups(), 0);
    EXPECT_EQ(m_Field.m_ChainLevel, static_cast<int>(m_Host.m_Sounds.size()));
}

TEST_F(BoardGroupsTest, RestCompletesTheLevel) {
    // LOGIC: the rest after a slide checks the target layout; no fly-out.
    StartPlay(MODE_LOGIC);
    Load("0123");
    // 0123 dragged one column to the left wraps round to 1230, which is this target. The other
    // places get -1 for no crystal, because 0 is a kind.
    const int target[4] = {1, 2, 3, 0};
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) m_Field.m_TargetLayout[i] = -1;
    for (int column = 0; column < 4; ++column) m_Field.m_TargetLayout[VKTFieldIndex(column, 0)] = target[column];
    DragCell(0, 0, -71, 0);
    Step(20);
    EXPECT_EQ(m_Field.m_bLevelComplete, 1);
    EXPECT_EQ(m_Field.m_bFlyingOut, 0);
    EXPECT_EQ(m_Host.m_Sounds, (std::vector<std::string>{"SND_BTNCLICK", "SND_LEVELCOMPLETE"}));

    // RELAX: ice left, but Tab and Space held at rest complete it and the board flies out.
    StartPlay(MODE_RELAX);
    Load("0123", "1111");
    m_Host.m_Keys = {15, 57};
    // Rest is judged when a moving board stops, so the test pretends that the frame before was
    // still moving.
    m_Field.m_bWasMoving = 1;
    Step(1);
    EXPECT_EQ(m_Field.m_bLevelComplete, 1);
    EXPECT_EQ(m_Field.m_bFlyingOut, 1);
}

TEST_F(BoardGroupsTest, RefillAloneCountsAsRest) {
    StartPlay(MODE_RELAX);
    Load(".### 0123");
    m_Field.m_bWasMoving = 1;
    Step(1);
    EXPECT_EQ(Cell(0, 1)->m_State, ITEM_FALLING);
    // A crystal still falling in from the top does not count as movement, so the level ends
    // without waiting for it to land.
    EXPECT_EQ(m_Field.m_bMoving, 0);
    EXPECT_EQ(m_Field.m_bLevelComplete, 1);
}

TEST_F(BoardGroupsTest, QuestOutOfMoves) {
    struct Case { int bonus; int penguin; int noMoves; int gameOver; };
    // Each kind occurs once in the picture, so no slide can form a group. A bonus of kind 2 in
    // hand keeps the game going. Without it, the penguin's answer decides between the no-moves
    // banner and game over.
    const Case cases[] = {{0, 1, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        m_Host = FakeBoardHost();
        StartPlay(MODE_QUEST);
        Load("01 23", "11 11");
        m_Host.m_Bonuses[2] = c.bonus;
        m_Host.m_bPenguinLeft = c.penguin;
        m_Field.m_bWasMoving = 1;
        Step(1);
        EXPECT_EQ(m_Field.m_bNoMoves, c.noMoves) << c.bonus << c.penguin;
        EXPECT_EQ(m_Field.m_bGameOver, c.gameOver) << c.bonus << c.penguin;
        // A second rest during the no-moves banner asks nothing more.
        m_Host.m_Calls.clear();
        m_Field.m_bWasMoving = 1;
        Step(1);
        if (c.noMoves) {
            EXPECT_TRUE(m_Host.m_Calls.empty());
        }
    }
}

// Refills of the rows above wait for the row delay; until they came the board
// is not at rest, so QUEST never finds "no moves" with an empty place on it.
TEST_F(BoardGroupsTest, TheBoardIsJudgedOnlyOnceHeldBackRefillsCame) {
    StartPlay(MODE_QUEST);
    m_Host.m_bPenguinLeft = 0;
    Load(". . 0 1 0 1 0 1 0 1", "1 1 1 1 1 1 1 1 1 1");  // ice left: the level goes on
    // Stopping at the first recorded call leaves the board as it was in the very frame in which it
    // was judged.
    for (int frame = 0; frame < 100 && m_Host.m_Calls.empty(); ++frame) Step(1);
    ASSERT_EQ(m_Host.m_Calls, std::vector<std::string>{"Penguin_Release"});
    EXPECT_EQ(Kinds().find('.'), std::string::npos) << Kinds();
}

TEST_F(BoardGroupsTest, ANewGameAndANewLevelStartANewChain) {
    StartPlay(MODE_RELAX);
    m_Field.m_ChainLevel = 4;
    StartPlay(MODE_RELAX);
    EXPECT_EQ(m_Field.m_ChainLevel, 0);
    mkdir("Levels", 0755);
    Load("012");
    ASSERT_EQ(m_Field.SaveLevel("Next"), 1);
    m_Field.m_ChainLevel = 4;
    ASSERT_EQ(m_Field.LoadLevel("Next"), 1);
    EXPECT_EQ(m_Field.m_ChainLevel, 0);
}

TEST_F(BoardGroupsTest, NothingMovesWhileTheBoardFlies) {
    StartPlay(MODE_RELAX);
    Load("...");
    m_Field.m_bFlyingIn = 1;
    // A flying board covers 600 pixels a second, so after five frames it has come down 60 pixels
    // and is still in the air.
    m_Field.m_OriginY = m_Host.m_Height + 50;
    Step(5);
    EXPECT_EQ(Kinds(), "...");
}

TEST_F(BoardGroupsTest, ScorePopupsRiseAndExpire) {
    StartPlay(MODE_RELAX);
    m_Field.m_ScorePopups.push_back({10.0f, 20.0f, 64.0f, 64.0f, 0.0f, 0.5f, 0});
    Step(1, 0.25f);
    // 20 plus 0.25 s at 100 pixels a second is 45. The pop-up is still there after 0.75 s and gone
    // after 1 s.
    EXPECT_EQ(m_Field.m_ScorePopups.front().y, 45.0f);
    Step(2, 0.25f);
    EXPECT_EQ(m_Field.m_ScorePopups.size(), 1u);
    Step(1, 0.25f);
    EXPECT_TRUE(m_Field.m_ScorePopups.empty());
}

TEST_F(BoardGroupsTest, BonusKindByRandomUnit) {
    struct Case { float unit; int kind; };
    // Static, so that the lambda can read it without a capture.
    static float s_Unit = 0.0f;
    g_pMath->RandUnit = [] { return s_Unit; };
    // A unit right on a limit belongs to the next kind: 0.3499 gives 0 but 0.35 gives 1, and 0.969
    // gives 3 but 0.97 gives 4.
    const Case cases[] = {{0.0f, 0}, {0.3499f, 0}, {0.35f, 1}, {0.69f, 1}, {0.7f, 2}, {0.9f, 3}, {0.969f, 3}, {0.97f, 4}, {0.99f, 4}};
    for (const Case& c : cases) {
        s_Unit = c.unit;
        EXPECT_EQ(m_Field.ChooseBonusKind(), c.kind) << c.unit;
    }
}

}  // namespace
