// The 13 particle systems load through the particle manager, name textures
// that exist, and the finite ones finish within a few seconds.
#include <filesystem>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "host/system/fake/fake_system.h"
#include "tests/data/data_fixture.h"

namespace zkdata {
namespace {

class DataParticles : public DataTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the steps of this class run
        // inside its lifetime.
        DataTest::SetUp();
        // A fixed start time makes each run see the same sequence of clock values.
        host::fake::SetTimeMs(1000);
        InitMathFunctions(ZK_MATH_FPU);
        GetStartupParams()->m_Width = 1024;
        GetStartupParams()->m_Height = 768;
        // The global borrows the fixture's member. TearDown destroys the systems while the pointer
        // is still set, then clears it, so it never outlives the manager.
        g_pParticleManager = &m_Manager;
    }
    void TearDown() override {
        m_Manager.DestroyAll();
        g_pParticleManager = nullptr;
        DataTest::TearDown();
    }
    VKTParticleManager m_Manager;
};

TEST_F(DataParticles, EverySystemLoadsWithEmittersAndTexturesThatExist) {
    const struct {
        const char* pId;
        bool endless;
    } kSystems[] = {{"PS_SNOW_MENU", true},        {"PS_SNOW_GAME", true},        {"PS_BONUS_BTN", true},
                    {"PS_BONUS_ONEREMOVE", false}, {"PS_BONUS_LINEREMOVE", false}, {"PS_BONUS_DYNAMIT", false},
                    {"PS_BONUS_COLORBURN", false}, {"PS_BONUS_SHUFFLE", false},    {"PS_TROPHY_SHOW", true},
                    {"PS_TROPHY_SHOW2", false},    {"PS_TROPHY_GAME", true},       {"PS_ICECUBE_BREAK", false},
                    {"PS_LOGIC_PAGENEW", true}};
    for (const auto& s : kSystems) {
        SCOPED_TRACE(s.pId);
        ASSERT_EQ(m_Manager.Load(s.pId, 0), 1);
        // Relies on Load appending the new system at the end of the list; earlier systems stay in
        // the list until TearDown.
        VKTParticleSystem* pSystem = m_Manager.m_Systems.back();
        // Without emitters the loop below would check nothing and pass.
        ASSERT_FALSE(pSystem->m_Emitters.empty());
        for (const VKTParticleEmitter* pEmitter : pSystem->m_Emitters) {
            EXPECT_TRUE(std::filesystem::is_regular_file("Data/ps/" + pEmitter->GetTexture())) << pEmitter->GetTexture();
            EXPECT_GT(pEmitter->GetEmission(), 0);
        }
        // A negative lifetime marks a system that never ends by itself.
        EXPECT_EQ(pSystem->GetLifetime() < 0, s.endless);
        // Four seconds of frames at 50 per second.
        for (int frame = 0; frame < 200; ++frame) {
            // Update takes no time argument, so the fake clock is moved on before each call: 200
            // frames of 20 ms make 4000 ms.
            host::fake::AdvanceTimeMs(20);
            pSystem->Update();
        }
        // Checks both ways: a finite system must be done by now, and an endless one must still be
        // running.
        EXPECT_EQ(pSystem->m_bFinished != 0, !s.endless);
    }
}

}  // namespace
}  // namespace zkdata
