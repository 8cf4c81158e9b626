#include <cstdlib>
#include "engine/core/zk_math.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

namespace {

// Windows that take the mouse away from the board.
const char* const kBlockingWindows[] = {
    "DLG_INGAMEMENU", "DLG_OPTIONS", "DLG_HINTWINDOW", "DLG_GAMEMENULOGIC_SOLVED",
    "DLG_GAMEMAP", "DLG_GAMESAVED", "DLG_HELP",
};

}  // namespace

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
    for (const char* pId : kBlockingWindows) {
        if (m_pHost->Window_Exists(pId)) return;
    }
    if (m_bFlyingIn || m_bFlyingOut || m_pHost->World_IsTrophyPopupShowing()) return;
    if (GetMode() != MODE_LOGIC && (m_bLevelComplete || m_bGameOver || m_bTimeOut)) return;
    if (m_bHintShown) m_bHintFading = 1;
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
    SetRunState(column, row, false, ITEM_HELD);
    SetRunState(column, row, true, ITEM_HELD);
}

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
    int tx = x - m_DragStartX, ty = y - m_DragStartY;
    int dx = x - m_DragLastX, dy = y - m_DragLastY;
    if (m_bRowRunLocked && dx != 0) tx = dx = 0;
    if (m_bColRunLocked && dy != 0) ty = dy = 0;
    if (dx != 0 || dy != 0) {
        bool bRow = m_bHorizontal != 0;
        if (!m_bAxisChosen) {
            if (std::abs(tx) < m_CellW / 2 && std::abs(ty) < m_CellH / 2) {
                bRow = std::abs(tx) > std::abs(ty);
            } else {
                m_bAxisChosen = 1;
                m_bHorizontal = std::abs(tx) > std::abs(ty) ? 1 : 0;
                bRow = m_bHorizontal != 0;
                pGrabbed->UpdatePosition(*this, !bRow, bRow);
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
    m_DragLastX = x;
    m_DragLastY = y;
}

// Brings a drop offset within half a run length, the short way round.
int VKTGameField::NormaliseDrop(int d, int runPixels) const {
    if (runPixels <= 0) return 0;
    while (std::abs(d) >= runPixels) d += d > 0 ? -runPixels : runPixels;
    if (std::abs(d) > runPixels / 2) d += d > 0 ? -runPixels : runPixels;
    return d;
}

void VKTGameField::HandleMouseButton(int, int) {
    if (m_bHintShown) m_bHintShown = 0;
    if (!m_pRules || !m_pRules->CanDrag() || !m_bDragging) {
        m_bDragging = 0;
        return;
    }
    const int tx = m_bRowRunLocked ? 0 : m_DragLastX - m_DragStartX;
    const int ty = m_bColRunLocked ? 0 : m_DragLastY - m_DragStartY;
    const bool bRow = m_bHorizontal != 0;
    const int cellSize = bRow ? m_CellW : m_CellH;
    const int runPixels = RunCount(m_DragCol, m_DragRow, bRow) * cellSize;
    const int d = NormaliseDrop(bRow ? tx : ty, runPixels);
    int cells = 0;
    const int shift = bRow ? GetSlideCells(d, 0, &cells) : GetSlideCells(0, d, &cells);
    int offset = cells * cellSize - d;
    RotateRun(m_DragCol, m_DragRow, bRow, shift);
    if (m_pRules->AcceptAnySlide()) {
        m_pHost->Sound_Play("SND_BTNCLICK");
    } else {
        int count = 0, largest = 0;
        RemoveGroups(&count, &largest, 0);
        if (count > 0) {
            PlaceQuestLock();
        } else {
            RotateRun(m_DragCol, m_DragRow, bRow, -shift);
            m_pHost->Sound_Play("SND_BADMOVE");
            const int mode = GetMode();
            if (mode == MODE_QUEST || mode == MODE_RELAX) m_pHost->SavedGame_SetBadMove(mode);
            offset = -d;
        }
    }
    ResetRun(m_DragCol, m_DragRow, bRow ? 0 : 1, 0);
    StartRunSlide(m_DragCol, m_DragRow, bRow ? 1 : 0, bRow ? offset : 0, bRow ? 0 : offset);
    m_bDragging = 0;
}

int VKTGameField::GetSlideCells(int offsetX, int offsetY, int* pCells) {
    const bool bRow = offsetX != 0 || (offsetY == 0 && m_bHorizontal);
    const int w = bRow ? m_CellW : m_CellH;
    const int d = bRow ? offsetX : offsetY;
    const int centre = bRow ? m_OriginX + m_DragCol * w + w / 2 : m_OriginY + m_DragRow * w + w / 2;
    // Counted without its sign: a press off the centre rounds both ways alike.
    const int grab = std::abs(centre - (bRow ? m_DragStartX : m_DragStartY));
    int q = w > 0 ? d / w : 0;
    if (d > 0) {
        if (d - q * w + grab > w / 2) ++q;
    } else {
        if (-d - std::abs(q) * w + grab > w / 2) --q;
    }
    *pCells = q;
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
    shift = ((shift % n) + n) % n;
    if (shift == 0) return;
    struct Carried { int kind; float x, y; int locked, frame; };
    Carried carried[VKT_FIELD_SIZE];
    for (int i = 0; i < n; ++i) {
        carried[i] = {run[i]->m_Kind, run[i]->m_X, run[i]->m_Y, run[i]->m_bLocked, run[i]->m_Frame};
    }
    for (int i = 0; i < n; ++i) {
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
    const float threshold = static_cast<float>(m_LockSensitivity * 10) * 0.25f;
    const float r = g_pMath->RandUnit() * 100.0f;
    if (r > threshold) return;
    std::vector<int> candidates;
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        if (m_Cells[i] && !m_Cells[i]->m_bLocked) candidates.push_back(i);
    }
    if (candidates.empty()) return;
    VKTShuffle(&candidates);
    const VKTFieldItem* pCell = m_Cells[candidates[0]];
    m_LockAnims.push_back({candidates[0] / 10, candidates[0] % 10, 0.0f, pCell->m_HomeX, pCell->m_HomeY, 1});
    m_pHost->Sound_Play("SND_LOCK_GET");
}
