// The default levels: 100 LOGIC puzzles on 20 pages, 50 QUEST levels in 10
// locations and 24 RELAX levels, built on the game's own board and saved with
// its own level writer.
#include "tools/datagen/dg_levels.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "tools/datagen/dg_draw.h"
#include "tools/datagen/dg_generators.h"

namespace {

// Builds puzzle boards on a real VKTGameField, measures how hard they are and saves them under
// numbers that follow the sorted order. Each build function cuts a shape, creates its cells and
// fills in crystals or ice from a seed that depends on the level's number, so a level can be built
// twice with the same result. DGBuildLevels relies on this for LOGIC and QUEST: a first pass
// measures and orders, a second rebuilds in that order and saves. DGMakeLevels wraps it, pointing
// the working folder and the global files manager at the output and putting both back afterwards.
const int kSide = 10;
using Shape = std::vector<std::vector<int>>;  // [row][column], row 0 at the bottom

// Layout arrays run from the top row down while rows here count up from the bottom: (0, 9) is
// place 0, (4, 4) is 4 + 5 * 10 = 54 and (9, 0) is 99.
int Index(int column, int row) { return column + (9 - row) * 10; }

Shape Full() { return Shape(kSide, std::vector<int>(kSide, 1)); }

// Both corners are included, so Box(2, 2, 7, 7) gives 6 by 6 cells. Nothing is clipped: the
// corners must lie within 0 to 9.
Shape Box(int c0, int r0, int c1, int r1) {
    Shape s(kSide, std::vector<int>(kSide, 0));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) s[r][c] = 1;
    return s;
}

void Cut(Shape* pShape, int c0, int r0, int c1, int r1) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) (*pShape)[r][c] = 0;
}

void MakeCells(VKTGameField* pField, const Shape& shape) {
    pField->DeleteAllCells();
    // Holes keep -1 in both layouts, the same value MatchesTarget gives an empty place, so they
    // compare equal. Without the reset, values from the previous level's shape would remain, since
    // one field serves a whole mode.
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) pField->m_TargetLayout[i] = pField->m_StartLayout[i] = -1;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (shape[r][c]) pField->CreateCell(c, r);
}

// Counts from the start of the run, not from the given cell, so every cell of a run gives the same
// length. A hole ends a run, so one row can hold several.
int RunLength(const VKTGameField& field, int column, int row, bool bRow) {
    int n = 0;
    if (bRow) {
        for (int c = field.GetRunLeft(column, row); c < kSide && field.GetItem(c, row); ++c) ++n;
    } else {
        for (int r = field.GetRunBottom(column, row); r < kSide && field.GetItem(column, r); ++r) ++n;
    }
    return n;
}

void Slide(VKTGameField* pField, const DGSlide& s) {
    if (s.bRow) {
        pField->SlideRow(s.column, s.row, s.shift);
    } else {
        pField->SlideColumn(s.column, s.row, s.shift);
    }
}

// Compares kinds, not individual crystals, so a puzzle may have other solutions than the one it
// was built from.
bool MatchesTarget(const VKTGameField& field) {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        const int kind = field.m_Cells[i] ? field.m_Cells[i]->m_Kind : -1;
        if (kind != field.m_TargetLayout[i]) return false;
    }
    return true;
}

void Save(VKTGameField* pField, const std::string& name, bool bSave) {
    if (bSave && !pField->SaveLevel(name)) throw std::runtime_error("cannot save level " + name);
}

// --- LOGIC -------------------------------------------------------------------------

Shape LogicShape(int page, int slot) {
    // Boards grow with the page: 5 or 6 columns by 5 rows on the first two, then 6 by 6, then 8 by
    // 8 without its corners.
    if (page < 2) return Box(2, 2, 6 + (slot % 2), 6);
    if (page < 5) return Box(2, 2, 7, 7);
    if (page < 9) {
        Shape s = Box(1, 1, 8, 8);
        for (const int c : {1, 8})
            for (const int r : {1, 8}) s[r][c] = 0;
        return s;
    }
    Shape s = Full();
    if (page < 14) {
        // Even slots lose the middle 2 by 2 block, which splits rows and columns 4 and 5 into two
        // runs each.
        if (slot % 2 == 0) Cut(&s, 4, 4, 5, 5);
        for (const int c : {0, 9})
            for (const int r : {0, 9}) s[r][c] = 0;
        return s;
    }
    if (slot % 3 == 1) Cut(&s, 4, 0, 5, 1);
    if (slot % 3 == 2) Cut(&s, 0, 4, 1, 5);
    return s;
}

