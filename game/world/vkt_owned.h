#pragma once

class ZKRenderTexture;
class VKTParticleSystem;

// What the world and its parts own is dropped through these: a texture is
// released, then destroyed; a particle system cleared, then destroyed. Both
// clear the pointer and accept a null one.
void VKTReleaseTexture(ZKRenderTexture** ppTexture);
void VKTDestroyParticleSystem(VKTParticleSystem** ppSystem);

// Loads the particle system of the id as an effect that removes itself when
// finished and takes it out of the particle manager's list: the caller owns
// it. Null when there is no manager or the system could not be loaded.
VKTParticleSystem* VKTTakeParticleSystem(const char* id);
