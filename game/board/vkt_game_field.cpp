/*
 * Sets up the board, owns its cells and effects, and answers questions about its places. A slot of
 * m_Cells holds a cell made by CreateCell, or null where the board has a hole. GetItem gives null
 * for holes and for places outside alike, and the run, border and pointer lookups build on that.
 * StartGame must come before pointer lookups, as it takes the geometry from the screen size; a
 * saved game is then restored on top of that state.
 */
#include "game/board/vkt_game_field.h"
#include <cstring>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_rules.h"

namespace {

// Border type by which of the four places around a lattice point have a cell,
// in the order BL, BR, TR, TL; types are tried 1..14.
const bool kBorderTypes[14][4] = {
    {true, false, true, true},   {true, true, true, false},   {false, true, true, true},
    {true, true, false, true},   {false, true, false, false}, {false, false, false, true},
    {true, false, false, false}, {false, false, true, false}, {true, true, false, false},
    {false, false, true, true},  {false, true, true, false},  {true, false, false, true},
    {true, false, true, false},  {false, true, false, true},
};

}  // namespace

VKTGameField::VKTGameField(VKTBoardHost* pHost) : m_pHost(pHost) {
    // CreateCell deletes what its slot holds first, so the slots must be null before the first
    // cell is made.
    std::memset(m_Cells, 0, sizeof(m_Cells));
    std::memset(m_TargetLayout, 0, sizeof(m_TargetLayout));
    std::memset(m_StartLayout, 0, sizeof(m_StartLayout));
    std::memset(m_SearchCells, 0, sizeof(m_SearchCells));
    std::memset(m_SearchKinds, 0, sizeof(m_SearchKinds));
    std::memset(m_FillGrid, 0, sizeof(m_FillGrid));
    m_LayoutX = 22;
    m_LayoutY = 20;
    m_OriginX = m_OriginY = m_CellW = m_CellH = 0;
    m_SearchCount = m_SearchKind = 0;
    m_bNoIceBreak = 0;
    m_bBonusFlying = 0;
    m_BonusFlyTime = 0.0f;
    m_BonusFlyFromX = m_BonusFlyFromY = m_BonusFlyToX = m_BonusFlyToY = 0;
    m_BonusFlyX = m_BonusFlyY = m_BonusFlyKind = 0;
    m_bMoving = 0;
    m_LockSensitivity = 0;
    m_LocksBroken = 0;
    m_pBonusButtonEffect = nullptr;
    m_LevelTime = 0.0f;
    m_pRules = nullptr;
    m_bFlyingIn = m_bFlyingOut = 0;
    m_LevelIndex = 0;
    m_bLevelComplete = m_bGameOver = m_bNoMoves = m_bTimeOut = 0;
    m_BannerTime = 0.0f;
    m_HintFromCol = m_HintFromRow = m_HintToCol = m_HintToRow = 0;
    m_HintAlpha = 0.0f;
    m_bHintShown = m_bHintFading = 0;
    m_HintBlinkTime = 0.0f;
    m_bHintBlinkOn = 0;
    m_GroupCount = m_GroupKind = 0;
    m_bAllOneKind = m_FirstGroupKind = 0;
    m_RefillDelay = 0.0f;
    m_bDragging = 0;
    m_DragStartX = m_DragStartY = m_DragLastX = m_DragLastY = 0;
    m_DragCol = m_DragRow = 0;
    m_bAxisChosen = m_bHorizontal = 0;
    m_ChainLevel = 0;
    m_bRowRunLocked = m_bColRunLocked = 0;
    m_bWasMoving = 0;
}

// Effects are destroyed through the host, which therefore has to outlive the field. Clear doesn't
// touch m_Effects, hence the second call.
VKTGameField::~VKTGameField() {
    Clear();
    ClearEffects();
}

// Scales from a layout 1024 wide and drops the fraction: 71 on a screen 1280 wide is 88.75 and
// gives 88.
int VKTGameField::Screen_ScaleX(int x) const {
    return static_cast<int>(static_cast<float>(x * m_pHost->Screen_GetWidth()) * (1.0f / 1024.0f));
}

// The factor is about 1/768, for a layout 768 high: 71 on a screen 600 high gives 55.
int VKTGameField::Screen_ScaleY(int y) const {
    return static_cast<int>(static_cast<float>(y * m_pHost->Screen_GetHeight()) * 0.0013020834f);
}

int VKTGameField::GetMode() const { return m_pHost->World_GetMode(); }

