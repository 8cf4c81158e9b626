// Reads arbitrary bytes as a particle-system file, then checks that what was
// read survives a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/particles/vkt_particle_file.h"
#include "game/particles/vkt_particle_system.h"

static std::string ReadAndWrite(const std::string& text) {
    VKTParticleSystem system;
    VKTReadParticleSystem(text, "Data\\ps\\FUZZ", &system);
    if (system.m_Emitters.size() > static_cast<size_t>(kVKTParticleMaxEmitters)) abort();
    return VKTWriteParticleSystem(system);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static ZKILog s_Log;  // never opened: lines are formatted and dropped
    g_ZKSingletons.pLog = &s_Log;
    const std::string written = ReadAndWrite(std::string(reinterpret_cast<const char*>(pData), size));
    if (ReadAndWrite(written) != written) abort();
    return 0;
}
