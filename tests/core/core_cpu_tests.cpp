/*
 * Scripts a processor with host::fake::SetCpu and checks what ZKCPUInfo makes of it: vendor,
 * brand, family, features, clock and the text it logs. Features are detected in the constructor,
 * so the script must be set before the object is made. Clock and table wait for FinishMeasurement.
 * TakeLogText empties the log as it reads, which keeps the checks of one step apart from the lines
 * of another.
 */
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/test_env.h"

namespace {

// Registers stand in the order EAX, EBX, ECX, EDX, but the vendor text is read as EBX, EDX, ECX,
// so its middle four letters come last here.
const host::CpuIdResult kAmdVendor = {0xD, 0x68747541, 0x444d4163, 0x69746e65};

std::vector<host::fake::CpuIdLeaf> Brand(const char* text) {
    // Zero filled, so a text of up to 47 characters ends in a zero; more than 48 would run past
    // the array. "Test Processor 1000" fills the first leaf with 16 characters and leaves 3 for
    // the second.
    uint32_t words[12] = {};
    memcpy(words, text, strlen(text));
    std::vector<host::fake::CpuIdLeaf> leaves;
    for (uint32_t i = 0; i < 3; ++i) {
        leaves.push_back({0x80000002u + i, {words[i * 4], words[i * 4 + 1], words[i * 4 + 2], words[i * 4 + 3]}});
    }
    return leaves;
}

TEST(CPUInfo, OtherVendorWarnsAndDetectsNothing) {
    zktest::TakeLogText();
    host::fake::SetCpu(true, {{0, {0x16, 0x756e6547, 0x6c65746e, 0x49656e69}}}, {});
    ZKCPUInfo info;
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Warning: Your processor vendor is not supported. Features can't be detected."),
              std::string::npos);
    EXPECT_EQ(log.find("CPU info"), std::string::npos);
    // Relies on the feature codes being consecutive from CMOV to SSE2.
    for (int code = ZK_CPU_CMOV; code <= ZK_CPU_SSE2; ++code) EXPECT_EQ(info.HasFeature(code), 0);
    EXPECT_EQ(info.GetVendor(), "");

    host::fake::SetCpu(false, {}, {});
    ZKCPUInfo noCpuId;
    EXPECT_NE(zktest::TakeLogText().find("doesn't support CpuID instruction"), std::string::npos);
}

