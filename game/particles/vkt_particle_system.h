#pragma once
#include <cstdint>
#include <vector>
#include "engine/core/zk_timer.h"

class VKTParticleEmitter;

// A set of emitters with a common lifetime, on its own clock. All its emitters
// together keep at most VKTParticleEmitter::kMaxParticles live particles.
class VKTParticleSystem {
public:
    VKTParticleSystem();
    ~VKTParticleSystem();
    VKTParticleSystem(const VKTParticleSystem&) = delete;
    VKTParticleSystem& operator=(const VKTParticleSystem&) = delete;

    void Clear();
    void SetAutoRemove(int bAutoRemove) { m_bAutoRemove = bAutoRemove; }
    float GetLifetime() const { return m_Lifetime; }
    void SetLifetime(float seconds) { m_Lifetime = seconds; }
    void SetStartPos(float xMin, float yMin, float xMax, float yMax);
    void Restart();
    void Update();
    void Render();

    // Leaves the time since the last update out of the system and its emitters:
    // called when the application becomes active again.
    void ResetTimers();
    // Seconds the system has run, not counting time left out by ResetTimers.
    float GetRunSeconds() const { return m_RunSecondsBefore + m_Timer.GetElapsedSeconds(); }

    std::vector<VKTParticleEmitter*> m_Emitters;
    ZKTimer m_Timer;
    int32_t m_bFinished;
    int32_t m_bAutoRemove;
    float m_Lifetime;

private:
    // Particles of all emitters together.
    int LiveParticles() const;

    float m_RunSecondsBefore;
    bool m_bCapLogged = false;  // the particle cap is logged once per system
};
