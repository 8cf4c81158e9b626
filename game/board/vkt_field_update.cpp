/*
 * Runs one frame of play on the board: crystals fall, gaps fill, the board is judged when it comes
 * to rest, and groups pop in chain steps. UpdateItems drives this through shared flags: falling
 * crystals and waiting refills raise m_bMoving, CheckRest compares it with m_bWasMoving, and a
 * chain step needs a board without motion. The group search copies the cells into m_FillGrid and
 * floods that copy, first to measure a group and then to pop it. Popups and lock animations age on
 * lists of their own.
 */
#include "engine/core/zk_math.h"
#include "engine/platform/zk_input.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

namespace {

const float kRefillRowDelay = 0.2f;
const float kChainStartTime = 0.5f;
const float kLockAnimTime = 0.5f;

const char* const kChainSounds[] = {
    "SND_POP1", "SND_POP2", "SND_POP3", "SND_POP4", "SND_POP5",
    "SND_POP6", "SND_POP7", "SND_POP8", "SND_POP9", "SND_POP10",
};

}  // namespace

void VKTGameField::Update() {
    const float dt = m_pHost->Timer_GetDeltaSeconds();
    UpdateHint(dt);
    UpdateItems(dt);
    UpdateBonusButtonEffect();
    UpdateEffects();
    UpdateScorePopups(dt);
    UpdateIcePieces(dt);
    UpdateLockAnims(dt);
    m_LevelTime += dt;
    UpdateFlyIn(dt);
    UpdateFlyOut(dt);
    UpdateBanners(dt);
    UpdateBonusFlight(dt);
}

void VKTGameField::UpdateItems(float dt) {
    if (m_bFlyingIn || m_bFlyingOut) return;
    m_LocksBroken = 0;
    m_bMoving = 0;
    for (VKTFieldItem* pCell : m_Cells) {
        if (pCell) pCell->Update(*this, dt);
    }
    // Counted down before UpdateFalling, so the frame that reaches zero also refills. The clamp
    // gives the exact 0.0f tested there: 0.2 in steps of 0.06 goes 0.14, 0.08, 0.02 and then 0,
    // not -0.04.
    if (m_RefillDelay > 0.0f) {
        m_RefillDelay -= dt;
        if (m_RefillDelay < 0.0f) m_RefillDelay = 0.0f;
    }
    UpdateFalling(dt);
    // Needs the last frame's m_bWasMoving beside this frame's m_bMoving, so it must run before the
    // one is copied over the other.
    CheckRest();
    m_bWasMoving = m_bMoving;
    // The flight flags are tested again because CheckRest may just have set m_bFlyingOut.
    if (m_bMoving || m_bFlyingIn || m_bFlyingOut || m_LevelTime <= kChainStartTime) return;
    if (m_pRules && m_pRules->RemoveChainGroups()) ChainStep();
    const int mode = GetMode();
    if ((mode == MODE_QUEST || mode == MODE_RELAX) && m_pHost->SavedGame_TakeCleanStreak(mode)) {
        m_pHost->Trophy_GetStart(TROPHY_CLEAN_LEVELS);
    }
}

// A frame of play without the effects, the hint and the board's flight and
// banners. At rest nothing falls, slides or pops, nothing waits to be
// refilled, and the chain step has run and found no group.
bool VKTGameField::SettleStep(float dt) {
    // Taken before the clock moves on, to match the time UpdateItems tests. A frame that starts at
    // 0.5 or less has run no chain step and can't count as rest.
    const bool bChainCanRun = m_LevelTime > kChainStartTime;
    UpdateItems(dt);
    UpdateScorePopups(dt);
    UpdateIcePieces(dt);
    UpdateLockAnims(dt);
    m_LevelTime += dt;
    UpdateBonusFlight(dt);
    if (m_bMoving || !bChainCanRun) return false;
    // m_bMoving alone isn't enough: Refill starts a crystal as ITEM_FALLING without raising it,
    // and ChainStep pops groups after the frame's motion was judged.
    for (const VKTFieldItem* pCell : m_Cells) {
        if (pCell && (pCell->m_State == ITEM_FALLING || pCell->m_State == ITEM_SLIDING ||
                      pCell->m_State == ITEM_POPPING)) {
            return false;
        }
    }
    return true;
}

