/*
 * Destroys owned textures and particle systems through the address of the owner's pointer, so a
 * second call finds null and returns at once.
 */
#include "game/world/vkt_owned.h"

#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"

void VKTReleaseTexture(ZKRenderTexture** ppTexture) {
    if (!*ppTexture) return;
    (*ppTexture)->Release();
    delete *ppTexture;
    *ppTexture = nullptr;
}

void VKTDestroyParticleSystem(VKTParticleSystem** ppSystem) {
    if (!*ppSystem) return;
    (*ppSystem)->Clear();
    delete *ppSystem;
    *ppSystem = nullptr;
}

VKTParticleSystem* VKTTakeParticleSystem(const char* id) {
    if (!g_pParticleManager || !g_pParticleManager->Load(id, 1) || g_pParticleManager->m_Systems.empty()) {
        return nullptr;
    }
    VKTParticleSystem* pSystem = g_pParticleManager->m_Systems.back();
    // Taken off the list before it is returned, or the manager and the caller would both hold it.
    g_pParticleManager->m_Systems.pop_back();
    return pSystem;
}
