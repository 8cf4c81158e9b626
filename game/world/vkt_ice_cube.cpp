/*
 * Keeps the ice cube's stage, creature and position, and owns one particle effect. SlideIn starts
 * a move that Update carries out over one second. PutAway and PlaceAtRest set the position at
 * once.
 */
#include "game/world/vkt_ice_cube.h"

#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_layout.h"
#include "game/world/vkt_owned.h"

VKTIceCube::~VKTIceCube() { Release(); }

// Read through the pointer on each call, so a mode change in the world counts here at once.
bool VKTIceCube::InQuest() const { return *m_pMode == MODE_QUEST; }

void VKTIceCube::Set(int stage, int creature) {
    if (!InQuest()) return;
    m_Stage = stage;
    m_Creature = creature;
}

void VKTIceCube::SlideIn() {
    if (!InQuest()) return;
    m_bSlidingIn = true;
    m_Clock = 0.0f;
}

void VKTIceCube::PutAway(const VKTLayout& layout) {
    if (!InQuest()) return;
    m_bSlidingIn = false;
    m_X = layout.ScreenScaleX(kAwayX);
    Release();
}

void VKTIceCube::PlaceAtRest(const VKTLayout& layout) {
    m_X = layout.ScreenScaleX(kRestX);
    m_Y = layout.ScreenScaleY(kRestY);
}

void VKTIceCube::SetEffect(VKTParticleSystem* pSystem) {
    VKTDestroyParticleSystem(&m_pEffect);
    m_pEffect = pSystem;
}

void VKTIceCube::Release() { VKTDestroyParticleSystem(&m_pEffect); }

void VKTIceCube::UpdateEffect() {
    if (!m_pEffect) return;
    m_pEffect->Update();
    if (m_pEffect->m_bFinished) VKTDestroyParticleSystem(&m_pEffect);
}

void VKTIceCube::Update(float deltaSeconds, const VKTLayout& layout) {
    if (!InQuest()) return;
    // Runs before the slide check, so an effect keeps playing while the cube stands still.
    UpdateEffect();
    if (!m_bSlidingIn) return;
    m_Clock += deltaSeconds;
    m_X = layout.ScreenScaleX(static_cast<int>(kAwayX - m_Clock * kSlideSpeed));
    m_Y = layout.ScreenScaleY(kRestY);
    if (m_Clock < 1.0f) return;
    // The last step can run past one second, so the rest position is set outright.
    PlaceAtRest(layout);
    m_bSlidingIn = false;
}