// Bottom up, so that every gap takes the nearest crystal above it in one pass
// and only the lowest row that needs new crystals gets them in this frame.
void VKTGameField::UpdateFalling(float dt) {
    bool bRefilled = false;
    for (int row = 0; row < VKT_FIELD_SIZE; ++row) {
        for (int column = 0; column < VKT_FIELD_SIZE; ++column) {
            VKTFieldItem* pCell = GetItem(column, row);
            // A held place is passed over: its crystal doesn't drop, and nothing is pulled or
            // dealt into it.
            if (!pCell || pCell->m_State == ITEM_HELD) continue;
            FallOrPull(pCell, column, row, dt);
            if (pCell->m_Kind != VKT_KIND_EMPTY || !m_pRules || !m_pRules->RefillFromTop()) continue;
            if (m_RefillDelay > 0.0f) {
                // A refill held back by the row delay is still to come: the
                // board is not at rest and must not be judged yet.
                m_bMoving = 1;
                continue;
            }
            Refill(pCell);
            bRefilled = true;
        }
        // Set after the whole row, so its gaps fill together and the rows above find a positive
        // delay and wait. The test for zero keeps those rows from starting the delay anew.
        if (bRefilled && m_RefillDelay == 0.0f) m_RefillDelay = kRefillRowDelay;
    }
}

void VKTGameField::FallOrPull(VKTFieldItem* pCell, int column, int row, float dt) {
    if (!m_pRules || !m_pRules->ItemsFall()) return;
    if (pCell->m_Kind != VKT_KIND_EMPTY) {
        if (pCell->m_State != ITEM_FALLING) return;
        // Landing takes two frames: the one that reaches m_HomeY still raises m_bMoving, and the
        // next turns the crystal idle here without raising it.
        if (pCell->m_Y - static_cast<float>(pCell->m_HomeY) <= 0.0f) {
            pCell->m_State = ITEM_IDLE;
            return;
        }
        // On a screen 768 high, chain level 2 adds 250 * 2 = 500 and gives 2000 pixels a second.
        // Outside levels 1 to 9 nothing is added.
        const int extra = m_ChainLevel >= 1 && m_ChainLevel <= 9 ? Screen_ScaleY(250) * m_ChainLevel : 0;
        const int speed = Screen_ScaleY(1500 + extra);
        pCell->m_Y -= static_cast<float>(speed) * dt;
        if (pCell->m_Y <= static_cast<float>(pCell->m_HomeY)) pCell->m_Y = static_cast<float>(pCell->m_HomeY);
        m_bMoving = 1;
        return;
    }
    for (int above = row + 1; above < VKT_FIELD_SIZE; ++above) {
        VKTFieldItem* pGiver = GetItem(column, above);
        // Holes in the board are skipped like empty places, so a crystal drops across them.
        // Sliding and popping crystals are left alone, and one further up may be taken instead.
        if (!pGiver || pGiver->m_Kind == VKT_KIND_EMPTY || pGiver->m_State == ITEM_SLIDING ||
            pGiver->m_State == ITEM_POPPING) {
            continue;
        }
        pCell->m_Kind = pGiver->m_Kind;
        pCell->m_bLocked = pGiver->m_bLocked;
        pCell->m_Frame = pGiver->m_Frame;
        // The crystal keeps its drawn position and falls from there to this cell's m_HomeY. m_Ice
        // isn't copied, so ice stays with its place.
        pCell->m_X = pGiver->m_X;
        pCell->m_Y = pGiver->m_Y;
        pCell->m_State = ITEM_FALLING;
        pGiver->m_Kind = VKT_KIND_EMPTY;
        pGiver->m_State = ITEM_IDLE;
        pGiver->m_bLocked = 0;
        m_bMoving = 1;
        return;
    }
}

