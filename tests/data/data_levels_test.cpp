// Every level of the three lists loads through the board's LoadLevel and obeys
// the rules of its mode; LOGIC puzzles are solved by the recorded solution.
#include <cctype>
#include <fstream>
#include <sstream>
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "tests/data/data_fixture.h"
#include "tools/datagen/dg_levels.h"

namespace zkdata {
namespace {

// The list file read the way the game reads it: names end at CR or LF, empty
// lines are skipped.
std::vector<std::string> ReadList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> names;
    std::string name;
    char c;
    while (in.get(c)) {
        // In a CR LF pair the CR ends the name and the LF then finds an empty one, so the pair
        // adds a single entry.
        if (c == '\r' || c == '\n') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    // A last line without a line break is still held in name when the reading ends and would be
    // lost without this.
    if (!name.empty()) names.push_back(name);
    return names;
}

// Place of a cell in a flat array of 100. Row 0 is stored last: column 4, row 0 gives 4 + 9 * 10 =
// 94, and column 0, row 9 gives 0.
int Index(int column, int row) { return column + (9 - row) * 10; }

// Sizes of the four-connected groups of cells that match the predicate.
template <typename Pred>
std::vector<int> Components(const VKTGameField& field, Pred pred) {
    // A flood fill from each cell not yet seen. The predicate's call operator decides whether a
    // cell belongs to a group, and its same() whether two neighbours may join. Both are asked only
    // about places that hold a cell, so they may dereference GetItem without a check.
    std::vector<int> seen(100, 0), sizes;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            if (seen[Index(c, r)] || !field.GetItem(c, r) || !pred(c, r)) continue;
            int size = 0;
            std::vector<std::pair<int, int>> stack{{c, r}};
            // Cells are marked when they are pushed, not when popped. Otherwise a cell reached
            // from two neighbours would be pushed twice and counted twice in size.
            seen[Index(c, r)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++size;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    // The bounds come first, because Index and GetItem are only meant for columns
                    // and rows 0 to 9.
                    if (nx < 0 || ny < 0 || nx > 9 || ny > 9 || seen[Index(nx, ny)] || !field.GetItem(nx, ny)) continue;
                    if (!pred(nx, ny) || !pred.same(x, y, nx, ny)) continue;
                    seen[Index(nx, ny)] = 1;
                    stack.push_back({nx, ny});
                }
            }
            sizes.push_back(size);
        }
    return sizes;
}

// Groups iced cells whatever the thickness of their ice: same() accepts every pair, so ice 1
// beside ice 3 is one group.
struct Iced {
    const VKTGameField& f;
    bool operator()(int c, int r) const { return f.GetItem(c, r)->m_Ice > 0; }
    bool same(int, int, int, int) const { return true; }
};

// Every cell belongs to some group here, and only equal kinds join, so a cell unlike all its
// neighbours yields a group of size 1.
struct SameKind {
    const VKTGameField& f;
    bool operator()(int, int) const { return true; }
    bool same(int a, int b, int c, int d) const { return f.GetItem(a, b)->m_Kind == f.GetItem(c, d)->m_Kind; }
};

class DataLevels : public DataTest {
protected:
    void ExpectIceRules(const VKTGameField& field) {
        const std::vector<int> parts = Components(field, Iced{field});
        // A board without ice gives an empty list, which the loop below would pass without
        // checking anything.
        EXPECT_FALSE(parts.empty()) << "no ice";
        for (const int size : parts) EXPECT_GE(size, 3);
    }
    static int CellCount(const VKTGameField& field) {
        int n = 0;
        // The comparison adds 1 for a place with a cell and 0 for a hole.
        for (const VKTFieldItem* pCell : field.m_Cells) n += pCell != nullptr;
        return n;
    }
};

TEST_F(DataLevels, ListsHoldTheLevelsTheGameExpects) {
    const struct {
        const char* pList;
        const char* pPrefix;
        size_t count;
    } kLists[] = {{"Data/Levels/Logic.lst", "logic_", 100}, {"Data/Levels/Quest.lst", "quest_", 50},
                  {"Data/Levels/Relax.lst", "relax_", 24}};
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.pList);
        const std::vector<std::string> names = ReadList(list.pList);
        EXPECT_EQ(names.size(), list.count);
        for (const std::string& name : names) {
            for (const char c : name) EXPECT_TRUE(std::islower(c) || std::isdigit(c) || c == '_') << name;
            // rfind with start position 0 can only match at the beginning of the name, so this is
            // a prefix test.
            EXPECT_EQ(name.rfind(list.pPrefix, 0), 0u) << name;
            EXPECT_TRUE(FileExists("Levels\\" + name + ".lvl")) << name;
        }
    }
}