// The pattern gives the cell a small number and the palette turns it into a kind. BuildLogic
// passes 2 to 5 kinds, within the six entries of a palette.
int LogicKind(int pattern, int column, int row, int kinds, uint32_t seed) {
    static const int kPalettes[4][6] = {{0, 5, 3, 7, 4, 6}, {3, 4, 0, 6, 7, 1}, {5, 7, 0, 2, 3, 4}, {6, 0, 4, 3, 5, 7}};
    const int* p = kPalettes[seed % 4];
    // Twice the distance from the board's centre, which lies between cells 4 and 5, stays a whole
    // number: columns 4 and 5 give 1, column 0 gives 9. The rings case halves the larger of the
    // two, so rings count from 0 to 4 outwards.
    const int cx = std::abs(2 * column - 9), cy = std::abs(2 * row - 9);
    int v = 0;
    switch (pattern % 6) {
        case 0: v = row; break;                                  // stripes
        case 1: v = column; break;                               // bars
        case 2: v = (column + row) % 2; break;                   // checker
        case 3: v = std::max(cx, cy) / 2; break;                 // rings
        case 4: v = (column + row) / 2; break;                   // diagonal bands
        default: v = (column < 5 ? 0 : 1) + (row < 5 ? 0 : 2); break;  // quarters
    }
    return p[v % kinds];
}

// Every slide the board allows: each run of a row or a column rotated by each
// of its shifts. Slides move crystals along their runs, so the list holds for
// every layout of the board.
std::vector<DGSlide> AllSlides(const VKTGameField& field) {
    std::vector<DGSlide> slides;
    for (int bRow = 0; bRow < 2; ++bRow)
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                if (!field.GetItem(c, r)) continue;
                // A run is taken at its first cell alone; otherwise a run of n cells would be
                // listed n times.
                const bool runStart = bRow ? field.GetRunLeft(c, r) == c : field.GetRunBottom(c, r) == r;
                if (!runStart) continue;
                const int n = RunLength(field, c, r, bRow != 0);
                // A shift by n would bring the run back to itself, so a run gives n - 1 slides: 9
                // for a full row, none for a single cell. The full board has 20 runs and so 180
                // slides.
                for (int s = 1; s < n; ++s) slides.push_back(DGSlide{bRow, c, r, s});
            }
    return slides;
}

// Turns the run on by what is missing to a full turn: a shift of 3 on a run of 8 is undone by 5
// more.
void Undo(VKTGameField* pField, const DGSlide& s) {
    Slide(pField, DGSlide{s.bRow, s.column, s.row, RunLength(*pField, s.column, s.row, s.bRow != 0) - s.shift});
}

// A solution of at most two slides, or none; the board is left as it was.
std::vector<DGSlide> ShortSolution(VKTGameField* pField, int maxSlides) {
    const std::vector<DGSlide> slides = AllSlides(*pField);
    // Single slides are tried before the pairs, so a one-slide solution wins over a two-slide one.
    for (const DGSlide& first : slides) {
        Slide(pField, first);
        const bool solved = MatchesTarget(*pField);
        Undo(pField, first);
        if (solved) return {first};
    }
    if (maxSlides < 2) return {};
    // The pairs cost the square of the list, 180 * 180 = 32400 on the full board.
    for (const DGSlide& first : slides) {
        Slide(pField, first);
        for (const DGSlide& second : slides) {
            Slide(pField, second);
            const bool solved = MatchesTarget(*pField);
            Undo(pField, second);
            if (solved) {
                // The second slide is already undone here, so taking back the first restores the
                // board on success too.
                Undo(pField, first);
                return {first, second};
            }
        }
        Undo(pField, first);
    }
    return {};
}

