#pragma once
#include <cstring>
#include <set>
#include <tuple>

// The reference move search: tries every rotation of every unlocked run on a
// plain grid of kinds (indexed [column][row], -1 for a hole or an empty place,
// which both end a run) and keeps those that leave any place of the run in a
// group of at least minSize.
namespace boardref {

using RunShift = std::tuple<int, int, int, int>;  // axis, line, run start, rotation

inline int Kind(const int kinds[10][10], int column, int row) {
    if (column < 0 || column > 9 || row < 0 || row > 9) return -1;
    return kinds[column][row];
}

inline int GroupSize(int kinds[10][10], int column, int row, int kind) {
    if (Kind(kinds, column, row) != kind) return 0;
    kinds[column][row] = -2;
    return 1 + GroupSize(kinds, column + 1, row, kind) + GroupSize(kinds, column - 1, row, kind) +
           GroupSize(kinds, column, row + 1, kind) + GroupSize(kinds, column, row - 1, kind);
}

inline std::set<RunShift> BruteForce(const int kinds[10][10], const int locks[10][10], int minSize) {
    std::set<RunShift> found;
    for (int axis = 0; axis < 2; ++axis) {
        for (int line = 0; line < 10; ++line) {
            int start = 0;
            while (start < 10) {
                auto at = [&](int i, int (*pGrid)[10]) -> int& { return axis == 0 ? pGrid[i][line] : pGrid[line][i]; };
                int copy[10][10];
                std::memcpy(copy, kinds, sizeof(copy));
                int locked[10][10];
                std::memcpy(locked, locks, sizeof(locked));
                if (at(start, copy) == -1) { ++start; continue; }
                int end = start;
                bool bLocked = false;
                while (end < 10 && at(end, copy) != -1) bLocked |= at(end++, locked) != 0;
                const int n = end - start;
                for (int k = 1; k < n && !bLocked; ++k) {
                    int rotated[10][10];
                    std::memcpy(rotated, kinds, sizeof(rotated));
                    for (int i = 0; i < n; ++i) at(start + i, rotated) = at(start + (i - k + n) % n, copy);
                    for (int i = 0; i < n; ++i) {
                        int scratch[10][10];
                        std::memcpy(scratch, rotated, sizeof(scratch));
                        const int column = axis == 0 ? start + i : line;
                        const int row = axis == 0 ? line : start + i;
                        if (GroupSize(scratch, column, row, rotated[column][row]) >= minSize) {
                            found.insert({axis, line, start, k});
                            break;
                        }
                    }
                }
                start = end;
            }
        }
    }
    return found;
}

}  // namespace boardref
