#pragma once
#include <cstdint>
#include "engine/core/zk_object.h"

// Wall-clock timer sampled explicitly: Update takes one clock reading and every
// getter answers from it, so all readers see the same values within a frame.
// Differences are unsigned 32-bit, so they stay right across the clock's wrap.
class ZKTimer : public ZKObject {
public:
    virtual void Start();
    virtual float GetElapsedSeconds() const { return m_ElapsedSeconds; }
    virtual float GetDeltaSeconds() const { return m_DeltaSeconds; }
    virtual int GetElapsedMs() const { return m_ElapsedMs; }
    virtual int GetDeltaMs() const { return m_DeltaMs; }
    virtual void Reset();
    virtual void Stop();
    virtual void Update();

    bool IsRunning() const { return m_bRunning != 0; }

private:
    uint32_t m_StartTime = 0;
    uint32_t m_LastTime = 0;
    int m_ElapsedMs = 0;
    int m_DeltaMs = 0;
    float m_ElapsedSeconds = 0.0f;
    float m_DeltaSeconds = 0.0f;
    int m_bRunning = 0;
};
