/*
 * Runs one emitter of a particle effect: timed births, motion and drawing. Update turns elapsed
 * time into a number of owed particles, has SpawnParticle roll the birth values of each, then lets
 * UpdateParticle move the living ones and erases the dead. Positions are worked out afresh from
 * birth values and age, in 1024 by 768 layout units, and then scaled to pixels by the particle
 * manager's factors. Render only reads the quads left by the last Update, so Update has to come
 * first in a frame.
 */
#include "game/particles/vkt_particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/core/zk_startup_params.h"
#include "game/particles/vkt_particle_manager.h"

static const float kDegToRad = 0.017453292f;
static const float kLayoutWidth = 1024.0f;
static const float kLayoutHeight = 768.0f;

// SetDefaults covers just the values a file can set, so the running state (emitting flag, owed
// time, timer) is set up here.
VKTParticleEmitter::VKTParticleEmitter() {
    SetDefaults();
    m_bEmitting = 1;
    m_EmitAccum = 0.0f;
    m_Timer.Start();
}

VKTParticleEmitter::~VKTParticleEmitter() { Reset(); }

// Leaves live particles, owed time and the timer alone; Reset clears those itself.
void VKTParticleEmitter::SetDefaults() {
    static const uint8_t kColorBeg[3] = {255, 255, 0};
    static const uint8_t kColorEnd[3] = {255, 0, 255};
    m_Name = "EMITER_0";
    m_bRenderable = 1;
    m_Emission = 250;
    SetLife(1.5f, 3.0f);
    m_Direction = 90.0f;
    m_Spread = 360.0f;
    SetSpeedLin(20.0f, 50.0f);
    SetSpeedAng(0.0f, 0.0f);
    SetGravity(0.0f, 0.0f);
    SetAccelLin(10.0f, 55.0f);
    SetAccelAng(0.0f, 0.0f);
    SetSize(25.0f, 10.0f, 5.0f);
    SetSpin(0.0f, 0.0f, 0.0f);
    SetAlpha(1.0f, 0.0f, 0.01f);
    SetColorBeg(kColorBeg, 25);
    SetColorEnd(kColorEnd, 25);
    // Not a .tga name, so it matches no texture that the manager loads, and nothing is drawn until
    // SetTexture gives a real one.
    m_Texture = "NO_TEXTURE_!";
    SetStartPosMin(0.5f, 0.5f);
    SetStartPosMax(0.5f, 0.5f);
}

// Returns the emitter to its freshly built state: the live particles go, and so do all values set
// since, the name and texture included.
void VKTParticleEmitter::Reset() {
    m_Particles.clear();
    m_Timer.Start();
    m_EmitAccum = 0.0f;
    m_bEmitting = 1;
    SetDefaults();
}

// The range setters neither order nor clamp their values. A swapped pair still works, since a
// birth value is min + r * (max - min).
void VKTParticleEmitter::SetLife(float min, float max) { m_LifeMin = min; m_LifeMax = max; }
void VKTParticleEmitter::GetLife(float* pMin, float* pMax) const { *pMin = m_LifeMin; *pMax = m_LifeMax; }
void VKTParticleEmitter::SetSpeedLin(float min, float max) { m_SpeedLinMin = min; m_SpeedLinMax = max; }
void VKTParticleEmitter::GetSpeedLin(float* pMin, float* pMax) const { *pMin = m_SpeedLinMin; *pMax = m_SpeedLinMax; }
void VKTParticleEmitter::SetSpeedAng(float min, float max) { m_SpeedAngMin = min; m_SpeedAngMax = max; }
void VKTParticleEmitter::GetSpeedAng(float* pMin, float* pMax) const { *pMin = m_SpeedAngMin; *pMax = m_SpeedAngMax; }
void VKTParticleEmitter::SetGravity(float x, float y) { m_GravityX = x; m_GravityY = y; }
void VKTParticleEmitter::GetGravity(float* pX, float* pY) const { *pX = m_GravityX; *pY = m_GravityY; }
void VKTParticleEmitter::SetAccelLin(float min, float max) { m_AccelLinMin = min; m_AccelLinMax = max; }
void VKTParticleEmitter::GetAccelLin(float* pMin, float* pMax) const { *pMin = m_AccelLinMin; *pMax = m_AccelLinMax; }
void VKTParticleEmitter::SetAccelAng(float min, float max) { m_AccelAngMin = min; m_AccelAngMax = max; }
void VKTParticleEmitter::GetAccelAng(float* pMin, float* pMax) const { *pMin = m_AccelAngMin; *pMax = m_AccelAngMax; }

