// The five bonuses: their patterns, sounds and effects, the flight of a won
// bonus to its slot on the side panel, and the glow of the flying icon.
#include <climits>

#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

namespace {

// Indexed by bonus kind, like the two tables below, so the three must keep the same order.
const char* const kBonusSounds[VKT_BONUS_COUNT] = {"SND_BONUS_1", "SND_BONUS_2", "SND_BONUS_3", "SND_BONUS_4",
                                                   "SND_BONUS_5"};
const char* const kBonusEffects[VKT_BONUS_COUNT] = {"PS_BONUS_ONEREMOVE", "PS_BONUS_LINEREMOVE", "PS_BONUS_DYNAMIT",
                                                    "PS_BONUS_COLORBURN", "PS_BONUS_SHUFFLE"};
const char* const kBonusSlots[VKT_BONUS_COUNT] = {"DLG_GAMEMENU_BTN_BONUS1", "DLG_GAMEMENU_BTN_BONUS2",
                                                  "DLG_GAMEMENU_BTN_BONUS3", "DLG_GAMEMENU_BTN_BONUS4",
                                                  "DLG_GAMEMENU_BTN_BONUS5"};
const char* const kFlyButton = "DLG_GAMEMENU_BTN_BONUS_FLY";
const float kFlightSeconds = 1.0f;

}  // namespace

// Turns a screen point into a cell and runs the pattern of the given bonus. It answers 0 only when
// the point hits no cell; an unknown kind on a valid cell changes nothing and still answers 1. The
// patterns take a storage row, counted from the top, so row 2 goes in as 7 and each pattern turns
// it back with 9 - 7 = 2.
int VKTGameField::ApplyBonus(int kind, int x, int y) {
    int column = 0, row = 0;
    if (!GetCellAt(x, y, &column, &row)) return 0;
    switch (kind) {
        case BONUS_ONEREMOVE: BonusOneRemove(9 - row, column); break;
        case BONUS_LINEREMOVE: BonusLineRemove(9 - row, column); break;
        case BONUS_DYNAMIT: BonusDynamite(9 - row, column); break;
        case BONUS_COLORBURN: BonusColorBurn(9 - row, column); break;
        case BONUS_SHUFFLE: BonusShuffle(x, y); break;
        default: break;
    }
    return 1;
}

// Places without a cell are skipped, which lets the patterns reach over holes and edges without
// checks of their own.
void VKTGameField::PopAt(int column, int row) {
    if (VKTFieldItem* pCell = GetItem(column, row)) pCell->Pop(*this);
}

void VKTGameField::BonusOneRemove(int storageRow, int column) {
    PopAt(column, 9 - storageRow);
    FinishBonus(BONUS_ONEREMOVE);
}

// The run of the clicked row between the nearest holes or edges.
void VKTGameField::BonusLineRemove(int storageRow, int column) {
    const int row = 9 - storageRow;
    // Pop leaves the cell in place and only starts its animation, so the walk along the run is not
    // cut short by its own pops.
    for (int c = GetRunLeft(column, row); GetItem(c, row); ++c) PopAt(c, row);
    FinishBonus(BONUS_LINEREMOVE);
}

// Pops the 3 by 3 block around the clicked cell. In a corner such as column 0, row 0, at most four
// of the nine places hold a cell.
void VKTGameField::BonusDynamite(int storageRow, int column) {
    const int row = 9 - storageRow;
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) PopAt(c, r);
    }
    FinishBonus(BONUS_DYNAMIT);
}

void VKTGameField::BonusColorBurn(int storageRow, int column) {
    const VKTFieldItem* pClicked = GetItem(column, 9 - storageRow);
    const int kind = pClicked ? pClicked->m_Kind : VKT_KIND_EMPTY;
    // On an empty cell nothing pops, but the sound, the chain reset and the effect below still
    // happen.
    if (kind != VKT_KIND_EMPTY) {
        for (VKTFieldItem* pCell : m_Cells) {
            if (pCell && pCell->m_Kind == kind) pCell->Pop(*this);
        }
    }
    FinishBonus(BONUS_COLORBURN);
}

// Every crystal goes and new ones fall in; the ice stays as it was.
void VKTGameField::BonusShuffle(int, int) {
    // Pop reads this flag and then leaves the ice layers alone. Locks are not spared: they break
    // and are counted as usual. The flag must drop again after the loop, or later pops would never
    // thin the ice.
    m_bNoIceBreak = 1;
    for (VKTFieldItem* pCell : m_Cells) {
        if (pCell) pCell->Pop(*this);
    }
    m_bNoIceBreak = 0;
    FinishBonus(BONUS_SHUFFLE);
}