// A new crystal above the top of the screen; it does not count as motion.
void VKTGameField::Refill(VKTFieldItem* pCell) {
    int kind = static_cast<int>(g_pMath->RandRange(0.0f, 8.0f));
    if (kind >= VKT_KIND_COUNT) kind = static_cast<int>(g_pMath->RandRange(0.0f, 7.0f));
    pCell->m_Kind = kind;
    pCell->m_X = static_cast<float>(pCell->m_HomeX);
    // On a screen 768 high this is 770 + 71 = 841, with y growing upwards.
    pCell->m_Y = static_cast<float>(Screen_ScaleY(770) + m_CellH);
    pCell->m_State = ITEM_FALLING;
}

// Acts only in the frame where motion ends, so a resting board isn't judged over and over. Tab and
// Space held down at that moment complete the level too.
void VKTGameField::CheckRest() {
    if (!m_bWasMoving || m_bMoving) return;
    const bool bComplete = m_pRules && m_pRules->IsLevelComplete(*this);
    if (bComplete || (m_pHost->Key_IsDown(host::DIK_TAB) && m_pHost->Key_IsDown(host::DIK_SPACE))) {
        SetLevelComplete();
        if (GetMode() != MODE_LOGIC) m_bFlyingOut = 1;
    }
    if (!m_bNoMoves && m_pRules && m_pRules->IsOutOfMoves(*this)) {
        if (m_pHost->Penguin_Release()) SetNoMoves();
        else SetGameOver();
    }
}

// One link of a chain. m_ChainLevel rises only after RemoveGroups, so the first link scores as
// level 0, and a step that finds no group leaves the level alone.
void VKTGameField::ChainStep() {
    int count = 0, largest = 0;
    RemoveGroups(&count, &largest, 1);
    if (count <= 0) return;
    if (GetMode() == MODE_RELAX) m_pHost->Profile_AddCounter(COUNTER_RELAX_GROUPS, count);
    if (count == 2 || count == 3) {
        AddScorePopup(static_cast<float>(Screen_ScaleX(220)), static_cast<float>(Screen_ScaleY(320)),
                      static_cast<float>(Screen_ScaleX(384)), static_cast<float>(Screen_ScaleY(96)), 1.0f, 9);
        if (count == 3 && m_ChainLevel == 0) m_pHost->Trophy_GetStart(TROPHY_THREE_GROUPS);
    } else if (count >= 4) {
        AddScorePopup(static_cast<float>(Screen_ScaleX(220)), static_cast<float>(Screen_ScaleY(300)),
                      static_cast<float>(Screen_ScaleX(384)), static_cast<float>(Screen_ScaleY(202)), 2.0f, 10);
        if (m_ChainLevel == 0) m_pHost->Trophy_GetStart(TROPHY_FOUR_GROUPS);
    }
    ++m_ChainLevel;
    // The bonus takes off from the crystal popped last, whose home RemoveGroup stored.
    if (m_ChainLevel == 5) m_pHost->Bonus_Award(ChooseBonusKind(), m_BonusFlyFromX, m_BonusFlyFromY);
    // Level 1 plays entry 0 and level 9 entry 8; from level 10 on the last entry repeats.
    m_pHost->Sound_Play(kChainSounds[m_ChainLevel < 10 ? m_ChainLevel - 1 : 9]);
    if (m_ChainLevel == 7) m_pHost->Trophy_GetStart(TROPHY_CHAIN_OF_7);
    if (m_ChainLevel == 8) m_pHost->Trophy_GetStart(TROPHY_CHAIN_OF_8);
}

