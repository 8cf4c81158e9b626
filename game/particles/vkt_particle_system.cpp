/*
 * Runs a set of emitters on one clock and shares one particle budget among them. Each update hands
 * the emitters, in list order, what is left of the count and the fill, stops emission once the
 * lifetime has run out, and marks the system finished when nothing emits or lives. The system owns
 * its emitters: Clear() deletes them, while Restart() runs the same ones again from zero.
 */
#include "game/particles/vkt_particle_system.h"

#include <algorithm>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/particles/vkt_particle_emitter.h"

static const float kDefaultLifetime = 10.0f;

VKTParticleSystem::VKTParticleSystem()
    : m_bFinished(0), m_bAutoRemove(0), m_Lifetime(kDefaultLifetime), m_RunSecondsBefore(0.0f) {
    m_Timer.Start();
}

VKTParticleSystem::~VKTParticleSystem() { Clear(); }

void VKTParticleSystem::Clear() {
    for (VKTParticleEmitter* pEmitter : m_Emitters) {
        pEmitter->Reset();
        delete pEmitter;
    }
    m_Emitters.clear();
    m_bFinished = 0;
    m_Lifetime = kDefaultLifetime;
    m_Timer.Stop();
}

void VKTParticleSystem::SetStartPos(float xMin, float yMin, float xMax, float yMax) {
    for (VKTParticleEmitter* pEmitter : m_Emitters) {
        pEmitter->SetStartPosMin(xMin, yMin);
        pEmitter->SetStartPosMax(xMax, yMax);
    }
}

void VKTParticleSystem::Restart() {
    for (VKTParticleEmitter* pEmitter : m_Emitters) {
        pEmitter->m_Particles.clear();
        pEmitter->m_Timer.Start();
        pEmitter->m_EmitAccum = 0.0f;
        pEmitter->m_bEmitting = 1;
    }
    m_Timer.Start();
    m_RunSecondsBefore = 0.0f;
    m_bFinished = 0;
}

int VKTParticleSystem::LiveParticles() const {
    size_t count = 0;
    for (const VKTParticleEmitter* pEmitter : m_Emitters) count += pEmitter->m_Particles.size();
    return static_cast<int>(count);
}

double VKTParticleSystem::LiveFill() const {
    double fill = 0.0;
    for (const VKTParticleEmitter* pEmitter : m_Emitters)
        fill += double(pEmitter->m_Particles.size()) * pEmitter->ParticleArea();
    return fill;
}

// New particles of one emitter that fit both the count and the fill left.
static int Room(const VKTParticleEmitter& emitter, int live, double fill) {
    // With 30 screens covered and one-screen particles, fillRoom is (32 - 30) / 1 = 2. The cast
    // rounds down to stay within the limit, and the max turns a negative rest into 0. Comparing as
    // double first keeps a huge quotient, from a tiny area, out of the int cast.
    const double fillRoom = (VKTParticleSystem::kMaxFill - fill) / emitter.ParticleArea();
    const int countRoom = VKTParticleEmitter::kMaxParticles - live;
    return fillRoom < double(countRoom) ? std::max(0, int(fillRoom)) : countRoom;
}

void VKTParticleSystem::Update() {
    m_Timer.Update();
    bool bAlive = false;
    int live = LiveParticles();
    double fill = LiveFill();
    for (VKTParticleEmitter* pEmitter : m_Emitters) {
        const int before = static_cast<int>(pEmitter->m_Particles.size());
        if (pEmitter->Update(Room(*pEmitter, live, fill)) && !m_bCapLogged) {
            GetLog()->Warning("VKTParticleSystem::Update() More than %d live particles or %.0f screens of them: the "
                              "rest are not emitted.",
                              VKTParticleEmitter::kMaxParticles, kMaxFill / kLayoutScreen);
            m_bCapLogged = true;
        }
        // A net change: negative when the list shrank, which gives the room back to the emitters
        // after this one.
        const int made = static_cast<int>(pEmitter->m_Particles.size()) - before;
        live += made;
        fill += double(made) * pEmitter->ParticleArea();
        // Counted before the stop below, so the frame in which the lifetime runs
        // out still counts as alive.
        if (!pEmitter->m_Particles.empty() || pEmitter->m_bEmitting) bAlive = true;
        // A negative lifetime sets no limit. At 10 seconds, emission stops in the first update
        // that reads 10 or more; particles already out live on.
        if (m_Lifetime >= 0.0f && GetRunSeconds() >= m_Lifetime) pEmitter->m_bEmitting = 0;
    }
    if (!bAlive) m_bFinished = 1;
}

void VKTParticleSystem::Render() {
    for (VKTParticleEmitter* pEmitter : m_Emitters) pEmitter->Render();
}

void VKTParticleSystem::ResetTimers() {
    // Read before the reset: 4 seconds on the timer move into m_RunSecondsBefore, so
    // GetRunSeconds() goes on from 4.
    m_RunSecondsBefore += m_Timer.GetElapsedSeconds();
    m_Timer.Reset();
    for (VKTParticleEmitter* pEmitter : m_Emitters) pEmitter->ResetTimer();
}
