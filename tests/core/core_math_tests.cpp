/*
 * Checks the function table g_pMath, which InitMathFunctions fills with the variant for a mode if
 * the processor in g_ZKSingletons.pCPUInfo has the features for it, and the free random and
 * rectangle functions. A test that needs a variant scripts a processor, then builds a ZKCPUInfo
 * from it, publishes its address and at last calls InitMathFunctions; another order would choose
 * from the wrong features. Table and pointer are global, so the fixture resets both after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "host/system/fake/fake_system.h"

namespace {

// A processor of the one vendor whose features are read, with the given leaf-1
// feature bits and no extended leaves.
void ScriptAmd(uint32_t features) {
    // Must run before the ZKCPUInfo is constructed. Without extended leaves 3DNow! is never
    // reported.
    host::fake::SetCpu(true,
                       {{0, {1, 0x68747541, 0x444d4163, 0x69746e65}},
                        {1, {0x00000F00, 0, 0, features}}},
                       {});
}

// MMX, SSE, SSE2 and 3DNow!, so that every variant can be chosen.
void ScriptEveryFeature() {
    host::fake::SetCpu(true,
                       {{0, {1, 0x68747541, 0x444d4163, 0x69746e65}},
                        {1, {0x00000F00, 0, 0, (1u << 23) | (1u << 25) | (1u << 26)}},
                        {0x80000000u, {0x80000001u, 0, 0, 0}},
                        {0x80000001u, {0, 0, 0, 1u << 31}}},
                       {});
}

class MathTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        InitMathFunctions(ZK_MATH_FPU);
        // The published objects are locals of the test bodies and are gone by now, so the pointer
        // must not stay behind.
        g_ZKSingletons.pCPUInfo = nullptr;
    }
};

TEST_F(MathTableTest, IsPowerOfTwoFromFourUp) {
    // 1 and 2 are powers of two but answer 0, as the check starts at 4. The lowest int has a
    // single bit set, so a bare bit test would wrongly accept it.
    const struct { int value; int expected; } cases[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}, {-4, 0}, {-2147483647 - 1, 0},
        {4, 1}, {8, 1}, {1024, 1}, {1 << 30, 1}, {1023, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(g_pMath->IsPowerOfTwo(c.value), c.expected) << c.value;
}

TEST_F(MathTableTest, PointInRectEdges) {
    const struct { int x, y, expected; } cases[] = {
        {10, 30, 1},  // left edge
        {60, 30, 1},  // right edge
        {30, 60, 1},  // top edge
        {30, 20, 0},  // bottom edge is outside
        {9, 30, 0},   {61, 30, 0}, {30, 61, 0}, {30, 21, 1},
    };
    for (const auto& c : cases) {
        // The rectangle starts at x 10, y 20 and is 50 wide and 40 high, so it ends at 10 + 50 =
        // 60 and 20 + 40 = 60. With y growing upwards, 20 is outside and 21 inside.
        EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 50, 40), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(MathTableTest, CLibraryGeneratorSequenceAndScaling) {
    ZKCRandSeed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(ZKCRand(), value);

    // Seeds again, so RandUnit uses the first draw, 41, and RandRange the second, 18467: 2 +
    // 0.5636 * 2 is about 3.127. RandMax uses up no draw.
    ZKCRandSeed(1);
    EXPECT_EQ(g_pMath->RandMax(), 32767.0f);
    EXPECT_FLOAT_EQ(g_pMath->RandUnit(), 41 * 3.0518509e-05f);
    EXPECT_FLOAT_EQ(g_pMath->RandRange(2.0f, 4.0f), 2.0f + 18467 * 3.0518509e-05f * 2.0f);
    // The largest draw stays below 1 in extended precision.
    EXPECT_LT(32767.0L * 3.0518509e-05f, 1.0L);
}

TEST_F(MathTableTest, OwnGeneratorSteps) {
    ZKSetRandom64State(1, 0);
    EXPECT_EQ(ZKGenerateRandom64(), (uint64_t(65536) << 32) + 1);
    // The state carries over between calls: the low half is now 65537, the sum of both halves of
    // the first result.
    EXPECT_EQ(ZKGenerateRandom64(), (uint64_t(131072) << 32) + 65537);
}

TEST_F(MathTableTest, AutoPicksTheBestVariantTheProcessorHas) {
    ScriptAmd((1u << 23) | (1u << 25) | (1u << 26));  // MMX, SSE, SSE2
    ZKCPUInfo sse2;
    g_ZKSingletons.pCPUInfo = &sse2;
    // Copies the table itself, because a pointer would show the new functions after the switch.
    const ZKMathTable fpu = *g_pMath;
    ASSERT_TRUE(InitMathFunctions(ZK_MATH_AUTO));
    ZKSetRandom64State(1, 0);
    // This is 2 to the power of 64, the range of the 64-bit generator, so it tells the variants
    // apart without a draw.
    EXPECT_EQ(g_pMath->RandMax(), 18446744073709551616.0f);
    EXPECT_NE(g_pMath->Cos, fpu.Cos);  // the polynomial cosine

    host::fake::SetCpu(true, {{0, {1, 0x756e6547, 0x6c65746e, 0x49656e69}}}, {});  // other vendor
    ZKCPUInfo other;
    g_ZKSingletons.pCPUInfo = &other;
    // With no feature detected AUTO still succeeds and falls back to the variant with the C
    // library's range.
    ASSERT_TRUE(InitMathFunctions(ZK_MATH_AUTO));
    EXPECT_EQ(g_pMath->RandMax(), 32767.0f);
}

TEST_F(MathTableTest, MissingFeatureLeavesTheTableAlone) {
    ScriptAmd(1u << 23);  // MMX only
    ZKCPUInfo mmx;
    g_ZKSingletons.pCPUInfo = &mmx;
    const ZKMathTable before = *g_pMath;
    EXPECT_FALSE(InitMathFunctions(ZK_MATH_SSE));
    EXPECT_FALSE(InitMathFunctions(ZK_MATH_SSE2));
    EXPECT_FALSE(InitMathFunctions(ZK_MATH_3DNOW));
    EXPECT_FALSE(InitMathFunctions(ZK_CPU_SSE));  // not a math mode
    EXPECT_EQ(g_pMath->Sqrt, before.Sqrt);
    EXPECT_EQ(g_pMath->Rand, before.Rand);
    EXPECT_TRUE(InitMathFunctions(ZK_MATH_MMX));
    // MMX replaces the generator but keeps the FPU cosine.
    EXPECT_NE(g_pMath->Rand, before.Rand);
    EXPECT_EQ(g_pMath->Cos, before.Cos);
}

TEST_F(MathTableTest, PolynomialVariantStaysCloseToTheLibrary) {
    ScriptAmd((1u << 23) | (1u << 25));
    ZKCPUInfo sse;
    g_ZKSingletons.pCPUInfo = &sse;
    ASSERT_TRUE(InitMathFunctions(ZK_MATH_SSE));
    // Covers about one and a half turns each way, so all four quadrants and both signs are met.
    for (float x = -10.0f; x <= 10.0f; x += 0.173f) {
        float s = 0, c = 0;
        g_pMath->SinCos(x, &s, &c);
        EXPECT_NEAR(g_pMath->Cos(x), std::cos(x), 2e-4) << x;
        EXPECT_NEAR(s, std::sin(x), 2e-4) << x;
        EXPECT_NEAR(c, std::cos(x), 2e-4) << x;
    }
    for (float x : {0.25f, 1.0f, 2.0f, 100.0f}) {
        // The tolerance grows with the result: for 100 the root 10 may be off by 0.0001, and the
        // inverse 0.1 by 0.000001.
        EXPECT_NEAR(g_pMath->Sqrt(x), std::sqrt(x), 1e-5 * std::sqrt(x));
        EXPECT_NEAR(g_pMath->InvSqrt(x), 1.0 / std::sqrt(x), 1e-5 / std::sqrt(x));
    }
}

TEST_F(MathTableTest, EveryVariantAnswersRootsOfZeroAsTheFpuDoes) {
    ScriptEveryFeature();
    ZKCPUInfo all;
    g_ZKSingletons.pCPUInfo = &all;
    for (int mode : {ZK_MATH_FPU, ZK_MATH_MMX, ZK_MATH_SSE, ZK_MATH_SSE2, ZK_MATH_3DNOW}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(InitMathFunctions(mode));
        // Refining an estimate of the inverse root multiplies infinity by zero here, which would
        // give NaN unless zero is handled apart.
        EXPECT_EQ(g_pMath->InvSqrt(0.0f), INFINITY);
        EXPECT_EQ(g_pMath->InvSqrt(-0.0f), -INFINITY);
        EXPECT_EQ(g_pMath->Sqrt(0.0f), 0.0f);
        // -0.0f and 0.0f compare equal, so the sign has to be checked by its bit.
        EXPECT_TRUE(std::signbit(g_pMath->Sqrt(-0.0f)));
    }
}

// Angles whose quarter-turn count leaves the int range: from 2^31 quarter turns
// on every float is a whole multiple of four turns, so the cosine is 0 and the
// sine 0; infinities and NaN have no angle and give NaN, as the FPU does.
TEST_F(MathTableTest, PolynomialTrigBeyondTheIntRangeIsDefined) {
    ScriptEveryFeature();
    ZKCPUInfo all;
    g_ZKSingletons.pCPUInfo = &all;
    for (int mode : {ZK_MATH_SSE, ZK_MATH_SSE2}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(InitMathFunctions(mode));
        // 3.4e9 lies just past the limit: divided by a quarter turn, about 1.5708, it gives some
        // 2.164e9, and 2^31 is about 2.147e9.
        for (float x : {3.4e9f, -3.4e9f, 1e30f, -1e30f, 3.4e38f}) {
            float s = 1, c = 1;
            g_pMath->SinCos(x, &s, &c);
            EXPECT_EQ(g_pMath->Cos(x), 0.0f) << x;
            EXPECT_EQ(s, 0.0f) << x;
            EXPECT_NEAR(c, 1.0f, 2e-4f) << x;
            EXPECT_EQ(g_pMath->Tan(x), 0.0f) << x;
        }
        for (float x : {INFINITY, -INFINITY, NAN}) {
            // Starting from 1 shows that both results are really written, since an untouched one
            // would not be NaN.
            float s = 1, c = 1;
            g_pMath->SinCos(x, &s, &c);
            EXPECT_TRUE(std::isnan(g_pMath->Cos(x))) << x;
            EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
            EXPECT_TRUE(std::isnan(g_pMath->Tan(x))) << x;
        }
    }
}

TEST_F(MathTableTest, FpuArcFunctions) {
    // The points stay inside -1 and 1, where the arc functions grow infinitely steep and a fixed
    // tolerance would no longer fit.
    for (float x : {-0.9f, -0.5f, 0.0f, 0.3f, 0.99f}) {
        EXPECT_NEAR(g_pMath->ASin(x), std::asin(x), 1e-6) << x;
        EXPECT_NEAR(g_pMath->ACos(x), std::acos(x), 1e-6) << x;
        EXPECT_NEAR(g_pMath->Tan(x), std::tan(x), 1e-6) << x;
    }
}

}  // namespace
