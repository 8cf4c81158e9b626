#include "game/world/vkt_owned.h"

#include "engine/render/zk_render_system.h"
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
