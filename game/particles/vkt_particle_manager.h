#pragma once
#include <list>
#include <map>
#include <string>

class VKTParticleSystem;
class ZKRenderTexture;

// Owner of the particle textures and of the running particle systems: loads
// and saves systems from their files under "Data\ps\", updates them, removes
// finished automatic ones and draws them. One instance, made at start-up and
// never destroyed.
class VKTParticleManager {
public:
    VKTParticleManager();
    VKTParticleManager(const VKTParticleManager&) = delete;
    VKTParticleManager& operator=(const VKTParticleManager&) = delete;

    void LoadTextures(const std::string& directory);
    void SetScale(float x, float y);
    int Load(const std::string& id, int bAutoRemove);
    int Save(const std::string& id, int index);
    void Update();
    void RenderAll();
    void DestroyAll();
    void ReleaseTextures();
    void Shutdown();
    // Leaves the time since the last frame out of every system (application
    // activated again after being inactive).
    void ResetTimers();

    std::map<std::string, ZKRenderTexture*> m_Textures;
    std::list<VKTParticleSystem*> m_Systems;
    float m_ScaleX;
    float m_ScaleY;
};

// The one manager; null until the start-up code stores it.
extern VKTParticleManager* g_pParticleManager;

// The file of a particle system: "Data\ps\" followed by its id.
std::string VKTParticleFileName(const std::string& id);
