#pragma once
// The world the play-screen gl tests start their games from.
class VKTGameWorld;
class VKTParticleManager;

namespace zktest {

// A world on the data set in the working folder as the title leaves it: its
// resources loaded, one player "GL" who holds every trophy (no pop-up holds a
// board), the first background; installed as g_pGameWorld.
VKTGameWorld* NewPlayWorld();
// Deletes the world and empties the particle manager of systems and textures.
void DeletePlayWorld(VKTGameWorld* pWorld, VKTParticleManager& particles);

}  // namespace zktest