// The limits are running sums: with an even draw from 0 to 1, kinds 0 to 4 get 35, 35, 20, 7 and 3
// percent. A draw of 0.75 gives 2, BONUS_DYNAMIT.
int VKTGameField::ChooseBonusKind() {
    const float r = g_pMath->RandUnit();
    if (r < 0.35f) return 0;
    if (r < 0.7f) return 1;
    if (r < 0.9f) return 2;
    if (r < 0.97f) return 3;
    return 4;
}

void VKTGameField::AddScorePopup(float x, float y, float w, float h, float lifetime, int image) {
    m_ScorePopups.push_back({x, y, w, h, 0.0f, lifetime, image});
}

// The grid is the board with a ring one place wide around it, so board place (0, 0) is grid place
// (1, 1). The ring is empty and already visited, which stops a flood there.
void VKTGameField::BuildFillGrid() {
    for (int y = 0; y < VKT_FILL_SIZE; ++y) {
        for (int x = 0; x < VKT_FILL_SIZE; ++x) {
            VKTFillCell& fill = m_FillGrid[x + y * VKT_FILL_SIZE];
            const bool bRing = x == 0 || y == 0 || x == VKT_FILL_SIZE - 1 || y == VKT_FILL_SIZE - 1;
            const VKTFieldItem* pCell = bRing ? nullptr : GetItem(x - 1, y - 1);
            fill.kind = pCell ? pCell->m_Kind : VKT_KIND_EMPTY;
            fill.column = pCell ? pCell->m_Col : 0;
            fill.row = pCell ? pCell->m_Row : 0;
            fill.removed = 0;
            fill.visited = bRing ? 1 : 0;
        }
    }
}

// Counts the places of m_GroupKind joined side to side with (x, y); the caller sets that kind and
// zeroes m_GroupCount first. Three directions recurse, and the loop itself walks down. Marking a
// place before spreading keeps neighbours from calling each other without end.
void VKTGameField::FillGroup(int x, int y) {
    while (x >= 0 && x < VKT_FILL_SIZE && y >= 0 && y < VKT_FILL_SIZE) {
        VKTFillCell& fill = m_FillGrid[x + y * VKT_FILL_SIZE];
        if (fill.kind != m_GroupKind || fill.visited || fill.removed) return;
        ++m_GroupCount;
        fill.visited = 1;
        FillGroup(x + 1, y);
        FillGroup(x - 1, y);
        FillGroup(x, y + 1);
        --y;
    }
}

// Walks the same shape as FillGroup but is guarded by removed, since visited is by then set on the
// whole group.
void VKTGameField::RemoveGroup(int x, int y) {
    while (x >= 0 && x < VKT_FILL_SIZE && y >= 0 && y < VKT_FILL_SIZE) {
        VKTFillCell& fill = m_FillGrid[x + y * VKT_FILL_SIZE];
        if (fill.kind != m_GroupKind || fill.removed) return;
        fill.removed = 1;
        VKTFieldItem* pCell = GetItem(x - 1, y - 1);
        if (pCell) {
            const int mode = GetMode();
            // In quest and relax a crystal scores the chain level plus one: a group of 4 at level
            // 2 adds 12.
            if (mode == MODE_QUEST) m_pHost->Profile_AddCounter(COUNTER_QUEST_SCORE, m_ChainLevel + 1);
            if (mode == MODE_RELAX) m_pHost->Profile_AddCounter(COUNTER_RELAX_SCORE, m_ChainLevel + 1);
            m_BonusFlyFromX = pCell->m_HomeX;
            m_BonusFlyFromY = pCell->m_HomeY;
            if (mode == MODE_RELAX) m_pHost->Profile_AddCounter(COUNTER_RELAX_CRYSTALS, 1);
            pCell->Pop(*this);
        }
        RemoveGroup(x + 1, y);
        RemoveGroup(x - 1, y);
        RemoveGroup(x, y + 1);
        --y;
    }
}

