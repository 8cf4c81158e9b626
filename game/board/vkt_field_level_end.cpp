#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

// The board's side of the level ends: the state and its banner clock. What the
// screens do about them (creatures, ice cube, LOGIC panel, shuffle) is the play
// screen's.
void VKTGameField::SetLevelComplete() {
    m_bLevelComplete = 1;
    m_BannerTime = 0.0f;
    m_pHost->Sound_Play("SND_LEVELCOMPLETE");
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

void VKTGameField::SetNoMoves() {
    if (m_bNoMoves) return;
    m_bNoMoves = 1;
    m_BannerTime = 0.0f;
    m_pHost->Sound_Play("SND_GAMEOVER");
}
