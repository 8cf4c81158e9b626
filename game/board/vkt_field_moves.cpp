/*
 * Turns a mouse drag into a rotation of one run, the unbroken stretch of cells between holes or
 * edges. BeginDrag records the grabbed cell and holds both runs through it, DragMove shifts
 * crystals by pixels and settles the axis, and HandleMouseButton turns the final offset into whole
 * cells. Until the release only positions and animation change; RotateRun then moves the kinds,
 * and a move that forms no group is rotated back. Either way, StartRunSlide hands the remaining
 * pixels to the crystals' own slide. CancelDrag leaves this path without a move.
 */
#include <cstdlib>
#include "engine/core/zk_math.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

int VKTGameField::RunCount(int column, int row, bool bRow) const {
    int count = 0;
    if (bRow) {
        for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) ++count;
    } else {
        for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) ++count;
    }
    return count;
}

void VKTGameField::SetRunState(int column, int row, bool bRow, int state) {
    if (bRow) {
        for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) GetItem(c, row)->m_State = state;
    } else {
        for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) GetItem(column, r)->m_State = state;
    }
}

void VKTGameField::BeginDrag(int x, int y) {
    if (m_bFlyingIn || m_bFlyingOut) return;
    // In LOGIC mode these end states do not block a new drag.
    if (GetMode() != MODE_LOGIC && (m_bLevelComplete || m_bGameOver || m_bTimeOut)) return;
    // The hint starts to fade even when the press is refused by the checks that follow.
    if (m_bHintShown) m_bHintFading = 1;
    // Every cell must be idle, so no drag begins while crystals still fall, slide or pop.
    if (!m_pRules || !m_pRules->CanDrag() || m_pHost->World_IsBonusArmed() || !AllCellsIdle()) return;
    int column = 0, row = 0;
    if (!GetCellAt(x, y, &column, &row)) return;
    m_DragCol = column;
    m_DragRow = row;
    m_DragStartX = m_DragLastX = x;
    m_DragStartY = m_DragLastY = y;
    m_bDragging = 1;
    m_bAxisChosen = 0;
    m_bHorizontal = 0;
    m_ChainLevel = 0;
    CheckRunLocks(column, row);
    // The axis is not known yet, so both the column and the row are held. The one that loses is
    // released when the axis is fixed or the button goes up.
    SetRunState(column, row, false, ITEM_HELD);
    SetRunState(column, row, true, ITEM_HELD);
}

// Keeps one flag per direction, as a lock in the row blocks only sideways movement and one in the
// column only vertical movement.
void VKTGameField::CheckRunLocks(int column, int row) {
    m_bRowRunLocked = 0;
    m_bColRunLocked = 0;
    for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) {
        if (GetItem(c, row)->m_bLocked) m_bRowRunLocked = 1;
    }
    for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) {
        if (GetItem(column, r)->m_bLocked) m_bColRunLocked = 1;
    }
    if (m_bRowRunLocked || m_bColRunLocked) m_pHost->Sound_Play("SND_LOCKBIT");
}

