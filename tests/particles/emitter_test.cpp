// Emission, lifetimes and the particle motion, on the fake clock.
#include <cmath>
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "host/system/fake/fake_system.h"
#include "tests/particles/particle_fixture.h"

namespace particletest {
namespace {

// Steps a fake clock by hand and updates emitters or whole systems, then compares particle counts,
// ages and flags with worked values. Time moves only through Advance, so it comes before the
// Update that is to see it. The emission cases are a table run by one parameterised test, the
// system tests build a VKTParticleSystem on the stack, and the motion tests skip emission and
// follow a single particle under scripted random numbers. Emission, run time and particle age all
// grow by the same frame time, which is why many expected numbers come from one sum of steps.
struct EmissionCase {
    const char* name;
    int emission;
    std::vector<unsigned> stepsMs;
    std::vector<size_t> counts;  // particles after each step
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const EmissionCase& c, std::ostream* pOut) { *pOut << c.name; }

class EmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, SpawnsBatchesOfOneMoreThanTheAccumulatorPaysFor) {
    const EmissionCase& c = GetParam();
    // A life of 1000 s outlasts the steps of these cases, so the count is the sum of the batches
    // with no deaths in it.
    std::unique_ptr<VKTParticleEmitter> pEmitter(MakeEmitter(c.emission, 1000.0f));
    for (size_t i = 0; i < c.stepsMs.size(); ++i) {
        Advance(c.stepsMs[i]);
        pEmitter->Update();
        EXPECT_EQ(pEmitter->m_Particles.size(), c.counts[i]) << "after step " << i;
    }
}

// Worked for One: nothing comes until 2 s have gathered, which pay for two particles, and a third
// comes with them. The next second is too little, the one after makes 6, and a step of 2 s makes
// 9. For Frames, 16 ms at 4 ms a particle pays for 4 and gives 5; 17 ms also gives 5 and leaves 1
// ms over. The last argument turns the names into parts of test names, so they must be letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Rates, EmissionTest,
    ::testing::Values(
        // Nothing before 0.2 s of accumulated time, then three at once.
        EmissionCase{"Ten", 10, {100, 99, 1, 100, 100}, {0, 0, 3, 3, 6}},
        EmissionCase{"One", 1, {500, 500, 500, 500, 1000, 1000, 2000}, {0, 0, 0, 3, 3, 6, 9}},
        EmissionCase{"Zero", 0, {1000, 5000, 60000}, {0, 0, 0}},
        EmissionCase{"Negative", -5, {1000, 5000, 60000}, {0, 0, 0}},
        // 250 per second at 60 frames a second: mostly five a frame.
        EmissionCase{"Frames", 250, {16, 17, 17}, {5, 10, 15}}),
    [](const ::testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, BatchTakesItsSecondsOffTheAccumulator) {
    std::unique_ptr<VKTParticleEmitter> pEmitter(MakeEmitter(10, 1000.0f));
    Advance(250);
    pEmitter->Update();
    EXPECT_EQ(pEmitter->m_Particles.size(), 3u);
    // Two tenths of a second are paid for a batch of three, the extra particle costing nothing:
    // 0.25 - 0.2 = 0.05.
    EXPECT_NEAR(pEmitter->m_EmitAccum, 0.05f, 1e-6f);
}

TEST_F(ParticleTest, HugeRateOrLongGapIsBoundedAndDefined) {
    // Three seconds at this rate ask for six thousand million particles, more than a 32-bit int
    // holds, so the count must be bounded before it is used as one.
    std::unique_ptr<VKTParticleEmitter> pEmitter(MakeEmitter(2000000000, 1000.0f));
    Advance(3000);
    pEmitter->Update();
    EXPECT_EQ(pEmitter->m_Particles.size(), static_cast<size_t>(VKTParticleEmitter::kMaxParticles));
    // A full emitter stays at the cap on the next update instead of adding another batch.
    Advance(16);
    pEmitter->Update();
    EXPECT_EQ(pEmitter->m_Particles.size(), static_cast<size_t>(VKTParticleEmitter::kMaxParticles));
}

TEST_F(ParticleTest, AllEmittersOfASystemShareTheCapAndItIsLoggedOnce) {
    VKTParticleSystem system;
    for (int i = 0; i < 3; ++i) system.m_Emitters.push_back(MakeEmitter(2000000000, 1000.0f));
    const size_t cap = VKTParticleEmitter::kMaxParticles;
    // The second frame asks again with the cap already reached; it must neither add particles nor
    // write the log line again.
    for (int frame = 0; frame < 2; ++frame) {
        Advance(1000);
        system.Update();
        size_t live = 0;
        // The cap holds for the sum over the emitters; how they share it is not checked.
        for (const VKTParticleEmitter* pEmitter : system.m_Emitters) live += pEmitter->m_Particles.size();
        EXPECT_EQ(live, cap) << "after frame " << frame;
    }
    const std::string log = zktest::TakeLogText();
    const std::string line =
        "VKTParticleSystem::Update() More than 20000 live particles or 32 screens of them: the rest are not emitted.";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The search goes on one character past the first match, so a repeated line would be found.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
}

TEST_F(ParticleTest, ParticleShorterThanTheFirstFrameIsGoneInTheSameUpdate) {
    // A batch is aged by the frame that emits it: 0.1 s is past the life of 0.01 s, so no particle
    // is left.
    std::unique_ptr<VKTParticleEmitter> pEmitter(MakeEmitter(250, 0.01f));
    Advance(100);
    pEmitter->Update();
    EXPECT_TRUE(pEmitter->m_Particles.empty());
    // The empty accumulator shows that a batch was made: 0.1 s at 250 per second pays for 25
    // particles and leaves nothing.
    EXPECT_NEAR(pEmitter->m_EmitAccum, 0.0f, 1e-6f);
}

// --- Systems and lifetimes --------------------------------------------------

TEST_F(ParticleTest, SystemWithoutEmittersIsFinishedAfterItsFirstUpdate) {
    VKTParticleSystem system;
    // Having no emitters is not enough; the flag is raised by Update.
    EXPECT_FALSE(system.m_bFinished);
    system.Update();
    EXPECT_TRUE(system.m_bFinished);
}

TEST_F(ParticleTest, LifetimeZeroGivesOneBatchThenFinishesWhenTheParticlesDie) {
    VKTParticleSystem system;
    system.SetLifetime(0.0f);
    system.m_Emitters.push_back(MakeEmitter(250, 0.45f));
    Advance(100);
    system.Update();
    VKTParticleEmitter* pEmitter = system.m_Emitters[0];
    // 0.1 s at 250 per second pays for 25, and one more comes with them.
    EXPECT_EQ(pEmitter->m_Particles.size(), 26u);
    EXPECT_FALSE(pEmitter->m_bEmitting);
    EXPECT_FALSE(system.m_bFinished);
    // The particles are 0.1 s old after their first update, so these frames bring them to 0.4 s,
    // still under the life of 0.45 s. The next one makes 0.5 s. A system is finished when it has
    // stopped emitting and its last particle is gone, not at the first of the two.
    for (int frame = 0; frame < 3; ++frame) {
        Advance(100);
        system.Update();
        EXPECT_EQ(pEmitter->m_Particles.size(), 26u);
        EXPECT_FALSE(system.m_bFinished);
    }
    Advance(100);
    system.Update();
    EXPECT_TRUE(pEmitter->m_Particles.empty());
    EXPECT_TRUE(system.m_bFinished);
}

TEST_F(ParticleTest, NegativeLifetimeNeverStopsEmitting) {
    VKTParticleSystem system;
    system.SetLifetime(-1.0f);
    // The particles live 0.05 s and a frame lasts 0.5 s, so each batch is gone by the end of its
    // own update. An endless system with no live particles must still not count as finished.
    system.m_Emitters.push_back(MakeEmitter(20, 0.05f));
    for (int frame = 0; frame < 200; ++frame) {
        Advance(500);
        system.Update();
    }
    EXPECT_TRUE(system.m_Emitters[0]->m_bEmitting);
    EXPECT_FALSE(system.m_bFinished);
}

TEST_F(ParticleTest, LifetimeStopsEmissionButLetsParticlesAge) {
    VKTParticleSystem system;
    system.SetLifetime(1.0f);
    system.m_Emitters.push_back(MakeEmitter(100, 0.8f));
    // Eleven frames make 1.1 s, just past the lifetime of 1 s, while the particles of the later
    // batches have not reached 0.8 s.
    for (int frame = 0; frame < 11; ++frame) {
        Advance(100);
        system.Update();
    }
    VKTParticleEmitter* pEmitter = system.m_Emitters[0];
    EXPECT_FALSE(pEmitter->m_bEmitting);
    const size_t left = pEmitter->m_Particles.size();
    EXPECT_GT(left, 0u);
    // With no new batch coming in, one more frame lets the oldest particles die and the count can
    // only fall.
    Advance(100);
    system.Update();
    EXPECT_LT(pEmitter->m_Particles.size(), left);
    // Another second is longer than the particle life, so the rest die and the system can finish.
    for (int frame = 0; frame < 10; ++frame) {
        Advance(100);
        system.Update();
    }
    EXPECT_TRUE(system.m_bFinished);
}

TEST_F(ParticleTest, RestartEmitsAgainAndClearsTheFinishedFlag) {
    VKTParticleSystem system;
    system.SetLifetime(0.0f);
    system.m_Emitters.push_back(MakeEmitter(250, 0.05f));
    for (int frame = 0; frame < 3; ++frame) {
        Advance(100);
        system.Update();
    }
    ASSERT_TRUE(system.m_bFinished);
    system.SetLifetime(5.0f);
    // Both lives are raised before the restart. With the old values the new batch would again die
    // in its own update and emission would stop at once.
    system.m_Emitters[0]->SetLife(1.0f, 1.0f);
    system.Restart();
    EXPECT_FALSE(system.m_bFinished);
    Advance(100);
    system.Update();
    EXPECT_TRUE(system.m_Emitters[0]->m_bEmitting);
    EXPECT_EQ(system.m_Emitters[0]->m_Particles.size(), 26u);
}

TEST_F(ParticleTest, ResetTimersLeavesInactiveTimeOut) {
    VKTParticleSystem system;
    system.SetLifetime(1.0f);
    system.m_Emitters.push_back(MakeEmitter(10, 100.0f));
    Advance(500);
    system.Update();
    Advance(60000);  // the application was inactive
    // Comes after the idle minute and before the next step, so the 60 s reach neither the run
    // time, the accumulator nor the ages.
    system.ResetTimers();
    Advance(100);
    system.Update();
    VKTParticleEmitter* pEmitter = system.m_Emitters[0];
    EXPECT_TRUE(pEmitter->m_bEmitting);
    EXPECT_NEAR(system.GetRunSeconds(), 0.6f, 1e-5f);
    // The first 0.5 s gave 5 + 1 = 6 particles and emptied the accumulator. The 0.1 s since then
    // is less than the 0.2 s a batch needs at this rate, so the count stays.
    ASSERT_EQ(pEmitter->m_Particles.size(), 6u);
    // A particle's age includes the whole frame it was born in: 0.5 + 0.1.
    EXPECT_NEAR(pEmitter->m_Particles.front().m_Age, 0.6f, 1e-5f);
    // The run time comes to 1.0 s, the lifetime, and emission stops there.
    Advance(400);
    system.Update();
    EXPECT_FALSE(pEmitter->m_bEmitting);
}

TEST_F(ParticleTest, SetStartPosPlacesEveryEmitter) {
    VKTParticleSystem system;
    system.m_Emitters.push_back(new VKTParticleEmitter);
    system.m_Emitters.push_back(new VKTParticleEmitter);
    // The order is left, top, right, bottom of the start area; four different values would show a
    // swap.
    system.SetStartPos(0.1f, 0.2f, 0.3f, 0.4f);
    for (const VKTParticleEmitter* pEmitter : system.m_Emitters) {
        EXPECT_FLOAT_EQ(pEmitter->GetStartPosMin().x, 0.1f);
        EXPECT_FLOAT_EQ(pEmitter->GetStartPosMin().y, 0.2f);
        EXPECT_FLOAT_EQ(pEmitter->GetStartPosMax().x, 0.3f);
        EXPECT_FLOAT_EQ(pEmitter->GetStartPosMax().y, 0.4f);
    }
}

// --- One particle's motion ----------------------------------------------------

// Direction 0, speed 10, acceleration 4, angular acceleration 90 degrees/s^2,
// gravity (1, -2), born at (0.25, 0.5) of the screen with life 2 s.
class MotionTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        // One scripted value serves the draws of a birth. Zero picks the lower end of each range
        // and takes the variances of colour, size and alpha out.
        ScriptRandoms({0.0f});
        // An emission of 0 keeps the emitter from making particles of its own; the tests spawn
        // m_Particle by hand.
        m_pEmitter.reset(MakeEmitter(0, 2.0f));
        m_pEmitter->SetDirection(0.0f);
        m_pEmitter->SetSpeedLin(10.0f, 10.0f);
        m_pEmitter->SetAccelLin(4.0f, 4.0f);
        m_pEmitter->SetSpeedAng(0.0f, 0.0f);
        m_pEmitter->SetAccelAng(90.0f, 90.0f);
        m_pEmitter->SetGravity(1.0f, -2.0f);
        m_pEmitter->SetSize(20.0f, 10.0f, 0.0f);
        const uint8_t beg[3] = {200, 100, 0};
        const uint8_t end[3] = {0, 100, 255};
        m_pEmitter->SetColorBeg(beg, 25);
        m_pEmitter->SetColorEnd(end, 25);
        m_pEmitter->SetAlpha(1.0f, 0.0f, 0.5f);
        m_pEmitter->SetStartPosMin(0.25f, 0.5f);
        m_pEmitter->SetStartPosMax(0.75f, 1.0f);
    }
    // The emitter's own Update is not called here, so its timer has to be moved on before the
    // particle is, or the step would not see the new time.
    void Age(unsigned ms) {
        Advance(ms);
        m_pEmitter->m_Timer.Update();
        m_pEmitter->UpdateParticle(&m_Particle);
    }
    std::unique_ptr<VKTParticleEmitter> m_pEmitter;
    VKTParticle m_Particle;
};

