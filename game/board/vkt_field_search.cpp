/*
 * Finds the slides that would make a group by trying them on a copy of the board, and runs the
 * hint arrow that shows one of them. FindMoves has the kinds and run locks copied into
 * m_SearchCells, which then stay fixed during the search. For each trial SearchLine resets
 * m_SearchKinds from that copy, writes the slid run into it and counts the group where the crystal
 * lands. The cells in play are only read. Moves collect in m_Moves, from which ShowHint takes one,
 * and UpdateHint then blinks and fades it.
 */
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

namespace {

const float kHintBlinkTime = 0.5f;
const float kHintFadedAlpha = 0.5f;

}  // namespace

// In the copy an empty place ends a run as a hole does.
int VKTGameField::CopyGetRunLeft(int column, int row) const {
    while (column > 0 && m_SearchCells[VKTFieldIndex(column - 1, row)].kind != VKT_KIND_EMPTY) --column;
    return column;
}

// Returns the column after the last, while the left end is the first column itself, so right minus
// left is the length: a run of columns 2 to 5 gives 6 - 2 = 4. The starting place isn't tested, so
// callers pass one that holds a crystal.
int VKTGameField::CopyGetRunRight(int column, int row) const {
    ++column;
    while (column < VKT_FIELD_SIZE && m_SearchCells[VKTFieldIndex(column, row)].kind != VKT_KIND_EMPTY) ++column;
    return column;
}

int VKTGameField::CopyGetRunBottom(int column, int row) const {
    while (row > 0 && m_SearchCells[VKTFieldIndex(column, row - 1)].kind != VKT_KIND_EMPTY) --row;
    return row;
}

int VKTGameField::CopyGetRunTop(int column, int row) const {
    ++row;
    while (row < VKT_FIELD_SIZE && m_SearchCells[VKTFieldIndex(column, row)].kind != VKT_KIND_EMPTY) ++row;
    return row;
}

// One locked crystal anywhere in a run locks the whole run.
void VKTGameField::CheckRunLocksInCopy(int column, int row, int* pRowLocked, int* pColLocked) const {
    *pRowLocked = 0;
    *pColLocked = 0;
    for (int c = CopyGetRunLeft(column, row); c < CopyGetRunRight(column, row); ++c) {
        if (m_SearchCells[VKTFieldIndex(c, row)].locked) *pRowLocked = 1;
    }
    for (int r = CopyGetRunBottom(column, row); r < CopyGetRunTop(column, row); ++r) {
        if (m_SearchCells[VKTFieldIndex(column, r)].locked) *pColLocked = 1;
    }
}

void VKTGameField::ResetSearchKinds() {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) m_SearchKinds[i] = m_SearchCells[i].kind;
}

