/*
 * Samples the host's millisecond clock on Update and derives total and per-step times from it.
 * While stopped, Update changes nothing, so the last values stay readable.
 */
#include "engine/core/zk_timer.h"

#include "host/system/system.h"

static const float kMsToSeconds = 0.001f;

void ZKTimer::Start() {
    m_bRunning = 1;
    Reset();
}

void ZKTimer::Reset() {
    m_StartTime = m_LastTime = host::TimeMs();
    m_ElapsedMs = m_DeltaMs = 0;
    m_ElapsedSeconds = m_DeltaSeconds = 0.0f;
}

void ZKTimer::Stop() { m_bRunning = 0; }

void ZKTimer::Update() {
    if (!m_bRunning) return;
    const uint32_t now = host::TimeMs();
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t elapsed = now - m_StartTime;
    const uint32_t delta = now - m_LastTime;
    m_ElapsedMs = static_cast<int>(elapsed);
    m_DeltaMs = static_cast<int>(delta);
    m_ElapsedSeconds = static_cast<float>(elapsed) * kMsToSeconds;
    m_DeltaSeconds = static_cast<float>(delta) * kMsToSeconds;
    m_LastTime = now;
}