void VKTParticleEmitter::SetSize(float start, float end, float var) {
    m_SizeStart = start;
    m_SizeEnd = end;
    m_SizeVar = var;
}

void VKTParticleEmitter::GetSize(float* pStart, float* pEnd, float* pVar) const {
    *pStart = m_SizeStart;
    *pEnd = m_SizeEnd;
    *pVar = m_SizeVar;
}

void VKTParticleEmitter::SetSpin(float start, float end, float var) {
    m_SpinStart = start;
    m_SpinEnd = end;
    m_SpinVar = var;
}

void VKTParticleEmitter::GetSpin(float* pStart, float* pEnd, float* pVar) const {
    *pStart = m_SpinStart;
    *pEnd = m_SpinEnd;
    *pVar = m_SpinVar;
}

void VKTParticleEmitter::SetAlpha(float start, float end, float var) {
    m_AlphaStart = start;
    m_AlphaEnd = end;
    m_AlphaVar = var;
}

void VKTParticleEmitter::GetAlpha(float* pStart, float* pEnd, float* pVar) const {
    *pStart = m_AlphaStart;
    *pEnd = m_AlphaEnd;
    *pVar = m_AlphaVar;
}

void VKTParticleEmitter::SetColorBeg(const uint8_t rgb[3], int var) {
    for (int i = 0; i < 3; ++i) m_ColorBeg[i] = rgb[i];
    m_ColorBegVar = var;
}

// pRGB must have room for three bytes.
void VKTParticleEmitter::GetColorBeg(uint8_t* pRGB, int* pVar) const {
    for (int i = 0; i < 3; ++i) pRGB[i] = m_ColorBeg[i];
    *pVar = m_ColorBegVar;
}

void VKTParticleEmitter::SetColorEnd(const uint8_t rgb[3], int var) {
    for (int i = 0; i < 3; ++i) m_ColorEnd[i] = rgb[i];
    m_ColorEndVar = var;
}

void VKTParticleEmitter::GetColorEnd(uint8_t* pRGB, int* pVar) const {
    for (int i = 0; i < 3; ++i) pRGB[i] = m_ColorEnd[i];
    *pVar = m_ColorEndVar;
}

// Particles owed by the accumulator: the truncated product, clamped so that a
// huge rate or a long gap cannot overflow the conversion.
int VKTParticleEmitter::BatchSize() {
    // Update divides by m_Emission only when the batch is above 1, so this early zero also keeps a
    // zero rate out of that division.
    if (m_Emission <= 0) return 0;
    const float owed = static_cast<float>(m_Emission) * m_EmitAccum;
    const int n = ZKTruncToInt(owed);
    return n < kMaxParticles ? n : kMaxParticles;
}

// Start and end size each vary by up to the variance, so the larger one plus the variance bounds
// the side of the square. The defaults 25, 10 and 5 give 30, an area of 900; a side of 2000 is cut
// to 1024 by 768.
float VKTParticleEmitter::ParticleArea() const {
    const float largest = std::max(std::fabs(m_SizeStart), std::fabs(m_SizeEnd)) + std::fabs(m_SizeVar);
    if (!(largest >= 1.0f)) return 1.0f;  // NaN too
    return std::min(largest, kLayoutWidth) * std::min(largest, kLayoutHeight);
}

// The timer is read once here, and UpdateParticle uses the same delta for each particle.
bool VKTParticleEmitter::Update(int room) {
    m_Timer.Update();
    m_EmitAccum += m_Timer.GetDeltaSeconds();
    bool bLeftOut = false;
    if (m_bEmitting) {
        const int n = BatchSize();
        // Waits until at least two particles are owed; until then the time stays in the
        // accumulator, so low rates still emit.
        if (n > 1) {
            // Takes off the time of n whole particles and keeps the remainder. At 250 a second,
            // 0.022 s owes 5.5: n is 5, 0.020 s is taken off, 0.002 s is carried over and up to 6
            // particles are made.
            m_EmitAccum -= n * (1.0f / m_Emission);
            // The smallest of the batch, the system's room and the emitter's own free places.
            // Particles cut here are dropped, not made later, as their time has already been taken
            // off.
            const int count = std::min({n + 1, room, kMaxParticles - static_cast<int>(m_Particles.size())});
            bLeftOut = count < n + 1;
            for (int i = 0; i < count; ++i) {
                m_Particles.emplace_back();
                SpawnParticle(&m_Particles.back());
            }
        }
    }
    // Newborn particles pass through here in the same call, which gives them a real quad before
    // their first Render. One that dies keeps its old quad but is erased at once, so it is never
    // drawn.
    for (auto it = m_Particles.begin(); it != m_Particles.end();) {
        UpdateParticle(&*it);
        if (it->m_LifeLeft <= 0.0f) {
            it = m_Particles.erase(it);
        } else {
            ++it;
        }
    }
    return bLeftOut;
}

