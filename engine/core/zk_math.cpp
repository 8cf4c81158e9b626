/*
 * Fills one table of function pointers, reached through g_pMath, with an FPU, MMX, SSE or 3DNow!
 * set of math and random functions. The table starts out holding the FPU set, and
 * InitMathFunctions overwrites its entries in place after asking CpuHas for the needed feature, so
 * the pointer itself stays the same. Two random generators keep their state in file-level
 * variables: ZKCRand serves the FPU set and ZKCRandBelow, ZKGenerateRandom64 the other sets.
 * Nothing here locks, so calls that draw numbers or switch the set must not run at the same time.
 */
#include "engine/core/zk_math.h"

#include <xmmintrin.h>
#include <cmath>
#include <cstring>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "engine/core/zk_globals.h"
#include "host/system/system.h"

typedef long double ext;  // the x87 extended precision the FPU variants compute in

namespace {

// ---- C-library generator -------------------------------------------------

uint32_t s_CRandState = 1;
// The largest draw, 32767, times this is 1 - 2^-30, which rounds to exactly 1.0f as a float; the
// top of the unit range is therefore reachable.
const float kCRandUnit = 3.0518509e-05f;  // 32769 / 2^30

// ---- FPU variant -----------------------------------------------------------

int FpuIsPowerOfTwo(int value) { return value >= 4 && (value & (value - 1)) == 0; }
float FpuSqrt(float x) { return static_cast<float>(sqrtl(x)); }
float FpuInvSqrt(float x) { return static_cast<float>(1.0L / sqrtl(x)); }
float FpuSin(float x) { return static_cast<float>(sinl(x)); }
float FpuCos(float x) { return static_cast<float>(cosl(x)); }
void FpuSinCos(float x, float* pSin, float* pCos) {
    *pSin = static_cast<float>(sinl(x));
    *pCos = static_cast<float>(cosl(x));
}
float FpuTan(float x) { return static_cast<float>(sinl(x) / cosl(x)); }
// Uses asin(v) = atan(v / sqrt(1 - v * v)): 0.5 gives atan(0.57735), about 0.5236. At +-1 the
// quotient is infinite and atan still answers a quarter turn; beyond that the root is NaN, and so
// is the result.
float FpuASin(float x) {
    const ext v = x;
    return static_cast<float>(atanl(v / sqrtl(1.0L - v * v)));
}
float FpuACos(float x) {
    const ext v = x;
    return static_cast<float>(atanl(v / -sqrtl(1.0L - v * v)) + static_cast<ext>(1.5707964f));
}
float FpuATan(float x) { return static_cast<float>(atanl(x)); }

float CRandMax() { return 32767.0f; }
float CRand() { return static_cast<float>(ZKCRand()); }
float CRandUnit() { return static_cast<float>(static_cast<ext>(ZKCRand()) * kCRandUnit); }
float CRandScaled(float x) {
    return static_cast<float>(static_cast<ext>(ZKCRand()) * kCRandUnit * x);
}
float CRandRange(float lo, float hi) {
    const ext unit = static_cast<ext>(ZKCRand()) * kCRandUnit;
    return static_cast<float>(unit * (static_cast<ext>(hi) - lo) + lo);
}

void PlainCopy(void* pDst, const void* pSrc, unsigned size) { memmove(pDst, pSrc, size); }

// ---- own 64-bit generator ---------------------------------------------------

bool s_Random64Seeded = false;
uint32_t s_Random64Lo = 0;
uint32_t s_Random64Hi = 0;
const ext kTwoTo64 = 18446744073709551616.0L;

// Stays below 1 in extended precision, but the callers' cast to float can round the highest draws
// up to 1.0f.
ext Random64Unit() { return static_cast<ext>(ZKGenerateRandom64()) / kTwoTo64; }
float OwnRandMax() { return static_cast<float>(kTwoTo64); }
float OwnRand() { return static_cast<float>(static_cast<ext>(ZKGenerateRandom64())); }
float OwnRandUnit() { return static_cast<float>(Random64Unit()); }
float OwnRandScaled(float x) { return static_cast<float>(Random64Unit() * x); }
float OwnRandRange(float lo, float hi) {
    return static_cast<float>(Random64Unit() * (static_cast<ext>(hi) - lo) + lo);
}

// ---- SSE variant ------------------------------------------------------------

float SseSqrt(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }
float SseInvSqrt(float x) {
    // The Newton step turns the estimate's infinity at 0 into NaN; 1 / x gives
    // the signed infinity the FPU variant answers.
    if (x == 0.0f) return 1.0f / x;
    const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    // One Newton step sharpens the estimate: for x = 4 and y = 0.4999 it is 2.0004 * 0.24995,
    // about 0.49999997.
    return (3.0f - x * y * y) * (y * 0.5f);
}

// sin(z * pi / 2) on [0, 1].
float QuarterSine(float z) {
    // An odd polynomial in Horner form. At z = 1 the coefficients add up to about 0.99984, so
    // peaks of the sine and cosine built on it come close to 1 without reaching it.
    const float w = z * z;
    return z * (1.5707964f + w * (-0.6459641f + w * (0.079692625f + w * -0.004681754f)));
}

// A count of quarter turns q >= 0 split into its whole part n and the fraction
// f = q - n. Only the lowest two bits of n are used. From 2^31 on every float is
// a whole multiple of 4, so n counts as 0 and f is 0; false for infinity and NaN.
bool SplitQuarterTurns(float q, int* pN, float* pF) {
    if (!std::isfinite(q)) return false;
    *pN = q < 2147483648.0f ? static_cast<int>(q) : 0;
    *pF = q < 2147483648.0f ? q - static_cast<float>(*pN) : 0.0f;
    return true;
}

// Treats cos(x) as sin(|x| + pi / 2) counted in quarter turns. Bit 0 of n mirrors the fraction and
// bit 1 flips the sign: x = 2 gives 2.2732 quarters, so n = 2, f = 0.2732 and the result is about
// -0.416.
float PolyCos(float x) {
    int n = 0;
    float f = 0.0f;
    if (!SplitQuarterTurns((std::fabs(x) + 1.5707964f) * 0.63661975f, &n, &f)) return NAN;
    if (f >= 1.0f) f = 1.0f;
    const float value = QuarterSine((n & 1) ? 1.0f - f : f);
    return (n & 2) ? -value : value;
}

void PolySinCos(float x, float* pSin, float* pCos) {
    int n = 0;
    float f = 0.0f;
    if (!SplitQuarterTurns(std::fabs(x * 0.63661975f), &n, &f)) {
        *pSin = *pCos = NAN;
        return;
    }
    if (f > 1.0f) f = 1.0f;
    const bool odd = (n & 1) != 0;
    const float s = QuarterSine(odd ? 1.0f - f : f);
    const float c = QuarterSine(odd ? f : 1.0f - f);
    *pSin = (((n & 2) != 0) != (x < 0.0f)) ? -s : s;
    *pCos = ((n + 1) & 2) ? -c : c;
}

float PolyTan(float x) {
    float s, c;
    PolySinCos(x, &s, &c);
    return s / c;
}

// ---- 3DNow! variant -----------------------------------------------------------
// The estimate instruction does not exist on this processor family; the SSE
// reciprocal-root estimate stands in, unrefined, as the variant specifies.

float RootEstimate(float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }
// 0 times the estimate's infinity would be NaN; the root of +-0 is itself.
float K3dSqrt(float x) { return x == 0.0f ? x : x * RootEstimate(x); }
// Zero needs no test of its own: K3dSqrt returns +-0 unchanged and the division gives infinity of
// that sign.
float K3dInvSqrt(float x) { return 1.0f / K3dSqrt(x); }

// Initialised by position, so the order must follow the fields of ZKMathTable. Many entries share
// a signature, and two swapped ones would still compile.
ZKMathTable s_Table = {
    FpuIsPowerOfTwo, FpuSqrt, FpuInvSqrt, FpuSin, FpuCos, FpuSinCos, FpuTan,
    FpuASin, FpuACos, FpuATan, CRandMax, CRand, CRandUnit, CRandScaled, CRandRange,
    PlainCopy,
};

// These entries are the same in every set. Under SSE, Sin is thus the FPU sine while SinCos uses
// the polynomial, and the two can differ slightly for one angle.
void FillCommon(ZKMathTable* t) {
    t->IsPowerOfTwo = FpuIsPowerOfTwo;
    t->Sin = FpuSin;
    t->ASin = FpuASin;
    t->ACos = FpuACos;
    t->ATan = FpuATan;
}

// RandMax and Rand must change together, because their scales differ: 32767 for the C generator,
// 2^64 for this one.
void FillOwnRandom(ZKMathTable* t) {
    t->RandMax = OwnRandMax;
    t->Rand = OwnRand;
    t->RandUnit = OwnRandUnit;
    t->RandScaled = OwnRandScaled;
    t->RandRange = OwnRandRange;
}

void FillFpuTrig(ZKMathTable* t) {
    t->Sqrt = FpuSqrt;
    t->InvSqrt = FpuInvSqrt;
    t->Cos = FpuCos;
    t->SinCos = FpuSinCos;
    t->Tan = FpuTan;
}

void FillVariant(ZKMathTable* t, int mode) {
    FillCommon(t);
    switch (mode) {
        case ZK_MATH_FPU:
            FillFpuTrig(t);
            t->RandMax = CRandMax;
            t->Rand = CRand;
            t->RandUnit = CRandUnit;
            t->RandScaled = CRandScaled;
            t->RandRange = CRandRange;
            t->MemCopy = PlainCopy;
            break;
        case ZK_MATH_MMX:
            FillFpuTrig(t);
            FillOwnRandom(t);
            t->MemCopy = PlainCopy;  // nothing copies through the table; memmove's contract suffices
            break;
        case ZK_MATH_SSE:
        case ZK_MATH_SSE2:
            // MemCopy is not assigned here; it keeps PlainCopy from the table's initial value, the
            // only function installed in that entry.
            t->Sqrt = SseSqrt;
            t->InvSqrt = SseInvSqrt;
            t->Cos = PolyCos;
            t->SinCos = PolySinCos;
            t->Tan = PolyTan;
            FillOwnRandom(t);
            break;
        case ZK_MATH_3DNOW:
            // Must come before the two root assignments, since it sets Sqrt and InvSqrt as well
            // and would overwrite them.
            FillFpuTrig(t);
            t->Sqrt = K3dSqrt;
            t->InvSqrt = K3dInvSqrt;
            FillOwnRandom(t);
            t->MemCopy = PlainCopy;
            break;
        default: break;
    }
}

// Missing processor information counts as a missing feature, which leads the automatic choice to
// the FPU set.
int CpuHas(int feature) {
    const ZKCPUInfo* pInfo = GetCPUInfo();
    return pInfo ? pInfo->HasFeature(feature) : 0;
}

}  // namespace