void VKTGameField::DragMove(int x, int y) {
    if (!m_pRules || !m_pRules->CanDrag() || !m_bDragging) return;
    VKTFieldItem* pGrabbed = GetItem(m_DragCol, m_DragRow);
    if (!pGrabbed) {
        // The grabbed cell went with its level: the drag is over.
        m_bDragging = 0;
        return;
    }
    // tx and ty run from the press and decide the axis; dx and dy run from the last call and are
    // what the crystals move by.
    int tx = x - m_DragStartX, ty = y - m_DragStartY;
    int dx = x - m_DragLastX, dy = y - m_DragLastY;
    // A locked line never moves and never wins the axis.
    if (m_bRowRunLocked) tx = dx = 0;
    if (m_bColRunLocked) ty = dy = 0;
    if (dx != 0 || dy != 0) {
        bool bRow = m_bHorizontal != 0;
        if (!m_bAxisChosen) {
            // Below half a cell in both directions the axis is provisional and follows the longer
            // offset. With cells of 60, an offset of (20, 10) previews the row, and (31, 10) fixes
            // it. A tie goes to the column.
            if (std::abs(tx) < m_CellW / 2 && std::abs(ty) < m_CellH / 2) {
                bRow = std::abs(tx) > std::abs(ty);
            } else {
                m_bAxisChosen = 1;
                m_bHorizontal = std::abs(tx) > std::abs(ty) ? 1 : 0;
                bRow = m_bHorizontal != 0;
                // The preview may have pushed the grabbed crystal along the other axis, so that
                // coordinate is centred again: y for a row, x for a column.
                pGrabbed->UpdatePosition(*this, !bRow, bRow);
                // The losing run goes back to idle at its cell centres. The grabbed cell is left
                // out because it belongs to the winning run as well.
                ResetRun(m_DragCol, m_DragRow, bRow ? 0 : 1, 0);
            }
        }
        // The grabbed crystal first, then outward to one end, then to the other.
        pGrabbed->Move(*this, bRow ? dx : 0, bRow ? 0 : dy);
        if (bRow) {
            for (int c = m_DragCol - 1; GetItem(c, m_DragRow); --c) GetItem(c, m_DragRow)->Move(*this, dx, 0);
            for (int c = m_DragCol + 1; GetItem(c, m_DragRow); ++c) GetItem(c, m_DragRow)->Move(*this, dx, 0);
        } else {
            for (int r = m_DragRow - 1; GetItem(m_DragCol, r); --r) GetItem(m_DragCol, r)->Move(*this, 0, dy);
            for (int r = m_DragRow + 1; GetItem(m_DragCol, r); ++r) GetItem(m_DragCol, r)->Move(*this, 0, dy);
        }
    }
    // Updated even when a locked line ignored the movement, because the release measures its
    // offset from this point.
    m_DragLastX = x;
    m_DragLastY = y;
}

// A drag that play's hold interrupts is not taken: the run goes back to its
// place as it was, with no sound and no move counted.
void VKTGameField::CancelDrag() {
    if (!m_bDragging) return;
    m_bDragging = 0;
    // The cell may have gone with its level, and then there is no run to put back.
    if (!GetItem(m_DragCol, m_DragRow)) return;
    // The kinds have not been rotated at this point, so centring both runs restores the board.
    ResetRun(m_DragCol, m_DragRow, 1, 1);
    ResetRun(m_DragCol, m_DragRow, 0, 1);
}

// Brings a drop offset within half a run length, the short way round.
int VKTGameField::NormaliseDrop(int d, int runPixels) const {
    // A run without length would keep the loop below from ever ending.
    if (runPixels <= 0) return 0;
    while (std::abs(d) >= runPixels) d += d > 0 ? -runPixels : runPixels;
    // With a run of 300 pixels, a drop at 200 becomes -100, and one at 650 is first reduced to 50.
    // Both leave the run in the same rotation, as a full turn changes nothing.
    if (std::abs(d) > runPixels / 2) d += d > 0 ? -runPixels : runPixels;
    return d;
}