// Sound, a new chain, and the bonus's effect at the cursor.
void VKTGameField::FinishBonus(int kind) {
    m_pHost->Sound_Play(kBonusSounds[kind]);
    m_ChainLevel = 0;
    VKTParticleSystem* pEffect = m_pHost->Effect_Load(kBonusEffects[kind]);
    // Without its particle system the bonus still counts: the sound has been started and the chain
    // reset by now.
    if (!pEffect) return;
    int x = 0, y = 0;
    m_pHost->Cursor_GetPos(&x, &y);
    // Start positions are fractions of the screen, so x 512 on a screen 1024 wide gives 0.5.
    const float fx = static_cast<float>(x) / static_cast<float>(m_pHost->Screen_GetWidth());
    const float fy = static_cast<float>(y) / static_cast<float>(m_pHost->Screen_GetHeight());
    // The line effect spans the whole screen width at the cursor's height, and the shuffle keeps
    // the start position its system was loaded with.
    if (kind == BONUS_LINEREMOVE) m_pHost->Effect_SetStartPos(pEffect, 0.0f, fy, 1.0f, fy);
    else if (kind != BONUS_SHUFFLE) m_pHost->Effect_SetStartPos(pEffect, fx, fy, fx, fy);
    m_Effects.push_back(pEffect);
}

// A bonus won while another one flies is lost. Without its slot on the panel
// the icon stays where it was won until it lands.
void VKTGameField::AwardBonus(int kind, int x, int y) {
    if (m_bBonusFlying || !m_pRules || !m_pRules->HasBonuses() || kind < 0 || kind >= VKT_BONUS_COUNT) return;
    // The target starts out equal to the origin, so a missing slot window leaves a flight of zero
    // length.
    m_BonusFlyFromX = m_BonusFlyX = m_BonusFlyToX = x;
    m_BonusFlyFromY = m_BonusFlyY = m_BonusFlyToY = y;
    int slotX = 0, slotY = 0, slotW = 0, slotH = 0;
    if (m_pHost->Window_GetRect(kBonusSlots[kind], &slotX, &slotY, &slotW, &slotH)) {
        m_BonusFlyToX = slotX;
        // The icon aims at the left edge and the vertical middle of the slot: top 100 and height
        // 40 give y 120.
        m_BonusFlyToY = slotY + slotH / 2;
    }
    m_bBonusFlying = 1;
    m_BonusFlyTime = 0.0f;
    m_BonusFlyKind = kind;
    m_pHost->BonusFly_Show(kind, x, y);
}

void VKTGameField::UpdateBonusFlight(float dt) {
    if (!m_bBonusFlying) return;
    m_BonusFlyTime += dt;
    if (m_BonusFlyTime < kFlightSeconds) {
        // The elapsed time serves directly as the fraction of the way because the flight lasts
        // exactly one second; another kFlightSeconds would need a division here. From 100 to 300
        // after 0.25 s, the icon stands at 50 + 100 = 150.
        m_BonusFlyX = static_cast<int>(static_cast<float>(m_BonusFlyToX - m_BonusFlyFromX) * m_BonusFlyTime) +
                      m_BonusFlyFromX;
        m_BonusFlyY = static_cast<int>(static_cast<float>(m_BonusFlyToY - m_BonusFlyFromY) * m_BonusFlyTime) +
                      m_BonusFlyFromY;
        m_pHost->BonusFly_Move(m_BonusFlyX, m_BonusFlyY);
        return;
    }
    LandBonus();
}

// Credits the bonus to the profile. Besides the end of the flight, ClearLevelInFlight calls this
// to count a bonus early, and the flag makes a second call do nothing.
void VKTGameField::LandBonus() {
    if (!m_bBonusFlying) return;
    m_bBonusFlying = 0;
    const int held = m_pHost->Profile_GetBonusCount(m_BonusFlyKind);
    // A count at INT_MAX stays there, since adding one would overflow.
    if (held < INT_MAX) m_pHost->Profile_SetBonusCount(m_BonusFlyKind, held + 1);
    m_pHost->BonusFly_Hide();
}

void VKTGameField::StartBonusButtonEffect() {
    // Only one glow is held at a time, so the previous one goes before the pointer is overwritten.
    // The pointer may be null after a failed load, which its users check.
    RemoveBonusButtonEffect();
    m_pBonusButtonEffect = m_pHost->Effect_Load("PS_BONUS_BTN");
}

// The glow follows the middle half of the flying icon.
void VKTGameField::UpdateBonusButtonEffect() {
    if (!m_pBonusButtonEffect) return;
    int x = 0, y = 0, w = 0, h = 0;
    if (m_pHost->Window_GetRect(kFlyButton, &x, &y, &w, &h)) {
        const float W = static_cast<float>(m_pHost->Screen_GetWidth());
        const float H = static_cast<float>(m_pHost->Screen_GetHeight());
        // A quarter of the icon is cut from each side. At x 400, width 80 and screen width 800,
        // the range is 0.525 to 0.575, which is pixels 420 to 460.
        m_pHost->Effect_SetStartPos(m_pBonusButtonEffect, x / W + w / (4.0f * W), y / H + h / (4.0f * H),
                                    x / W + 3.0f * w / (4.0f * W), y / H + 3.0f * h / (4.0f * H));
    }
    m_pHost->Effect_Update(m_pBonusButtonEffect);
    if (m_pHost->Effect_IsFinished(m_pBonusButtonEffect)) RemoveBonusButtonEffect();
}

// The board's systems keep their clocks across an inactive spell.
void VKTGameField::ResetEffectTimers() {
    for (VKTParticleSystem* pSystem : m_Effects) m_pHost->Effect_ResetTimers(pSystem);
    if (m_pBonusButtonEffect) m_pHost->Effect_ResetTimers(m_pBonusButtonEffect);
}
