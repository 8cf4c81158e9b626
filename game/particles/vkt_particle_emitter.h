#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>
#include "engine/core/zk_timer.h"
#include "engine/render/zk_render_system.h"

// A point of the start area, as fractions of the screen width and height.
struct VKTParticlePos {
    float x;
    float y;
};

// One live particle: birth values, its motion, and the quad it is drawn as.
struct VKTParticle {
    float m_StartX = 0.0f, m_StartY = 0.0f;
    float m_Angle = 0.0f;
    float m_Life = 0.0f;
    float m_VelX = 0.0f, m_VelY = 0.0f;
    float m_AngSpeed = 0.0f;
    float m_AccelX = 0.0f, m_AccelY = 0.0f;
    float m_AngAccel = 0.0f;
    float m_SizeStart = 0.0f, m_SizeEnd = 0.0f;
    float m_SpinStart = 0.0f, m_SpinEnd = 0.0f;
    ZKColor m_ColorBeg = ZKColor(0, 0, 0, 255);
    ZKColor m_ColorEnd = ZKColor(0, 0, 0, 255);
    float m_LifeLeft = 0.0f;
    float m_Age = 0.0f;
    float m_Size = 0.0f;
    ZKColor m_Color = ZKColor(0, 0, 0, 255);
    float m_X = 0.0f, m_Y = 0.0f;
    // Lower left, lower right, upper right, upper left: x, y pairs in screen pixels.
    int32_t m_Quad[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
};

// Makes particles at a set rate inside a start area and moves, sizes, colours
// and draws them. Every value is one key of the particle-system file.
class VKTParticleEmitter {
public:
    VKTParticleEmitter();
    ~VKTParticleEmitter();
    VKTParticleEmitter(const VKTParticleEmitter&) = delete;
    VKTParticleEmitter& operator=(const VKTParticleEmitter&) = delete;

    void Reset();

    void SetName(const std::string& name) { m_Name = name; }
    std::string GetName() const { return m_Name; }
    void SetRenderable(int bRenderable) { m_bRenderable = bRenderable; }
    int GetRenderable() const { return m_bRenderable; }
    void SetEmission(int emission) { m_Emission = emission; }
    int GetEmission() const { return m_Emission; }
    void SetLife(float min, float max);
    void GetLife(float* pMin, float* pMax) const;
    void SetDirection(float degrees) { m_Direction = degrees; }
    float GetDirection() const { return m_Direction; }
    void SetSpread(float degrees) { m_Spread = degrees; }
    float GetSpread() const { return m_Spread; }
    void SetSpeedLin(float min, float max);
    void GetSpeedLin(float* pMin, float* pMax) const;
    void SetSpeedAng(float min, float max);
    void GetSpeedAng(float* pMin, float* pMax) const;
    void SetGravity(float x, float y);
    void GetGravity(float* pX, float* pY) const;
    void SetAccelLin(float min, float max);
    void GetAccelLin(float* pMin, float* pMax) const;
    void SetAccelAng(float min, float max);
    void GetAccelAng(float* pMin, float* pMax) const;
    void SetSize(float start, float end, float var);
    void GetSize(float* pStart, float* pEnd, float* pVar) const;
    void SetSpin(float start, float end, float var);
    void GetSpin(float* pStart, float* pEnd, float* pVar) const;
    void SetAlpha(float start, float end, float var);
    void GetAlpha(float* pStart, float* pEnd, float* pVar) const;
    void SetColorBeg(const uint8_t rgb[3], int var);
    void GetColorBeg(uint8_t* pRGB, int* pVar) const;
    void SetColorEnd(const uint8_t rgb[3], int var);
    void GetColorEnd(uint8_t* pRGB, int* pVar) const;
    void SetTexture(const std::string& name) { m_Texture = name; }
    std::string GetTexture() const { return m_Texture; }
    void SetStartPosMin(float x, float y) { m_StartPosMin = VKTParticlePos{x, y}; }
    VKTParticlePos GetStartPosMin() const { return m_StartPosMin; }
    void SetStartPosMax(float x, float y) { m_StartPosMax = VKTParticlePos{x, y}; }
    VKTParticlePos GetStartPosMax() const { return m_StartPosMax; }

    // room: the most new particles this update may make (what its system has
    // left). True when the emitter owed more particles than that.
    bool Update(int room = kMaxParticles);
    void SpawnParticle(VKTParticle* pParticle);
    void UpdateParticle(VKTParticle* pParticle);
    void Render();

    // The most of the 1024 x 768 layout screen one particle of this emitter can
    // cover, in layout units squared (at least 1).
    float ParticleArea() const;

    // Drops the time since the last update from the next one (time spent while
    // the application was inactive).
    void ResetTimer() { m_Timer.Reset(); }

    // More than this many live particles are never kept, in one emitter or in all
    // the emitters of a system together; a batch that would go beyond it is cut
    // short. The busiest effect of the data set keeps about 1,200 alive; this
    // many still update and draw in a few tens of milliseconds a frame.
    static constexpr int kMaxParticles = 20000;

    std::string m_Name;
    int32_t m_bRenderable;
    int32_t m_Emission;
    float m_LifeMin, m_LifeMax;
    float m_Direction;
    float m_Spread;
    float m_SpeedLinMin, m_SpeedLinMax;
    float m_SpeedAngMin, m_SpeedAngMax;
    float m_GravityX, m_GravityY;
    float m_AccelLinMin, m_AccelLinMax;
    float m_AccelAngMin, m_AccelAngMax;
    float m_SizeStart, m_SizeEnd, m_SizeVar;
    float m_SpinStart, m_SpinEnd, m_SpinVar;
    float m_AlphaStart, m_AlphaEnd, m_AlphaVar;
    uint8_t m_ColorBeg[3];
    uint8_t m_ColorEnd[3];
    int32_t m_ColorBegVar, m_ColorEndVar;
    std::string m_Texture;
    VKTParticlePos m_StartPosMin;
    VKTParticlePos m_StartPosMax;
    int32_t m_bEmitting;
    std::list<VKTParticle> m_Particles;
    float m_EmitAccum;
    ZKTimer m_Timer;

private:
    void SetDefaults();
    int BatchSize();

    std::vector<ZKSprite> m_Sprites;  // the batch of the last Render, kept for its memory
};

// Float to int, truncated toward zero; NaN gives 0 and values beyond the int
// range give its ends, so a wild value read from a file cannot reach an
// undefined conversion.
int VKTTruncToInt(float value);
