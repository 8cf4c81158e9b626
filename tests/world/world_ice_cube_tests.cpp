#include <gtest/gtest.h>

#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_ice_cube.h"
#include "game/world/vkt_layout.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

TEST_F(WorldTest, IceCubeSlidesOnlyInQuest) {
    SetScreen(800, 600);
    int mode = MODE_RELAX;
    VKTIceCube cube(&mode);
    const VKTLayout layout;
    cube.Set(3, 7);
    EXPECT_EQ(cube.Stage(), 1);
    mode = MODE_QUEST;
    cube.Set(3, 7);
    EXPECT_EQ(cube.Stage(), 3);
    EXPECT_EQ(cube.Creature(), 7);

    cube.SlideIn();
    cube.Update(0.5f, layout);
    EXPECT_EQ(cube.X(), 897 * 800 / 1024);
    EXPECT_EQ(cube.Y(), 46);
    cube.Update(0.5f, layout);
    EXPECT_FALSE(cube.IsSlidingIn());
    EXPECT_EQ(cube.X(), 601);

    // The ice-break effect runs until it has finished, then goes.
    cube.SetEffect(new VKTParticleSystem);
    cube.Update(0.0f, layout);
    EXPECT_EQ(cube.Effect(), nullptr);

    // Put away inside a slide, it is off the screen at once and stays there,
    // its break effect gone.
    cube.SlideIn();
    cube.Update(0.5f, layout);
    cube.SetEffect(new VKTParticleSystem);
    cube.PutAway(layout);
    EXPECT_EQ(cube.Effect(), nullptr);
    cube.Update(0.5f, layout);
    EXPECT_FALSE(cube.IsSlidingIn());
    EXPECT_EQ(cube.X(), 800);
}

}  // namespace
