#pragma once
#include <cstdint>
#include <vector>
#include "engine/core/zk_timer.h"

class VKTParticleEmitter;

// A set of emitters with a common lifetime, on its own clock. All its emitters
// together keep at most VKTParticleEmitter::kMaxParticles live particles,
// covering at most kMaxFill.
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

    // The 1024 x 768 layout screen, in layout units squared.
    static constexpr double kLayoutScreen = 1024.0 * 768.0;
    // All live particles of a system together cover at most this much (their
    // largest sizes counted, each clipped to the screen): the fill one system
    // can ask of a frame stays bounded whatever its sizes. The data set's
    // effects cover at most about one screen.
    static constexpr double kMaxFill = 32.0 * kLayoutScreen;

    std::vector<VKTParticleEmitter*> m_Emitters;
    ZKTimer m_Timer;
    int32_t m_bFinished;
    int32_t m_bAutoRemove;
    float m_Lifetime;

private:
    // Particles of all emitters together, and the area they may cover.
    int LiveParticles() const;
    double LiveFill() const;

    float m_RunSecondsBefore;
    bool m_bCapLogged = false;  // the particle cap is logged once per system
};
