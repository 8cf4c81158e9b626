#pragma once

class ZKRenderTexture;
class VKTParticleSystem;

// What the world and its parts own is dropped through these: a texture is
// released, then destroyed; a particle system cleared, then destroyed. Both
// clear the pointer and accept a null one.
void VKTReleaseTexture(ZKRenderTexture** ppTexture);
void VKTDestroyParticleSystem(VKTParticleSystem** ppSystem);
