// The world's side of the trophies: requests from play, the pop-up's frames,
// and the achievements screen's frame with its comet.
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_input.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_game_world.h"

bool VKTGameWorld::Trophy_Grant(int n, const char* grantedBy, const char* what) {
    const float levelSeconds = m_pField ? m_pField->m_LevelTime : 0.0f;
    if (!m_Trophies.Grant(n, m_Profiles.Current(), m_Mode, levelSeconds)) return false;
    GetLog()->Message("VKTGameWorld::%s() - Trophy %d is won.%s", grantedBy, n, what);
    return true;
}

// One pop-up at a time: a request while one runs is lost.
void VKTGameWorld::Trophy_GetStart(int n) {
    if (!m_Trophies.IsPopupRunning() && Trophy_Grant(n, "Trophy_GetStart", "")) {
        m_Trophies.StartPopup(n, m_Textures, FrontEnd());
    }
}

void VKTGameWorld::Trophy_GetQuietly(int n) {
    if (Trophy_Grant(n, "Trophy_GetQuietly", " It is the profile's at once, without a pop-up.")) {
        VKTTrophies::Record(m_Profiles.Current(), n);
    }
}

// Play asks for three clean levels at the first rest of the level after them,
// which a store never reaches: the store asks for it as play does, the streak
// taken and the trophy granted by the one rule, which refuses it when the
// profile has it or the level already gave one (its location's).
void VKTGameWorld::Trophy_KeepCleanStreak() {
    if (m_BoardHost.SavedGame_TakeCleanStreak(m_Mode)) Trophy_GetQuietly(TROPHY_CLEAN_LEVELS);
}

void VKTGameWorld::Trophy_Update() { m_Trophies.UpdatePopup(m_Timer.GetDeltaSeconds()); }

void VKTGameWorld::Trophy_End() {
    Trophy_Keep();
    m_Trophies.EndPopup(m_Textures);
}

void VKTGameWorld::Trophy_Keep() {
    VKTProfile* pProfile = m_Profiles.Current();
    if (m_Trophies.IsPopupRunning()) VKTTrophies::Record(pProfile, m_Trophies.Index());
    if (m_Run.DueTrophy() >= 0) VKTTrophies::Record(pProfile, m_Run.DueTrophy());
}

// Opened from a game through the pop-up, the screen flies the comet onto the
// trophy's place; opened from the menu it only shows the shelf.
void VKTGameWorld::Achievements_Update() {
    m_Timer.Update();
    if (g_pParticleManager) g_pParticleManager->Update();
    if (m_bInGame) m_Trophies.UpdateComet(m_Timer.GetDeltaSeconds(), m_Profiles.Current());
    if (ZKIInput* pInput = GetInput()) pInput->Update();
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->ProcessInput(true);
}
