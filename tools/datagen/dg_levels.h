#pragma once
#include <string>
#include <vector>
#include "game/board/vkt_quiet_board_host.h"

// The level generator and the level checks run the real board with no game
// around it.
typedef VKTQuietBoardHost DGLevelHost;

// One slide of a LOGIC solution: the run through (column, row), row or column,
// rotated by shift as the board's SlideRow / SlideColumn take it.
struct DGSlide {
    int bRow;
    int column;
    int row;
    int shift;
};

// What makes a QUEST level hard: how soon its locks close in, and how much
// ice there is to break.
struct DGQuestDifficulty {
    int lockSensitivity;
    int ice;
    bool operator<(const DGQuestDifficulty& other) const {
        return lockSensitivity != other.lockSensitivity ? lockSensitivity < other.lockSensitivity : ice < other.ice;
    }
};

struct DGLevelSet {
    std::vector<std::string> names[3];              // by mode: LOGIC, QUEST, RELAX
    // In the order of the lists, which rises in difficulty: for each LOGIC
    // puzzle the shortest solution found, for each QUEST level its difficulty.
    std::vector<std::vector<DGSlide>> logicSolutions;
    std::vector<DGQuestDifficulty> questDifficulty;
};

// Builds every level with the board's own code. With a Data folder given (and
// the files manager's search path on it), also saves each level and list there.
DGLevelSet DGBuildLevels(bool bSave);