ZKMathTable* g_pMath = &s_Table;

// The unsigned product wraps modulo 2^32 as part of the sequence. From state 1 the new state is
// 2745024, and its bits 16 to 30 give 41 as the first draw.
int ZKCRand() {
    s_CRandState = s_CRandState * 214013u + 2531011u;
    return static_cast<int>((s_CRandState >> 16) & 0x7FFF);
}

void ZKCRandSeed(uint32_t state) { s_CRandState = state; }

// A count of 0 or less answers 0 without drawing, so the sequence does not advance.
int ZKCRandBelow(int n) { return n > 0 ? ZKCRand() % n : 0; }

void ZKSetRandom64State(uint32_t lo, uint32_t hi) {
    s_Random64Lo = lo;
    s_Random64Hi = hi;
    s_Random64Seeded = true;
}

uint64_t ZKGenerateRandom64() {
    // Seeds from the tick count on the first draw only; a state set beforehand is kept.
    if (!s_Random64Seeded) ZKSetRandom64State(host::TickCount(), 0);
    // Both new halves are computed from the old ones, hence the copies: s_Random64Lo is already
    // overwritten when the high half needs it. From lo = 1, hi = 0 the next state is lo = 1, hi =
    // 65536.
    const uint32_t lo = s_Random64Lo, hi = s_Random64Hi;
    s_Random64Lo = lo + hi;
    s_Random64Hi = hi + ((lo << 16) | (lo >> 16));
    return (static_cast<uint64_t>(s_Random64Hi) << 32) | s_Random64Lo;
}

