#pragma once
#include <string>
#include <vector>
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "tests/support/test_env.h"

namespace particletest {

// Every particle test: a fresh working folder with "Data\ps", the fake clock at
// 1000 ms, the FPU math table with a pinned seed, a 1024 x 768 screen and an
// empty manager installed as g_pParticleManager.
class ParticleTest : public zktest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // RandUnit answers these values in turn, from the first again after the last.
    void ScriptRandoms(const std::vector<float>& values);
    // An emitter with no spread, fixed life and speed, so that tests can reason
    // about single values.
    static VKTParticleEmitter* MakeEmitter(int emission, float life);
    void Advance(unsigned ms);

    VKTParticleManager m_Manager;
};

// The writer's text of a system with one default emitter, line feeds only.
std::string DefaultSystemText();

}  // namespace particletest