TEST(CPUInfo, FeaturesFollowTheirDependencies) {
    // Family 15 with extended family 1 and extended model 2: family 16, model 0x21.
    const uint32_t signature = (1u << 20) | (2u << 16) | (15u << 8) | (1u << 4) | 3u;
    // In edx, bit 0 is the FPU, 15 CMOV, 23 MMX, 25 SSE and 26 SSE2; in extended, bit 31 is 3DNow!
    // and 30 its extensions. The second row has SSE2 without SSE and the extensions without
    // 3DNow!, so neither counts.
    const struct { uint32_t edx, extended; int cmov, fcmov, mmx, sse, sse2, k3d, k3dExt; } cases[] = {
        // SSE bits without MMX count for nothing; FCMOV needs the FPU bit.
        {(1u << 15) | (1u << 25) | (1u << 26), 0xC0000000u, 1, 0, 0, 0, 0, 0, 0},
        {(1u << 0) | (1u << 15) | (1u << 23) | (1u << 26), 1u << 30, 1, 1, 1, 0, 0, 0, 0},
        {(1u << 23) | (1u << 25) | (1u << 26), 0xC0000000u, 0, 0, 1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        std::vector<host::fake::CpuIdLeaf> leaves = Brand("Test Processor 1000");
        leaves.push_back({0, kAmdVendor});
        leaves.push_back({1, {signature, 0, 0, c.edx}});
        // Names the highest extended leaf, which must reach 0x80000004 for the brand text to be
        // available.
        leaves.push_back({0x80000000u, {0x80000004u, 0, 0, 0}});
        leaves.push_back({0x80000001u, {0, 0, 0, c.extended}});
        host::fake::SetCpu(true, leaves, {});
        ZKCPUInfo info;
        EXPECT_EQ(info.HasFeature(ZK_CPU_CMOV), c.cmov);
        EXPECT_EQ(info.HasFeature(ZK_CPU_FCMOV), c.fcmov);
        EXPECT_EQ(info.HasFeature(ZK_CPU_MMX), c.mmx);
        EXPECT_EQ(info.HasFeature(ZK_CPU_SSE), c.sse);
        EXPECT_EQ(info.HasFeature(ZK_CPU_SSE2), c.sse2);
        EXPECT_EQ(info.HasFeature(ZK_CPU_3DNOW), c.k3d);
        EXPECT_EQ(info.HasFeature(ZK_CPU_3DNOW_EXT), c.k3dExt);
        EXPECT_EQ(info.HasFeature(ZK_MATH_AUTO), 0);
        EXPECT_EQ(info.GetFamily(), 16);
        // The extended model supplies the upper four bits: 2 * 16 + 1 = 0x21.
        EXPECT_EQ(info.GetModel(), 0x21);
        EXPECT_EQ(info.GetStepping(), 3);
        EXPECT_EQ(info.GetVendor(), "AuthenticAMD");
        EXPECT_EQ(info.GetBrand(), "Test Processor 1000");
    }
}

// The clock is counted over the span up to the window shown: construction
// neither waits nor logs the table, the finish does both once.
TEST(CPUInfo, ClockIsMeasuredOnlyWithATimeStampCounter) {
    const uint32_t tsc = 1u << 4;
    // The two counter readings lie 500,000,000 ticks apart; over the 250 ms advanced below that
    // makes 2,000,000,000 a second, or 2000 MHz.
    host::fake::SetCpu(true, {{0, kAmdVendor}, {1, {0x0F00, 0, 0, tsc}}}, {1000, 1000 + 500000000ull});
    zktest::TakeLogText();
    const uint32_t slept = host::fake::TotalSleptMs();
    ZKCPUInfo withTsc;
    EXPECT_EQ(host::fake::TotalSleptMs(), slept);
    EXPECT_EQ(zktest::TakeLogText().find("CPU info"), std::string::npos);
    EXPECT_EQ(withTsc.HasFeature(ZK_CPU_RDTSC), 1);
    host::fake::AdvanceTimeMs(250);
    withTsc.FinishMeasurement();
    withTsc.FinishMeasurement();
    EXPECT_FLOAT_EQ(withTsc.GetFrequency(), 2000.0f);
    const std::string log = zktest::TakeLogText();
    // First and last occurrence coincide, so the second finish logged no second table.
    EXPECT_EQ(log.find("<b>CPU info</b>"), log.rfind("<b>CPU info</b>"));
    EXPECT_NE(log.find("<b>Average frequency</b></font><br></td>\n<td valign=top><font color = #000000><b>2000.000000</b>"),
              std::string::npos);
    EXPECT_NE(log.find("<b>RDTSC</b></font><br></td>\n<td valign=top><font color = #000000><b>Yes</b>"),
              std::string::npos);

    // Without the counter bit the scripted readings must not turn into a frequency.
    host::fake::SetCpu(true, {{0, kAmdVendor}, {1, {0x0F00, 0, 0, 0}}}, {5, 10});
    ZKCPUInfo withoutTsc;
    host::fake::AdvanceTimeMs(250);
    withoutTsc.FinishMeasurement();
    EXPECT_EQ(withoutTsc.GetFrequency(), 0.0f);
    EXPECT_EQ(withoutTsc.HasFeature(ZK_CPU_RDTSC), 0);
    EXPECT_NE(zktest::TakeLogText().find("<b>RDTSC</b></font><br></td>\n<td valign=top><font color = #000000><b>No</b>"),
              std::string::npos);
}

}  // namespace