// Alpha 0.5 becomes 127 and 1.0 becomes 255. Above 1 the low byte wraps: 2.0 gives 510, which is
// stored as 254.
static ZKColor ParticleColor(const uint8_t rgb[3], float alpha) {
    const uint8_t a = static_cast<uint8_t>(ZKTruncToInt(alpha * 255.0f) & 0xFF);
    return ZKColor(rgb[0], rgb[1], rgb[2], a);
}

// Takes twelve random numbers in a fixed order. Adding or moving a draw changes every later value
// that the same random sequence produces.
void VKTParticleEmitter::SpawnParticle(VKTParticle* p) {
    const float r1 = g_pMath->RandUnit();
    p->m_Life = m_LifeMin + r1 * (m_LifeMax - m_LifeMin);
    const float r2 = g_pMath->RandUnit();
    // The spread is centred on the direction: with 90 and 360, a draw of 0 gives -90 degrees and a
    // draw of 1 gives 270.
    p->m_Angle = m_Direction + r2 * m_Spread - 0.5f * m_Spread;
    const float a = p->m_Angle * kDegToRad;
    float ux = g_pMath->Cos(a);
    float uy = g_pMath->Sin(a);
    const float length = g_pMath->Sqrt(ux * ux + uy * uy);
    // Scales the direction to unit length so that speed and acceleration keep their size; the test
    // avoids dividing by a length near zero.
    if (length > 1e-6f) {
        ux /= length;
        uy /= length;
    }
    const float r3 = g_pMath->RandUnit();
    const float speed = m_SpeedLinMin + r3 * (m_SpeedLinMax - m_SpeedLinMin);
    p->m_VelX = ux * speed;
    p->m_VelY = uy * speed;
    const float r4 = g_pMath->RandUnit();
    p->m_AngSpeed = m_SpeedAngMin + r4 * (m_SpeedAngMax - m_SpeedAngMin);
    const float r5 = g_pMath->RandUnit();
    const float accel = m_AccelLinMin + r5 * (m_AccelLinMax - m_AccelLinMin);
    // Acceleration runs along the birth direction, so a negative value slows the particle and can
    // turn it back.
    p->m_AccelX = ux * accel;
    p->m_AccelY = uy * accel;
    const float r6 = g_pMath->RandUnit();
    p->m_AngAccel = m_AccelAngMin + r6 * (m_AccelAngMax - m_AccelAngMin);
    const float r7 = g_pMath->RandUnit();
    // The variance is added in one direction: size 25 with variance 5 gives 25 for a draw of 0 and
    // 30 for a draw of 1.
    p->m_SizeStart = m_SizeStart + r7 * m_SizeVar;
    const float r8 = g_pMath->RandUnit();
    p->m_SizeEnd = m_SizeEnd + r8 * m_SizeVar;
    const float r9 = g_pMath->RandUnit();
    p->m_SpinStart = m_SpinStart + r9 * m_SpinVar;
    const float r10 = g_pMath->RandUnit();
    p->m_SpinEnd = m_SpinEnd + r10 * m_SpinVar;
    p->m_ColorBeg = ParticleColor(m_ColorBeg, m_AlphaStart);
    p->m_ColorEnd = ParticleColor(m_ColorEnd, m_AlphaEnd);
    p->m_LifeLeft = p->m_Life;
    p->m_Age = 0.0f;
    p->m_Size = p->m_SizeStart;
    p->m_Color = p->m_ColorBeg;

    const ZKStartupParams* pParams = GetStartupParams();
    const float w = static_cast<float>(pParams->m_Width);
    const float h = static_cast<float>(pParams->m_Height);
    const float r11 = g_pMath->RandUnit();
    const float y = h * m_StartPosMin.y + r11 * h * (m_StartPosMax.y - m_StartPosMin.y);
    // The screen height cancels out: a fraction of 0.5 on a 600 pixel screen is 300, which becomes
    // 384 in the layout. The width is handled the same way below.
    p->m_StartY = y / h * kLayoutHeight;
    const float r12 = g_pMath->RandUnit();
    const float x = w * m_StartPosMin.x + r12 * w * (m_StartPosMax.x - m_StartPosMin.x);
    p->m_StartX = x / w * kLayoutWidth;
    p->m_X = p->m_StartX;
    p->m_Y = p->m_StartY;
}