void VKTGameField::DeleteCell(int index) {
    VKTFieldItem* pCell = m_Cells[index];
    if (!pCell) return;
    pCell->m_Kind = VKT_KIND_EMPTY;
    pCell->m_Ice = 0;
    delete pCell;
    m_Cells[index] = nullptr;
}

void VKTGameField::DeleteAllCells() {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) DeleteCell(i);
}

// The field owns the cell. The pointer is good until this place is deleted or created again.
VKTFieldItem* VKTGameField::CreateCell(int column, int row) {
    const int index = VKTFieldIndex(column, row);
    DeleteCell(index);
    m_Cells[index] = new VKTFieldItem(*this, column, row);
    return m_Cells[index];
}

void VKTGameField::Clear() {
    m_bDragging = 0;
    DeleteAllCells();
    RemoveBonusButtonEffect();
}

void VKTGameField::RemoveBonusButtonEffect() {
    if (!m_pBonusButtonEffect) return;
    m_pHost->Effect_Destroy(m_pBonusButtonEffect);
    m_pBonusButtonEffect = nullptr;
}

void VKTGameField::ClearEffects() {
    for (VKTParticleSystem* pSystem : m_Effects) m_pHost->Effect_Destroy(pSystem);
    m_Effects.clear();
}

void VKTGameField::UpdateEffects() {
    for (auto it = m_Effects.begin(); it != m_Effects.end();) {
        if (m_pHost->Effect_IsFinished(*it)) {
            m_pHost->Effect_Destroy(*it);
            // erase answers the next position, so only the other branch steps on.
            it = m_Effects.erase(it);
        } else {
            m_pHost->Effect_Update(*it);
            ++it;
        }
    }
}

// For a new game this answers 1 without loading a level; for a saved one it answers 0 when the
// restore fails, with the state below already reset.
int VKTGameField::StartGame(int bContinue, const VKTGameRules* pRules) {
    m_LayoutX = 34;
    m_LayoutY = 34;
    m_OriginX = Screen_ScaleX(34);
    m_OriginY = Screen_ScaleY(34);
    m_CellW = Screen_ScaleX(71);
    m_CellH = Screen_ScaleY(71);
    m_bLevelComplete = m_bGameOver = 0;
    // A game left during one of these banners must not start the next one blocked.
    m_bNoMoves = m_bTimeOut = 0;
    m_BannerTime = 0.0f;
    m_bBonusFlying = 0;
    m_ScorePopups.clear();
    m_pRules = pRules;
    m_bDragging = 0;
    m_ChainLevel = 0;
    // A game left while the board was flying must not fly on (a fly-out would
    // change the level of the next game).
    m_bFlyingIn = m_bFlyingOut = 0;
    m_UnloadableLevel.clear();
    const int mode = GetMode();
    if (!bContinue && mode == MODE_QUEST) {
        m_bFlyingIn = 1;
        // The board starts above the screen. On the right m_OriginY is still the resting value, so
        // a screen 768 high gives 768 + 2 * 34 = 836.
        m_OriginY = m_pHost->Screen_GetHeight() + 2 * m_OriginY;
    } else if (!bContinue && mode == MODE_RELAX) {
        m_bFlyingIn = 1;
        m_OriginY = m_pHost->Screen_GetHeight() + 50;
    }
    ClearEffects();
    if (pRules && pRules->HasBonuses()) m_pHost->Control_CreateButtonBonusFly();
    if (mode == MODE_LOGIC) {
        m_pHost->Dialog_GameMenuLogic_UpdateLevels();
        m_pHost->Dialog_GameMenuLogic_UpdatePages();
    }
    // Comes last so that the saved level is loaded with the geometry and rules set above.
    return bContinue ? RestoreSavedGame() : 1;
}