TEST_F(DataLevels, LogicPuzzlesStartUnsolvedAndTheRecordedSlidesSolveThem) {
    const DGLevelSet set = DGBuildLevels(false);
    const std::vector<std::string> names = ReadList("Data/Levels/Logic.lst");
    // The solutions are looked up below by position in the list, so the file must hold the same
    // names in the same order as the built set. A mismatch ends the test before puzzles are
    // replayed with solutions of others.
    ASSERT_EQ(names, set.names[MODE_LOGIC]);
    DGLevelHost host(MODE_LOGIC);
    VKTGameField field(&host);
    VKTGameRulesLogic rules;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(field.LoadLevel(names[i]), 1);
        for (int p = 0; p < 100; ++p) {
            const VKTFieldItem* pCell = field.m_Cells[p];
            // A hole counts as -1 in the start layout, so holes and kinds are compared in one
            // step.
            EXPECT_EQ(pCell ? pCell->m_Kind : -1, field.m_StartLayout[p]);
            // With a cell the target must be a kind from 0 to 7. For a hole both bounds are -1, so
            // the target must be exactly -1 there.
            EXPECT_TRUE(field.m_TargetLayout[p] >= (pCell ? 0 : -1) && field.m_TargetLayout[p] <= (pCell ? 7 : -1));
            if (pCell) {
                EXPECT_EQ(pCell->m_Ice, 0);
            }
        }
        EXPECT_FALSE(rules.IsLevelComplete(field));
        const std::vector<DGSlide>& solution = set.logicSolutions[i];
        ASSERT_FALSE(solution.empty());
        if (i == 0) {
            EXPECT_EQ(solution.size(), 1u);
        }
        for (size_t s = 0; s < solution.size(); ++s) {
            // Asked before each slide, so a solution that reaches the target early, with slides to
            // spare, fails.
            EXPECT_FALSE(rules.IsLevelComplete(field)) << "solved before slide " << s;
            if (solution[s].bRow) {
                field.SlideRow(solution[s].column, solution[s].row, solution[s].shift);
            } else {
                field.SlideColumn(solution[s].column, solution[s].row, solution[s].shift);
            }
        }
        EXPECT_TRUE(rules.IsLevelComplete(field));
    }
}

// The lists rise in difficulty: LOGIC puzzles by the slides of their shortest
// solution found (the ones above replay them on the saved files), with one or
// two on the first page; QUEST levels by their locks, then by their ice.
TEST_F(DataLevels, LevelsRiseInDifficulty) {
    const DGLevelSet set = DGBuildLevels(false);
    for (size_t i = 0; i < set.logicSolutions.size(); ++i) {
        SCOPED_TRACE(set.names[MODE_LOGIC][i]);
        // The first five puzzles are the first page.
        if (i < 5) {
            EXPECT_LE(set.logicSolutions[i].size(), 2u);
        }
        // Equal lengths are allowed; only a shorter solution than the previous puzzle's fails.
        if (i > 0) {
            EXPECT_GE(set.logicSolutions[i].size(), set.logicSolutions[i - 1].size());
        }
    }
    DGLevelHost host(MODE_QUEST);
    VKTGameField field(&host);
    // Starts below the values a level is expected to have, so the first level passes the
    // comparison.
    std::pair<int, int> last = {-1, -1};
    for (const std::string& name : ReadList("Data/Levels/Quest.lst")) {
        ASSERT_EQ(field.LoadLevel(name), 1) << name;
        int ice = 0;
        for (const VKTFieldItem* pCell : field.m_Cells) ice += pCell ? pCell->m_Ice : 0;
        // Pairs compare by their first member and use the second only on a tie: {2, 50} is below
        // {3, 10}, but above {2, 40}. Less ice is therefore fine when the lock value rises.
        const std::pair<int, int> difficulty = {field.m_LockSensitivity, ice};
        EXPECT_GE(difficulty, last) << name;
        last = difficulty;
    }
}

TEST_F(DataLevels, QuestLevelsStartCalmWithAMoveAndIceToBreak) {
    DGLevelHost host(MODE_QUEST);
    VKTGameField field(&host);
    int lastSensitivity = -1;
    for (const std::string& name : ReadList("Data/Levels/Quest.lst")) {
        SCOPED_TRACE(name);
        ASSERT_EQ(field.LoadLevel(name), 1);
        for (const VKTFieldItem* pCell : field.m_Cells)
            if (pCell) {
                EXPECT_GE(pCell->m_Kind, 0);
                EXPECT_LE(pCell->m_Kind, 7);
                EXPECT_LE(pCell->m_Ice, 3);
            }
        // No three touching cells share a kind, bent groups included, so nothing is ready to pop
        // when the level opens.
        for (const int size : Components(field, SameKind{field})) EXPECT_LT(size, 3);
        EXPECT_EQ(field.FindMoves(1), 1);
        ExpectIceRules(field);
        EXPECT_GE(field.m_LockSensitivity, lastSensitivity);
        EXPECT_LE(field.m_LockSensitivity, 10);
        lastSensitivity = field.m_LockSensitivity;
        EXPECT_GE(CellCount(field), 60);
    }
}

TEST_F(DataLevels, RelaxLevelsAreLargeIcedBoardsThatFillFromAbove) {
    DGLevelHost host(MODE_RELAX);
    VKTGameField field(&host);
    for (const std::string& name : ReadList("Data/Levels/Relax.lst")) {
        SCOPED_TRACE(name);
        ASSERT_EQ(field.LoadLevel(name), 1);
        for (const VKTFieldItem* pCell : field.m_Cells) {
            if (pCell) {
                // A RELAX cell loads without a crystal, its kind being -1, while its ice is
                // already there. The ice rules below read only m_Ice and so work on such a board.
                EXPECT_EQ(pCell->m_Kind, -1);
            }
        }
        ExpectIceRules(field);
        EXPECT_GE(CellCount(field), 60);
    }
}

// The host fixes the mode of the field. A RELAX board asked for a QUEST level must return 0, where
// the tests above expect 1.
TEST_F(DataLevels, ALevelOfAnotherModeIsRefused) {
    DGLevelHost host(MODE_RELAX);
    VKTGameField field(&host);
    EXPECT_EQ(field.LoadLevel("quest_00"), 0);
}

}  // namespace
}  // namespace zkdata