// The difference is taken as a signed int so that a component can fall as well as rise: 255 to 0
// at t = 0.5 gives 255 - 127 = 128.
static uint8_t Interpolate(uint8_t begin, uint8_t end, float t) {
    const int difference = static_cast<int>(end) - static_cast<int>(begin);
    return static_cast<uint8_t>((begin + ZKTruncToInt(difference * t)) & 0xFF);
}

static void SetCorner(int32_t* pCorner, float x, float y) {
    pCorner[0] = ZKTruncToInt(x);
    pCorner[1] = ZKTruncToInt(y);
}

void VKTParticleEmitter::UpdateParticle(VKTParticle* p) {
    const float dt = m_Timer.GetDeltaSeconds();
    p->m_LifeLeft -= dt;
    // A dead particle stops here, before the division by m_Life, so a life of zero never reaches
    // it.
    if (p->m_LifeLeft <= 0.0f) return;
    p->m_Age += dt;
    // Runs from 0 at birth towards 1 at death: with a life of 2 s and 1.5 s left it is 0.25.
    const float t = 1.0f - p->m_LifeLeft / p->m_Life;
    p->m_Size = p->m_SizeStart + (p->m_SizeEnd - p->m_SizeStart) * t;
    p->m_Color.r = Interpolate(p->m_ColorBeg.r, p->m_ColorEnd.r, t);
    p->m_Color.g = Interpolate(p->m_ColorBeg.g, p->m_ColorEnd.g, t);
    p->m_Color.b = Interpolate(p->m_ColorBeg.b, p->m_ColorEnd.b, t);
    p->m_Color.a = Interpolate(p->m_ColorBeg.a, p->m_ColorEnd.a, t);

    const float age = p->m_Age;
    // Distance from the start by v * t + a * t * t / 2. Speed 20 and acceleration 10 at age 2 give
    // 60 units. Nothing is summed from frame to frame, so the path does not drift with the frame
    // rate.
    const float dx = age * (0.5f * age * p->m_AccelX + p->m_VelX);
    const float dy = age * (0.5f * age * p->m_AccelY + p->m_VelY);
    const float w = age * (age * p->m_AngAccel + p->m_AngSpeed) * kDegToRad;
    const float cosW = g_pMath->Cos(w);
    const float sinW = g_pMath->Sin(w);
    // Turns the whole displacement about the start point, so an angular speed bends the path
    // around the birthplace.
    const float rx = cosW * dx - sinW * dy;
    const float ry = sinW * dx + cosW * dy;
    // Gravity is added after the turn, so its direction stays fixed on the screen. A gravity of 10
    // at age 2 moves the particle 40 units.
    const float x = p->m_StartX + rx + m_GravityX * (age * age);
    const float y = p->m_StartY + ry + m_GravityY * (age * age);

    const VKTParticleManager* pManager = g_pParticleManager;
    const float scaleX = pManager ? pManager->m_ScaleX : 1.0f;
    const float scaleY = pManager ? pManager->m_ScaleY : 1.0f;
    // From here m_X and m_Y are in pixels, while m_StartX and m_StartY stay in layout units for
    // the next update.
    p->m_X = x * scaleX;
    p->m_Y = y * scaleY;
    const float hx = scaleX * p->m_Size * 0.5f;
    const float hy = scaleY * p->m_Size * 0.5f;
    SetCorner(p->m_Quad[0], p->m_X - hx, p->m_Y - hy);
    SetCorner(p->m_Quad[1], p->m_X + hx, p->m_Y - hy);
    SetCorner(p->m_Quad[2], p->m_X + hx, p->m_Y + hy);
    SetCorner(p->m_Quad[3], p->m_X - hx, p->m_Y + hy);
}

void VKTParticleEmitter::Render() {
    if (!m_bRenderable || g_pParticleManager == nullptr) return;
    // Looked up by name on each call and not cached, so the emitter holds no pointer that a
    // texture reload could leave dangling.
    const auto found = g_pParticleManager->m_Textures.find(m_Texture);
    if (found == g_pParticleManager->m_Textures.end()) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    found->second->Bind();
    // All the emitter's particles go to the device in one batch.
    m_Sprites.clear();
    for (const VKTParticle& p : m_Particles) {
        const ZKPoint centre = {ZKTruncToInt(p.m_X), ZKTruncToInt(p.m_Y)};
        m_Sprites.push_back({{{p.m_Quad[0][0], p.m_Quad[0][1]}, {p.m_Quad[1][0], p.m_Quad[1][1]},
                              {p.m_Quad[2][0], p.m_Quad[2][1]}, {p.m_Quad[3][0], p.m_Quad[3][1]}},
                             centre,
                             p.m_Color});
    }
    pRender->DrawSprites(m_Sprites.data(), int(m_Sprites.size()), 0.0f);
}