// Paints the target, scrambles it with slides and returns those slides inverted. A board that
// fails a check is dropped and built again with the next attempt, without a limit. On return the
// cells hold the start layout, which ShortestFound searches from.
std::vector<DGSlide> BuildLogic(VKTGameField* pField, int index) {
    const int page = index / 5, slot = index % 5;
    const int kinds = page < 3 ? 2 : page < 8 ? 3 : page < 14 ? 4 : 5;
    for (uint32_t attempt = 0;; ++attempt) {
        DGRand rand(7000 + index * 131 + attempt);
        MakeCells(pField, LogicShape(page, slot));
        // The first puzzle has a fixed pattern and a fixed scramble, so another attempt would
        // repeat it exactly: it must pass the checks below at once. Bars of two kinds do, as a row
        // A B A B A turned by one no longer matches.
        const int pattern = index == 0 ? 1 : (index * 7 + static_cast<int>(attempt)) % 6;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (VKTFieldItem* pCell = pField->GetItem(c, r)) {
                    pCell->m_Kind = LogicKind(pattern, c, r, kinds, index);
                    pField->m_TargetLayout[Index(c, r)] = pCell->m_Kind;
                }
        std::vector<DGSlide> scramble;
        if (index == 0) {
            // One drag solves the first puzzle: a middle row rotated by one cell.
            scramble.push_back(DGSlide{1, 4, 4, 1});
        } else {
            // Page 0 gives 9 / 19 = 0 and so 1 or 2 slides; page 19 gives 199 / 19 = 10 and so 11
            // or 12.
            const int count = 1 + (page * 10 + 9) / 19 + (slot % 2);
            while (static_cast<int>(scramble.size()) < count) {
                const int c = rand.Below(kSide), r = rand.Below(kSide);
                if (!pField->GetItem(c, r)) continue;
                const int bRow = rand.Below(2);
                const int n = RunLength(*pField, c, r, bRow != 0);
                // A run of one cell cannot turn. From two cells on, the shift below lies in 1 to n
                // - 1 and is never a full turn.
                if (n < 2) continue;
                scramble.push_back(DGSlide{bRow, c, r, 1 + rand.Below(n - 1)});
            }
        }
        for (const DGSlide& s : scramble) Slide(pField, s);
        // Slides can cancel out or change nothing, such as a row slide on the stripes pattern,
        // where the whole row has one kind.
        if (MatchesTarget(*pField)) continue;
        // From the third page on, a puzzle that a single slide solves is dropped, however long its
        // scramble was.
        if (page >= 2 && !ShortSolution(pField, 1).empty()) continue;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (const VKTFieldItem* pCell = pField->GetItem(c, r)) pField->m_StartLayout[Index(c, r)] = pCell->m_Kind;
        // The solution undoes the scramble: a slide of s on a run of n is undone by n - s.
        std::vector<DGSlide> solution;
        // Goes from the last scramble slide back to the first, because the result of crossing
        // slides depends on their order.
        for (auto it = scramble.rbegin(); it != scramble.rend(); ++it)
            solution.push_back(DGSlide{it->bRow, it->column, it->row,
                                       RunLength(*pField, it->column, it->row, it->bRow != 0) - it->shift});
        // The puzzle must not come out early on the way: replay, then restore the start.
        bool early = false;
        for (size_t s = 0; s < solution.size(); ++s) {
            // Tested before each slide, so it covers the start and the steps between, but not the
            // finished board, which is checked after the loop.
            early = early || MatchesTarget(*pField);
            Slide(pField, solution[s]);
        }
        const bool solved = MatchesTarget(*pField);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (VKTFieldItem* pCell = pField->GetItem(c, r)) pCell->m_Kind = pField->m_StartLayout[Index(c, r)];
        if (early || !solved) continue;
        return solution;
    }
}

// --- QUEST and RELAX ---------------------------------------------------------------

Shape PlayShape(int n) {
    Shape s = Full();
    // QUEST passes its location, 0 to 9, and so uses the first ten shapes; RELAX passes 0 to 23
    // and goes through all twelve twice.
    switch (n % 12) {
        case 0: for (const int c : {0, 9}) for (const int r : {0, 9}) s[r][c] = 0; break;
        case 1: break;
        case 2: Cut(&s, 4, 4, 5, 5); break;
        case 3:
            // Makes stepped corners: k = 0 cuts two cells at each end of the outer rows and k = 1
            // one cell at each end of the next, three per corner, leaving 88 cells.
            for (int k = 0; k < 2; ++k) {
                Cut(&s, 0, k, 1 - k, k); Cut(&s, 8 + k, k, 9, k);
                Cut(&s, 0, 9 - k, 1 - k, 9 - k); Cut(&s, 8 + k, 9 - k, 9, 9 - k);
            }
            break;
        case 4: Cut(&s, 0, 0, 9, 0); Cut(&s, 0, 9, 9, 9); break;
        case 5: Cut(&s, 0, 0, 0, 9); Cut(&s, 9, 0, 9, 9); Cut(&s, 4, 4, 5, 5); break;
        case 6: Cut(&s, 3, 0, 6, 0); Cut(&s, 3, 9, 6, 9); break;
        case 7: Cut(&s, 0, 3, 0, 6); Cut(&s, 9, 3, 9, 6); Cut(&s, 0, 0, 1, 0); Cut(&s, 8, 9, 9, 9); break;
        case 8: Cut(&s, 4, 0, 5, 2); Cut(&s, 4, 7, 5, 9); break;
        case 9: for (const int c : {0, 1, 8, 9}) for (const int r : {0, 1, 8, 9}) s[r][c] = 0; break;
        case 10: Cut(&s, 0, 4, 2, 5); Cut(&s, 7, 4, 9, 5); break;
        default: Cut(&s, 3, 3, 6, 6); break;
    }
    return s;
}

