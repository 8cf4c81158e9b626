/*
 * Drives the engine timer with a fake millisecond clock, so the expected times are exact. A test
 * moves the clock, calls Update to let the timer read it, and then compares the elapsed time and
 * the delta. Each test sets the clock first, because its value is shared and would carry over from
 * the test before.
 */
#include <gtest/gtest.h>

#include "engine/core/zk_timer.h"
#include "host/system/fake/fake_system.h"

namespace {

TEST(Timer, MeasuresElapsedAndDeltaFromOneReading) {
    host::fake::SetTimeMs(5000);
    ZKTimer timer;
    timer.Update();  // not running yet: nothing moves
    EXPECT_EQ(timer.GetElapsedMs(), 0);
    timer.Start();
    host::fake::AdvanceTimeMs(40);
    timer.Update();
    EXPECT_EQ(timer.GetElapsedMs(), 40);
    EXPECT_EQ(timer.GetDeltaMs(), 40);
    EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), 0.04f);
    host::fake::AdvanceTimeMs(25);
    timer.Update();
    EXPECT_EQ(timer.GetElapsedMs(), 65);
    EXPECT_EQ(timer.GetDeltaMs(), 25);
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 65 * 0.001f);
    timer.Update();  // same millisecond
    EXPECT_EQ(timer.GetDeltaMs(), 0);
    EXPECT_EQ(timer.GetDeltaSeconds(), 0.0f);
}

TEST(Timer, StopFreezesAndResetDiscountsThePast) {
    host::fake::SetTimeMs(100);
    ZKTimer timer;
    timer.Start();
    host::fake::AdvanceTimeMs(30);
    timer.Update();
    timer.Stop();
    host::fake::AdvanceTimeMs(500);
    // Updating a stopped timer changes neither value: the 500 ms are not added to the 30 elapsed,
    // and the last delta stays.
    timer.Update();
    EXPECT_EQ(timer.GetElapsedMs(), 30);
    EXPECT_EQ(timer.GetDeltaMs(), 30);
    EXPECT_FALSE(timer.IsRunning());

    timer.Start();
    host::fake::AdvanceTimeMs(10000);  // a long inactive spell
    // Reset drops both the earlier 30 ms and the 10000 ms just passed, but keeps the timer
    // running, so the next update counts 16 from here.
    timer.Reset();
    EXPECT_TRUE(timer.IsRunning());
    host::fake::AdvanceTimeMs(16);
    timer.Update();
    EXPECT_EQ(timer.GetDeltaMs(), 16);
    EXPECT_EQ(timer.GetElapsedMs(), 16);
}

TEST(Timer, ClockWrapGivesTheSmallPositiveDifference) {
    host::fake::SetTimeMs(0xFFFFFFF0u);
    ZKTimer timer;
    timer.Start();
    // The difference is taken modulo 2^32: 0x10 - 0xFFFFFFF0 gives 0x20, or 32 ms.
    host::fake::SetTimeMs(0x10u);
    timer.Update();
    EXPECT_EQ(timer.GetDeltaMs(), 0x20);
    EXPECT_EQ(timer.GetElapsedMs(), 0x20);
    EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), 0.032f);
}

}  // namespace