bool InitMathFunctions(int mode) {
    // Order matters for the automatic mode, which takes the first row the processor supports.
    static const struct { int mode; int feature; } kNeeds[] = {
        {ZK_MATH_SSE2, ZK_CPU_SSE2}, {ZK_MATH_SSE, ZK_CPU_SSE},
        {ZK_MATH_3DNOW, ZK_CPU_3DNOW}, {ZK_MATH_MMX, ZK_CPU_MMX},
    };
    if (mode == ZK_MATH_AUTO) {
        int chosen = ZK_MATH_FPU;
        for (const auto& need : kNeeds) {
            if (CpuHas(need.feature)) {
                chosen = need.mode;
                break;
            }
        }
        FillVariant(g_pMath, chosen);
        return true;
    }
    if (mode == ZK_MATH_FPU) {
        FillVariant(g_pMath, mode);
        return true;
    }
    for (const auto& need : kNeeds) {
        if (need.mode != mode) continue;
        // A refused mode leaves the table as it was, so the set in use before keeps working.
        if (!CpuHas(need.feature)) return false;
        FillVariant(g_pMath, mode);
        return true;
    }
    return false;
}

// The left edge counts and the bottom edge does not: left 0 with width 4 accepts x from 0 to 4,
// bottom 10 with height 5 accepts y from 11 to 15.
int PointInRect(int px, int py, int left, int bottom, int width, int height) {
    return left <= px && px <= left + width && bottom < py && py <= bottom + height;
}