// The release point is ignored; the offset comes from the last point that DragMove stored.
void VKTGameField::HandleMouseButton(int, int) {
    if (m_bHintShown) m_bHintShown = 0;
    if (!m_pRules || !m_pRules->CanDrag() || !m_bDragging) {
        m_bDragging = 0;
        return;
    }
    const int tx = m_bRowRunLocked ? 0 : m_DragLastX - m_DragStartX;
    const int ty = m_bColRunLocked ? 0 : m_DragLastY - m_DragStartY;
    // Before the axis is chosen the run follows the longer offset, as the drag showed it.
    const bool bRow = m_bAxisChosen ? m_bHorizontal != 0 : std::abs(tx) > std::abs(ty);
    // Stored before GetSlideCells is called, which falls back on it when the offset is 0.
    m_bHorizontal = bRow ? 1 : 0;
    const int cellSize = bRow ? m_CellW : m_CellH;
    const int runPixels = RunCount(m_DragCol, m_DragRow, bRow) * cellSize;
    const int d = NormaliseDrop(bRow ? tx : ty, runPixels);
    int cells = 0;
    const int shift = bRow ? GetSlideCells(d, 0, &cells) : GetSlideCells(0, d, &cells);
    // The pixels still missing to the nearest whole cell. With cells of 60, a press at the centre
    // and d = 100, cells is 2 and the run slides on by 20.
    int offset = cells * cellSize - d;
    // Positions travel with the kinds, so the crystals stay where the drag has drawn them, and
    // groups can be tested on the new order.
    RotateRun(m_DragCol, m_DragRow, bRow, shift);
    if (m_pRules->AcceptAnySlide()) {
        m_pHost->Sound_Play("SND_BTNCLICK");
    } else {
        int count = 0, largest = 0;
        RemoveGroups(&count, &largest, 0);
        if (count > 0) {
            PlaceQuestLock();
        } else {
            // Undoes the rotation before the slide starts. The offset then becomes the whole drop
            // reversed, so the run visibly travels back to where it was.
            RotateRun(m_DragCol, m_DragRow, bRow, -shift);
            m_pHost->Sound_Play("SND_BADMOVE");
            const int mode = GetMode();
            if (mode == MODE_QUEST || mode == MODE_RELAX) m_pHost->SavedGame_SetBadMove(mode);
            offset = -d;
        }
    }
    // Releases the crossing run, which is still held if the axis was never fixed. The grabbed cell
    // is skipped because it slides with its own run.
    ResetRun(m_DragCol, m_DragRow, bRow ? 0 : 1, 0);
    StartRunSlide(m_DragCol, m_DragRow, bRow ? 1 : 0, bRow ? offset : 0, bRow ? 0 : offset);
    m_bDragging = 0;
}

int VKTGameField::GetSlideCells(int offsetX, int offsetY, int* pCells) {
    const bool bRow = offsetX != 0 || (offsetY == 0 && m_bHorizontal);
    const int w = bRow ? m_CellW : m_CellH;
    const int d = bRow ? offsetX : offsetY;
    const int centre = bRow ? m_OriginX + m_DragCol * w + w / 2 : m_OriginY + m_DragRow * w + w / 2;
    // Where the press was on the grabbed cell, with its sign: a press right of
    // the centre needs a shorter drag to the right and a longer one to the left.
    const int grab = (bRow ? m_DragStartX : m_DragStartY) - centre;
    int q = w > 0 ? d / w : 0;
    // The remainder counts as a further cell when it carries the press point over the cell's
    // border. With cells of 60 and a press 10 right of the centre, d = 25 gives 35 > 30 and one
    // cell, while d = -25 gives only 15 and none.
    if (d > 0 && d - q * w + grab > w / 2) ++q;
    if (d < 0 && -d + q * w - grab > w / 2) --q;
    *pCells = q;
    // pCells keeps the signed count for the pixel offset, while the result is a rotation from 0
    // upward: -1 in a run of five becomes 4.
    return q >= 0 ? q : q + RunCount(m_DragCol, m_DragRow, bRow);
}

// Rotates the run's kinds, positions and (lock, frame) pairs by shift cells
// toward its right (or top) end; the rest stays with the cells.
void VKTGameField::RotateRun(int column, int row, bool bRow, int shift) {
    VKTFieldItem* run[VKT_FIELD_SIZE];
    int n = 0;
    if (bRow) {
        for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) run[n++] = GetItem(c, row);
    } else {
        for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) run[n++] = GetItem(column, r);
    }
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // -1 with n = 5 gives 4. This is what lets the caller undo a move with -shift.
    shift = ((shift % n) + n) % n;
    if (shift == 0) return;
    struct Carried { int kind; float x, y; int locked, frame; };
    Carried carried[VKT_FIELD_SIZE];
    for (int i = 0; i < n; ++i) {
        // The whole run is copied first, since writing in place would overwrite values that later
        // cells still need.
        carried[i] = {run[i]->m_Kind, run[i]->m_X, run[i]->m_Y, run[i]->m_bLocked, run[i]->m_Frame};
    }
    for (int i = 0; i < n; ++i) {
        // With five cells and a shift of 2, cell 0 takes its contents from cell 3.
        const Carried& from = carried[(i - shift + n) % n];
        run[i]->m_Kind = from.kind;
        run[i]->m_X = from.x;
        run[i]->m_Y = from.y;
        run[i]->m_bLocked = from.locked;
        run[i]->m_Frame = from.frame;
    }
}