void VKTGameField::SimulateRowSlide(int column, int row, int shift) {
    if (shift == 0) return;
    const int left = CopyGetRunLeft(column, row);
    const int n = CopyGetRunRight(column, row) - left;
    // Brings the shift into 0 to n - 1, as % keeps the sign of a negative number. With n 4, a
    // shift of -1 becomes 3, and offset 0 takes the kind from (0 - 3 + 4) % 4 = 1.
    shift = ((shift % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        const int from = left + (i - shift + n) % n;
        // Reading from the untouched copy and writing to m_SearchKinds means no kind is
        // overwritten before it has been read.
        m_SearchKinds[VKTFieldIndex(left + i, row)] = m_SearchCells[VKTFieldIndex(from, row)].kind;
    }
}

void VKTGameField::SimulateColumnSlide(int column, int row, int shift) {
    if (shift == 0) return;
    const int bottom = CopyGetRunBottom(column, row);
    const int n = CopyGetRunTop(column, row) - bottom;
    shift = ((shift % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        const int from = bottom + (i - shift + n) % n;
        m_SearchKinds[VKTFieldIndex(column, bottom + i)] = m_SearchCells[VKTFieldIndex(column, from)].kind;
    }
}

void VKTGameField::FillSearchGroup(int column, int row) {
    while (column >= 0 && column < VKT_FIELD_SIZE && row >= 0 && row < VKT_FIELD_SIZE) {
        int& kind = m_SearchKinds[VKTFieldIndex(column, row)];
        if (kind != m_SearchKind) return;
        ++m_SearchCount;
        // Emptying the place before going on keeps it from being counted twice and ends the
        // recursion. This needs m_SearchKind to be a real kind, which holds because the search
        // starts from crystals only.
        kind = VKT_KIND_EMPTY;
        FillSearchGroup(column + 1, row);
        FillSearchGroup(column, row + 1);
        FillSearchGroup(column - 1, row);
        --row;
    }
}

void VKTGameField::FillSearchCopy() {
    // Outside quest mode locks are left out of the copy, so they block no move.
    const bool bLocks = GetMode() == MODE_QUEST;
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        const VKTFieldItem* pCell = m_Cells[i];
        m_SearchCells[i] = {pCell ? pCell->m_Kind : VKT_KIND_EMPTY, pCell && bLocks ? pCell->m_bLocked : 0, 0, 0};
    }
    // A second pass, because the lock test of a place reads its neighbours, which must all be
    // copied first.
    for (int column = 0; column < VKT_FIELD_SIZE; ++column) {
        for (int row = 0; row < VKT_FIELD_SIZE; ++row) {
            VKTSearchCell& cell = m_SearchCells[VKTFieldIndex(column, row)];
            if (cell.kind != VKT_KIND_EMPTY) CheckRunLocksInCopy(column, row, &cell.rowRunLocked, &cell.colRunLocked);
        }
    }
}

// Every slide of the place's run that brings its crystal into a group.
void VKTGameField::SearchLine(int column, int row, bool bRow) {
    const VKTSearchCell& cell = m_SearchCells[VKTFieldIndex(column, row)];
    if (bRow ? cell.rowRunLocked : cell.colRunLocked) return;
    const int here = bRow ? column : row;
    const int first = bRow ? CopyGetRunLeft(column, row) : CopyGetRunBottom(column, row);
    const int end = bRow ? CopyGetRunRight(column, row) : CopyGetRunTop(column, row);
    const int minSize = m_pRules ? m_pRules->GetMinGroupSize() : 3;
    // Covers each other place of the run once: from column 3 in a run of 2 to 5, s goes from -1 to
    // 2.
    for (int s = first - here; s <= end - here - 1; ++s) {
        if (s == 0) continue;
        ResetSearchKinds();
        const int toCol = bRow ? column + s : column;
        const int toRow = bRow ? row : row + s;
        if (bRow) SimulateRowSlide(column, row, s);
        else SimulateColumnSlide(column, row, s);
        m_SearchCount = 0;
        // Read after the slide, when the landing place holds the crystal that was moved.
        m_SearchKind = m_SearchKinds[VKTFieldIndex(toCol, toRow)];
        FillSearchGroup(toCol, toRow);
        if (m_SearchCount >= minSize) m_Moves.push_back({column, row, toCol, toRow});
    }
}

int VKTGameField::FindMoves(int bCheckOnly) {
    m_Moves.clear();
    FillSearchCopy();
    for (int column = 0; column < VKT_FIELD_SIZE; ++column) {
        for (int row = 0; row < VKT_FIELD_SIZE; ++row) {
            if (m_SearchCells[VKTFieldIndex(column, row)].kind == VKT_KIND_EMPTY) continue;
            SearchLine(column, row, true);
            SearchLine(column, row, false);
        }
    }
    if (m_Moves.empty()) return 0;
    // With bCheckOnly set the hint stays as it was, though m_Moves is still filled.
    if (!bCheckOnly) ShowHint();
    return 1;
}

void VKTGameField::ShowHint() {
    // Shuffling and taking the first picks a move at random; the list must not be empty.
    VKTShuffle(&m_Moves);
    const VKTMove& move = m_Moves[0];
    m_HintFromCol = move.fromCol;
    m_HintFromRow = move.fromRow;
    m_HintToCol = move.toCol;
    m_HintToRow = move.toRow;
    m_HintAlpha = 1.0f;
    m_HintBlinkTime = 0.0f;
    m_bHintBlinkOn = 0;
    m_bHintShown = 1;
    m_bHintFading = 0;
}

void VKTGameField::UpdateHint(float dt) {
    if (!m_bHintShown && m_HintAlpha == 0.0f) return;
    m_HintBlinkTime += dt;
    if (m_HintBlinkTime > kHintBlinkTime) {
        // Keeping the remainder holds the blink rhythm steady across uneven frames.
        m_HintBlinkTime -= kHintBlinkTime;
        m_bHintBlinkOn = !m_bHintBlinkOn;
    }
    // A fading hint that is still shown stops at half alpha; once hidden, the step below takes it
    // down to exactly 0, which the test at the top waits for.
    if (m_bHintFading && m_HintAlpha > kHintFadedAlpha) {
        m_HintAlpha -= dt;
        if (m_HintAlpha < kHintFadedAlpha) m_HintAlpha = kHintFadedAlpha;
    }
    if (!m_bHintShown && m_HintAlpha > 0.0f) {
        m_HintAlpha -= dt;
        if (m_HintAlpha < 0.0f) m_HintAlpha = 0.0f;
    }
}
