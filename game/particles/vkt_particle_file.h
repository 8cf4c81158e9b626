#pragma once
#include <string>

class VKTParticleSystem;

// The particle-system text file: a header with the lifetime and the emitter
// count, then one block of keys per emitter.

// Reads text into pSystem (which should hold no emitters), appending one
// emitter per complete block. Reading stops at the first line that does not
// match the format; what was read before stays. fileName only names the file
// in log lines. False when the text stopped before the last block it announced.
bool VKTReadParticleSystem(const std::string& text, const std::string& fileName, VKTParticleSystem* pSystem);

// The file's text for a system, with line feeds as line ends.
std::string VKTWriteParticleSystem(const VKTParticleSystem& system);

// Longest emitter or texture name the reader takes.
const size_t kVKTParticleMaxName = 255;
// Whether the reader takes the name back as it was written: one word of 1 to
// kVKTParticleMaxName characters, no white space and no zero byte.
bool VKTIsParticleWord(const std::string& name);
// Most emitter blocks the reader takes from one file.
const int kVKTParticleMaxEmitters = 256;

// What a file may ask of an emitter: the reader brings every number into these,
// and the particle editor takes no value it could not load back. Real effects
// stay far inside them (rates of a few hundred a second, lives of seconds,
// sizes up to a few hundred layout units); they keep every later sum, product
// and conversion finite and every particle's quad at most twice the layout
// screen's width. Lengths are in units of the 1024 x 768 layout, times in
// seconds, angles in degrees.
struct VKTParticleBound {
    float min, max;
};
const VKTParticleBound kVKTParticleLifetimeBound = {-100000.0f, 100000.0f};  // PSLIFETIME; negative: endless
const VKTParticleBound kVKTParticleLifeBound = {0.0f, 100000.0f};            // LIFE
const VKTParticleBound kVKTParticleStartPosBound = {-1.0f, 2.0f};  // STARTPOSX, STARTPOSY: fractions of the screen
const VKTParticleBound kVKTParticleAngleBound = {-720.0f, 720.0f};  // DIRECTION, SPREAD
// SPEEDLIN, GRAVITY, ACCELLIN: the screen in 10 ms.
const VKTParticleBound kVKTParticleLinearBound = {-100000.0f, 100000.0f};
// SPEEDANG, ACCELANG, SPIN: 100 turns a second.
const VKTParticleBound kVKTParticleAngularBound = {-36000.0f, 36000.0f};
const VKTParticleBound kVKTParticleSizeBound = {0.0f, 1024.0f};        // SIZE start and end
const VKTParticleBound kVKTParticleSizeVarBound = {-1024.0f, 1024.0f};  // SIZE variance: a size stays within 2048
const VKTParticleBound kVKTParticleAlphaBound = {-16.0f, 16.0f};       // ALPHA: above 1 still wraps in the byte
const int kVKTParticleMaxEmission = 100000;  // EMISSION, particles a second
// The colour components (COLORBEG, COLOREND; a file's number gives its low
// byte) and the colour variances (COLORVAR, brought into 0 to this).
const int kVKTParticleColorMax = 255;
