/*
 * Reads the processor's identity through CPUID and its clock by counting time-stamp cycles against
 * a millisecond timer. Construction runs Detect, which fills the fields and notes both starting
 * points; FinishMeasurement later takes the differences and logs the table. m_bMeasuring links the
 * two: it is set only when Detect reaches its end, so a processor that was turned away yields
 * neither a clock nor a table. Warnings are written only if the log singleton is set before
 * construction.
 */
#include "engine/core/zk_cpu_info.h"

#include <cstring>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "host/system/system.h"

namespace {

std::string RegistersText(const uint32_t* pWords, int count) {
    // Twelve registers give 48 bytes, the longest text asked for, and the extra zero byte ends it.
    // Shorter text stops at its first zero.
    char text[49] = {};
    memcpy(text, pWords, count * 4);
    return std::string(text, strnlen(text, count * 4));
}

bool Bit(uint32_t value, int bit) { return (value >> bit) & 1u; }

const char* YesNo(int flag) { return flag ? "Yes" : "No"; }

}  // namespace

ZKCPUInfo::ZKCPUInfo() { Detect(); }

// The qualified name makes the call non-virtual, as dispatch in a destructor would not reach a
// derived class anyway.
ZKCPUInfo::~ZKCPUInfo() { ZKCPUInfo::Release(); }

void ZKCPUInfo::Release() {
    m_Stepping = m_Family = m_Model = 0;
    m_Frequency = 0.0f;
    m_bCMOV = m_bFCMOV = m_bMMX = m_bSSE = m_bSSE2 = m_bRDTSC = m_b3DNow = m_b3DNowExt = 0;
    m_Vendor.clear();
    m_Brand.clear();
    m_bMeasuring = false;
}

int ZKCPUInfo::HasFeature(int code) const {
    switch (code) {
        case ZK_CPU_CMOV: return m_bCMOV;
        case ZK_CPU_FCMOV: return m_bFCMOV;
        case ZK_CPU_RDTSC: return m_bRDTSC;
        case ZK_CPU_MMX: return m_bMMX;
        case ZK_CPU_3DNOW: return m_b3DNow;
        case ZK_CPU_3DNOW_EXT: return m_b3DNowExt;
        case ZK_CPU_SSE: return m_bSSE;
        case ZK_CPU_SSE2: return m_bSSE2;
        default: return 0;
    }
}