TEST_F(MotionTest, BirthTakesTheMinimaOfEveryRange) {
    m_pEmitter->SpawnParticle(&m_Particle);
    EXPECT_FLOAT_EQ(m_Particle.m_Life, 2.0f);
    // The start area is in parts of a 1024 by 768 screen: 0.25 * 1024 = 256 and, below, 0.5 * 768
    // = 384.
    EXPECT_FLOAT_EQ(m_Particle.m_StartX, 256.0f);
    EXPECT_FLOAT_EQ(m_Particle.m_StartY, 384.0f);
    EXPECT_FLOAT_EQ(m_Particle.m_VelX, 10.0f);
    EXPECT_NEAR(m_Particle.m_VelY, 0.0f, 1e-5f);
    EXPECT_EQ(m_Particle.m_ColorBeg, ZKColor(200, 100, 0, 255));
    EXPECT_EQ(m_Particle.m_ColorEnd, ZKColor(0, 100, 255, 0));
    EXPECT_EQ(m_Particle.m_Color, m_Particle.m_ColorBeg);
}

TEST_F(MotionTest, AtOneSecondGravityAndAngularAccelerationHaveNoHalfFactor) {
    m_Manager.SetScale(2.0f, 0.5f);
    m_pEmitter->SpawnParticle(&m_Particle);
    // Two steps of half a second must land where the formula for an age of 1 s does.
    Age(500);
    Age(500);
    // Path (12, 0) turned by 90 degrees, plus gravity times age squared.
    EXPECT_NEAR(m_Particle.m_X, 2.0f * (256.0f + 1.0f), 1e-3f);
    // The path is 10 * 1 + 4 / 2 = 12 long, since linear acceleration does have the half, and the
    // 90 degrees turn it from x to y. That gives 384 + 12 - 2 = 394, and the scale of 0.5 makes
    // 197.
    EXPECT_NEAR(m_Particle.m_Y, 0.5f * (384.0f + 12.0f - 2.0f), 1e-3f);
    EXPECT_FLOAT_EQ(m_Particle.m_Size, 15.0f);
    // Halfway through the life of 2 s. A change of 127.5 counts as 127, so blue rises from 0 to
    // 127 while alpha falls from 255 to 128.
    EXPECT_EQ(m_Particle.m_Color, ZKColor(100, 100, 127, 128));
    // The size of 15 is scaled to 30 by 7.5 around the centre (514, 197). The sides are 499 and
    // 529; 193.25 and 200.75 lose their fractions.
    const int quad[4][2] = {{499, 193}, {529, 193}, {529, 200}, {499, 200}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Particle.m_Quad[i][0], quad[i][0]) << "corner " << i;
        EXPECT_EQ(m_Particle.m_Quad[i][1], quad[i][1]) << "corner " << i;
    }
}

