#include "game/world/vkt_ice_cube.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_layout.h"
#include "game/world/vkt_owned.h"

namespace {

// The cube rests at x 770 and slides 254 layout units a second.
const int kRestX = 770;
const int kSlideSpeed = 254;
const int kRestY = 60;

}  // namespace

VKTIceCube::~VKTIceCube() { Release(); }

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
    m_X = layout.ScreenScaleX(1024);
    Release();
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
    UpdateEffect();
    const int width = GetStartupParams()->m_Width;
    if (m_bSlidingIn) {
        m_Clock += deltaSeconds;
        m_Y = layout.ScreenScaleY(kRestY);
        m_X = static_cast<int>(1024 - m_Clock * kSlideSpeed) * width / 1024;
        if (m_Clock >= 1.0f) {
            m_X = layout.ScreenScaleX(kRestX);
            m_Y = layout.ScreenScaleY(kRestY);
            m_bSlidingIn = false;
        }
    }
}