// Groups are added to *pCount, which the caller must zero, while *pLargest is overwritten. With
// bRemove 0 the groups are counted but stay on the board.
void VKTGameField::RemoveGroups(int* pCount, int* pLargest, int bRemove) {
    BuildFillGrid();
    m_bAllOneKind = 1;
    m_FirstGroupKind = VKT_KIND_EMPTY;
    int largest = 0;
    const int minSize = m_pRules ? m_pRules->GetMinGroupSize() : 3;
    for (int y = 1; y <= VKT_FIELD_SIZE; ++y) {
        for (int x = 1; x <= VKT_FIELD_SIZE; ++x) {
            const VKTFillCell& fill = m_FillGrid[x + y * VKT_FILL_SIZE];
            if (fill.visited || fill.removed || fill.kind == VKT_KIND_EMPTY) continue;
            m_GroupCount = 0;
            m_GroupKind = fill.kind;
            FillGroup(x, y);
            // A group that is too small stays visited, so the scan doesn't measure it again from
            // its other places.
            if (m_GroupCount < minSize) continue;
            if (m_FirstGroupKind == VKT_KIND_EMPTY) m_FirstGroupKind = m_GroupKind;
            else if (m_FirstGroupKind != m_GroupKind) m_bAllOneKind = 0;
            if (m_ChainLevel >= 1 && m_ChainLevel <= 9) {
                AddScorePopup(static_cast<float>(x * m_CellW), static_cast<float>(y * m_CellH),
                              static_cast<float>(Screen_ScaleX(m_ChainLevel == 9 ? 256 : 64)),
                              static_cast<float>(Screen_ScaleY(64)), 2.0f, m_ChainLevel - 1);
            }
            ++*pCount;
            if (m_GroupCount > largest) largest = m_GroupCount;
            if (bRemove) RemoveGroup(x, y);
        }
    }
    if (m_bAllOneKind && *pCount >= 3) m_pHost->Trophy_GetStart(TROPHY_GROUPS_OF_ONE_KIND);
    *pLargest = largest;
}

void VKTGameField::UpdateScorePopups(float dt) {
    for (auto it = m_ScorePopups.begin(); it != m_ScorePopups.end();) {
        // Age is tested before it grows, so a popup outlasts its lifetime by one frame.
        if (it->age > it->lifetime) {
            it = m_ScorePopups.erase(it);
            continue;
        }
        it->age += dt;
        it->y += static_cast<float>(Screen_ScaleY(100)) * dt;
        ++it;
    }
}

void VKTGameField::UpdateIcePieces(float dt) { VKTAdvanceIcePieces(m_IcePieces, dt); }

// A lock being placed lands after half a second; one whose place has lost its
// cell (the editor, a new level) is dropped.
void VKTGameField::UpdateLockAnims(float dt) {
    std::vector<VKTLockAnim> kept;
    for (VKTLockAnim anim : m_LockAnims) {
        VKTFieldItem* pTarget = m_Cells[anim.storageRow * 10 + anim.column];
        if (anim.bPlaceLock && !pTarget) continue;
        anim.clock += dt;
        // A broken lock flying off touches no cell; it just runs out its time and isn't kept.
        if (anim.clock >= kLockAnimTime) {
            if (anim.bPlaceLock) {
                pTarget->m_bLocked = 1;
                pTarget->m_Frame = VKT_LOCK_FIRST_FRAME;
            }
            continue;
        }
        kept.push_back(anim);
    }
    m_LockAnims.swap(kept);
}

void VKTGameField::LandLocks() {
    for (VKTLockAnim& anim : m_LockAnims) {
        if (anim.bPlaceLock) anim.clock = kLockAnimTime;
    }
    // The zero step lands the placed locks at once and leaves the clocks of broken ones where they
    // were.
    UpdateLockAnims(0.0f);
}