TEST_F(MotionTest, RandomsPickWithinEachRange) {
    ScriptRandoms({1.0f});
    m_pEmitter->SetSpeedLin(10.0f, 30.0f);
    m_pEmitter->SetSize(20.0f, 10.0f, 4.0f);
    m_pEmitter->SpawnParticle(&m_Particle);
    EXPECT_FLOAT_EQ(m_Particle.m_VelX, 30.0f);
    EXPECT_FLOAT_EQ(m_Particle.m_SizeStart, 24.0f);
    // One draw of the size variance moves both ends by 4, from 20 and 10 to 24 and 14.
    EXPECT_FLOAT_EQ(m_Particle.m_SizeEnd, 14.0f);
    EXPECT_FLOAT_EQ(m_Particle.m_StartX, 768.0f);
    EXPECT_FLOAT_EQ(m_Particle.m_StartY, 768.0f);
}

TEST_F(MotionTest, SpreadCentresTheConeOnTheDirection) {
    m_pEmitter->SetDirection(90.0f);
    m_pEmitter->SetSpread(360.0f);
    // A spread of 360 around 90 runs from -90 to 270 degrees. Quarters of it give -90, 0, 90 and
    // 180, where 90 degrees points along positive y.
    const float expected[4][2] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    for (int i = 0; i < 4; ++i) {
        // The angle takes the second number of the script; the first goes to a draw made before
        // it.
        ScriptRandoms({0.0f, i * 0.25f});
        m_pEmitter->SpawnParticle(&m_Particle);
        EXPECT_NEAR(m_Particle.m_VelX, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(m_Particle.m_VelY, expected[i][1], 1e-4f) << i;
    }
}

TEST_F(MotionTest, AlphaAboveOneWrapsInTheByte) {
    const struct {
        float alpha;
        int expected;
    } cases[] = {{1.0f, 255}, {0.0f, 0}, {0.5f, 127}, {1.5f, 126}};
    for (const auto& c : cases) {
        m_pEmitter->SetAlpha(c.alpha, 0.0f, 0.0f);
        m_pEmitter->SpawnParticle(&m_Particle);
        EXPECT_EQ(m_Particle.m_ColorBeg.a, c.expected) << c.alpha;
    }
}

// A particle file can give any direction; under the polynomial cosine a huge
// angle still moves the particle along a line, infinity and NaN leave it nowhere.
TEST_F(MotionTest, WildDirectionsStayDefinedUnderThePolynomialCosine) {
    host::fake::SetCpu(true,
                       {{0, {1, 0x68747541, 0x444d4163, 0x69746e65}},
                        {1, {0x00000F00, 0, 0, (1u << 23) | (1u << 25) | (1u << 26)}}},
                       {});
    ZKCPUInfo sse2;
    g_ZKSingletons.pCPUInfo = &sse2;
    ASSERT_TRUE(InitMathFunctions(ZK_MATH_SSE2));  // fills this test's copy of the table
    // The object is local to this test, so the global pointer must not outlive it. The function
    // table is filled by then.
    g_ZKSingletons.pCPUInfo = nullptr;
    for (float direction : {1e30f, -1e30f, INFINITY, NAN}) {
        m_pEmitter->SetDirection(direction);
        m_pEmitter->SpawnParticle(&m_Particle);
        Age(16);
        EXPECT_EQ(std::isfinite(m_Particle.m_X) && std::isfinite(m_Particle.m_Y), std::isfinite(direction))
            << direction;
    }
}

TEST_F(MotionTest, WildValuesStayDefined) {
    m_pEmitter->SetLife(NAN, NAN);
    m_pEmitter->SetSpeedLin(1e30f, 1e30f);
    m_pEmitter->SetAlpha(INFINITY, -1e20f, 0.0f);
    m_pEmitter->SpawnParticle(&m_Particle);
    // The step runs with a NaN life and a huge speed; its results are not compared with anything.
    Age(16);
    EXPECT_EQ(m_Particle.m_ColorBeg.a, 0xFF);  // int range's top, low byte
}

}  // namespace
}  // namespace particletest
