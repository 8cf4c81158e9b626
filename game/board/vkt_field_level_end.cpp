// The four ends of a level, their banners, and the change of level: the board
// slides down out of the screen, the next level is loaded and slides in.
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quest_map.h"

namespace {

const float kBannerSeconds = 4.0f;

}  // namespace

void VKTGameField::SetLevelComplete() {
    m_bLevelComplete = 1;
    m_BannerTime = 0.0f;
    m_pHost->Penguins_Celebrate();
    m_pHost->Sound_Play("SND_LEVELCOMPLETE");
    const int mode = GetMode();
    if (mode == MODE_QUEST) {
        m_pHost->IceCube_Break();
        m_pHost->Background_Change();
    }
    if (mode == MODE_LOGIC) {
        m_pHost->Profile_SetLogicSolved(m_LevelIndex);
        m_pHost->Dialog_GameMenuLogic_UpdateLevels();
        m_pHost->Dialog_GameMenuLogic_RefreshPages();
        m_pHost->Dialog_LogicSolved_Show();
    }
}

void VKTGameField::SetGameOver() {
    m_bGameOver = 1;
    m_BannerTime = 0.0f;
    m_pHost->Sound_Play("SND_GAMEOVER");
}

void VKTGameField::SetTimeOut() {
    m_bTimeOut = 1;
    m_BannerTime = 0.0f;
    m_pHost->Sound_Play("SND_GAMEOVER");
}

// A creature has paid for it; the board is shuffled so that play goes on.
void VKTGameField::SetNoMoves() {
    if (m_bNoMoves) return;
    m_bNoMoves = 1;
    m_BannerTime = 0.0f;
    m_pHost->Sound_Play("SND_GAMEOVER");
    BonusShuffle(100, 100);
}

bool VKTGameField::HasEndState() const { return m_bLevelComplete || m_bGameOver || m_bNoMoves || m_bTimeOut; }

// Pixels the board moves in this frame while flying.
int VKTGameField::FlyStep(float dt) const {
    const int speed = static_cast<int>(static_cast<float>(m_pHost->Screen_GetHeight() * 600) * (1.0f / 768.0f));
    return static_cast<int>(dt * static_cast<float>(speed));
}

// The level's time starts when the board has come to rest.
void VKTGameField::UpdateFlyIn(float dt) {
    if (!m_bFlyingIn) return;
    m_LevelTime = 0.0f;
    m_OriginY -= FlyStep(dt);
    const int rest = Screen_ScaleY(m_LayoutY);
    if (m_OriginY > rest) return;
    m_OriginY = rest;
    m_bFlyingIn = 0;
    m_LevelTime = 0.0f;
    if (GetMode() == MODE_QUEST && m_pHost->Profile_TakeFirstHint()) FindMoves(0);
}

void VKTGameField::UpdateFlyOut(float dt) {
    if (!m_bFlyingOut) return;
    m_OriginY -= FlyStep(dt);
    if (m_OriginY > -m_pHost->Screen_GetHeight()) return;
    LandFlyOut();
}

void VKTGameField::LandFlyOut() {
    if (!m_bFlyingOut) return;
    const int height = m_pHost->Screen_GetHeight();
    m_OriginY = -height;
    m_bFlyingOut = 0;
    NextLevel();
    if (GetMode() == MODE_LOGIC) return;
    m_bFlyingIn = 1;
    m_OriginY = height + 50;
}

// Each banner shows for four seconds; a game over then asks for the fade to
// leave the game in every frame until it is left.
void VKTGameField::UpdateBanners(float dt) {
    if (!HasEndState()) return;
    m_BannerTime += dt;
    if (m_BannerTime <= kBannerSeconds) return;
    if (m_bTimeOut || m_bNoMoves) {
        m_pHost->World_SetPlayTime(0.0f);
        m_bTimeOut = 0;
        m_bNoMoves = 0;
    }
    if (m_bGameOver) m_pHost->Game_LeaveWithFade();
    m_bLevelComplete = 0;
}

void VKTGameField::NextLevel() {
    m_RefillDelay = 0.0f;
    m_bDragging = 0;
    const int mode = GetMode();
    if (mode == MODE_QUEST || mode == MODE_RELAX) m_pHost->SavedGame_LevelDone(mode);
    if (mode == MODE_QUEST) m_pHost->World_SetPlayTime(0.0f);
    if (mode == MODE_RELAX) LoadLevelByIndex(NextLevelIndex());
    if (mode != MODE_QUEST) return;
    if (m_LevelIndex == m_pHost->Profile_GetQuestProgress()) m_pHost->Profile_SetQuestProgress(m_LevelIndex + 1);
    if (!WorldMap_EndsLocation(m_LevelIndex)) {
        LoadLevelByIndex(NextLevelIndex());
        return;
    }
    FinishLocation();
}

// The index after the current one in the mode's list, 0 past its end or when
// the list is empty.
int VKTGameField::NextLevelIndex() const {
    const int next = m_LevelIndex + 1;
    const int count = static_cast<int>(m_pHost->LevelList_Get(GetMode()).size());
    return next >= count ? 0 : next;
}

// The world map starts the next location; the level index stays. The world
// opens the map and the trophy's pop-up once the board's frame is over.
void VKTGameField::FinishLocation() {
    ClearLevelInFlight();
    int trophy = -1;
    if (m_LevelIndex == VKT_HALF_GAME_LEVEL) trophy = TROPHY_HALF_GAME;
    else if (m_LevelIndex == VKT_LAST_QUEST_LEVEL) trophy = TROPHY_ALL_CREATURES;
    else if (!m_pHost->SavedGame_IsQuestHintUsed()) trophy = TROPHY_NO_HINTS;
    m_pHost->Location_Finish(trophy);
}

// The map covers the board at once and play stands under it, so whatever the
// finished level still runs would stand there and come back over the next
// location: its banner ends, its pops, their points and the pieces of its
// broken ice go, and a bonus on its way to the panel lands, counted.
void VKTGameField::ClearLevelInFlight() {
    LandBonus();
    m_bLevelComplete = 0;
    m_BannerTime = 0.0f;
    m_ScorePopups.clear();
    m_IcePieces.clear();
    ClearEffects();
}