// Ice over bands and blocks, clipped to the cells; pieces smaller than three
// connected cells are thawed, since only bonuses could clear them.
void PlaceIce(VKTGameField* pField, double cover, int maxLevel, DGRand* pRand) {
    int iced = 0, cells = 0;
    for (VKTFieldItem* pCell : pField->m_Cells) cells += pCell != nullptr;
    // Blocks are added until enough cells have ice, so cover must not exceed 1 or the loop cannot
    // end. With 96 cells and a cover of 0.25 it stops at the first block that brings the count to
    // 24 or more.
    while (iced < cover * cells) {
        const int w = 3 + pRand->Below(4), h = 1 + pRand->Below(3);
        const int c0 = pRand->Below(kSide - w + 1), r0 = pRand->Below(kSide - h + 1);
        const int level = 1 + pRand->Below(maxLevel);
        for (int r = r0; r < r0 + h; ++r)
            for (int c = c0; c < c0 + w; ++c)
                if (VKTFieldItem* pCell = pField->GetItem(c, r)) {
                    // Overlapping blocks keep the thicker ice, and a cell counts once however
                    // often it is covered.
                    if (pCell->m_Ice == 0) ++iced;
                    pCell->m_Ice = std::max(pCell->m_Ice, level);
                }
    }
    std::vector<int> seen(VKT_FIELD_PLACES, 0);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            VKTFieldItem* pStart = pField->GetItem(c, r);
            if (!pStart || !pStart->m_Ice || seen[Index(c, r)]) continue;
            std::vector<std::pair<int, int>> part{{c, r}}, stack{{c, r}};
            // Marked when pushed, not when popped, so a cell reached from two sides enters part
            // once and the size test below holds.
            seen[Index(c, r)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || seen[Index(nx, ny)]) continue;
                    VKTFieldItem* pNext = pField->GetItem(nx, ny);
                    if (!pNext || !pNext->m_Ice) continue;
                    seen[Index(nx, ny)] = 1;
                    part.push_back({nx, ny});
                    stack.push_back({nx, ny});
                }
            }
            // Thawing comes after the count, so the final cover can fall below the one asked for.
            if (part.size() < 3)
                for (const auto& [x, y] : part) pField->GetItem(x, y)->m_Ice = 0;
        }
}

// Size of the same-kind group (four neighbours) the cell at (c, r) belongs to.
int GroupSize(const VKTGameField& field, int c, int r) {
    // The cell must exist, as its kind is read without a check. It counts itself, so a lone
    // crystal gives 1.
    const int kind = field.GetItem(c, r)->m_Kind;
    std::vector<int> seen(VKT_FIELD_PLACES, 0);
    std::vector<std::pair<int, int>> stack{{c, r}};
    seen[Index(c, r)] = 1;
    int size = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++size;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || seen[Index(nx, ny)]) continue;
            const VKTFieldItem* pNext = field.GetItem(nx, ny);
            if (!pNext || pNext->m_Kind != kind) continue;
            seen[Index(nx, ny)] = 1;
            stack.push_back({nx, ny});
        }
    }
    return size;
}

// Crystals with no group of three anywhere, and at least one move.
void FillQuestCrystals(VKTGameField* pField, DGRand* pRand) {
    for (;;) {
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                VKTFieldItem* pCell = pField->GetItem(c, r);
                if (!pCell) continue;
                const int first = pRand->Below(8);
                // Tries the eight kinds in turn from a random one and keeps the first that makes
                // no group of three. One always fits: a cell has at most four neighbours, so at
                // most four kinds are ruled out. Later cells are tested against the whole board in
                // the same way, so no group forms behind the scan.
                for (int k = 0; k < 8; ++k) {
                    pCell->m_Kind = (first + k) % 8;
                    if (GroupSize(*pField, c, r) < 3) break;
                }
            }
        if (pField->FindMoves(1) == 1) return;
    }
}