void ZKCPUInfo::Detect() {
    ZKILog* pLog = GetLog();
    if (!host::CpuIdAvailable()) {
        if (pLog) pLog->Warning("Your processor doesn't support CpuID instruction. Features can't be detected.");
        return;
    }
    const host::CpuIdResult leaf0 = host::CpuId(0);
    // CPUID spreads the vendor text over EBX, EDX and ECX in that order: "Auth", "enti", "cAMD".
    const uint32_t vendorWords[3] = {leaf0.ebx, leaf0.edx, leaf0.ecx};
    const std::string vendor = RegistersText(vendorWords, 3);
    if (vendor != "AuthenticAMD") {
        if (pLog) pLog->Warning("Your processor vendor is not supported. Features can't be detected.");
        return;
    }
    const uint32_t maxExtended = host::CpuId(0x80000000u).eax;

    uint32_t signature = 0, features = 0;
    if (leaf0.eax >= 1) {
        const host::CpuIdResult leaf1 = host::CpuId(1);
        signature = leaf1.eax;
        features = leaf1.edx;
        const int baseFamily = (signature >> 8) & 0xF;
        m_Stepping = signature & 0xF;
        m_Model = (signature >> 4) & 0xF;
        m_Family = baseFamily;
        // The extended fields count only for certain base families. Signature 0x00870F10 has base
        // family 15, so the family is 15 + 8 = 23, the model 1 + 7 * 16 = 113 and the stepping 0.
        if (baseFamily == 15) m_Family += (signature >> 20) & 0xFF;
        if (baseFamily == 6 || baseFamily == 15) m_Model += ((signature >> 16) & 0xF) * 16;
    }

    uint32_t extended = 0;
    std::string brand;
    // Leaf 0x80000000 reports the highest extended leaf, so the feature leaf is read only where it
    // exists.
    if (maxExtended > 0x80000000u) {
        extended = host::CpuId(0x80000001u).edx;
        if ((signature & 0xFF) != 0) {
            uint32_t words[12];
            // Each of the three leaves returns 16 characters of the brand, in register order.
            for (uint32_t i = 0; i < 3; ++i) {
                const host::CpuIdResult r = host::CpuId(0x80000002u + i);
                words[i * 4 + 0] = r.eax;
                words[i * 4 + 1] = r.ebx;
                words[i * 4 + 2] = r.ecx;
                words[i * 4 + 3] = r.edx;
            }
            brand = RegistersText(words, 12);
        }
    }

    if (Bit(features, 4)) {
        m_StartTsc = host::ReadTsc();
        m_StartMs = host::TimeMs();
    }
    // The order matters, as later flags build on earlier ones: without MMX, for example, SSE, SSE2
    // and both 3DNow! flags stay 0 whatever their own bits say.
    m_bCMOV = Bit(features, 15);
    m_bFCMOV = m_bCMOV && Bit(features, 0);
    m_bMMX = Bit(features, 23);
    m_bSSE = m_bMMX && Bit(features, 25);
    m_bSSE2 = m_bSSE && Bit(features, 26);
    m_bRDTSC = Bit(features, 4);
    m_b3DNow = m_bMMX && Bit(extended, 31);
    m_b3DNowExt = m_b3DNow && Bit(extended, 30);
    m_Vendor = vendor;
    m_Brand = brand;
    m_bMeasuring = true;
}

void ZKCPUInfo::FinishMeasurement() {
    if (!m_bMeasuring) return;
    // Cleared first, so a second call neither measures nor logs again.
    m_bMeasuring = false;
    // Unsigned subtraction still gives the right span if the millisecond counter wraps once in
    // between.
    const uint32_t elapsedMs = host::TimeMs() - m_StartMs;
    if (m_bRDTSC && elapsedMs > 0) {
        const uint64_t cycles = host::ReadTsc() - m_StartTsc;
        // Cycles per microsecond are megahertz: 3,000,000,000 cycles in 1000 ms give 3000. With no
        // counter or no elapsed time the frequency stays 0 and the table is still logged.
        m_Frequency = static_cast<float>(static_cast<double>(cycles) / (elapsedMs * 1000.0));
    }
    LogTable();
}

void ZKCPUInfo::LogTable() {
    ZKILog* pLog = GetLog();
    if (!pLog) return;
    pLog->BeginTable("CPU info");
    pLog->BeginRow();
    pLog->CellMessage("Name");
    pLog->CellMessage("Value");
    pLog->EndRow();
    auto row = [pLog](const char* label, const std::string& value) {
        pLog->BeginRow();
        // Text goes through "%s" so that a percent sign in it is not taken as a format.
        pLog->CellInfo("%s", label);
        pLog->CellInfo("%s", value.c_str());
        pLog->EndRow();
    };
    char number[64];
    row("Vendor", m_Vendor);
    row("Brand", m_Brand);
    snprintf(number, sizeof(number), "%f", m_Frequency);
    row("Average frequency", number);
    snprintf(number, sizeof(number), "%d", m_Family);
    row("Family", number);
    snprintf(number, sizeof(number), "%d", m_Model);
    row("Model", number);
    snprintf(number, sizeof(number), "%d", m_Stepping);
    row("Stepping", number);
    row("CMov", YesNo(m_bCMOV));
    row("FCMov", YesNo(m_bFCMOV));
    row("RDTSC", YesNo(m_bRDTSC));
    row("MMX", YesNo(m_bMMX));
    row("3DNow!", YesNo(m_b3DNow));
    row("3DNow! Extended", YesNo(m_b3DNowExt));
    row("SSE", YesNo(m_bSSE));
    row("SSE2", YesNo(m_bSSE2));
    pLog->EndTable();
}