void VKTGameField::SlideRow(int column, int row, int shift) { RotateRun(column, row, true, shift); }

void VKTGameField::SlideColumn(int column, int row, int shift) { RotateRun(column, row, false, shift); }

// bIncludeCell 0 spares the cell at (column, row), where the two runs cross.
void VKTGameField::ResetRun(int column, int row, int bRow, int bIncludeCell) {
    const auto reset = [&](int c, int r) {
        if (!bIncludeCell && c == column && r == row) return;
        VKTFieldItem* pCell = GetItem(c, r);
        pCell->m_State = ITEM_IDLE;
        pCell->SnapToCentre(*this);
    };
    if (bRow) {
        for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) reset(c, row);
    } else {
        for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) reset(column, r);
    }
}

void VKTGameField::StartRunSlide(int column, int row, int bRow, int slideX, int slideY) {
    // Every crystal gets the same offset, so the run travels as one piece; UpdateSlide then uses
    // it up frame by frame.
    const auto start = [&](VKTFieldItem* pCell) {
        pCell->m_State = ITEM_SLIDING;
        pCell->m_SlideX = slideX;
        pCell->m_SlideY = slideY;
    };
    if (bRow) {
        for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) start(GetItem(c, row));
    } else {
        for (int r = GetRunBottom(column, row); GetItem(column, r); ++r) start(GetItem(column, r));
    }
}

void VKTGameField::PlaceQuestLock() {
    if (GetMode() != MODE_QUEST) return;
    // The threshold is compared with a draw scaled by 100: a sensitivity of 4 gives 40 * 0.25 =
    // 10.
    const float threshold = static_cast<float>(m_LockSensitivity * 10) * 0.25f;
    const float r = g_pMath->RandUnit() * 100.0f;
    if (r > threshold) return;
    // A crystal that the move's groups are about to remove gets no lock.
    const int minSize = m_pRules ? m_pRules->GetMinGroupSize() : 3;
    std::vector<int> candidates;
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        const VKTFieldItem* pCell = m_Cells[i];
        // A popping crystal keeps its kind until its last frame, so GroupSizeAt still sees the
        // groups of this move.
        if (pCell && !pCell->m_bLocked && GroupSizeAt(pCell->m_Col, pCell->m_Row) < minSize) candidates.push_back(i);
    }
    if (candidates.empty()) return;
    VKTShuffle(&candidates);
    const VKTFieldItem* pCell = m_Cells[candidates[0]];
    // The index splits into storage row and column, so 47 is row 4, column 7. Only the arrival
    // animation is queued here; the cell's own lock flag is not touched.
    m_LockAnims.push_back({candidates[0] / 10, candidates[0] % 10, 0.0f, pCell->m_HomeX, pCell->m_HomeY, 1});
    m_pHost->Sound_Play("SND_LOCK_GET");
}

// Crystals of the place's kind connected to it along rows and columns.
int VKTGameField::GroupSizeAt(int column, int row) const {
    const VKTFieldItem* pStart = GetItem(column, row);
    if (!pStart || pStart->m_Kind == VKT_KIND_EMPTY) return 0;
    bool seen[VKT_FIELD_PLACES] = {};
    std::vector<std::pair<int, int>> open{{column, row}};
    // Places are marked when they are queued, not when they are taken out, so one reached from two
    // neighbours is counted once.
    seen[VKTFieldIndex(column, row)] = true;
    int size = 0;
    while (!open.empty()) {
        const std::pair<int, int> at = open.back();
        open.pop_back();
        ++size;
        const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const int* step : around) {
            const int c = at.first + step[0], r = at.second + step[1];
            const VKTFieldItem* pNext = GetItem(c, r);
            // The null check has to come first, as it keeps places outside the board from being
            // used as an index into seen.
            if (!pNext || pNext->m_Kind != pStart->m_Kind || seen[VKTFieldIndex(c, r)]) continue;
            seen[VKTFieldIndex(c, r)] = true;
            open.push_back({c, r});
        }
    }
    return size;
}