// Five stages share each location's shape and lock sensitivity. The ice draws from the random
// generator first and the crystals go on from there, so swapping the two or adding a draw changes
// the levels.
void BuildQuest(VKTGameField* pField, int index) {
    const int location = index / 5, stage = index % 5;
    DGRand rand(9000 + index * 17);
    MakeCells(pField, PlayShape(location));
    pField->m_LockSensitivity = location;
    // Runs from 0.25 at the first level to 0.25 + 0.32 + 0.225 = 0.795 at the last. The cap below
    // keeps the cover within PlaceIce's reach if these figures are raised.
    const double cover = 0.25 + 0.08 * stage + 0.025 * location;
    // Stage 0 of location 0 gives 1; stage 4 of location 9 gives 1 + (4 + 3) / 2 = 4, held to 3.
    const int maxLevel = std::min(3, 1 + (stage + location / 3) / 2);
    PlaceIce(pField, std::min(0.85, cover), maxLevel, &rand);
    FillQuestCrystals(pField, &rand);
}

void BuildRelax(VKTGameField* pField, int index) {
    DGRand rand(5000 + index * 23);
    MakeCells(pField, PlayShape(index));
    // Cover climbs from 0.3 to 0.55 and the thickest ice from 1 to 3 over six levels, then starts
    // again. Levels 2 and 14 share shape and ice settings and differ by their seed.
    PlaceIce(pField, 0.3 + 0.05 * (index % 6), 1 + (index % 6) / 2, &rand);
    for (VKTFieldItem* pCell : pField->m_Cells)
        if (pCell) pCell->m_Kind = -1;
}

std::string Named(const char* pPrefix, int index) {
    char name[32];
    snprintf(name, sizeof(name), "%s_%02d", pPrefix, index);
    return name;
}

void SaveList(const std::string& file, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    FILE* pFile = fopen(file.c_str(), "wb");
    // Closing is part of the check because buffered text may reach the disk only then.
    if (!pFile || fwrite(text.data(), 1, text.size(), pFile) != text.size() || fclose(pFile) != 0)
        throw std::runtime_error("cannot write " + file);
}

// Level numbers sorted by their keys, the earlier level first among equals.
template <class Key>
std::vector<int> EasiestFirst(const std::vector<Key>& keys) {
    // Holds the old numbers in their new order: keys 2, 1, 2 give 1, 0, 2.
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

// The generator's solution undoes its scramble, which may take more slides
// than needed: a solution of one or two slides is looked for as well.
std::vector<DGSlide> ShortestFound(VKTGameField* pField, int index) {
    std::vector<DGSlide> solution = BuildLogic(pField, index);
    if (solution.size() < 2) return solution;
    // Looks only for something shorter than what is known: a two-slide solution is tested against
    // single slides, a longer one against one or two. Shortcuts of three or more slides are not
    // searched, so the length is an upper bound.
    std::vector<DGSlide> shorter = ShortSolution(pField, std::min(2, int(solution.size()) - 1));
    return shorter.empty() ? solution : shorter;
}

// LOGIC puzzles rise by the length of their shortest solution found.
std::vector<int> LogicOrder(VKTGameField* pField, int count, std::vector<std::vector<DGSlide>>* pSolutions) {
    std::vector<size_t> lengths;
    for (int i = 0; i < count; ++i) {
        pSolutions->push_back(ShortestFound(pField, i));
        lengths.push_back(pSolutions->back().size());
    }
    return EasiestFirst(lengths);
}

// Adds up ice levels, so one cell at level 3 weighs as much as three at level 1.
int IceToBreak(const VKTGameField& field) {
    int hits = 0;
    for (const VKTFieldItem* pCell : field.m_Cells) hits += pCell ? pCell->m_Ice : 0;
    return hits;
}

// QUEST levels rise by their locks' sensitivity, then by the ice to break,
// which sets how long a level takes.
std::vector<int> QuestOrder(VKTGameField* pField, int count, std::vector<DGQuestDifficulty>* pDifficulty) {
    for (int i = 0; i < count; ++i) {
        BuildQuest(pField, i);
        // The sensitivity equals the location and is compared first, so sorting moves levels only
        // within their group of five. PrintDifficulty depends on that when it shows one
        // sensitivity for five levels.
        pDifficulty->push_back(DGQuestDifficulty{pField->m_LockSensitivity, IceToBreak(*pField)});
    }
    return EasiestFirst(*pDifficulty);
}

// The difficulty table: the slides of each LOGIC page, the lock sensitivity
// and the ice of each QUEST location.
void PrintDifficulty(const DGLevelSet& set) {
    for (size_t page = 0; page * 5 < set.logicSolutions.size(); ++page) {
        printf("datagen: LOGIC page %2zu  slides", page + 1);
        for (size_t k = page * 5; k < std::min(set.logicSolutions.size(), page * 5 + 5); ++k)
            printf(" %2zu", set.logicSolutions[k].size());
        printf("\n");
    }
    const std::vector<DGQuestDifficulty>& quest = set.questDifficulty;
    for (size_t location = 0; location * 5 < quest.size(); ++location) {
        printf("datagen: QUEST location %2zu  lock sensitivity %2d  ice", location + 1,
               quest[location * 5].lockSensitivity);
        for (size_t k = location * 5; k < std::min(quest.size(), location * 5 + 5); ++k) printf(" %3d", quest[k].ice);
        printf("\n");
    }
}

}  // namespace

