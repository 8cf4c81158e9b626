/*
 * Builds the world that play-screen tests start from and takes it down again. Both functions write
 * g_pGameWorld, so one such world can be in use at a time.
 */
#include "tests/support/play_world.h"

#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace zktest {

VKTGameWorld* NewPlayWorld() {
    VKTGameWorld* pWorld = new VKTGameWorld;
    // Set before Init and Resources_Load so that code they run can reach the world through the
    // global.
    g_pGameWorld = pWorld;
    pWorld->Init();
    pWorld->Resources_Load();
    pWorld->Profiles().Add("GL");
    pWorld->Profiles().Select(0);
    for (VKTTrophyRecord& trophy : pWorld->Profiles().Current()->m_Trophies) trophy.m_bEarned = 1;
    pWorld->m_pBackgroundTex = VKTTextureMaps::NewTexture("back1.jpg", ZKTextureParams());
    return pWorld;
}

void DeletePlayWorld(VKTGameWorld* pWorld, VKTParticleManager& particles) {
    delete pWorld;
    g_pGameWorld = nullptr;
    particles.DestroyAll();
    particles.ReleaseTextures();
}

}  // namespace zktest