// The saved block is checked whole before anything of it is used.
int VKTGameField::RestoreSavedGame() {
    const int mode = GetMode();
    VKTSavedBoard saved;
    if ((mode != MODE_QUEST && mode != MODE_RELAX) || !m_pHost->SavedGame_Read(mode, &saved)) {
        GetLog()->Error("VKTGameField::StartGame() - No saved game for mode %d.", mode);
        return 0;
    }
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        if (saved.m_Kinds[i] < VKT_KIND_EMPTY || saved.m_Kinds[i] >= VKT_KIND_COUNT || saved.m_Ice[i] < 0 ||
            saved.m_Ice[i] > VKT_MAX_ICE) {
            GetLog()->Error("VKTGameField::StartGame() - Saved game of mode %d is damaged at place %d.", mode, i);
            return 0;
        }
    }
    // Loaded before the saved contents are written, because the loop below fills only cells that
    // exist by then. The bonus counts are set only once the load has worked.
    if (!LoadLevelByIndex(saved.m_LevelIndex)) {
        GetLog()->Error("VKTGameField::StartGame() - The saved game of mode %d can't be restored: its level %d "
                        "can't be loaded.",
                        mode, saved.m_LevelIndex);
        return 0;
    }
    for (int kind = 0; kind < 5; ++kind) m_pHost->Profile_SetBonusCount(kind, saved.m_Bonuses[kind]);
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        VKTFieldItem* pCell = m_Cells[i];
        if (!pCell) continue;
        pCell->m_Ice = saved.m_Ice[i];
        pCell->m_Kind = saved.m_Kinds[i];
        pCell->m_bLocked = saved.m_Locks[i] ? 1 : 0;
        pCell->m_State = ITEM_IDLE;
        if (pCell->m_bLocked) pCell->m_Frame = VKT_LOCK_FIRST_FRAME;
        // Puts the crystal at rest on its place, so a restored board starts without motion.
        pCell->m_X = static_cast<float>(pCell->m_HomeX);
        pCell->m_Y = static_cast<float>(pCell->m_HomeY);
    }
    return 1;
}

VKTFieldItem* VKTGameField::GetItem(int column, int row) const {
    if (column < 0 || column >= VKT_FIELD_SIZE || row < 0 || row >= VKT_FIELD_SIZE) return nullptr;
    return m_Cells[VKTFieldIndex(column, row)];
}

bool VKTGameField::GetCellAt(int x, int y, int* pColumn, int* pRow) const {
    *pColumn = -1;
    *pRow = -1;
    const int dx = x - m_OriginX;
    const int dy = y - m_OriginY;
    // Negative offsets are refused before dividing, because -10 / 71 is 0 and would hit column 0.
    // The size test avoids a division by zero while no geometry is set.
    if (m_CellW <= 0 || m_CellH <= 0 || dx < 0 || dy < 0) return false;
    const int column = dx / m_CellW;
    const int row = dy / m_CellH;
    if (!GetItem(column, row)) return false;
    *pColumn = column;
    *pRow = row;
    return true;
}

// Gives the first column of the unbroken run, while GetRunRight gives one past its last, so the
// difference is the length: cells in columns 2 to 6, dragged at 4, give 2 and 7, five cells.
int VKTGameField::GetRunLeft(int column, int row) const {
    while (GetItem(column - 1, row)) --column;
    return column;
}

// Starts from m_DragCol, so the answer holds only for the run through the dragged column.
int VKTGameField::GetRunRight(int row) const {
    int column = m_DragCol + 1;
    while (GetItem(column, row)) ++column;
    return column;
}

int VKTGameField::GetRunBottom(int column, int row) const {
    while (GetItem(column, row - 1)) --row;
    return row;
}

// One past the top cell, counted from m_DragRow; paired with GetRunBottom, which gives the lowest
// cell itself.
int VKTGameField::GetRunTop(int column) const {
    int row = m_DragRow + 1;
    while (GetItem(column, row)) ++row;
    return row;
}

void VKTGameField::RebuildBorders() {
    m_BorderPieces.clear();
    // Ten places have eleven lattice points a side. At the outer points GetItem answers null for
    // the places beyond the board.
    for (int i = 0; i <= VKT_FIELD_SIZE; ++i) {
        for (int j = 0; j <= VKT_FIELD_SIZE; ++j) {
            const bool around[4] = {GetItem(i - 1, j - 1) != nullptr, GetItem(i, j - 1) != nullptr,
                                    GetItem(i, j) != nullptr, GetItem(i - 1, j) != nullptr};
            for (int type = 0; type < 14; ++type) {
                if (std::memcmp(around, kBorderTypes[type], sizeof(around)) == 0) {
                    // The height comes from the layout because m_OriginY is raised while a board
                    // flies in. A point with a cell only at TR matches the eighth row and gets
                    // type 8.
                    m_BorderPieces.push_back(
                        {m_OriginX + i * m_CellW, Screen_ScaleY(m_LayoutY) + j * m_CellH, type + 1});
                    break;
                }
            }
        }
    }
}

// A held, falling, sliding or popping cell makes this false; holes don't count, so a board without
// cells is idle.
bool VKTGameField::AllCellsIdle() const {
    for (const VKTFieldItem* pCell : m_Cells) {
        if (pCell && pCell->m_State != ITEM_IDLE) return false;
    }
    return true;
}