DGLevelSet DGBuildLevels(bool bSave) {
    DGLevelSet set;
    static const char* const kPrefix[3] = {"logic", "quest", "relax"};
    static const int kCounts[3] = {100, 50, 24};
    // The mode number indexes the prefixes, the counts and the names, so MODE_LOGIC, MODE_QUEST
    // and MODE_RELAX must be 0, 1 and 2.
    for (int mode = 0; mode < 3; ++mode) {
        DGLevelHost host(mode);
        VKTGameField field(&host);
        std::vector<std::vector<DGSlide>> solutions;
        std::vector<DGQuestDifficulty> difficulty;
        std::vector<int> order(kCounts[mode]);
        for (int i = 0; i < kCounts[mode]; ++i) order[i] = i;
        if (mode == MODE_LOGIC) order = LogicOrder(&field, kCounts[mode], &solutions);
        if (mode == MODE_QUEST) order = QuestOrder(&field, kCounts[mode], &difficulty);
        for (int k = 0; k < kCounts[mode]; ++k) {
            // k is the place in the list and the number in the file name; built is the number that
            // seeds the level. If the puzzle built as 7 ranks third, it is saved as logic_02.
            const int built = order[k];
            const std::string name = Named(kPrefix[mode], k);
            if (mode == MODE_LOGIC) {
                // The field holds one level at a time, and ordering left the last one on it, so
                // each level is built again before it is saved.
                BuildLogic(&field, built);
                set.logicSolutions.push_back(solutions[built]);
            }
            if (mode == MODE_QUEST) {
                BuildQuest(&field, built);
                set.questDifficulty.push_back(difficulty[built]);
            }
            if (mode == MODE_RELAX) BuildRelax(&field, built);
            Save(&field, name, bSave);
            set.names[mode].push_back(name);
        }
        field.DeleteAllCells();
    }
    return set;
}

void DGMakeLevels(DGOutput& out) {
    // The board saves through the files manager relative to the working folder.
    const std::filesystem::path oldDir = std::filesystem::current_path();
    // Done before the working folder changes, so that a relative root is still resolved from the
    // old one.
    std::filesystem::create_directories(std::filesystem::path(out.Root()) / "Data" / "Levels");
    std::filesystem::current_path(out.Root());
    ZKFilesManager files;
    files.SetSearchPath("Data", 0);
    ZKFilesManager* pOld = g_ZKSingletons.pFilesManager;
    g_ZKSingletons.pFilesManager = &files;
    const DGLevelSet set = DGBuildLevels(true);
    // The files manager is a local object, so the global pointer must let go of it before the
    // function ends.
    g_ZKSingletons.pFilesManager = pOld;
    // These paths are relative to the output root, so the lists must be written before the old
    // folder is restored.
    SaveList("Data/Levels/Logic.lst", set.names[MODE_LOGIC]);
    SaveList("Data/Levels/Quest.lst", set.names[MODE_QUEST]);
    SaveList("Data/Levels/Relax.lst", set.names[MODE_RELAX]);
    std::filesystem::current_path(oldDir);
    PrintDifficulty(set);
    int levels = 0;
    for (const std::vector<std::string>& names : set.names) levels += int(names.size());
    // The three lists come on top of the level files: 100 + 50 + 24 + 3 = 177.
    out.CountWritten(levels + 3);
}
