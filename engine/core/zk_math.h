#pragma once
#include <cstdint>

// Math and memory functions chosen once by processor features. All code calls
// them through g_pMath, which is usable (FPU variant) before InitMathFunctions.
struct ZKMathTable {
    int (*IsPowerOfTwo)(int value);
    float (*Sqrt)(float x);
    float (*InvSqrt)(float x);
    float (*Sin)(float radians);
    float (*Cos)(float radians);
    void (*SinCos)(float radians, float* pSin, float* pCos);
    float (*Tan)(float radians);
    float (*ASin)(float x);
    float (*ACos)(float x);
    float (*ATan)(float x);
    float (*RandMax)();
    float (*Rand)();
    float (*RandUnit)();
    float (*RandScaled)(float x);
    float (*RandRange)(float lo, float hi);
    void (*MemCopy)(void* pDst, const void* pSrc, unsigned size);
};

extern ZKMathTable* g_pMath;

bool InitMathFunctions(int mode);

// 1 when left <= px <= left + width and bottom < py <= bottom + height.
int PointInRect(int px, int py, int left, int bottom, int width, int height);

// The engine's own C-library generator (state * 214013 + 2531011, bits 16..30):
// the FPU variant's Rand, and every shuffle of the game. State starts at 1.
int ZKCRand();
void ZKCRandSeed(uint32_t state);
// Fisher-Yates index draw: a value in [0, n) from ZKCRand.
int ZKCRandBelow(int n);

// The 64-bit generator of the non-FPU variants (exposed for tests).
void ZKSetRandom64State(uint32_t lo, uint32_t hi);
uint64_t ZKGenerateRandom64();
